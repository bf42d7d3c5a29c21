#pragma once
// Builds a data folder for a test in the current folder (a TempDataFolder):
// members, categories, descriptions, collectors, movements with their
// settlement lines, receipts and account totals, written by the real record
// writers and always keeping the rules between the account files.
//
//   TempDataFolder folder;
//   DataFolderBuilder b;
//   b.category(1, "Efectivo", 60.0);
//   const int ana = b.member("Ana Silva");
//   const int q1 = b.debit(ana, "01-01-2026", 5.0);
//   const int q2 = b.debit(ana, "01-02-2026", 5.0);
//   b.payment(ana, "10-02-2026", {q1, q2});  // Numerário, receipt 001
//   b.write();
#include "bank/model/BalcaoBanco.h"
#include "bank/model/DefinicoesPS2.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/NotaSocio.h"
#include "core/sheets/ItemModelo.h"
#include "tools/demodata/CodeTables.h"
#include "tools/demodata/LedgerPlan.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

class DataFolderBuilder {
public:
    // Starts from the ordinary descriptions (1 "Quota", 2 "Jóia de Inscrição",
    // 3 "Seguro Desportivo", 4 "Actividades", 21 "Nota de Crédito", 22 "Crédito Extra",
    // 31 "Numerário", 32 "Cheque", 33 "Multibanco", 34 "Transferência Bancária",
    // 35 "Débito Directo") and the receipt title "Recibo".
    DataFolderBuilder();

    DataFolderBuilder& category(int number, const QString& name, double annualQuota);
    DataFolderBuilder& description(int code, const QString& text);
    DataFolderBuilder& collector(int code, const QString& name);
    // The collector's record, to set any field (a deleted one: Estado 2) before write().
    Cobrador& collectorRecord(int code) { return m_tables.cobradores.at(code); }
    DataFolderBuilder& association(const QString& name, const QString& locality = {});
    DataFolderBuilder& receiptNumbering(double lastNumber, const QString& series = {}, bool withYear = false);
    // Extra field n (1 to 15) of "subficha.par"; Visivel 1 in use, 0 not.
    DataFolderBuilder& extraField(int n, const QString& titulo, qint16 visivel = 1);
    // A note about the member for the day, appended to "SocNotas.db_".
    DataFolderBuilder& note(int codInt, const QString& date, qint16 estado = NotaSocio::EstadoViva);

    // A new member at the next CodInt (returned), numbered CodInt as text unless
    // `numSocio` is given, category 1, active.
    int member(const QString& name, const QString& numSocio = {});
    // The member's record, to set any field before write().
    FichaSocio& ficha(int codInt) { return m_members.at(size_t(codInt) - 1); }
    DataFolderBuilder& cancel(int codInt);
    DataFolderBuilder& assignCollector(int codInt, int collector);
    DataFolderBuilder& email(int codInt, const QString& address, int periodicidade = FichaSocio2::Anual);

    // Documents and payments, in posting order; each returns the movement's NumReg.
    int debit(int codInt, const QString& date, double amount, int code = 1, const QString& numDoc = {});
    int credit(int codInt, const QString& date, double amount, int code = 21, const QString& numDoc = {});
    // Settles the documents; the amount is their open amounts' sum. A payment of
    // value 0 is a "Acerto c/c" without receipt; any other gets the next receipt.
    int payment(int codInt, const QString& date, const std::vector<int>& documents, int mode = 31, const QString& numDoc = {});
    DataFolderBuilder& annul(int numReg);
    // Annuls a payment: its documents are open again (and may be paid anew by
    // a later payment); its settlement lines and receipt stay as they were.
    DataFolderBuilder& annulPayment(int numReg);

    // Bank side, each file written only when something was given for it.
    // The member's bank record: the bank name, the NIB split 4/4/11/2 as far as
    // the text reaches (so a short or odd NIB is kept as given), the member's
    // name as holder.
    DataFolderBuilder& bankData(int codInt, const QString& bankName, const QString& nib);
    FichaBancaria& bankRecord(int codInt) { return m_bankRecords.at(codInt); }
    // One record of the branch table "Bnk_Nomes.db_", in the order given.
    DataFolderBuilder& bankBranch(qint16 bankCode, const QString& bankName, qint16 branchCode,
                                  const QString& branchName, const QString& address = {}, const QString& locality = {});
    // The text of a return situation code, record code + 1 of "SocBnkDef.db_".
    DataFolderBuilder& situationText(int code, const QString& text);
    DataFolderBuilder& ps2Settings(const DefinicoesPS2& settings);

    // Member sheets: the photo path, the values and definitions of extra
    // fields, and layout designs written by the real design writer.
    DataFolderBuilder& photo(int codInt, const QString& path);
    DataFolderBuilder& extraValue(int codInt, int n, const QString& value);
    CampoSubFicha& extraFieldDefinition(int n) { return m_tables.camposExtra.at(size_t(n) - 1); }
    DataFolderBuilder& design(const QString& fileName, const QList<ItemModelo>& items);

    // Writes every file into the current folder (again, from scratch, when called twice).
    void write();

    // A note with its text (line breaks "\n" are stored as CR LF), appended to "SocNotas.db_".
    DataFolderBuilder& noteText(int codInt, const QString& date, const QString& text,
                                qint16 estado = NotaSocio::EstadoViva);

private:
    qint32 day(const QString& date) const;

    DemoData::CodeTables m_tables;
    std::vector<FichaSocio> m_members;
    std::vector<FichaSocio2> m_members2;
    std::vector<double> m_collectors;
    std::vector<NotaSocio> m_notes;
    DemoData::LedgerPlan m_plan;

    bool writeBank() const;
    std::map<int, FichaBancaria> m_bankRecords;
    std::vector<BalcaoBanco> m_bankBranches;
    std::vector<QString> m_situationTexts;
    std::optional<DefinicoesPS2> m_ps2Settings;

    bool writeSheets() const;
    std::map<int, FotoSocio> m_photos;
    std::map<int, SubFichaSocio> m_extraValues;
    std::map<QString, QList<ItemModelo>> m_designs;

public:
    // Cancellations: reason n (1 to 10) of "Soc_Crit.DBF", and a member's
    // record of "SocNulos.db_" (reason number and date "dd-mm-yyyy"). Each file
    // is written only when something was given for it.
    DataFolderBuilder& cancellationReason(int n, const QString& text);
    DataFolderBuilder& cancellation(int codInt, int reason, const QString& date);

private:
    bool writeCancellations() const;
    std::map<int, QString> m_cancellationReasons;
    std::map<int, std::pair<int, QString>> m_cancellations;
};
