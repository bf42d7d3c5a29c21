#pragma once
// The movements of a data folder in posting order, written with every account
// file that follows from them: the ledger, the settlement lines, the account
// totals, the receipts and both counters. Writing them all from one plan keeps
// the rules between those files by construction; tests and the demo data
// generator both go through here.
#include "core/records/LedgerRecords.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace DemoData {

struct PlannedMovement {
    qint32 codInt = 0;
    qint32 day = 0;       // day number of the date
    qint16 code = 0;      // description code 1..40
    qint16 operador = 1;
    double amount = 0;    // the debit of a debit, the credit of a credit; payments add up their documents
    qint32 numDoc = -1;   // text index; a payment without one carries its receipt number
    qint32 firstDoc = 0;  // payments: their documents, a run of LedgerPlan::settled()
    qint32 docCount = 0;
    bool annulled = false;  // a document or a payment with Estado 2
};

class LedgerPlan {
public:
    // Each returns the movement's NumReg.
    qint32 document(qint32 codInt, qint32 day, int code, double amount, const QString& numDoc = {});
    // A payment settling the given documents (their NumRegs) of the same member,
    // none of them settled before. Its amount is their open amounts' sum.
    qint32 payment(qint32 codInt, qint32 day, int code, const std::vector<qint32>& documents, const QString& numDoc = {});
    // Marks a document annulled (Estado 2); a settled one cannot be.
    void annul(qint32 numReg);
    // Annuls a payment (Estado 2): its documents are open again (Pago 0, their
    // RegPagamento still naming it) and a later payment may settle them; its
    // settlement lines and its receipt stay as they were.
    void annulPayment(qint32 numReg);

    const std::vector<PlannedMovement>& movements() const { return m_movements; }
    const std::vector<qint32>& settled() const { return m_settled; }
    const QString& text(qint32 index) const { return m_texts.at(size_t(index)); }
    void reserve(size_t movements);

    // For bulk producers that order their movements themselves: appends as is.
    void appendRaw(const PlannedMovement& m) { m_movements.push_back(m); }
    std::vector<qint32>& settledRuns() { return m_settled; }
    qint32 addText(const QString& text);

private:
    // A document settled by a payment that is still valid.
    bool settled(qint32 index) const;

    std::vector<PlannedMovement> m_movements;
    std::vector<qint32> m_settled;  // 0-based movement indices
    std::vector<QString> m_texts;
};

struct LedgerContext {
    std::function<QString(qint32 codInt)> numSocio;
    std::array<QString, CodigosDescricao::Maximo + 1> descricoes;  // [code]
    NumeracaoRecibos numeracao;
    qint32 members = 0;  // records of "socccr.db_"
};

struct LedgerSummary {
    qint64 movements = 0, settlementLines = 0, receipts = 0;
};

// Writes every account file of the current folder from the plan; false when a
// write failed. The receipt numbering is advanced in "SocNotaNr.dbf".
bool writeLedger(const LedgerPlan& plan, const LedgerContext& context, LedgerSummary* summary = nullptr);

}  // namespace DemoData
