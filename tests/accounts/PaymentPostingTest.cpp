/*
 * Checks that a payment posted to a member's account changes the ledger, settlement lines,
 * counters, totals and receipt together, or leaves the bytes of the account files as they were. A
 * typical test builds a small data folder, makes a request with pedidoDe, hands it to
 * PaymentPosting and calls run(), whose empty failure text means success. Records are then read
 * back from disk, and LedgerCheck looks for disagreement between the files. Refusals, full disks
 * and damaged data are tested by comparing snapshots taken before and after. The request carries
 * the documents as listed when it was built, so tests that change the folder in between depend on
 * that order.
 */
#include "accounts/model/ContasCorrentes.h"
#include "accounts/model/CorreccaoMovimento.h"
#include "accounts/model/LedgerCheck.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "core/records/Saldos.h"
#include "core/server/Servidor.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "tests/accounts/PaymentRequest.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Snapshot = std::map<QString, QByteArray>;

// Ana owes two quotas, has a credit and an insurance; one older quota is paid.
// Rui owes one quota. Receipts are numbered "042/A2026" next.
struct PostingFixture : ::testing::Test {
    // Declared before b, so it is constructed first and destroyed last. The builder is given no
    // path, so it relies on the folder being in place before it writes.
    TempDataFolder folder;
    DataFolderBuilder b;
    int ana = 0, rui = 0;
    // These are ledger record numbers, counted from 1 in the order SetUp adds them: paid is 1, its
    // payment 2, q1 3, ruiQuota 4, q2 5, c1 6 and q3 7. Rui's quota lies between Ana's on purpose
    // for the tests: her documents are not a consecutive run, so code that assumed one would be
    // caught.
    int q1 = 0, q2 = 0, c1 = 0, q3 = 0, paid = 0, ruiQuota = 0;

    void SetUp() override
    {
        // The date and the time are stamped into the payment record and the year goes into the
        // receipt number, so a fixed clock lets tests compare exact values, and lets the same
        // payment posted twice give the same bytes.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
        // A starting value of 40 makes 042 the next number the tests expect, just as 98 gives 100
        // further down.
        b.category(1, QStringLiteral("Efectivo"), 60.0).receiptNumbering(40, QStringLiteral("/A"), true);
        ana = b.member(QStringLiteral("Ana Silva"));
        rui = b.member(QStringLiteral("Rui Conceição"));
        // An older debit with its payment gives the ledger a settled document and one settlement
        // line from the start, so new lines must be numbered after an existing one instead of from
        // 1.
        paid = b.debit(ana, QStringLiteral("01-12-2025"), 7.0);
        b.payment(ana, QStringLiteral("10-12-2025"), {paid});
        q1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0, 1, QStringLiteral("Q2026/01"));
        ruiQuota = b.debit(rui, QStringLiteral("01-02-2026"), 12.5);
        q2 = b.debit(ana, QStringLiteral("01-02-2026"), 5.0, 1, QStringLiteral("Q2026/02"));
        c1 = b.credit(ana, QStringLiteral("05-02-2026"), 2.5);
        q3 = b.debit(ana, QStringLiteral("01-03-2026"), 6.25, 3, QStringLiteral("SEG-26"));
        b.write();
    }
    // The pin is set through a static call and belongs to no fixture object, so it would last into
    // the following tests if it were not undone here.
    void TearDown() override { Clock::unpin(); }

    // Holds whole files as bytes, so two snapshots are equal only when nothing in these files
    // differs. It also works with a NaN in a record: compared as a double, a NaN is unequal even
    // to itself, but its bytes compare equal.
    Snapshot snapshot() const
    {
        Snapshot s;
        for (const QString& f : AccountFiles)
            s[f] = folder.bytes(f);
        return s;
    }
    // Writes back just the files named in the snapshot. A file with another name, made since then,
    // stays in the folder.
    void restore(const Snapshot& s) const
    {
        for (const auto& [name, bytes] : s)
            folder.writeBytes(name, bytes);
    }
    // Opens the file anew on each call, so a test sees what is on disk and not something the
    // posting still holds in memory.
    template <class R> R read(qint64 n) const { return RecordFile(R::fileName, R::length).template read<R>(n); }
    qint64 count(const QString& file, int length) const { return RecordFile(file, length).recordCount(); }
    QByteArray record(const QString& file, int length, qint64 n) const
    {
        // Records have a fixed length and are numbered from 1, so record n starts at (n - 1) *
        // length: with 118 bytes, record 3 starts at byte 236.
        return folder.bytes(file).mid((n - 1) * length, length);
    }
    // Pokes bytes into a file at a byte position.
    void poke(const QString& file, qint64 at, const QByteArray& bytes) const
    {
        QByteArray all = folder.bytes(file);
        // Replaces as many bytes as it puts in, so the file keeps its length and the records
        // behind the position do not move.
        all.replace(at, bytes.size(), bytes);
        folder.writeBytes(file, all);
    }
    bool journalLeft() const { return QFile::exists(folder.file(PostingJournal::fileName)); }
};

}  // namespace

TEST_F(PostingFixture, PostsPaymentLinesTotalsAndReceipt)
{
    // A document whose member number was never written keeps its NUL bytes.
    poke(MovimentoConta::fileName, (q1 - 1) * MovimentoConta::length + 26, QByteArray(10, '\0'));
    // Taken after the poke, so the comparisons below expect the NUL bytes to survive, both in the
    // document itself and in the settlement line copied from it.
    const Snapshot before = snapshot();
    const qint64 movements = count(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 lines = count(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    const qint64 headers = count(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
    const qint64 receiptLines = count(LinhaRecibo::fileName, LinhaRecibo::length);
    // Read before the posting, because the totals are checked as a difference from these values.
    const ContaCorrente account = read<ContaCorrente>(ana);

    PaymentPosting posting(pedidoDe(ana, {q1, q2, c1}));
    // A failure ends the test here, since the record numbers read below would mean nothing if the
    // payment had not been posted.
    ASSERT_EQ(posting.run().text, QString());
    const qint64 P = movements + 1;
    EXPECT_EQ(posting.NumReg(), P);
    EXPECT_EQ(posting.NumRecibo(), QStringLiteral("042/A2026"));

    const MovimentoConta payment = read<MovimentoConta>(P);
    EXPECT_EQ(payment.NumReg, P);
    EXPECT_EQ(payment.Data, QStringLiteral("15-03-2026"));
    EXPECT_EQ(payment.CodInt, ana);
    EXPECT_EQ(payment.CodDescricao, 31);
    EXPECT_EQ(payment.NumDoc, QStringLiteral("042/A2026"));
    EXPECT_EQ(payment.Debito, 0);
    // The quotas less the credit note: 5 + 5 - 2.5 = 7.5.
    EXPECT_EQ(payment.Credito, 7.5);
    EXPECT_EQ(payment.PrimLinhaLiq, lines + 1);
    EXPECT_EQ(payment.Pago, 0);
    EXPECT_EQ(payment.CodOperador, 3);
    EXPECT_EQ(payment.DataOp, QStringLiteral("15-03-2026"));
    EXPECT_EQ(payment.HoraOp, QStringLiteral("10:20:30"));
    EXPECT_EQ(payment.Estado, 1);

    const int documents[] = {q1, q2, c1};
    for (int k = 0; k < 3; ++k) {
        const qint64 d = documents[k];
        // The byte offsets are written out as numbers instead of taken from the record types, so a
        // change of layout in the types shows up as a failure here.
        const QByteArray was = before.at(MovimentoConta::fileName).mid((d - 1) * 118, 118);
        const QByteArray now = record(MovimentoConta::fileName, 118, d);
        // Every byte but RegPagamento (74..81) and Pago (90..93).
        EXPECT_EQ(now.left(74) + now.mid(82, 8) + now.mid(94), was.left(74) + was.mid(82, 8) + was.mid(94)) << d;
        EXPECT_EQ(now.mid(74, 8), layout::f64(double(P)));
        EXPECT_EQ(now.mid(90, 4), layout::f32(1));
        // Its settlement line, numbered in a run from PrimLinhaLiq, copies bytes 8..73.
        const QByteArray line = record(LinhaLiquidacao::fileName, 94, lines + 1 + k);
        // The line's 94 bytes are fully covered: 8 for its own number, 66 copied from the
        // document, then 8 for the document's number, 8 for the payment's and 4 for the last
        // field.
        EXPECT_EQ(line.left(8), layout::f64(double(lines + 1 + k)));
        EXPECT_EQ(line.mid(8, 66), was.mid(8, 66));
        EXPECT_EQ(line.mid(74), layout::f64(double(d)) + layout::f64(double(P)) + layout::f32(1));
    }
    // Each counter holds the last number used, not the next free one. The ledger's ends at the
    // payment itself, and the settlement counter has moved on by one for each of the three
    // documents.
    EXPECT_EQ(RecordFile(ContadorRegistos::ficheiroMovimentos, 8).read<ContadorRegistos>(1).UltimoNum, P);
    EXPECT_EQ(RecordFile(ContadorRegistos::ficheiroLinhas, 8).read<ContadorRegistos>(1).UltimoNum, lines + 3);

    const ContaCorrente totals = read<ContaCorrente>(ana);
    // Debits stay as they were because the quotas were counted when they were entered, and so was
    // the credit note; only the money received is added. Ana ends with debits of 23.25 and credits
    // of 7 + 2.5 + 7.5 = 17, which leaves 6.25, the amount of q3.
    EXPECT_EQ(totals.TotalDebitos, account.TotalDebitos);
    EXPECT_EQ(totals.TotalCreditos, account.TotalCreditos + 7.5);
    EXPECT_EQ(totals.PrimReg, account.PrimReg);
    EXPECT_EQ(totals.UltReg, P);

    const CabecalhoRecibo header = read<CabecalhoRecibo>(headers + 1);
    EXPECT_EQ(header.NumCab, headers + 1);
    EXPECT_EQ(header.CodInt, ana);
    EXPECT_EQ(header.Data, QStringLiteral("15-03-2026"));
    EXPECT_EQ(header.NumRecibo, QStringLiteral("042/A2026"));
    EXPECT_EQ(header.Valor, 7.5);
    EXPECT_EQ(header.ModoPagamento, QStringLiteral("Numerário"));
    EXPECT_EQ(header.PrimLinha, receiptLines + 1);
    EXPECT_EQ(header.UltLinha, receiptLines + 3);
    EXPECT_EQ(header.Estado, 1);
    const LinhaRecibo first = read<LinhaRecibo>(receiptLines + 1), last = read<LinhaRecibo>(receiptLines + 3);
    EXPECT_EQ(first.Data, QStringLiteral("01-01-2026"));
    EXPECT_EQ(first.Descricao, QStringLiteral("Quota"));
    EXPECT_EQ(first.NumDoc, QStringLiteral("Q2026/01"));
    EXPECT_EQ(first.Valor, 5.0);
    EXPECT_EQ(last.Descricao, QStringLiteral("Nota de Crédito"));
    // A credit note goes on the receipt with a minus sign, so the lines add up to the header's
    // amount: 5 + 5 - 2.5 = 7.5.
    EXPECT_EQ(last.Valor, -2.5);
    EXPECT_EQ(read<DocPagamentoRecibo>(headers + 1).NumDocPag, QStringLiteral("042/A2026"));
    EXPECT_EQ(read<NumeracaoRecibos>(1).UltimoNum, 42);

    EXPECT_FALSE(journalLeft());
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    const auto open = ContasCorrentes::MovimentosDoSocio(ana, ContasCorrentes::Filtro::Pendentes);
    ASSERT_EQ(open.size(), 1u);
    // q3 was not in the request, so it must be the one document of Ana's still open.
    EXPECT_EQ(open[0].NumReg, q3);
}

TEST_F(PostingFixture, SettlementOfZeroHasNoReceipt)
{
    const int d = b.debit(ana, QStringLiteral("01-03-2026"), 10.0, 4);
    const int c = b.credit(ana, QStringLiteral("02-03-2026"), 10.0, 22);
    // The builder writes the folder again with the two new documents in it, so the snapshot and
    // the totals have to be read after this call.
    b.write();
    const Snapshot before = snapshot();
    const ContaCorrente account = read<ContaCorrente>(ana);

    const PedidoPagamento pedido = pedidoDe(ana, {d, c});
    // The debit of 10 and the credit of 10 cancel out. No money is received, so the proposed
    // document number is the fixed settlement text and not a receipt number.
    EXPECT_EQ(pedido.Valor, 0);
    EXPECT_EQ(pedido.NumDocPag, MovimentoConta::AcertoCC);
    PaymentPosting posting(pedido);
    ASSERT_EQ(posting.run().text, QString());
    EXPECT_EQ(posting.NumRecibo(), QString());
    const MovimentoConta payment = read<MovimentoConta>(posting.NumReg());
    EXPECT_EQ(payment.NumDoc, MovimentoConta::AcertoCC);
    EXPECT_EQ(payment.Credito, 0);
    EXPECT_EQ(read<ContaCorrente>(ana).TotalCreditos, account.TotalCreditos);
    // The payment is a ledger record even at zero, so UltReg moves to it although the credits do
    // not change.
    EXPECT_EQ(read<ContaCorrente>(ana).UltReg, posting.NumReg());
    for (const QString& f : {NumeracaoRecibos::fileName, CabecalhoRecibo::fileName, DocPagamentoRecibo::fileName,
                             LinhaRecibo::fileName})
        EXPECT_EQ(folder.bytes(f), before.at(f)) << f.toStdString();
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(PostingFixture, NumbersGoPastTheLastRecordWritten)
{
    // The ledger has 7 movements and "socrec.db_" one settlement line.
    const qint64 movements = count(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 lines = count(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    // The next number is one above the larger of the stored counter and the number of records in
    // the file. With 7 movements, a counter of 2 gives 8, and a counter of 10 gives 11, skipping 8
    // to 10. A missing, NaN or negative counter counts for nothing, so the file's records decide.
    // The two counters are independent: spoiling one leaves the other's numbers as they were.
    const struct {
        const QString& counter;
        QByteArray stored;  // null: the file is missing
        qint64 payment, firstLine;
    } cases[] = {
        {ContadorRegistos::ficheiroMovimentos, {}, movements + 1, lines + 1},
        {ContadorRegistos::ficheiroMovimentos, layout::f64(2), movements + 1, lines + 1},
        {ContadorRegistos::ficheiroMovimentos, layout::f64(std::nan("")), movements + 1, lines + 1},
        {ContadorRegistos::ficheiroMovimentos, layout::f64(movements + 3), movements + 4, lines + 1},
        {ContadorRegistos::ficheiroLinhas, {}, movements + 1, lines + 1},
        {ContadorRegistos::ficheiroLinhas, layout::f64(-1), movements + 1, lines + 1},
        {ContadorRegistos::ficheiroLinhas, layout::f64(lines + 5), movements + 1, lines + 6},
    };
    const Snapshot clean = snapshot();
    for (const auto& c : cases) {
        restore(clean);
        // A default QByteArray is null, which is different from one that is merely empty, so null
        // can stand for a missing file in the table.
        if (c.stored.isNull())
            QFile::remove(folder.file(c.counter));
        else
            folder.writeBytes(c.counter, c.stored);
        PaymentPosting posting(pedidoDe(ana, {q1}));
        ASSERT_EQ(posting.run().text, QString()) << c.counter.toStdString();
        EXPECT_EQ(posting.NumReg(), c.payment) << c.counter.toStdString() << " " << c.stored.toHex().toStdString();
        EXPECT_EQ(read<MovimentoConta>(c.payment).PrimLinhaLiq, c.firstLine);
        // Follows the links all the way round: the payment names its first line, the line names
        // the document, and the document names the payment. A number that was wrong in one place
        // only would break the circle.
        EXPECT_EQ(read<LinhaLiquidacao>(c.firstLine).RegDocumento, q1);
        EXPECT_EQ(read<MovimentoConta>(q1).RegPagamento, c.payment);
    }
}

TEST(PaymentPosting, FirstPaymentInANewFolder)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana"));
    const int d1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0);
    const int d2 = b.debit(ana, QStringLiteral("01-02-2026"), 5.0);
    b.write();
    // With both counters and the receipt numbering gone, the numbers have to come from the records
    // in the files and from the defaults.
    for (const QString& f : {ContadorRegistos::ficheiroMovimentos, ContadorRegistos::ficheiroLinhas,
                             NumeracaoRecibos::fileName})
        QFile::remove(folder.file(f));
    PaymentPosting posting(pedidoDe(ana, {d1, d2}));
    ASSERT_EQ(posting.run().text, QString());
    EXPECT_EQ(posting.NumReg(), 3);  // past the two documents: an empty ledger would give 1
    // Without a numbering file the number starts at 1, padded to three digits, with no series or
    // year after it. This is why the test needs no pinned clock.
    EXPECT_EQ(posting.NumRecibo(), QStringLiteral("001"));
    EXPECT_EQ(RecordFile(MovimentoConta::fileName, 118).read<MovimentoConta>(3).PrimLinhaLiq, 1);
    const CabecalhoRecibo header = RecordFile(CabecalhoRecibo::fileName, 84).read<CabecalhoRecibo>(1);
    EXPECT_EQ(header.NumCab, 1);
    EXPECT_EQ(header.PrimLinha, 1);
    EXPECT_EQ(header.UltLinha, 2);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// A folder without the settlement counter (a first run, or an older folder
// that never settled a document through the program), shared by two accounts
// of a group whose umask keeps their group from writing what they make: the
// first account's payment makes the counter, and the second's payment is
// posted too.
TEST(PaymentPosting, TheCounterAFirstPaymentMakesIsTheGroupsToUse)
{
    static constexpr int Ana = 1, Rui = 2;  // the members, and each one's quota in the ledger
    // The umask 022 takes write permission away from the group, so a file created in the ordinary
    // way could not be written by the second account. The result says how to go on: the tests are
    // not running as root, the turns are over and the folder can be examined, or it is the index
    // of the turn, 0 or 1, which posts a payment below.
    const int turno = UnprivilegedUser::inTurns(
        [] {
            DataFolderBuilder b;
            ASSERT_EQ(b.member(QStringLiteral("Ana")), Ana);
            ASSERT_EQ(b.member(QStringLiteral("Rui")), Rui);
            ASSERT_EQ(b.debit(Ana, QStringLiteral("01-01-2026"), 5.0), Ana);
            ASSERT_EQ(b.debit(Rui, QStringLiteral("01-01-2026"), 7.5), Rui);
            b.write();
            ASSERT_TRUE(QFile::remove(ContadorRegistos::ficheiroLinhas));
        },
        2, false, 022);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    if (turno == UnprivilegedUser::TurnsDone) {
        EXPECT_EQ(UnprivilegedUser::notTheGroups(UnprivilegedUser::preparedFolder(), false), QStringList());
        return;
    }
    ASSERT_TRUE(Paths::setCurrent(UnprivilegedUser::preparedFolder()));
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    // The same number serves as member and as document, because the preparation asserts that each
    // member's quota has the member's own number in the ledger.
    const int socio = turno == 0 ? Ana : Rui;
    PaymentPosting posting(pedidoDe(socio, {socio}));
    EXPECT_EQ(posting.run().text.toStdString(), "");
    EXPECT_EQ(
        RecordFile(LinhaLiquidacao::fileName, LinhaLiquidacao::length).read<LinhaLiquidacao>(turno + 1).RegDocumento,
        socio);
    Clock::unpin();
    Paths::setCurrent(QDir::tempPath());
}

TEST_F(PostingFixture, ReceiptCarriesTheNumberIssuedAtTheSave)
{
    // The window proposes 042; another workstation, a real second process,
    // issues it before the save.
    const PedidoPagamento pedido = pedidoDe(ana, {q1});
    EXPECT_EQ(pedido.NumDocPag, QStringLiteral("042/A2026"));
    // The child process starts with a copy of the output buffers, so text still waiting in them
    // could be printed twice. Flushing before the fork prevents this.
    fflush(nullptr);
    const pid_t outra = fork();
    if (outra == 0) {
        PaymentPosting rival(pedidoDe(rui, {ruiQuota}));
        // Ends the child at once, so that it does not go on with this test and the rest of the
        // test run. Code 3 stands for a posting that failed or that got a number other than 042;
        // the parent accepts 0 alone.
        _exit(rival.run() || rival.NumRecibo() != QStringLiteral("042/A2026") ? 3 : 0);
    }
    int estado = 0;
    waitpid(outra, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    PaymentPosting posting(pedido);
    ASSERT_EQ(posting.run().text, QString());
    // The request still proposes 042, which the other process has used by now. Both the receipt
    // and the document number move to 043, because the proposal was left unedited.
    EXPECT_EQ(posting.NumRecibo(), QStringLiteral("043/A2026"));
    EXPECT_EQ(posting.NumDocPag(), QStringLiteral("043/A2026"));
    const qint64 h = RecordFile(CabecalhoRecibo::fileName, 84).recordCount();
    EXPECT_EQ(read<CabecalhoRecibo>(h).NumRecibo, QStringLiteral("043/A2026"));
    EXPECT_EQ(read<DocPagamentoRecibo>(h).NumDocPag, QStringLiteral("043/A2026"));
    EXPECT_EQ(read<MovimentoConta>(posting.NumReg()).NumDoc, QStringLiteral("043/A2026"));
    // The two payments name two documents.
    EXPECT_EQ(read<DocPagamentoRecibo>(h - 1).NumDocPag, QStringLiteral("042/A2026"));

    // A document number typed over the proposal (a cheque) is kept as typed.
    PedidoPagamento cheque = pedidoDe(ana, {c1, q3});
    cheque.NumDocPag = QStringLiteral("CH 778899");
    PaymentPosting porCheque(cheque);
    ASSERT_EQ(porCheque.run().text, QString());
    // The typed cheque number replaces the document number only. The receipt still takes the next
    // number of its series.
    EXPECT_EQ(porCheque.NumRecibo(), QStringLiteral("044/A2026"));
    EXPECT_EQ(read<MovimentoConta>(porCheque.NumReg()).NumDoc, QStringLiteral("CH 778899"));
    EXPECT_EQ(read<DocPagamentoRecibo>(h + 1).NumDocPag, QStringLiteral("CH 778899"));

    // A long number is cut to 10 characters in the receipt, kept to 18 in the ledger.
    b.receiptNumbering(98, QStringLiteral("/SERIEX"), true);
    b.write();
    PedidoPagamento longo = pedidoDe(ana, {q2});
    EXPECT_EQ(longo.NumDocPag, QStringLiteral("100/SERIEX2026"));
    PaymentPosting second(longo);
    ASSERT_EQ(second.run().text, QString());
    // The builder has rewritten the folder, so the headers are counted again instead of going on
    // from h.
    const qint64 h2 = RecordFile(CabecalhoRecibo::fileName, 84).recordCount();
    // The full number has 14 characters. The first 10 are "100/SERIEX", so the receipt loses the
    // year, while the ledger's 18 have room for all of it.
    EXPECT_EQ(read<CabecalhoRecibo>(h2).NumRecibo, QStringLiteral("100/SERIEX"));
    EXPECT_EQ(read<DocPagamentoRecibo>(h2).NumDocPag, QStringLiteral("100/SERIEX"));
    EXPECT_EQ(read<MovimentoConta>(second.NumReg()).NumDoc, QStringLiteral("100/SERIEX2026"));
}

TEST_F(PostingFixture, RefusedBeforeAnyWrite)
{
    const qint64 movements = count(MovimentoConta::fileName, MovimentoConta::length);
    const PedidoPagamento::Documento ruis = pedidoDe(rui, {ruiQuota}).Documentos.at(0);
    const Snapshot clean = snapshot();
    // Each case is meant to break one rule and leave the others satisfied, so that the expected
    // refusal is the one reached. An empty change means that the request itself is at fault.
    const struct {
        const char* what;
        std::function<PedidoPagamento()> request;
        std::function<void()> change;  // on the folder, undone after the case
        const char* refusal;
    } cases[] = {
        {"nothing ticked", [&] { return pedidoDe(ana, {}); }, {}, "nenhum documento"},
        {"listed twice",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             p.Documentos.push_back(p.Documentos[0]);
             // Keeps the amount equal to the sum, 5 + 5, so the case is refused for the repeated
             // document and not for a wrong total.
             p.Valor = 10;
             return p;
         },
         {},
         "mais do que uma vez"},
        {"no payment mode", [&] { return pedidoDe(ana, {q1}, 0); }, {}, "modo de pagamento"},
        {"a credit code as mode", [&] { return pedidoDe(ana, {q1}, 22); }, {}, "modo de pagamento"},
        {"no date", [&] { return pedidoDe(ana, {q1}, 31, QStringLiteral("31-02-2026")); }, {}, "não é uma data"},
        {"negative total", [&] { return pedidoDe(ana, {c1}); }, {}, "não pode ser negativo"},
        {"above the amount in words",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             // Sets the document and the total alike, so the sum still agrees and the limit is
             // what refuses it.
             p.Documentos[0].Valor = p.Valor = 1e12;
             return p;
         },
         {},
         "O valor recebido (1.000.000.000.000,00) excede o máximo de um recebimento (999.999.999.999,99)."},
        {"amount not the sum",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             p.Valor = 6;
             return p;
         },
         {},
         "não é a soma"},
        {"another member's document",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             p.Documentos.push_back(ruis);
             p.Valor += ruis.Valor;
             return p;
         },
         {},
         "não é deste sócio"},
        {"past the end of the ledger",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             // Record 12 in a ledger of 7. The next case differs in that the record is there but
             // holds only zeros, and both must be refused as not existing.
             p.Documentos[0].NumReg = double(movements + 5);
             return p;
         },
         {},
         "não existe"},
        {"an empty record",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             p.Documentos[0].NumReg = double(movements + 1);
             return p;
         },
         [&] {
             folder.writeBytes(MovimentoConta::fileName, clean.at(MovimentoConta::fileName) + QByteArray(118, '\0'));
         },
         "não existe"},
        {"settled already",
         [&] {
             PedidoPagamento p = pedidoDe(ana, {q1});
             p.Documentos[0].NumReg = paid;
             // The amount matches the settled document, so only its being paid can be the reason
             // for the refusal.
             p.Documentos[0].Valor = p.Valor = 7;
             return p;
         },
         {},
         "já não está por liquidar"},
        {"changed since listed", [&] { return pedidoDe(ana, {q1}); },
         [&] { poke(MovimentoConta::fileName, (q1 - 1) * 118 + 58, layout::f64(6.0)); }, "foi alterado"},
        {"lock busy", [&] { return pedidoDe(ana, {q1}); }, [] { ASSERT_TRUE(Servidor::ReservarServidor()); },
         "O servidor está ocupado. Tente mais tarde."},
        {"receipt numbering damaged", [&] { return pedidoDe(ana, {q1}); },
         [&] { poke(NumeracaoRecibos::fileName, 100, layout::f64(std::nan(""))); }, "está danificado"},
    };
    for (const auto& c : cases) {
        // The request must be built before the folder is changed. In the case of the document
        // changed since it was listed, a request built afterwards would already carry the new
        // amount and nothing would differ.
        const PedidoPagamento pedido = c.request();
        if (c.change)
            c.change();
        // Taken after the change, so the comparison shows what the refused posting wrote and not
        // what the case itself did.
        const Snapshot before = snapshot();
        PaymentPosting posting(pedido);
        const Failure f = posting.run();
        EXPECT_TRUE(f.text.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << f.text.toStdString();
        EXPECT_EQ(snapshot(), before) << c.what;
        EXPECT_FALSE(journalLeft()) << c.what;
        // The reservation is not part of the files that restore() writes back. If it were kept,
        // the next case would be refused as busy instead of for its own reason.
        if (QString::fromUtf8(c.what) == u"lock busy")
            Servidor::LibertarServidor();
        restore(clean);
    }
}

TEST_F(PostingFixture, FullDiskAtEachWriteLeavesThePaymentAbsent)
{
    // A ledger longer than the journal, so that a file limit can also stop a record write.
    for (int i = 0; i < 30; ++i)
        b.debit(rui, QStringLiteral("01-01-2025"), 1.0);
    b.write();
    const Snapshot before = snapshot();
    // What must hold after each failed posting: the message gives the cause and says nothing was
    // saved, the files have their old bytes, and no journal remains that could be replayed later.
    auto expectAbsent = [&](const QString& why, const Failure& f) {
        EXPECT_TRUE(f.text.contains(QStringLiteral("disco está cheio")))
            << why.toStdString() << ": " << f.text.toStdString();
        EXPECT_TRUE(f.text.contains(QStringLiteral("não foi gravado"))) << why.toStdString();
        EXPECT_EQ(snapshot(), before) << why.toStdString();
        EXPECT_FALSE(journalLeft()) << why.toStdString();
    };

    int writes = 0;
    // Fails the first write, then the second, and so on, until k is beyond the last write and the
    // payment goes through. With 16 writes the loop ends at k = 17. As each failure must leave the
    // folder unchanged, the next round needs no restore.
    for (int k = 1;; ++k) {
        const Failure f = [&] {
            const WriteFaults fault(k);
            return PaymentPosting(pedidoDe(ana, {q1, q2, q3})).run();
        }();
        if (!f) {
            writes = k - 1;
            break;
        }
        expectAbsent(QStringLiteral("write %1").arg(k), f);
    }
    EXPECT_EQ(writes, 16);  // 3 counters, the payment, 3 lines and documents, the totals, 3 receipt lines, 2 more
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    // The payment that went through in the last round is the reference for the limits below. The
    // pinned clock makes a second posting of it give the same bytes.
    const Snapshot posted = snapshot();

    // A real full disk: limits at the journal's size and at each file's size
    // stop the journal or the first record write that grows a file past them.
    restore(before);
    std::vector<qint64> limits = {1000};
    for (const auto& [name, bytes] : before)
        limits.push_back(bytes.size());
    int stoppedAtRecords = 0;
    for (qint64 limit : limits) {
        Failure f;
        {
            // The limit is confined to this block so that it has ended before restore() writes
            // files that may be larger than it.
            FileSizeLimit full{rlim_t(limit)};
            ASSERT_TRUE(full.active());
            PaymentPosting posting(pedidoDe(ana, {q1, q2, q3}));
            f = posting.run();
        }
        if (!f) {
            // A limit can be large enough for the whole posting. The result must then be the same
            // as without a limit, and it is undone before the next one is tried.
            EXPECT_EQ(snapshot(), posted) << limit;
            restore(before);
            continue;
        }
        expectAbsent(QStringLiteral("limit %1").arg(limit), f);
        stoppedAtRecords += f.text.contains(QStringLiteral("ficheiro \""));
    }
    // Without this check the test could pass with each failure happening at the journal, and
    // undoing record writes under a real limit would go untested.
    EXPECT_GT(stoppedAtRecords, 0);
}

// The disk fills while the written files are synced, the journal's or the
// ledger's: told as a full disk at every sync, never as a fault of the disk,
// and the payment is absent.
TEST_F(PostingFixture, AFullDiskAtASyncIsToldAsAFullDisk)
{
    const Snapshot before = snapshot();
    int syncs = 0;
    for (int k = 1;; ++k) {
        const Failure f = [&] {
            const WriteFaults fault({.sync = k});
            return PaymentPosting(pedidoDe(ana, {q1, q2, q3})).run();
        }();
        if (!f) {
            syncs = k - 1;
            break;
        }
        EXPECT_TRUE(f.text.contains(QStringLiteral("o disco está cheio"))) << k << ": " << f.text.toStdString();
        EXPECT_EQ(snapshot(), before) << k;
        EXPECT_FALSE(journalLeft()) << k;
    }
    // Requires more than one sync in a posting. Code that synced nothing would succeed in the
    // first round and otherwise pass this test.
    EXPECT_GT(syncs, 1);
}

// Totals damaged since they were written (a NaN, or beyond any amount) hold
// nothing to add a payment to: the payment writes them rebuilt from the
// member's sound movements, its own included, and says so. Sound totals are
// added to as ever.
TEST_F(PostingFixture, PaymentOnDamagedTotalsRebuildsThemFromTheSoundMovements)
{
    const Snapshot sound = snapshot();
    const ContaCorrente account = read<ContaCorrente>(ana);
    // Ana's movements: debits 7 (paid) + 5 + 5 + 6,25, credits 7 (a payment) + 2,5; this payment 7,5.
    const std::pair<double, double> rebuilt{23.25, 17.0};
    // The pointer to member chooses which of the two totals is spoiled; the rest of the record is
    // written back as it was.
    const auto damage = [&](double ContaCorrente::*total, double value) {
        ContaCorrente t = account;
        t.*total = value;
        ASSERT_TRUE(RecordFile(ContaCorrente::fileName, ContaCorrente::length).write(ana, t));
    };
    const auto totals = [&] {
        return std::pair{read<ContaCorrente>(ana).TotalDebitos, read<ContaCorrente>(ana).TotalCreditos};
    };

    struct Case {
        const char* what;
        double ContaCorrente::*total;
        double value;
    };
    for (const Case& c : {Case{"debits NaN", &ContaCorrente::TotalDebitos, std::numeric_limits<double>::quiet_NaN()},
                          Case{"credits beyond any amount", &ContaCorrente::TotalCreditos, 1e13}}) {
        SCOPED_TRACE(c.what);
        restore(sound);
        damage(c.total, c.value);
        const QByteArray ruiTotals = record(ContaCorrente::fileName, ContaCorrente::length, rui);
        PaymentPosting posting(pedidoDe(ana, {q1, q2, c1}));
        ASSERT_EQ(posting.run().text, QString());
        EXPECT_TRUE(posting.reconstruidos());
        // Exact comparison of doubles works here because the amounts are multiples of 0.25, which
        // binary fractions hold without rounding.
        EXPECT_EQ(totals(), rebuilt);
        EXPECT_EQ(read<ContaCorrente>(ana).PrimReg, account.PrimReg);
        EXPECT_EQ(read<ContaCorrente>(ana).UltReg, posting.NumReg());
        EXPECT_EQ(record(ContaCorrente::fileName, ContaCorrente::length, rui), ruiTotals);
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
        // Sound now: the next posting adds to them and says nothing.
        PaymentPosting next(pedidoDe(ana, {q3}));
        ASSERT_EQ(next.run().text, QString());
        EXPECT_FALSE(next.reconstruidos());
        // Credits become 17 + 6.25 = 23.25, equal to the debits: with q3 paid, Ana owes nothing.
        EXPECT_EQ(totals(), (std::pair{rebuilt.first, rebuilt.second + 6.25}));
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
    }

    // A write that fails leaves the damaged totals and everything else as they were.
    restore(sound);
    damage(&ContaCorrente::TotalDebitos, std::numeric_limits<double>::quiet_NaN());
    const Snapshot damaged = snapshot();
    for (int k = 1;; ++k) {
        const Failure f = [&] {
            const WriteFaults fault(k);
            return PaymentPosting(pedidoDe(ana, {q1, q2, c1})).run();
        }();
        if (!f) {
            // Rebuilding costs no extra write, because the rebuilt totals go into the same account
            // record that the payment updates anyway.
            EXPECT_EQ(k - 1, 16);  // as on sound totals
            break;
        }
        EXPECT_EQ(snapshot(), damaged) << k;
        EXPECT_FALSE(journalLeft()) << k;
    }
    EXPECT_EQ(totals(), rebuilt);

    // On sound totals the record written is the one posted before: the credit added, UltReg P.
    restore(sound);
    PaymentPosting posting(pedidoDe(ana, {q1, q2, c1}));
    ASSERT_EQ(posting.run().text, QString());
    EXPECT_FALSE(posting.reconstruidos());
    ContaCorrente expected = account;
    expected.TotalCreditos += 7.5;
    expected.UltReg = posting.NumReg();
    QByteArray contas = sound.at(ContaCorrente::fileName);
    // Only Ana's record is replaced in the old file, so comparing the whole file also shows that
    // the other accounts were not touched.
    contas.replace((ana - 1) * ContaCorrente::length, ContaCorrente::length, recordBytes(expected));
    EXPECT_EQ(folder.bytes(ContaCorrente::fileName), contas);
}

// Amounts converted from another currency carry more than two decimals: the
// rebuilt totals must give the member the balance the ledger pass gives him
// (his amounts as stored summed, then taken to the cent once), not a cent apart.
TEST(PaymentPosting, TotalsRebuiltFromAmountsOfThreeDecimalsGiveTheLedgersBalance)
{
    TempDataFolder folder;
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0).receiptNumbering(40, QStringLiteral("/A"), true);
    const int ze = b.member(QStringLiteral("José Prata"));
    // Each rounds to 10,00; together they are 30,012, which is 30,01.
    b.debit(ze, QStringLiteral("01-01-2026"), 10.004);
    b.debit(ze, QStringLiteral("01-02-2026"), 10.004);
    b.debit(ze, QStringLiteral("01-03-2026"), 10.004);
    const int outra = b.debit(ze, QStringLiteral("01-03-2026"), 5.0);
    b.write();
    ContaCorrente conta = RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(ze);
    // Spoils the debits to force a rebuild; sound totals would just have the payment added.
    conta.TotalDebitos = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(RecordFile(ContaCorrente::fileName, ContaCorrente::length).write(ze, conta));

    PaymentPosting posting(pedidoDe(ze, {outra}));
    ASSERT_EQ(posting.run().text, QString());
    ASSERT_TRUE(posting.reconstruidos());
    const std::optional<qint64> dasContas = Saldos::DasContas().de(ze).centimos();
    // The far date takes in the whole ledger. The debit of 5 and its payment cancel out, so the
    // three converted amounts make the balance: 30.012 gives 3001 cents, while rounding each one
    // first would give 3000.
    EXPECT_EQ(dasContas, Saldos::DoDiario(QDate(9999, 12, 31)).de(ze).centimos());
    // The comparison above would also hold if both sides had no value, so the expected figure is
    // checked as well.
    EXPECT_EQ(dasContas, std::optional<qint64>(3001));
    Clock::unpin();
}

// The bank return posts a batch: a member's payment and his debit in one
// journal. Damaged totals are rebuilt once, counting the batch's planned
// movements, and the second posting adds to the rebuilt totals.
TEST_F(PostingFixture, BatchOnDamagedTotalsCountsTheMovementsPlannedBeforeIt)
{
    ContaCorrente t = read<ContaCorrente>(ana);
    t.TotalCreditos = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(RecordFile(ContaCorrente::fileName, ContaCorrente::length).write(ana, t));

    PedidoPagamento pagamento = pedidoDe(ana, {q1, q2});
    pagamento.ComRecibo = false;
    PedidoPagamento debito;
    debito.tipo = PedidoPagamento::Debito;
    debito.CodInt = ana;
    debito.NumSocio = QString::number(ana);
    debito.Data = QStringLiteral("15-03-2026");
    debito.CodigoDebito = 4;
    debito.Valor = 1.25;
    PedidoPagamento credito = debito;
    credito.tipo = PedidoPagamento::CreditoExtra;
    credito.Valor = 0.75;

    PostingJournal lote;
    PaymentPosting primeiro(pagamento), segundo(debito), terceiro(credito);
    // The order of planning matters. The first posting meets the infinite total and plans the
    // rebuilt one; the other two must add to that planned value, since going back to the record on
    // disk would make them rebuild again.
    ASSERT_EQ(primeiro.planearEm(lote).text, QString());
    ASSERT_EQ(segundo.planearEm(lote).text, QString());
    ASSERT_EQ(terceiro.planearEm(lote).text, QString());
    EXPECT_TRUE(primeiro.reconstruidos());
    EXPECT_FALSE(segundo.reconstruidos());
    EXPECT_FALSE(terceiro.reconstruidos());
    ASSERT_EQ(lote.run().text, QString());
    // Debits 7 + 5 + 5 + 6,25 and this 1,25; credits 7 + 2,5, the payment 10 and the extra 0,75.
    EXPECT_EQ((std::pair{read<ContaCorrente>(ana).TotalDebitos, read<ContaCorrente>(ana).TotalCreditos}),
              (std::pair{24.5, 20.25}));
    // All three postings update the same account record, and the last one planned must be the one
    // it points to.
    EXPECT_EQ(read<ContaCorrente>(ana).UltReg, terceiro.NumReg());
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// Totals damaged (a NaN) on a ledger that lost a movement (a slot of zeros
// below its counter: it may have been anyone's): the totals cannot be rebuilt
// from what the ledger still holds, which would state a balance that cannot
// be known. A payment and the alteration of a movement write nothing, and
// name the member and the movement lost.
TEST_F(PostingFixture, DamagedTotalsOnALedgerThatLostAMovementAreNotRebuilt)
{
    ContaCorrente t = read<ContaCorrente>(ana);
    t.TotalDebitos = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(RecordFile(ContaCorrente::fileName, ContaCorrente::length).write(ana, t));
    poke(MovimentoConta::fileName, (paid - 1) * MovimentoConta::length, QByteArray(MovimentoConta::length, '\0'));
    // Taken after both kinds of damage, so it shows that the refusals neither repair nor worsen
    // what was there.
    const Snapshot antes = snapshot();

    PaymentPosting pagamento(pedidoDe(ana, {q1, q2, c1}));
    const Failure pago = pagamento.run();
    PedidoAlteracao p;
    p.NumReg = q3;
    p.Data = QStringLiteral("01-03-2026");
    p.CodDescricao = 3;
    p.NumDoc = QStringLiteral("SEG-26");
    p.Valor = QStringLiteral("6,00");
    // The alteration takes q3 from 6.25 to 6.00, which would change the member's debits, so it
    // depends on sound totals just as the payment does.
    const Failure alterado = AlteracaoMovimento(p).run();
    for (const Failure& f : {pago, alterado}) {
        EXPECT_TRUE(f.text.contains(QStringLiteral("Sócio Nº %1").arg(ana))) << f.text.toStdString();
        EXPECT_TRUE(f.text.contains(QStringLiteral("movimento nº %1 do diário perdeu-se").arg(paid)))
            << f.text.toStdString();
    }
    EXPECT_FALSE(pagamento.reconstruidos());
    EXPECT_EQ(snapshot(), antes);
    EXPECT_FALSE(journalLeft());
}

TEST_F(PostingFixture, DamagedJournalIsDroppedAtStart)
{
    const Snapshot before = snapshot();
    // The heading is followed by just three bytes. QByteArrayLiteral takes its length from the
    // literal, so the two NUL bytes are written too and do not end the text early.
    folder.writeBytes(PostingJournal::fileName, QByteArrayLiteral("Ledora posting journal 1\n\x03\x00\x00"));
    // An unreadable journal is not reported as a failure: it is removed, nothing from it is
    // applied to the account files, and start-up can go on.
    EXPECT_EQ(PaymentPosting::RecuperarNoArranque().text, QString());
    EXPECT_FALSE(journalLeft());
    EXPECT_EQ(snapshot(), before);
}
