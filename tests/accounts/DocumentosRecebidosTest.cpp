// The documents-received query on data folders built with the real writers:
// which payments it reports under each bound, the rows of a payment and its
// documents, the days late, the totals and the summary by description.
#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/FormatosRapidos.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace DocumentosRecebidos;

namespace {

// Every bound wide open over 2026; `mudar` narrows some.
Pedido pedido2026(const std::function<void(Pedido&)>& mudar = {})
{
    // The fields are filled by position: payment modes, payment dates, member numbers, categories,
    // collectors, descriptions and document dates, each as a lower and an upper bound. Texts such
    // as "40-" and "30-" carry no name, as the bounds come from the number in front.
    Pedido p{"31-Numerário", "40-",      "01-01-2026", "31-12-2026", "1",          "99999",      "01 - Efectivo",
             "02 - Juvenil", "00 - Secretaria", "99 - Fim", "01-Quota", "30-", "01-01-2011", "31-12-2026"};
    // An empty std::function throws when it is called, so the default argument has to be tested
    // first.
    if (mudar)
        mudar(p);
    return p;
}

// Holds a report as the cell texts of its rows and its totals, so that tests can compare whole
// rows or just the compact summary.
struct Relatorio {
    std::vector<QStringList> linhas;
    Totais totais;
    // "NumSocio:documents" for each payment, in report order.
    QString resumo() const
    {
        // Column 1 holds the member number on a payment's first row only, and column 7 the date of
        // the document on that row. Ana's first row gives "1:1" and her second, with column 1
        // empty, raises it to "1:2". A separator has both columns empty and adds nothing. A
        // document row needs a payment row before it, since r.last() is the entry being counted.
        QStringList r;
        for (const QStringList& l : linhas)
            if (!l[1].isEmpty())
                r << l[1] + ":" + QString::number(!l[7].isEmpty());
            else if (!l[7].isEmpty())
                r.last() = r.last().section(':', 0, 0) + ":" + QString::number(r.last().section(':', 1).toInt() + 1);
        return r.join(' ');
    }
};

Relatorio consultar(const Pedido& p)
{
    Relatorio r;
    // Consultar hands over the rows in groups through the callback and returns the totals at the
    // end. The rows are turned into text inside the callback, so nothing here depends on the
    // vector after the call.
    r.totais = Consultar(LimitesDe(p), [&](const std::vector<Linha>& linhas) {
        for (const Linha& l : linhas)
            r.linhas.push_back(TextosLinha(l));
    });
    return r;
}

// Bruno (Juvenil, collector 1, cancelled) pays his joining fee; Ana pays two
// quotas, one 31 days late; Carla (deleted collector 2) pays a quota of last
// year; Duarte's payment is annulled and the quota paid again; Eva's payment
// was posted without settlement lines.
struct Folder : ::testing::Test {
    Folder()
    {
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60).category(2, "Juvenil", 30);
        b.collector(1, "Rui").collector(2, "Eva");
        b.collectorRecord(2).Estado = Cobrador::EstadoApagado;
        // The order of the declarators matters: the members get the numbers 1 to 5 from Ana to
        // Eva, and the expected summaries name them by those numbers.
        const int ana = b.member("Ana Silva"), bruno = b.member("Bruno Sá"), carla = b.member("Carla Reis"),
                  duarte = b.member("Duarte Lima"), eva = b.member("Eva Costa");
        b.ficha(bruno).Categoria = 2;
        b.cancel(bruno);
        b.assignCollector(bruno, 1).assignCollector(carla, 2);
        const int velha = b.debit(ana, "01-12-2024", 9, 1, "Q2024");
        // This payment of 2025 lies outside the period of pedido2026, so it must not show in the
        // reports or reach their totals.
        b.payment(ana, "10-01-2025", {velha});
        const int joia = b.debit(bruno, "05-01-2026", 20, 2, "J1");
        b.payment(bruno, "10-01-2026", {joia}, 32, "CH 1");
        const int q1 = b.debit(ana, "01-01-2026", 10, 1, "Q1"), q2 = b.debit(ana, "01-02-2026", 10, 1, "Q2");
        b.payment(ana, "01-02-2026", {q1, q2});
        const int q3 = b.debit(carla, "01-03-2025", 15, 1, "Q3");
        const int qd = b.debit(duarte, "01-02-2026", 7, 1, "Q4");
        // The annulled payment still uses up a receipt number, 004, which is why the expected rows
        // go from 003 for Ana to 005 for Duarte's second payment.
        b.annulPayment(b.payment(duarte, "01-03-2026", {qd}));
        b.payment(duarte, "02-03-2026", {qd});
        b.payment(carla, "05-03-2026", {q3}, 33);
        const int qe = b.debit(eva, "01-04-2026", 3, 1, "Q5");
        pagamentoEva = b.payment(eva, "05-04-2026", {qe});
        // The files must be on disk before Eva's record is changed below through a RecordFile of
        // its own.
        b.write();
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = razao.read<MovimentoConta>(pagamentoEva);
        // With no first settlement line the payment leads to no documents, although its quota
        // exists. It is reported as "5:0" and its 3,00 count as received but not as settled.
        m.PrimLinhaLiq = 0;
        // The ASSERT macros return from the function, which a constructor does not allow, so a
        // failed write is reported with EXPECT.
        EXPECT_TRUE(razao.write(pagamentoEva, m));
    }
    // Members are initialised before the constructor body runs, so the temporary folder is already
    // in place when the builder writes, and pagamentoEva is not reset afterwards.
    TempDataFolder folder;
    int pagamentoEva = 0;
};

}  // namespace

// Each case changes a few bounds of the wide-open request and compares the compact summary.
// Payment bounds remove whole payments, while description and document date bounds only remove
// documents, so a payment can remain with a count of 0. The order is that of posting, not of
// member numbers: members 3 and 4 come out as "4:1 3:1".
TEST_F(Folder, EachBoundChoosesThePaymentsInLedgerOrder)
{
    const struct {
        const char* caso;
        std::function<void(Pedido&)> mudar;
        const char* pagamentos;
    } casos[] = {
        {"everything of 2026; a cancelled member and a deleted collector count", {}, "2:1 1:2 4:1 3:1 5:0"},
        {"payment dates", [](Pedido& p) { p.desde1 = "01-03-2026"; p.ate1 = "31-03-2026"; }, "4:1 3:1"},
        {"a payment date that is no date is day 0", [](Pedido& p) { p.desde1 = "xx"; p.ate1 = "09-01-2025"; }, ""},
        {"categories", [](Pedido& p) { p.categoria1 = p.categoria2 = "02 - Juvenil"; }, "2:1"},
        {"collector 1", [](Pedido& p) { p.cobrador1 = p.cobrador2 = "01 - Rui"; }, "2:1"},
        {"a deleted collector", [](Pedido& p) { p.cobrador1 = p.cobrador2 = "02 - Eva"; }, "3:1"},
        {"no collector assigned is the office", [](Pedido& p) { p.cobrador2 = "00 - Secretaria"; }, "1:2 4:1 5:0"},
        {"payment modes", [](Pedido& p) { p.modo1 = "32-Cheque"; p.modo2 = "33-Multibanco"; }, "2:1 3:1"},
        {"member numbers", [](Pedido& p) { p.socio1 = "3"; p.socio2 = "4"; }, "4:1 3:1"},
        {"a member number that is no number is 0", [](Pedido& p) { p.socio1 = "x"; p.socio2 = "y"; }, ""},
        {"document descriptions keep every payment", [](Pedido& p) { p.descricao1 = p.descricao2 = "02-Jóia"; },
         "2:1 1:0 4:0 3:0 5:0"},
        {"document dates", [](Pedido& p) { p.desde2 = "01-01-2026"; }, "2:1 1:2 4:1 3:0 5:0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(consultar(pedido2026(c.mudar)).resumo(), c.pagamentos) << c.caso;
}

// Compares every cell of the report. Column 6 runs over the amounts received, column 12 over the
// documents of one payment, and column 13 over the documents of all payments so far, shown on the
// last document row. For Ana, 10,00 and 20,00 in column 12 lead to 40,00 in column 13, Bruno's
// 20,00 included.
TEST_F(Folder, APaymentRowHoldsItsFirstDocumentAndASeparatorFollowsTheLast)
{
    const Relatorio r = consultar(pedido2026());
    QStringList linhas;
    for (const QStringList& l : r.linhas)
        linhas << l.join('|');
    // Payments carry their receipt numbers; Eva's was posted without
    // settlement lines: no documents, no running total.
    const QStringList esperadas{
        "10-01-2026|2|Bruno Sá|Cheque|CH 1|20,00|20,00|05-01-2026|Jóia de Inscrição|J1|20,00|5|20,00|20,00|32|2",
        "|||||||||||||||",
        "01-02-2026|1|Ana Silva|Numerário|003|20,00|40,00|01-01-2026|Quota|Q1|10,00|31|10,00||31|1",
        "|||||||01-02-2026|Quota|Q2|10,00|0|20,00|40,00||1",
        "|||||||||||||||",
        "02-03-2026|4|Duarte Lima|Numerário|005|7,00|47,00|01-02-2026|Quota|Q4|7,00|29|7,00|47,00|31|1",
        "|||||||||||||||",
        "05-03-2026|3|Carla Reis|Multibanco|006|15,00|62,00|01-03-2025|Quota|Q3|15,00|369|15,00|62,00|33|1",
        "|||||||||||||||",
        "05-04-2026|5|Eva Costa|Numerário|007|3,00|65,00||||||||31|",
    };
    EXPECT_EQ(linhas.join('\n').toStdString(), esperadas.join('\n').toStdString());
    // Five payments bring in 20 + 20 + 7 + 15 + 3 = 65, an average of 13. The documents settle
    // only 62, because Eva's payment has none.
    EXPECT_EQ(r.totais.cobrancas, 5);
    EXPECT_DOUBLE_EQ(r.totais.recebido, 65);
    EXPECT_EQ(r.totais.documentos, 5);
    EXPECT_DOUBLE_EQ(r.totais.abatido, 62);
    EXPECT_DOUBLE_EQ(r.totais.media(), 13);
    // One array, indexed by code, holds both the document descriptions and the payment modes. Code
    // 1 gets the quotas, 20 + 7 + 15 = 42, and code 31 the payments in that mode, 20 + 7 + 3 = 30.
    std::array<double, 41> porCodigo{};
    porCodigo[1] = 42;
    porCodigo[2] = 20;
    porCodigo[31] = 30;
    porCodigo[32] = 20;
    porCodigo[33] = 15;
    EXPECT_EQ(r.totais.porCodigo, porCodigo);
}

// Covers a payment that loses some of its documents and then payments that lose all of them.
TEST_F(Folder, APaymentWhoseDocumentsAreAllLeftOutStandsAloneWithTheRunningTotal)
{
    const Relatorio r = consultar(pedido2026([](Pedido& p) {
        p.socio1 = "1";
        p.socio2 = "1";
        p.desde2 = "01-02-2026";  // Q1 left out
        p.ate2 = "01-02-2026";
    }));
    // Q2 moves up to the payment's own row once Q1 is left out, and the separator is the second
    // row. The running total counts only the listed document, 10,00, though the payment was of
    // 20,00.
    ASSERT_EQ(r.linhas.size(), 2u);
    EXPECT_EQ(r.linhas[0][9], "Q2");
    EXPECT_EQ(r.linhas[0][13], "10,00");
    EXPECT_EQ(r.linhas[1].join(""), "");
    // No document has this date, so each payment is reduced to its own row.
    const Relatorio sozinho = consultar(pedido2026([](Pedido& p) { p.desde2 = p.ate2 = "02-02-2020"; }));
    for (const QStringList& l : sozinho.linhas) {
        EXPECT_FALSE(l[1].isEmpty()) << "no document or separator rows";
        // A payment whose documents were filtered out still shows the running total, here 0,00.
        // Eva's has no settlement lines at all, so her cell stays empty.
        EXPECT_EQ(l[13], l[1] == "5" ? "" : "0,00") << l[1].toStdString();
    }
    EXPECT_EQ(sozinho.totais.documentos, 0);
}

// Eva's 3,00 payment damaged after it was posted (no number, or an amount no
// payment can hold): her row shows it so, and the count, the amount received,
// the average and the sum of its mode all leave it out alike; the one message
// counts it.
TEST_F(Folder, ADamagedPaymentIsLeftOutOfEveryFigureAndCountedOnce)
{
    // The figures of the undamaged folder are taken once, before the loop, and serve as the
    // reference for both damaged values.
    const Totais antes = consultar(pedido2026()).totais;
    ASSERT_EQ(antes.danificados, 0);
    EXPECT_EQ(MensagemDanificados(antes.danificados), QString());
    for (const double danificado : {std::numeric_limits<double>::quiet_NaN(), 1e308}) {
        SCOPED_TRACE(danificado);
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = razao.read<MovimentoConta>(pagamentoEva);
        // The mode is kept from the record because it is the index into porCodigo of the sum that
        // must fall.
        const double modo = m.CodDescricao;
        m.Credito = danificado;
        ASSERT_TRUE(razao.write(pagamentoEva, m));
        razao.close();

        const Relatorio r = consultar(pedido2026());
        const Totais& t = r.totais;
        // The count falls from 5 to 4 and the amount from 65 to 62, so the average becomes 62 / 4
        // = 15.5. The sum of mode 31 falls from 30 to 27.
        EXPECT_EQ(t.cobrancas, antes.cobrancas - 1);
        EXPECT_EQ(t.recebido, antes.recebido - 3);
        EXPECT_DOUBLE_EQ(t.media(), (antes.recebido - 3) / double(antes.cobrancas - 1));
        EXPECT_EQ(t.porCodigo[size_t(modo)], antes.porCodigo[size_t(modo)] - 3);
        EXPECT_EQ(t.danificados, 1);
        // The word takes the place of the amount in column 5, and exactly one row may carry it.
        EXPECT_EQ(
            std::count_if(r.linhas.begin(), r.linhas.end(), [](const QStringList& l) { return l[5] == "danificado"; }),
            1);
        EXPECT_EQ(MensagemDanificados(t.danificados),
                  "1 pagamento da relação tem o valor danificado: aparece como \"danificado\" e ficou fora do "
                  "número de cobranças, da média e dos totais.");
    }
}

// Ana's payment of two quotas damaged after it was posted: its documents are
// listed under it, and left out of the totals with it: the documents' count
// and amount (T3, T4) and their description's sum.
TEST_F(Folder, ADamagedPaymentsDocumentsAreListedAndLeftOutOfTheTotalsWithIt)
{
    const Totais antes = consultar(pedido2026()).totais;
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    qint64 pagamento = 0;
    // Record numbers start at 1. The pagamento() test is needed because the quotas Q2 and Q4 have
    // the same date: without it the loop, which keeps the last match, would end on Q4's debit
    // instead of Ana's payment.
    for (qint64 n = 1; n <= razao.recordCount(); ++n)
        if (const MovimentoConta m = razao.read<MovimentoConta>(n); m.pagamento() && m.Data == "01-02-2026")
            pagamento = n;
    // Stops here if the payment was not found, as pagamento would still be 0 and no record has
    // that number.
    ASSERT_GT(pagamento, 0);
    MovimentoConta m = razao.read<MovimentoConta>(pagamento);
    m.Credito = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(razao.write(pagamento, m));
    razao.close();

    const Relatorio r = consultar(pedido2026());
    // Q1 and Q2 leave the totals together: documents go from 5 to 3, the settled amount from 62 to
    // 42 and the sum of code 1 from 42 to 22.
    EXPECT_EQ(r.totais.documentos, antes.documentos - 2);
    EXPECT_EQ(r.totais.abatido, antes.abatido - 20);
    EXPECT_EQ(r.totais.porCodigo[1], antes.porCodigo[1] - 20);
    QStringList documentos;
    for (const QStringList& l : r.linhas)
        documentos << l[9];
    EXPECT_TRUE(documentos.contains("Q1") && documentos.contains("Q2")) << documentos.join(u'|').toStdString();
}

// Eva's payment with a status that is neither valid nor annulled: whether it
// was a payment cannot be told, so it is not listed, and it is named by number;
// one of last year, outside the period, is not named.
TEST_F(Folder, APaymentWhoseStatusIsDamagedIsNamed)
{
    const Relatorio sao = consultar(pedido2026());
    EXPECT_TRUE(sao.totais.deixados.vazio());
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(pagamentoEva);
    // Only the status is changed. The date stays readable, which lets the last check below tell
    // whether the movement belongs to the period.
    m.Estado = 9;
    ASSERT_TRUE(razao.write(pagamentoEva, m));
    razao.close();

    const Relatorio r = consultar(pedido2026());
    EXPECT_EQ(r.totais.deixados.movimentos(), QList<qint64>{pagamentoEva});
    EXPECT_EQ(r.totais.cobrancas, sao.totais.cobrancas - 1);
    EXPECT_EQ(MensagemDeixados(r.totais),
              QStringLiteral("Ficaram fora da relação e dos totais os movimentos nº %1 do ficheiro \"sochis.db_\": o "
                             "seu valor, o seu estado ou a sua data está danificado.")
                  .arg(pagamentoEva));
    // The period now ends before Eva's payment of 05-04-2026, so its date alone rules it out and
    // there is nothing to name.
    EXPECT_TRUE(consultar(pedido2026([](Pedido& p) { p.ate1 = "31-03-2026"; })).totais.deixados.vazio());
}

// Carla's payment lost (its record zeroed), the ledger cut inside its last
// record (Eva's payment) and the ledger lost beside the account totals:
// whether they were payments of the period cannot be told, so the report
// names them, and never states a count or a sum as if it were whole.
TEST_F(Folder, APaymentLostOrTheLedgerMissingIsNamed)
{
    // Records have a fixed length, so the file size gives their number. Eva's payment was posted
    // last, so this is also the number of the record that the second case cuts.
    const qint64 registos = QFile(folder.file(MovimentoConta::fileName)).size() / MovimentoConta::length;
    const int carla = pagamentoEva - 2;  // posted just before Eva's quota and payment
    // Confirms that the number worked out above is Carla's payment, the only one in mode 33,
    // before the cases rely on it.
    ASSERT_EQ(RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(carla).CodDescricao,
              33);
    // Every case starts from these undamaged bytes, and they are written back after it, so the
    // damage of one case does not reach the next.
    const QByteArray sao = folder.bytes(MovimentoConta::fileName);
    const struct {
        const char* qual;
        std::function<void()> danificar;
        const char* pagamentos;
        QString nomeia;
    } casos[] = {
        {"a payment zeroed",
         [&] {
             QByteArray b = sao;
             // Record n begins at byte (n - 1) * length. Replacing exactly one length keeps the
             // later records in place, so Eva's payment can still be read.
             b.replace((carla - 1) * MovimentoConta::length, MovimentoConta::length,
                       QByteArray(MovimentoConta::length, '\0'));
             folder.writeBytes(MovimentoConta::fileName, b);
         },
         "2:1 1:2 4:1 5:0", QStringLiteral("movimentos nº %1 do ficheiro \"sochis.db_\": estão a zeros").arg(carla)},
        {"the ledger cut inside its last record", [&] { folder.writeBytes(MovimentoConta::fileName, sao.chopped(40)); },
         "2:1 1:2 4:1 3:1",
         QStringLiteral("movimentos nº %1 do ficheiro \"sochis.db_\": estão a zeros ou cortados").arg(registos)},
        {"the ledger lost", [&] { QFile::remove(folder.file(MovimentoConta::fileName)); }, "",
         QStringLiteral("os movimentos nº 1 a %1: o ficheiro \"sochis.db_\" está vazio ou falta").arg(registos)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        c.danificar();
        const Relatorio r = consultar(pedido2026());
        EXPECT_EQ(r.resumo(), QString::fromUtf8(c.pagamentos));
        EXPECT_TRUE(MensagemDeixados(r.totais).contains(c.nomeia)) << MensagemDeixados(r.totais).toStdString();
        folder.writeBytes(MovimentoConta::fileName, sao);
    }
}

// With no payments the average must come out as 0, not as the result of dividing zero by zero.
TEST(DocumentosRecebidos, AnEmptyFolderReportsNothing)
{
    TempDataFolder folder;
    const Relatorio r = consultar(pedido2026());
    EXPECT_TRUE(r.linhas.empty());
    EXPECT_EQ(r.totais.cobrancas, 0);
    EXPECT_EQ(r.totais.media(), 0);
}

// The bounds are the numbers in front of the panel texts: "100 - Longo" gives 100 and "05-" gives
// 5. Spaces around a number are ignored, the point in "1.500" separates thousands, and a text with
// no number gives 0.
TEST(DocumentosRecebidos, BoundsFromThePanelTexts)
{
    const Pedido p{"100 - Longo", "ab", "xx", "29-02-2026", " 12 ", "1.500",  "",
                   "30 - Último", "", "",   "05-", "",       "",    "31-12-1899"};
    const Limites l = LimitesDe(p);
    EXPECT_EQ(l.m1, 100);
    EXPECT_EQ(l.m2, 0);
    EXPECT_EQ(l.d1, 0);
    EXPECT_EQ(l.d2, 0);  // no such day
    EXPECT_EQ(l.s1, 12);
    EXPECT_EQ(l.s2, 1500);
    EXPECT_EQ(l.k1, 0);
    EXPECT_EQ(l.k2, 30);
    EXPECT_EQ(l.c1, 5);
    // Days are counted from 30-12-1899 as day 0, so 31-12-1899 is day 1. A text that is no date
    // also gives 0, as d1 shows.
    EXPECT_EQ(l.e2, 1);
}

// A readable date is rewritten as dd-mm-yyyy, with slashes accepted. Anything else falls back to
// the first day of the year in a "from" box and to today in an "until" box.
TEST(DocumentosRecebidos, DateBoxesAreCorrectedOnLeaving)
{
    // A fixed day keeps the expected texts independent of the clock.
    const QDate hoje(2026, 7, 9);
    const struct {
        const char* texto;
        bool desde;
        const char* fica;
    } casos[] = {{"1-2-2026", true, "01-02-2026"}, {"abc", true, "01-01-2026"}, {"", false, "09-07-2026"},
                 {"31-02-2026", false, "09-07-2026"}, {"05/03/2025", false, "05-03-2025"}};
    for (const auto& c : casos)
        EXPECT_EQ(DataCorrigida(c.texto, c.desde, hoje), c.fica) << c.texto;
    const Pedido inicial = PedidoInicial(hoje, "812");
    EXPECT_EQ(QStringList({inicial.desde1, inicial.ate1, inicial.desde2, inicial.ate2, inicial.socio1, inicial.socio2}),
              QStringList({"01-01-2026", "09-07-2026", "01-01-2011", "31-12-2026", "1", "812"}));
}

// Only even rows are shaded, and the colour alternates with the payment the row belongs to: row 2
// is in the first payment and gets CorA, row 4 starts the second and gets CorB, row 6 starts the
// third and gets CorA again. Row 0 stays without colour.
TEST(DocumentosRecebidos, DocumentColumnsAreShadedOnEverySecondRowByPayment)
{
    // Column 1 of rows 1 to 7: payments at rows 1, 4 and 6.
    const QStringList coluna1{"", "1", "", "", "2", "", "3", ""};
    const auto cores = CoresDocumentos(int(coluna1.size()), [&](int r, int) { return coluna1[r]; });
    const std::vector<std::optional<quint32>> esperadas{{}, {}, CorA, {}, CorB, {}, CorA, {}};
    EXPECT_EQ(cores, esperadas);
}

// The filled cells include the first and last rows of the payment modes, 11 and 20, so a range one
// row short would change the sum: 1000 + 190.75 = 1190.75. The "x" among the debits adds nothing,
// leaving 1200.50 + 0.25.
TEST(DocumentosRecebidos, SummaryTotalsAddTheDescriptionsThatHoldNumbers)
{
    // Rows 1 to 20 of the summary grid: debits in column 1, credits (rows 1 to 10) and payment modes in column 3.
    const auto grid2 = [](int r, int c) -> QString {
        if (c == 1)
            return r == 1 ? "1.200,50" : r == 2 ? "0,25" : r == 3 ? "x" : "";
        if (c == 3)
            return r == 1 ? "-10,00" : r == 11 ? "1.000,00" : r == 20 ? "190,75" : "";
        return {};
    };
    const Resumo r = Resumir(grid2);
    EXPECT_DOUBLE_EQ(r.debitos, 1200.75);
    EXPECT_DOUBLE_EQ(r.creditos, -10);
    EXPECT_DOUBLE_EQ(r.recebimentos, 1190.75);
}

// Checks the quick conversions used for report texts against the general ones, which serve as the
// reference: whatever those return, for odd input too, the quick ones must return as well.
TEST(DocumentosRecebidos, ReportTextsMatchTheGeneralConversions)
{
    std::vector<double> valores{0,      -0.0,    0.004, -0.004, 0.005, -0.005, 1.005,  2.675,  1.0 / 3,
                                -2.0 / 3, 999.995, 1000,  -1234.5, 1e7 + 0.01, 123456789.12, 1e16, -7.125};
    // The fixed seed makes every run test the same values. The multiplication below wraps around
    // in 32 unsigned bits, which the language defines.
    quint32 semente = 12345;
    for (int i = 0; i < 2000; ++i) {
        semente = semente * 1103515245u + 12345u;
        // The remainder runs from 0 to 20000000, so the amounts lie between -100000.00 and
        // 100000.00.
        const qint64 centimos = qint64(semente % 20000001) - 10000000;
        valores.push_back(double(centimos) / 100);
        // Adding 5 and taking it away again can leave a tiny binary remainder, so the value may
        // differ in its last bits from the same amount typed in.
        valores.push_back(double(centimos) / 100 + 60.0 / 12 - 5);  // computed, not typed
    }
    for (double v : valores)
        for (bool milhares : {false, true})
            EXPECT_EQ(FormatosRapidos::Valor(v, milhares),
                      Regional::formatNumber(v, milhares ? u"###,##0.00" : u"0.00"))
                << v;
    // The list mixes real dates with days that do not exist, such as 29-02-2026 and 31-04-2026,
    // and with other shapes: single digits, a two-digit year, slashes, letters and an empty text.
    for (const char* data : {"01-01-2026", "29-02-2024", "29-02-2026", "31-12-1899", "00-01-2026", "1-2-2026",
                             "01-01-26", "01/01/2026", "", "ab-cd-efgh", "31-04-2026", "15-13-2026"})
        EXPECT_EQ(FormatosRapidos::Dia(data), ValorDatas::ValorData(data)) << data;
}

// Every cell of a report against the records read in full and the general
// conversions: texts with bytes 0x80 to 0x9F and accented letters, fields
// filled to their last byte, more distinct amounts than the report keeps the
// texts of, days late beyond the ones it keeps, a document dated after its
// payment, a credit note, a payment of another year.
TEST(DocumentosRecebidos, EveryCellIsTheRecordsOwnText)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.description(1, QString(50, QChar(0x2030)));  // "‰" stored as 0x89, the whole field
    b.description(33, QStringLiteral("Multibanco ƒ… Ç"));
    // The number is stored with its leading spaces: the report must show "  7" as it stands, while
    // the member bounds must still read it as 7.
    const int cheio = b.member(QString(), QStringLiteral("  7"));
    b.ficha(cheio).Nome = QString(100, QChar(0x20AC));  // "€" stored as 0x80
    const int joao = b.member(QStringLiteral("JOÃO ÇÁÉÍÓÚ ‘Ž’ Œÿ"));
    const int muitos = b.member(QStringLiteral("Maria Conceição"));
    const int antiga = b.debit(cheio, "02-01-2012", 12.5, 1, QString(18, QChar(0x0152)));  // "Œ" 0x8C
    const int depois = b.debit(cheio, "01-12-2026", 12.5, 2, QStringLiteral("Š‹ 1"));
    const int nota = b.credit(cheio, "03-03-2026", 2.25, 21, QStringLiteral("NC 1"));
    // The spaces around this number are trimmed in column 4, unlike those of the member number.
    // The payment settles two debits and a credit note, 12.50 + 12.50 - 2.25 = 22.75.
    b.payment(cheio, "10-06-2026", {antiga, depois, nota}, 33, QStringLiteral("  Š 12  "));
    b.payment(joao, "10-01-2025", {b.debit(joao, "01-01-2025", 3)});  // another year
    // The large amount shows the two formats apart: the payment column gives 1234567,89 and the
    // document column 1.234.567,89.
    b.payment(joao, "11-01-2026", {b.debit(joao, "01-01-2026", 1234567.89)}, 32, QString(18, QChar(0x017E)));
    for (int pagamento = 0; pagamento < 3; ++pagamento) {
        std::vector<int> documentos;
        // Over the three payments the amounts run from 1.00 to 8.49 without repeating, 750 in all.
        for (int i = 0; i < 250; ++i)
            documentos.push_back(b.debit(muitos, "01-02-2026", 1 + (pagamento * 250 + i) / 100.0));
        b.payment(muitos, QStringLiteral("0%1-03-2026").arg(pagamento + 1), documentos);
    }
    b.write();

    const Pedido p = pedido2026();
    const Limites l = LimitesDe(p);
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const RecordFile linhas(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile descricoes(DescricaoMovimento::fileName, DescricaoMovimento::length);
    const auto duas = [](double v, bool milhares) {
        return Regional::formatNumber(v, milhares ? u"###,##0.00" : u"0.00");
    };
    // Rounding to cents after each addition keeps binary remainders from building up over hundreds
    // of documents.
    const auto somar = [](double a, double v) { return std::round((a + v) * 100) / 100; };
    std::vector<QStringList> esperadas;
    double recebido = 0, acumulado = 0;
    // Builds the expected rows straight from the records, without Consultar. Returning true moves
    // the scan on to the next record.
    razao.scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
        const double dia = ValorDatas::ValorData(m.Data);
        // Codes from 31 up are payments. Only the status, the code and the payment date are
        // tested, because the other bounds of this request leave out nothing in this folder.
        if (!m.valido() || m.CodDescricao < 31 || dia < l.d1 || dia > l.d2)
            return true;
        const FichaSocio s = socios.read<FichaSocio>(qint64(m.CodInt));
        recebido = somar(recebido, m.Credito);
        QStringList linha(Colunas);
        linha[0] = m.Data;
        linha[1] = s.NumSocio;
        linha[2] = s.Nome;
        linha[3] = descricoes.read<DescricaoMovimento>(qint64(m.CodDescricao)).Descricao;
        linha[4] = m.NumDoc.trimmed();
        linha[5] = duas(m.Credito, false);
        linha[6] = duas(recebido, false);
        linha[14] = QString::number(m.CodDescricao);
        double soma = 0;
        // The settlement lines of a payment lie one after another from PrimLinhaLiq, so the first
        // line with another payment's number ends them.
        for (qint64 j = qint64(m.PrimLinhaLiq); j <= linhas.recordCount(); ++j) {
            const LinhaLiquidacao d = linhas.read<LinhaLiquidacao>(j);
            if (d.RegPagamento != m.NumReg)
                break;
            // A credit note counts as a negative amount, so the 2.25 credit is shown as -2,25 and
            // lowers the sum.
            soma = somar(soma, d.Debito - d.Credito);
            linha[7] = d.Data;
            linha[8] = descricoes.read<DescricaoMovimento>(qint64(d.CodDescricao)).Descricao;
            linha[9] = d.NumDoc;
            linha[10] = duas(d.Debito - d.Credito, true);
            // The days late are the payment day less the document day, and are negative for a
            // document dated after its payment.
            linha[11] = QString::number(dia - ValorDatas::ValorData(d.Data));
            linha[12] = duas(soma, true);
            linha[15] = QString::number(d.CodDescricao);
            esperadas.push_back(linha);
            // A fresh row leaves the payment columns empty on the second and later documents.
            // After the last one it is still blank and becomes the separator.
            linha = QStringList(Colunas);
        }
        acumulado = somar(acumulado, soma);
        // The running total belongs on the last document row, which is the last one pushed. This
        // relies on every payment here having at least one document.
        esperadas.back()[13] = duas(acumulado, true);
        esperadas.push_back(linha);  // the separator
        return true;
    });
    // Ten June has 3 documents and a separator, João's payment 1 and a separator, and each of the
    // three large ones 250 and a separator: 759 rows.
    ASSERT_EQ(esperadas.size(), 3u + 1 + 2 + 3 * 251);
    // These checks hold the expected rows themselves to known texts, so that a reading error
    // shared with the report cannot pass unnoticed.
    EXPECT_EQ(esperadas[0][2].size(), 100);
    EXPECT_EQ(esperadas[0][1], "  7");
    EXPECT_EQ(esperadas[0][3], "Multibanco ƒ… Ç");
    EXPECT_EQ(esperadas[0][4], "Š 12");
    EXPECT_EQ(esperadas[0][8], QString(50, QChar(0x2030)));
    EXPECT_EQ(esperadas[0][9], QString(18, QChar(0x0152)));
    EXPECT_EQ(esperadas[0][11], "5273");
    EXPECT_EQ(esperadas[1][11], "-174");
    EXPECT_EQ(esperadas[2][10], "-2,25");
    EXPECT_EQ(esperadas[4][5], "1234567,89");
    EXPECT_EQ(esperadas[4][10], "1.234.567,89");

    std::vector<QStringList> dadas, sozinhas;
    // One converter serves the whole report, so the texts it keeps from earlier rows are put to
    // use. TextosLinha converts each row on its own, and both must give the same cells.
    TextosLinhas textos;
    Consultar(l, [&](const std::vector<Linha>& doPagamento) {
        for (const Linha& linha : doPagamento) {
            dadas.push_back(textos(linha));
            sozinhas.push_back(TextosLinha(linha));
        }
    });
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(dadas.size(), esperadas.size());
    for (size_t r = 0; r < dadas.size(); ++r)
        for (int c = 0; c < Colunas; ++c)
            EXPECT_EQ(dadas[r][c], esperadas[r][c]) << r << " " << c;
    EXPECT_EQ(sozinhas, dadas);
}
