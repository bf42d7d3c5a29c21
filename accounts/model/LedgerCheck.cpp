/*
 * Reads the movements, settlement lines, account totals and receipts of a data folder and reports
 * each place where they contradict one another. Checker loads the ledger and the lines into memory
 * first, and its checks then share those two vectors, adding one text per finding to out, or to
 * byHand for documents settled without a valid payment. Record n of a file sits at index n - 1,
 * which is how a movement number is followed to its record. The files are opened by name in the
 * current folder, so the entry functions switch folder around the run and switch back afterwards.
 */
#include "accounts/model/LedgerCheck.h"

#include "core/records/LedgerRecords.h"
#include "platform/fs/Paths.h"

#include <QDir>
#include <QHash>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace LedgerCheck {
namespace {

constexpr double Cent = 0.005;

// Rounds to whole cents, so that a long sum does not gather binary fractions: 0.1 + 0.2 comes back
// as the double nearest 0.3.
double toCents(double v) { return std::round(v * 100) / 100; }
QString money(double v) { return QString::number(v, 'f', 2); }
// Format 'f' with no decimals keeps record numbers whole; the default format would print 1234567
// as 1.23457e+06. It also serves as the key text in checkReceipts.
QString num(double v) { return QString::number(v, 'f', 0); }

// The fields the checks read, of every record of the file.
template <auto... Members> auto readAll(const QString& name)
{
    using R = typename Fields<Members...>::Record;
    // The records are kept in scan order and none is skipped, because mov() and checkNumbering
    // take the index plus one as the record number. Only the fields given as Members are asked
    // for, so a check that needs another field must add it to the list in run().
    std::vector<R> out;
    const RecordFile f(name, R::length);
    out.reserve(size_t(f.recordCount()));
    f.template scanFields<Members...>([&](qint64, const R& r) { out.push_back(r); return true; });
    return out;
}

double counter(const QString& name)
{
    // A counter file keeps its number in record 1.
    return RecordFile(name, ContadorRegistos::length).read<ContadorRegistos>(1).UltimoNum;
}

// One instance serves one run: the vectors, settled and the two result lists are filled once and
// not cleared between runs.
class Checker {
public:
    QStringList run()
    {
        movs = readAll<&MovimentoConta::NumReg, &MovimentoConta::Data, &MovimentoConta::CodInt,
                       &MovimentoConta::CodDescricao, &MovimentoConta::Debito, &MovimentoConta::Credito,
                       &MovimentoConta::RegPagamento, &MovimentoConta::PrimLinhaLiq, &MovimentoConta::Pago,
                       &MovimentoConta::Estado>(MovimentoConta::fileName);
        lines = readAll<&LinhaLiquidacao::NumLinha, &LinhaLiquidacao::CodInt, &LinhaLiquidacao::Debito,
                        &LinhaLiquidacao::Credito, &LinhaLiquidacao::RegDocumento, &LinhaLiquidacao::RegPagamento>(
            LinhaLiquidacao::fileName);
        // The ledger and the lines must be loaded before this point, since the first four checks
        // work on them and checkReceipts looks for payments in movs. Numbering comes first because
        // a shifted record makes the later findings misleading: they reach movements by position.
        checkNumbering();
        checkDocuments();
        checkPayments();
        checkAccounts();
        checkReceipts();
        return out;
    }

private:
    void fail(const QString& where, qint64 n, const QString& what) { out << QStringLiteral("%1 %2: %3").arg(where).arg(n).arg(what); }

    const MovimentoConta* mov(double numReg) const
    {
        // Gives null for 0, a negative number, NaN or a number past the end, so callers test the
        // pointer before following it. Number 1 is index 0; the result is only as good as the
        // numbering checkNumbering verifies.
        return numReg >= 1 && numReg <= double(movs.size()) ? &movs[size_t(numReg) - 1] : nullptr;
    }

    void checkNumbering()
    {
        for (size_t i = 0; i < movs.size(); ++i)
            if (movs[i].NumReg != double(i + 1))
                fail(MovimentoConta::fileName, qint64(i) + 1, QStringLiteral("NumReg is %1").arg(num(movs[i].NumReg)));
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].NumLinha != double(i + 1))
                fail(LinhaLiquidacao::fileName, qint64(i) + 1, QStringLiteral("NumLinha is %1").arg(num(lines[i].NumLinha)));
        // A counter ahead of the records is accepted, one behind them is not: with 120 movements a
        // counter of 119 would hand out number 120 again.
        if (counter(ContadorRegistos::ficheiroMovimentos) < double(movs.size()))
            fail(ContadorRegistos::ficheiroMovimentos, 1, QStringLiteral("counter is below the %1 movements").arg(movs.size()));
        if (counter(ContadorRegistos::ficheiroLinhas) < double(lines.size()))
            fail(ContadorRegistos::ficheiroLinhas, 1, QStringLiteral("counter is below the %1 settlement lines").arg(lines.size()));
    }

    // Packs both numbers into one key, the document in the high 32 bits and the payment in the low
    // ones: document 3 with payment 7 gives 3 * 2^32 + 7. Two pairs cannot collide while both
    // numbers stay under 2^32.
    static quint64 pair(double doc, double payment) { return (quint64(doc) << 32) | quint64(payment); }

    void checkDocuments()
    {
        // Filled before the movements are walked, because both this loop and checkReopened look
        // pairs up in it.
        for (const LinhaLiquidacao& l : lines)
            settled.insert(pair(l.RegDocumento, l.RegPagamento));
        for (const MovimentoConta& m : movs) {
            // Open documents take a separate path: a RegPagamento of 0 is the plain case and needs
            // no check, any other number must lead to an annulled payment.
            if (m.documento() && m.Pago == 0 && m.RegPagamento != 0)
                checkReopened(m);
            if (!m.documento() || m.Pago != 1)
                continue;
            const MovimentoConta* p = mov(m.RegPagamento);
            // Settled without a payment, or by an annulled payment of the same member, is a
            // listing for byHand and no violation. A payment number that leads nowhere, to a
            // movement that is no payment or to another member does not match here and falls
            // through to the failure below.
            if (m.RegPagamento == 0 || (p && p->pagamento() && p->CodInt == m.CodInt && !p->valido())) {
                byHand << QStringLiteral("%1 %2: document of member %3 marked settled without a payment")
                              .arg(MovimentoConta::fileName, num(m.NumReg), num(m.CodInt));
                continue;
            }
            if (!p || !p->pagamento() || p->CodInt != m.CodInt || !p->valido())
                fail(MovimentoConta::fileName, qint64(m.NumReg),
                     QStringLiteral("settled document whose RegPagamento %1 is no valid payment of member %2").arg(num(m.RegPagamento), num(m.CodInt)));
            else if (!settled.count(pair(m.NumReg, m.RegPagamento)))
                fail(MovimentoConta::fileName, qint64(m.NumReg),
                     QStringLiteral("settled document without a settlement line for payment %1").arg(num(m.RegPagamento)));
        }
    }

    // An open document that names a payment was re-opened by that payment's
    // annulment: the payment is annulled and still has the document's line.
    void checkReopened(const MovimentoConta& m)
    {
        const MovimentoConta* p = mov(m.RegPagamento);
        // The opposite of the test for settled documents: here the payment must exist, belong to
        // the member and no longer be valid. An open document that names a valid payment is
        // reported.
        if (!p || !p->pagamento() || p->CodInt != m.CodInt || p->valido())
            fail(MovimentoConta::fileName, qint64(m.NumReg),
                 QStringLiteral("open document whose RegPagamento %1 is no annulled payment of member %2").arg(num(m.RegPagamento), num(m.CodInt)));
        else if (!settled.count(pair(m.NumReg, m.RegPagamento)))
            fail(MovimentoConta::fileName, qint64(m.NumReg),
                 QStringLiteral("re-opened document without a settlement line for payment %1").arg(num(m.RegPagamento)));
    }

    void checkPayments()
    {
        // Groups the lines by payment once, instead of searching all the lines for each payment.
        // The pointers refer into lines, which must not change while the map is in use; each group
        // keeps the order of the file.
        std::unordered_map<qint64, std::vector<const LinhaLiquidacao*>> byPayment;
        for (const LinhaLiquidacao& l : lines)
            byPayment[qint64(l.RegPagamento)].push_back(&l);
        for (const MovimentoConta& p : movs) {
            if (!p.pagamento())
                continue;
            const auto& own = byPayment[qint64(p.NumReg)];
            const qint64 where = qint64(p.NumReg);
            if (own.empty()) {
                fail(MovimentoConta::fileName, where, QStringLiteral("payment without settlement lines"));
                continue;
            }
            if (p.Debito != 0)
                fail(MovimentoConta::fileName, where, QStringLiteral("payment with Debito %1").arg(money(p.Debito)));
            double sum = 0;
            for (size_t k = 0; k < own.size(); ++k) {
                const LinhaLiquidacao& l = *own[k];
                // Each line counts as debit minus credit, so a credit document lowers the payment:
                // lines of 25.00 debit and 5.00 credit add up to 20.00, which must be the
                // payment's Credito.
                sum += toCents(l.Debito - l.Credito);
                // The lines of a payment form one unbroken run: with PrimLinhaLiq 501 and three
                // lines, their numbers must be 501, 502 and 503.
                if (l.NumLinha != p.PrimLinhaLiq + double(k))
                    fail(LinhaLiquidacao::fileName, qint64(l.NumLinha),
                         QStringLiteral("line of payment %1 out of its run from PrimLinhaLiq %2").arg(where).arg(num(p.PrimLinhaLiq)));
                // The way back from line to document, which checkDocuments does not cover: a line
                // may name a document that does not name the payment. Marks are compared only for
                // a valid payment, as an annulled one has its documents open again.
                const MovimentoConta* d = mov(l.RegDocumento);
                if (!d || !d->documento() || d->CodInt != p.CodInt || l.CodInt != p.CodInt)
                    fail(LinhaLiquidacao::fileName, qint64(l.NumLinha),
                         QStringLiteral("RegDocumento %1 is no document of member %2").arg(num(l.RegDocumento), num(p.CodInt)));
                else if (p.valido() && (d->Pago != 1 || d->RegPagamento != p.NumReg))
                    fail(MovimentoConta::fileName, qint64(d->NumReg),
                         QStringLiteral("document settled by valid payment %1 is not marked settled by it").arg(where));
            }
            if (std::abs(sum - p.Credito) >= Cent)
                fail(MovimentoConta::fileName, where,
                     QStringLiteral("payment of %1 whose settlement lines add up to %2").arg(money(p.Credito), money(sum)));
        }
    }

    void checkAccounts()
    {
        struct Totals { double debits = 0, credits = 0, first = 0, last = 0; };
        // Ordered by member, so the findings come out in ascending member number.
        std::map<qint64, Totals> members;
        for (const MovimentoConta& m : movs) {
            Totals& t = members[qint64(m.CodInt)];
            // The first and last movements are taken before the test of validity below, so
            // annulled and damaged movements count for the range though not for the totals. For
            // movements 12 and 40, a range of 5 .. 40 passes, while 13 .. 40 and 12 .. 41 are
            // reported.
            if (t.first == 0)
                t.first = m.NumReg;
            t.last = m.NumReg;
            // A damaged amount counts in no total (the writers rebuild the
            // totals from the sound movements when they meet one).
            if (m.valido() && Cents::of(m.Debito) && Cents::of(m.Credito)) {
                t.debits += m.Debito;
                t.credits += m.Credito;
            }
        }
        RecordFile accounts(ContaCorrente::fileName, ContaCorrente::length);
        for (const auto& [codInt, t] : members) {
            const ContaCorrente c = accounts.read<ContaCorrente>(codInt);
            // Written as "not smaller than" rather than "at least", so that a NaN in the totals,
            // for which any such comparison is false, is reported too.
            if (!(std::abs(c.TotalDebitos - t.debits) < Cent) || !(std::abs(c.TotalCreditos - t.credits) < Cent))
                fail(ContaCorrente::fileName, codInt,
                     QStringLiteral("totals %1 / %2 differ from the valid movements' %3 / %4")
                         .arg(money(c.TotalDebitos), money(c.TotalCreditos), money(t.debits), money(t.credits)));
            // Where every reader finds his movements.
            if (const std::optional<RegistosDoSocio> r = c.movimentos();
                !r || double(r->primeiro) > t.first || double(r->ultimo) != t.last)
                fail(ContaCorrente::fileName, codInt,
                     QStringLiteral("PrimReg .. UltReg mark %1, which does not hold the movements %2 .. %3")
                         .arg(r ? QStringLiteral("%1 .. %2").arg(r->primeiro).arg(r->ultimo) : QStringLiteral("none"),
                              num(t.first), num(t.last)));
        }
        // The loop above starts from members with movements; this scan covers the accounts that
        // have none, which must be at zero throughout.
        accounts.scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos, &ContaCorrente::UltReg>(
            [&](qint64 n, const ContaCorrente& c) {
                if (!members.count(n) && (c.TotalDebitos != 0 || c.TotalCreditos != 0 || c.UltReg != 0))
                    fail(ContaCorrente::fileName, n, QStringLiteral("totals or UltReg of a member without movements"));
                return true;
            });
    }

    void checkReceipts()
    {
        // A multi hash, because a member can make several payments on one day; a receipt needs
        // just one of them with its amount. Annulled payments are entered as well, so a receipt
        // still matches after its payment is annulled.
        QMultiHash<QString, double> payments;  // "CodInt|Data" -> amount
        for (const MovimentoConta& p : movs)
            if (p.pagamento())
                payments.insert(num(p.CodInt) + u'|' + p.Data, p.Credito);
        const auto headers = readAll<&CabecalhoRecibo::NumCab, &CabecalhoRecibo::CodInt, &CabecalhoRecibo::Data,
                                     &CabecalhoRecibo::Valor, &CabecalhoRecibo::PrimLinha, &CabecalhoRecibo::UltLinha>(
            CabecalhoRecibo::fileName);
        const qint64 docs = RecordFile(DocPagamentoRecibo::fileName, DocPagamentoRecibo::length).recordCount();
        const qint64 receiptLines = RecordFile(LinhaRecibo::fileName, LinhaRecibo::length).recordCount();
        for (size_t i = 0; i < headers.size(); ++i) {
            const CabecalhoRecibo& h = headers[i];
            const qint64 n = qint64(i) + 1;
            if (h.NumCab != double(n))
                fail(CabecalhoRecibo::fileName, n, QStringLiteral("NumCab is %1").arg(num(h.NumCab)));
            if (h.Valor == 0)
                fail(CabecalhoRecibo::fileName, n, QStringLiteral("receipt of value 0"));
            bool found = false;
            for (double amount : payments.values(num(h.CodInt) + u'|' + h.Data))
                found = found || std::abs(amount - h.Valor) < Cent;
            if (!found)
                fail(CabecalhoRecibo::fileName, n,
                     QStringLiteral("no payment of %1 by member %2 on %3").arg(money(h.Valor), num(h.CodInt), h.Data));
            // Receipt header n has its payment document number in record n of the other file, so
            // that file must be at least as long.
            if (n > docs)
                fail(DocPagamentoRecibo::fileName, n, QStringLiteral("missing payment document number"));
            // Both ends of the run are included: 5 .. 5 is one line, and with 40 receipt lines a
            // header ending at 41 is reported.
            if (h.PrimLinha < 1 || h.PrimLinha > h.UltLinha || h.UltLinha > double(receiptLines))
                fail(CabecalhoRecibo::fileName, n,
                     QStringLiteral("lines %1 .. %2 outside %3").arg(num(h.PrimLinha), num(h.UltLinha), LinhaRecibo::fileName));
        }
        RecordFile(LinhaRecibo::fileName, LinhaRecibo::length).scanFields<&LinhaRecibo::NumLinha>([&](qint64 n, const LinhaRecibo& l) {
            if (l.NumLinha != double(n))
                fail(LinhaRecibo::fileName, n, QStringLiteral("NumLinha is %1").arg(num(l.NumLinha)));
            return true;
        });
    }

    std::vector<MovimentoConta> movs;
    std::vector<LinhaLiquidacao> lines;
    // The document and payment pairs that have a settlement line, as packed by pair().
    std::unordered_set<quint64> settled;
    QStringList out;

public:
    // Filled by checkDocuments alone, and kept apart from out so that violations() does not return
    // these documents.
    QStringList byHand;
};

// The list is chosen by a pointer to member, and the full run is made whichever list is wanted. An
// empty folder means the current one, and then no folder is switched.
QStringList inFolder(const QString& folder, QStringList Checker::*list)
{
    const QString previous = QDir::currentPath();
    if (!folder.isEmpty() && !Paths::setCurrent(folder))
        return {QStringLiteral("%1: no such data folder").arg(folder)};
    Checker checker;
    checker.run();
    QStringList found = checker.*list;
    if (!folder.isEmpty())
        Paths::setCurrent(previous);
    return found;
}

}  // namespace

QStringList violations(const QString& folder)
{
    const QString previous = QDir::currentPath();
    if (!folder.isEmpty() && !Paths::setCurrent(folder))
        return {QStringLiteral("%1: no such data folder").arg(folder)};
    // The run is finished before the folder is switched back, since the checks open their files as
    // they go.
    QStringList found = Checker().run();
    if (!folder.isEmpty())
        Paths::setCurrent(previous);
    return found;
}

QStringList markedByHand(const QString& folder) { return inFolder(folder, &Checker::byHand); }

}  // namespace LedgerCheck
