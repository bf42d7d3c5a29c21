/*
 * Checks that the ledgers written by DataFolderBuilder are consistent and that LedgerCheck notices
 * when they are not. The builder calls return movement numbers, which the tests use both to name
 * documents in payments and to find records in the files after write(). The checker is tested by
 * overwriting a few bytes of a good ledger, looking for the expected message and putting the files
 * back. The last two tests cover the payments the builder must refuse and what annulling a payment
 * leaves behind.
 */
#include "accounts/model/ContasCorrentes.h"
#include "accounts/model/LedgerCheck.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// Ana pays two quotas less a credit, then settles a debit against an equal
// credit; Rui, cancelled, has a cheque payment and an annulled debit.
struct LedgerFixture : ::testing::Test {
    // Declared before the builder, so the folder is in place when SetUp writes; neither b.write()
    // nor RecordFile is given a path.
    TempDataFolder folder;
    DataFolderBuilder b;
    // Numbers of members and movements, counted from 1 and filled in by SetUp.
    int ana = 0, rui = 0;
    int q1 = 0, q2 = 0, c1 = 0, pay1 = 0, pay2 = 0, open1 = 0;

    void SetUp() override
    {
        // Number 41 counts as already used, so the first receipt is 042.
        b.category(1, QStringLiteral("Efectivo"), 60.0).receiptNumbering(41, QStringLiteral("/A"), true);
        ana = b.member(QStringLiteral("Ana Silva"));
        rui = b.member(QStringLiteral("Rui Conceição"), QStringLiteral("0012"));
        b.cancel(rui);
        q1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0, 1, QStringLiteral("Quota 2026/01"));
        // Rui's movements are mixed in among Ana's, so the span from her first to her last
        // movement also holds records that are not hers.
        const int r1 = b.debit(rui, QStringLiteral("01-01-2026"), 12.5);
        q2 = b.debit(ana, QStringLiteral("01-02-2026"), 5.0);
        c1 = b.credit(ana, QStringLiteral("05-02-2026"), 2.5);
        const int annulled = b.debit(rui, QStringLiteral("06-02-2026"), 99.0);
        b.annul(annulled);
        // 5 + 5 - 2.5 gives a payment of 7.5.
        pay1 = b.payment(ana, QStringLiteral("10-02-2026"), {q1, q2, c1}, 33);
        b.payment(rui, QStringLiteral("11-02-2026"), {r1}, 32, QStringLiteral("87654321"));
        const int d = b.debit(ana, QStringLiteral("01-03-2026"), 4.0, 4);
        const int c = b.credit(ana, QStringLiteral("01-03-2026"), 4.0, 22);
        // 4 - 4 gives a payment of 0, which settles both documents without money and without a
        // receipt.
        pay2 = b.payment(ana, QStringLiteral("02-03-2026"), {d, c});
        open1 = b.debit(ana, QStringLiteral("01-04-2026"), 5.0);
        b.write();
    }

    // The record type supplies its own file name and length. The file is opened on each call, so a
    // test reads what is on disk at that moment.
    template <class R> R read(qint64 n) { return RecordFile(R::fileName, R::length).template read<R>(n); }
};

}  // namespace

TEST_F(LedgerFixture, BuilderWritesAConsistentLedger)
{
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    const MovimentoConta payment = read<MovimentoConta>(pay1);
    EXPECT_EQ(payment.Credito, 7.5);
    EXPECT_EQ(payment.NumDoc, QStringLiteral("042/A2026"));
    EXPECT_EQ(payment.NumSocio, QStringLiteral("1"));
    const MovimentoConta quota = read<MovimentoConta>(q1);
    EXPECT_EQ(quota.Pago, 1);
    EXPECT_EQ(quota.RegPagamento, pay1);
    // The payment leads to its first settlement line, and that line leads back to the first
    // document named in the call.
    EXPECT_EQ(read<LinhaLiquidacao>(payment.PrimLinhaLiq).RegDocumento, q1);

    const MovimentoConta acerto = read<MovimentoConta>(pay2);
    EXPECT_EQ(acerto.Credito, 0);
    EXPECT_EQ(acerto.NumDoc, MovimentoConta::AcertoCC);

    // Two receipts: the settlement of value 0 has none.
    EXPECT_EQ(RecordFile(CabecalhoRecibo::fileName, CabecalhoRecibo::length).recordCount(), 2);
    const CabecalhoRecibo first = read<CabecalhoRecibo>(1);
    EXPECT_EQ(first.NumRecibo, QStringLiteral("042/A2026"));
    EXPECT_EQ(first.ModoPagamento, QStringLiteral("Multibanco"));
    // Both ends are included, so a difference of 2 means three lines: two quotas and the credit,
    // which is last and negative.
    EXPECT_EQ(first.UltLinha - first.PrimLinha, 2);
    EXPECT_EQ(read<LinhaRecibo>(first.UltLinha).Valor, -2.5);
    EXPECT_EQ(read<DocPagamentoRecibo>(2).NumDocPag, QStringLiteral("87654321"));
    // 41 plus the two receipts; the settlement of value 0 used up no number.
    EXPECT_EQ(read<NumeracaoRecibos>(1).UltimoNum, 43);

    const ContaCorrente conta = read<ContaCorrente>(ana);
    // Debits are 5 + 5 + 4 + 5 = 19. Credits are the credit notes of 2.5 and 4 plus the payments
    // of 7.5 and 0, which makes 14.
    EXPECT_EQ(conta.TotalDebitos, 19.0);
    EXPECT_EQ(conta.TotalCreditos, 14.0);
    EXPECT_EQ(conta.PrimReg, q1);
    EXPECT_EQ(conta.UltReg, open1);
    EXPECT_EQ(read<ContaCorrente>(rui).TotalDebitos, 12.5);  // the annulled debit does not count

    const auto pending = ContasCorrentes::MovimentosDoSocio(ana, ContasCorrentes::Filtro::Pendentes);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].NumReg, open1);
    // Rui has a debit, an annulled debit and a payment: two are valid, and without a filter all
    // three are returned.
    EXPECT_EQ(ContasCorrentes::MovimentosDoSocio(rui, ContasCorrentes::Filtro::Validos).size(), 2u);
    EXPECT_EQ(ContasCorrentes::MovimentosDoSocio(rui).size(), 3u);
}

TEST_F(LedgerFixture, CheckerFindsEachBrokenRule)
{
    // Kept in the order in which the loop below writes them back.
    const QByteArray original[] = {folder.bytes(LinhaLiquidacao::fileName), folder.bytes(MovimentoConta::fileName),
                                   folder.bytes(ContaCorrente::fileName)};
    // Offsets count bytes from the start of the file. Movement n starts at (n - 1) * 118 and
    // account n at (n - 1) * 34. The first case raises a line from 5 to 6, so 7.50 becomes 8.50;
    // the third lowers Ana's debits from 19 to 14, as if the open debit of 5 were missing.
    struct Case {
        QString file;
        qint64 offset;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        // One settlement line of the first payment no longer adds up.
        {LinhaLiquidacao::fileName, 58, layout::f64(6.0), "settlement lines add up to 8.50"},
        // The open debit marked settled by a "payment" that is the debit itself
        // (RegPagamento, PrimLinhaLiq 0, Pago 1).
        {MovimentoConta::fileName, (open1 - 1) * 118 + 74, layout::f64(open1) + layout::f64(0) + layout::f32(1),
         "no valid payment"},
        // Ana's totals miss a movement.
        {ContaCorrente::fileName, (ana - 1) * 34 + 2, layout::f64(14.0), "differ from the valid movements"},
        // A movement out of its member's PrimReg .. UltReg.
        {ContaCorrente::fileName, (ana - 1) * 34 + 26, layout::f64(open1 - 1), "does not hold the movements"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = folder.bytes(c.file);
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        folder.writeBytes(c.file, bytes);
        const QStringList found = LedgerCheck::violations(folder.path());
        // One changed value may break other rules too, so the findings are filtered first and the
        // expected one must appear exactly once.
        EXPECT_TRUE(found.filter(QString::fromUtf8(c.expected)).size() == 1) << c.expected << "\n" << found.join(u'\n').toStdString();
        // All three files go back after each case, so no case sees the damage of an earlier one.
        folder.writeBytes(LinhaLiquidacao::fileName, original[0]);
        folder.writeBytes(MovimentoConta::fileName, original[1]);
        folder.writeBytes(ContaCorrente::fileName, original[2]);
    }
    EXPECT_EQ(LedgerCheck::violations(folder.path()), QStringList());

    // Marked settled by hand (the pending-documents window's F12): no payment
    // behind it and the totals still hold it. Told apart, not a violation.
    QByteArray movimentos = original[1];
    // Changes the four bytes of Pago at offset 90 and leaves RegPagamento at 74 alone. The second
    // case above also named a payment, and that is what made it a violation.
    movimentos.replace((open1 - 1) * 118 + 90, 4, layout::f32(1));
    folder.writeBytes(MovimentoConta::fileName, movimentos);
    EXPECT_EQ(LedgerCheck::violations(folder.path()), QStringList());
    EXPECT_EQ(LedgerCheck::markedByHand(folder.path()).size(), 1);
    folder.writeBytes(MovimentoConta::fileName, original[1]);
    EXPECT_EQ(LedgerCheck::markedByHand(folder.path()), QStringList());
}

TEST(DataFolderBuilder, RefusesPaymentsThatWouldBreakTheLedger)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana"));
    const int rui = b.member(QStringLiteral("Rui"));
    const int q = b.debit(ana, QStringLiteral("01-01-2026"), 5.0);
    // The debit belongs to Ana, so Rui cannot pay it. The builder throws during the call, which is
    // why this test needs no write().
    EXPECT_THROW(b.payment(rui, QStringLiteral("02-01-2026"), {q}), std::invalid_argument);
    b.payment(ana, QStringLiteral("02-01-2026"), {q});
    // The line above has settled the debit, so it can be neither paid again nor, below, annulled.
    EXPECT_THROW(b.payment(ana, QStringLiteral("03-01-2026"), {q}), std::invalid_argument);
    EXPECT_THROW(b.annul(q), std::invalid_argument);
    // 31 is a kind of payment and is refused for a debit.
    EXPECT_THROW(b.debit(ana, QStringLiteral("01-01-2026"), 5.0, 31), std::invalid_argument);
}

TEST(DataFolderBuilder, AnnulledPaymentsReopenTheirDocuments)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    const int ana = b.member(QStringLiteral("Ana Silva"));
    const int q1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0);
    const int q2 = b.debit(ana, QStringLiteral("01-02-2026"), 7.5);
    const int p1 = b.payment(ana, QStringLiteral("10-02-2026"), {q1, q2}, 32, QStringLiteral("55501"));
    b.annulPayment(p1);
    EXPECT_THROW(b.annulPayment(p1), std::invalid_argument);
    // q1 is a debit, not a payment.
    EXPECT_THROW(b.annulPayment(q1), std::invalid_argument);
    // Pays q1 again but not q2, so that one document ends up settled by the new payment and the
    // other stays open.
    const int p2 = b.payment(ana, QStringLiteral("20-02-2026"), {q1});
    EXPECT_THROW(b.payment(ana, QStringLiteral("21-02-2026"), {q1}), std::invalid_argument);
    b.write();
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    auto mov = [](qint64 n) { return RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(n); };
    EXPECT_EQ(mov(p1).Estado, MovimentoConta::EstadoAnulado);
    EXPECT_EQ(mov(q1).Pago, 1);
    EXPECT_EQ(mov(q1).RegPagamento, p2);
    EXPECT_EQ(mov(q2).Pago, 0);             // open again ...
    EXPECT_EQ(mov(q2).RegPagamento, p1);    // ... still naming the annulled payment
    const ContaCorrente conta = RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(ana);
    // 5 + 7.5, since both debits are still valid.
    EXPECT_EQ(conta.TotalDebitos, 12.5);
    EXPECT_EQ(conta.TotalCreditos, 5.0);    // the annulled payment does not count
    const auto pending = ContasCorrentes::MovimentosDoSocio(ana, ContasCorrentes::Filtro::Pendentes);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].NumReg, q2);
    // The annulled payment's receipt stays issued.
    const CabecalhoRecibo first = RecordFile(CabecalhoRecibo::fileName, CabecalhoRecibo::length).read<CabecalhoRecibo>(1);
    // The receipt keeps the full 12.5 of the annulled payment.
    EXPECT_EQ(first.Valor, 12.5);
    EXPECT_EQ(first.Estado, CabecalhoRecibo::EstadoEmitido);

    // A re-opened document that names a valid payment, or no payment at all, is caught.
    const QByteArray ledger = folder.bytes(MovimentoConta::fileName);
    // p2 is valid but did not settle q2, and q1 is no payment at all. An open document may go on
    // naming p1 because p1 is annulled.
    for (int wrong : {p2, q1}) {
        // Each round starts from the intact ledger, so the second wrong number replaces the first.
        QByteArray bytes = ledger;
        bytes.replace((q2 - 1) * 118 + 74, 8, layout::f64(wrong));
        folder.writeBytes(MovimentoConta::fileName, bytes);
        EXPECT_EQ(LedgerCheck::violations().filter(QStringLiteral("open document whose RegPagamento")).size(), 1) << wrong;
    }
}
