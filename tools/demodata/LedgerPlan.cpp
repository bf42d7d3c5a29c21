/*
 * Collects movements in a flat list and expands them into the account files in one pass. A
 * movement's NumReg is its position plus one, while the settled list holds positions counted from
 * 0; each payment owns a run of that list, given by firstDoc and docCount. The building methods
 * check the settlement rules and throw, whereas writeLedger checks none of them again. It first
 * finds the last payment of each document, then writes ledger, settlement and receipt lines in
 * posting order, and finally the totals and counters.
 */
#include "tools/demodata/LedgerPlan.h"

#include "accounts/model/ContasCorrentes.h"
#include "platform/regional/Regional.h"
#include "tools/demodata/BlockWriter.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace DemoData {
namespace {

double cents(double v) { return std::round(v * 100) / 100; }

// The sign a document has within a payment: a debit of 50 counts as 50, a credit of 20 as -20.
double openAmount(const PlannedMovement& d)
{
    return CodigosDescricao::Credito(d.code) ? -d.amount : d.amount;
}

}  // namespace

qint32 LedgerPlan::addText(const QString& text)
{
    m_texts.push_back(text);
    return qint32(m_texts.size() - 1);
}

void LedgerPlan::reserve(size_t movements) { m_movements.reserve(movements); }

qint32 LedgerPlan::document(qint32 codInt, qint32 day, int code, double amount, const QString& numDoc)
{
    if (!CodigosDescricao::Documento(code))
        throw std::invalid_argument("a document takes a debit or credit code (1 to 30)");
    PlannedMovement m;
    m.codInt = codInt;
    m.day = day;
    m.code = qint16(code);
    m.amount = amount;
    m.numDoc = numDoc.isEmpty() ? -1 : addText(numDoc);
    m_movements.push_back(m);
    // The size after the append is the new movement's NumReg, so the first one returns 1.
    return qint32(m_movements.size());
}

// Takes a position, not a NumReg. Annulled payments are passed over, which is what opens their
// documents again. Each call walks the runs of the valid payments, so its cost grows with the
// plan.
bool LedgerPlan::settled(qint32 index) const
{
    for (const PlannedMovement& p : m_movements)
        if (p.docCount > 0 && !p.annulled)
            for (qint32 k = 0; k < p.docCount; ++k)
                if (m_settled[size_t(p.firstDoc + k)] == index)
                    return true;
    return false;
}

void LedgerPlan::annul(qint32 numReg)
{
    const qint32 index = numReg - 1;
    // A NumReg of 0 or past the end makes at() throw std::out_of_range, unlike the
    // std::invalid_argument of the rule below.
    PlannedMovement& m = m_movements.at(size_t(index));
    if (!CodigosDescricao::Documento(m.code) || settled(index))
        throw std::invalid_argument("only an open document can be annulled");
    m.annulled = true;
}

void LedgerPlan::annulPayment(qint32 numReg)
{
    PlannedMovement& m = m_movements.at(size_t(numReg) - 1);
    if (!CodigosDescricao::Pagamento(m.code) || m.annulled)
        throw std::invalid_argument("only a valid payment can be annulled");
    // Only the flag changes. The run stays in m_settled, so writeLedger still writes the payment's
    // lines and receipt, and settled() ignores it from now on.
    m.annulled = true;
}

qint32 LedgerPlan::payment(qint32 codInt, qint32 day, int code, const std::vector<qint32>& documents, const QString& numDoc)
{
    if (!CodigosDescricao::Pagamento(code))
        throw std::invalid_argument("a payment takes a payment mode code (31 to 40)");
    if (documents.empty())
        throw std::invalid_argument("a payment settles at least one document");
    // The checks finish before anything is stored, so a refused payment leaves the plan as it was.
    for (qint32 numReg : documents) {
        const qint32 index = numReg - 1;
        if (index < 0 || size_t(index) >= m_movements.size())
            throw std::invalid_argument("no such movement");
        const PlannedMovement& d = m_movements[size_t(index)];
        if (!CodigosDescricao::Documento(d.code) || d.codInt != codInt || d.annulled)
            throw std::invalid_argument("a payment settles valid documents of its own member");
        if (settled(index))
            throw std::invalid_argument("a document is settled by one valid payment at a time");
    }
    PlannedMovement m;
    m.codInt = codInt;
    m.day = day;
    m.code = qint16(code);
    m.numDoc = numDoc.isEmpty() ? -1 : addText(numDoc);
    // Taken before the documents are added, so it points at the first of them. With 5 entries
    // already there, a payment of NumRegs 3 and 7 gets firstDoc 5 and docCount 2, and entries 5
    // and 6 hold the positions 2 and 6.
    m.firstDoc = qint32(m_settled.size());
    m.docCount = qint32(documents.size());
    for (qint32 numReg : documents)
        m_settled.push_back(numReg - 1);
    m_movements.push_back(m);
    return qint32(m_movements.size());
}

bool writeLedger(const LedgerPlan& plan, const LedgerContext& context, LedgerSummary* summary)
{
    const auto& movements = plan.movements();
    const auto& settled = plan.settled();

    // For each document, the position of the payment that settled it, or -1. A later payment
    // overwrites an earlier one, so a document paid again after an annulment ends up with its
    // newer payment.
    std::vector<qint32> settledBy(movements.size(), -1);
    qint32 members = context.members;
    for (size_t i = 0; i < movements.size(); ++i) {
        const PlannedMovement& m = movements[i];
        // A plan may name a member beyond context.members; raising the count keeps the accounts
        // vector long enough to be indexed by codInt.
        members = std::max(members, m.codInt);
        for (qint32 k = 0; k < m.docCount; ++k)
            settledBy[size_t(settled[size_t(m.firstDoc + k)])] = qint32(i);
    }

    QHash<qint32, QString> dates;
    auto date = [&](qint32 day) -> const QString& {
        auto it = dates.find(day);
        if (it == dates.end())
            it = dates.insert(day, Regional::formatDate(Regional::dateFromDayNumber(day)));
        return *it;
    };
    // One slot for each second of a day, filled at first use: 3661 becomes "01:01:01". Ledgers
    // repeat times and dates often, so both texts are formatted once and reused.
    std::vector<QString> times(24 * 3600);
    auto time = [&](int second) -> const QString& {
        QString& t = times[size_t(second)];
        if (t.isEmpty())
            t = QStringLiteral("%1:%2:%3")
                    .arg(second / 3600, 2, 10, QLatin1Char('0'))
                    .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(second % 60, 2, 10, QLatin1Char('0'));
        return t;
    };
    auto docNumber = [&](const PlannedMovement& m) { return m.numDoc >= 0 ? plan.text(m.numDoc) : QString(); };
    auto descricao = [&](int code) { return context.descricoes[size_t(code)].trimmed(); };

    BlockWriter ledger(MovimentoConta::fileName, MovimentoConta::length);
    BlockWriter lines(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    BlockWriter headers(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
    BlockWriter paymentDocs(DocPagamentoRecibo::fileName, DocPagamentoRecibo::length);
    BlockWriter receiptLines(LinhaRecibo::fileName, LinhaRecibo::length);
    std::vector<ContaCorrente> accounts(size_t(members) + 1);
    // A copy, so the caller's context is unchanged; the advanced numbering is written at the end.
    NumeracaoRecibos numeracao = context.numeracao;

    MovimentoConta r;
    for (size_t i = 0; i < movements.size(); ++i) {
        const PlannedMovement& m = movements[i];
        const double numReg = double(i + 1);
        // A fresh record each time, or Pago, RegPagamento and the amounts of the previous movement
        // would carry over.
        r = MovimentoConta{};
        r.NumReg = numReg;
        r.Data = date(m.day);
        r.CodInt = m.codInt;
        r.NumSocio = context.numSocio(m.codInt);
        r.CodDescricao = m.code;
        r.CodOperador = m.operador;
        r.DataOp = r.Data;
        // A time from 09:00:00 to 18:59:59 that depends on the position alone, so the same plan
        // gives the same times. Position 1000 gives 37000 % 36000 = 1000 seconds past nine,
        // 09:16:40.
        r.HoraOp = time(9 * 3600 + int((i * 37) % (10 * 3600)));
        r.Estado = m.annulled ? MovimentoConta::EstadoAnulado : MovimentoConta::EstadoValido;

        if (CodigosDescricao::Documento(m.code)) {
            (CodigosDescricao::Credito(m.code) ? r.Credito : r.Debito) = m.amount;
            r.NumDoc = docNumber(m);
            // The last payment that settled it; an annulled one left it open
            // again, still naming that payment.
            if (settledBy[i] >= 0) {
                r.Pago = movements[size_t(settledBy[i])].annulled ? 0 : 1;
                r.RegPagamento = settledBy[i] + 1;
            }
        } else {
            double sum = 0;
            for (qint32 k = 0; k < m.docCount; ++k)
                sum += cents(openAmount(movements[size_t(settled[size_t(m.firstDoc + k)])]));
            // Rounding again removes the floating-point residue. Debits of 0.10 and 0.20 against a
            // credit of 0.30 add up to about 5.5e-17, which the tests for zero below would take
            // for a real payment and give a receipt.
            sum = cents(sum);
            r.Credito = sum;
            // Read before the lines are appended, so it is the number of the first line this
            // payment will write.
            r.PrimLinhaLiq = double(lines.next());
            QString receipt;
            if (sum != 0) {
                const auto numero = ContasCorrentes::NumeroRecibo(numeracao, Regional::dateFromDayNumber(m.day).year());
                if (!numero)
                    return false;
                receipt = *numero;
                // Advanced only when a receipt is issued, so a payment whose documents cancel out
                // uses up no number.
                numeracao.UltimoNum += 1;
            }
            // The payment's own text comes first, then the receipt number, then the fixed text for
            // a zero sum. A payment with its own text still gets a receipt when its sum is not
            // zero.
            r.NumDoc = m.numDoc >= 0 ? plan.text(m.numDoc) : sum != 0 ? receipt : MovimentoConta::AcertoCC;

            CabecalhoRecibo header;
            if (sum != 0) {
                header.NumCab = double(headers.next());
                header.CodInt = m.codInt;
                header.Data = r.Data;
                header.NumRecibo = receipt;
                header.Valor = sum;
                header.ModoPagamento = descricao(m.code);
                header.PrimLinha = double(receiptLines.next());
                header.UltLinha = header.PrimLinha + m.docCount - 1;
            }
            for (qint32 k = 0; k < m.docCount; ++k) {
                const qint32 d = settled[size_t(m.firstDoc + k)];
                const PlannedMovement& doc = movements[size_t(d)];
                LinhaLiquidacao l;
                l.NumLinha = double(lines.next());
                l.Data = date(doc.day);
                l.CodInt = doc.codInt;
                l.NumSocio = context.numSocio(doc.codInt);
                l.CodDescricao = doc.code;
                l.NumDoc = docNumber(doc);
                (CodigosDescricao::Credito(doc.code) ? l.Credito : l.Debito) = doc.amount;
                l.RegDocumento = d + 1;
                l.RegPagamento = numReg;
                // Written for annulled payments as well, so a document settled again has one
                // settlement line for each payment that named it.
                lines.append(l);
                if (sum != 0) {
                    LinhaRecibo lr;
                    lr.NumLinha = double(receiptLines.next());
                    lr.Data = l.Data;
                    lr.Descricao = descricao(doc.code);
                    lr.NumDoc = l.NumDoc;
                    lr.Valor = cents(openAmount(doc));
                    receiptLines.append(lr);
                }
            }
            if (sum != 0) {
                headers.append(header);
                // Appended together with the header, which keeps the two files in step, record for
                // record.
                paymentDocs.append(DocPagamentoRecibo{m.numDoc >= 0 ? plan.text(m.numDoc) : receipt});
            }
        }
        ledger.append(r);

        ContaCorrente& c = accounts[size_t(m.codInt)];
        // An annulled movement stays out of the totals but is still added to the account's
        // movements below.
        if (!m.annulled) {
            c.TotalDebitos += r.Debito;
            c.TotalCreditos += r.Credito;
        }
        c.acrescentarMovimento(numReg);
    }

    bool ok = ledger.finish() && lines.finish() && headers.finish() && paymentDocs.finish() && receiptLines.finish();
    {
        BlockWriter totals(ContaCorrente::fileName, ContaCorrente::length);
        // Starts at 1 and includes members without movements, so that a member's record number in
        // the totals equals his codInt.
        for (size_t codInt = 1; codInt < accounts.size(); ++codInt)
            totals.append(accounts[codInt]);
        // finish() stands first so that it runs even when an earlier file has failed; the other
        // order would skip it.
        ok = totals.finish() && ok;
    }
    auto writeOne = [&](const QString& name, int length, const auto& record) {
        BlockWriter w(name, length);
        w.append(record);
        ok = w.finish() && ok;
    };
    writeOne(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length, ContadorRegistos{double(movements.size())});
    // next() is the number of the line to come, so one less is the last line used, or 0 when there
    // is none.
    writeOne(ContadorRegistos::ficheiroLinhas, ContadorRegistos::length, ContadorRegistos{double(lines.next() - 1)});
    writeOne(NumeracaoRecibos::fileName, NumeracaoRecibos::length, numeracao);
    if (summary)
        *summary = {qint64(movements.size()), lines.next() - 1, headers.next() - 1};
    return ok;
}

}  // namespace DemoData
