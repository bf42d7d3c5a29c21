// The documents-received query on data folders built with the real writers:
// which payments it reports under each bound, the rows of a payment and its
// documents, the days late, the totals and the summary by description.
#include "accounts/model/DocumentosRecebidos.h"
#include "accounts/model/FormatosRapidos.h"
#include "accounts/model/LedgerRecords.h"
#include "core/dates/ValorDatas.h"
#include "core/files/RecordFile.h"
#include "platform/regional/Regional.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace DocumentosRecebidos;

namespace {

// Every bound wide open over 2026; `mudar` narrows some.
Pedido pedido2026(const std::function<void(Pedido&)>& mudar = {})
{
    Pedido p{"31-Numerário", "40-",      "01-01-2026", "31-12-2026", "1",          "99999",      "01 - Efectivo",
             "02 - Juvenil", "00 - Secretaria", "99 - Fim", "01-Quota", "30-", "01-01-2011", "31-12-2026"};
    if (mudar)
        mudar(p);
    return p;
}

struct Relatorio {
    std::vector<QStringList> linhas;
    Totais totais;
    // "NumSocio:documents" for each payment, in report order.
    QString resumo() const
    {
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
        const int ana = b.member("Ana Silva"), bruno = b.member("Bruno Sá"), carla = b.member("Carla Reis"),
                  duarte = b.member("Duarte Lima"), eva = b.member("Eva Costa");
        b.ficha(bruno).Categoria = 2;
        b.cancel(bruno);
        b.assignCollector(bruno, 1).assignCollector(carla, 2);
        const int velha = b.debit(ana, "01-12-2024", 9, 1, "Q2024");
        b.payment(ana, "10-01-2025", {velha});
        const int joia = b.debit(bruno, "05-01-2026", 20, 2, "J1");
        b.payment(bruno, "10-01-2026", {joia}, 32, "CH 1");
        const int q1 = b.debit(ana, "01-01-2026", 10, 1, "Q1"), q2 = b.debit(ana, "01-02-2026", 10, 1, "Q2");
        b.payment(ana, "01-02-2026", {q1, q2});
        const int q3 = b.debit(carla, "01-03-2025", 15, 1, "Q3");
        const int qd = b.debit(duarte, "01-02-2026", 7, 1, "Q4");
        b.annulPayment(b.payment(duarte, "01-03-2026", {qd}));
        b.payment(duarte, "02-03-2026", {qd});
        b.payment(carla, "05-03-2026", {q3}, 33);
        const int qe = b.debit(eva, "01-04-2026", 3, 1, "Q5");
        pagamentoEva = b.payment(eva, "05-04-2026", {qe});
        b.write();
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = razao.read<MovimentoConta>(pagamentoEva);
        m.PrimLinhaLiq = 0;
        EXPECT_TRUE(razao.write(pagamentoEva, m));
    }
    TempDataFolder folder;
    int pagamentoEva = 0;
};

}  // namespace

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
    EXPECT_EQ(r.totais.cobrancas, 5);
    EXPECT_DOUBLE_EQ(r.totais.recebido, 65);
    EXPECT_EQ(r.totais.documentos, 5);
    EXPECT_DOUBLE_EQ(r.totais.abatido, 62);
    EXPECT_DOUBLE_EQ(r.totais.media(), 13);
    std::array<double, 41> porCodigo{};
    porCodigo[1] = 42;
    porCodigo[2] = 20;
    porCodigo[31] = 30;
    porCodigo[32] = 20;
    porCodigo[33] = 15;
    EXPECT_EQ(r.totais.porCodigo, porCodigo);
}

TEST_F(Folder, APaymentWhoseDocumentsAreAllLeftOutStandsAloneWithTheRunningTotal)
{
    const Relatorio r = consultar(pedido2026([](Pedido& p) {
        p.socio1 = "1";
        p.socio2 = "1";
        p.desde2 = "01-02-2026";  // Q1 left out
        p.ate2 = "01-02-2026";
    }));
    ASSERT_EQ(r.linhas.size(), 2u);
    EXPECT_EQ(r.linhas[0][9], "Q2");
    EXPECT_EQ(r.linhas[0][13], "10,00");
    EXPECT_EQ(r.linhas[1].join(""), "");
    const Relatorio sozinho = consultar(pedido2026([](Pedido& p) { p.desde2 = p.ate2 = "02-02-2020"; }));
    for (const QStringList& l : sozinho.linhas) {
        EXPECT_FALSE(l[1].isEmpty()) << "no document or separator rows";
        EXPECT_EQ(l[13], l[1] == "5" ? "" : "0,00") << l[1].toStdString();
    }
    EXPECT_EQ(sozinho.totais.documentos, 0);
}

TEST(DocumentosRecebidos, AnEmptyFolderReportsNothing)
{
    TempDataFolder folder;
    const Relatorio r = consultar(pedido2026());
    EXPECT_TRUE(r.linhas.empty());
    EXPECT_EQ(r.totais.cobrancas, 0);
    EXPECT_EQ(r.totais.media(), 0);
}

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
    EXPECT_EQ(l.e2, 1);
}

TEST(DocumentosRecebidos, DateBoxesAreCorrectedOnLeaving)
{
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

TEST(DocumentosRecebidos, DocumentColumnsAreShadedOnEverySecondRowByPayment)
{
    // Column 1 of rows 1 to 7: payments at rows 1, 4 and 6.
    const QStringList coluna1{"", "1", "", "", "2", "", "3", ""};
    const auto cores = CoresDocumentos(int(coluna1.size()), [&](int r, int) { return coluna1[r]; });
    const std::vector<std::optional<quint32>> esperadas{{}, {}, CorA, {}, CorB, {}, CorA, {}};
    EXPECT_EQ(cores, esperadas);
}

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

TEST(DocumentosRecebidos, ReportTextsMatchTheGeneralConversions)
{
    std::vector<double> valores{0,      -0.0,    0.004, -0.004, 0.005, -0.005, 1.005,  2.675,  1.0 / 3,
                                -2.0 / 3, 999.995, 1000,  -1234.5, 1e7 + 0.01, 123456789.12, 1e16, -7.125};
    quint32 semente = 12345;
    for (int i = 0; i < 2000; ++i) {
        semente = semente * 1103515245u + 12345u;
        const qint64 centimos = qint64(semente % 20000001) - 10000000;
        valores.push_back(double(centimos) / 100);
        valores.push_back(double(centimos) / 100 + 60.0 / 12 - 5);  // computed, not typed
    }
    for (double v : valores)
        for (bool milhares : {false, true})
            EXPECT_EQ(FormatosRapidos::Valor(v, milhares),
                      Regional::formatNumber(v, milhares ? u"###,##0.00" : u"0.00"))
                << v;
    for (const char* data : {"01-01-2026", "29-02-2024", "29-02-2026", "31-12-1899", "00-01-2026", "1-2-2026",
                             "01-01-26", "01/01/2026", "", "ab-cd-efgh", "31-04-2026", "15-13-2026"})
        EXPECT_EQ(FormatosRapidos::Dia(data), ValorDatas::ValorData(data)) << data;
}
