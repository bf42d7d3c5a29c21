// The charts and reports as print boxes: where each box lies, on which page,
// with which text; one report read back from a printed PDF.
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "statistics/model/Cobranca.h"
#include "statistics/model/EvolucaoSocios.h"
#include "statistics/model/Graficos.h"
#include "statistics/model/MovimentosAnos.h"
#include "statistics/model/PorDescricao.h"
#include "tests/core/print/PdfReader.h"
#include "tests/statistics/StatisticsSupport.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

using Estatisticas::Documento;

// Keeps the order in which the document holds its boxes, so callers may index the result or
// compare it with an ordered list.
QList<CxTxt> onde(const Documento& d, const std::function<bool(const CxTxt&)>& condicao)
{
    QList<CxTxt> r;
    for (const CxTxt& c : d.caixas)
        if (condicao(c))
            r << c;
    return r;
}

QStringList textos(const QList<CxTxt>& caixas)
{
    QStringList t;
    for (const CxTxt& c : caixas)
        t << c.Texto;
    return t;
}

// The scale labels: right-aligned size-10 boxes left of the ticks.
QStringList rotulosEscala(const Documento& d, double X)
{
    // The left edge is compared exactly, one centimetre right of the chart's own left edge X. Only
    // page 1 is read, but every band on it counts: two bands of members give 22 labels, not 11.
    return textos(onde(d, [&](const CxTxt& c) { return c.Alinhamento == 1 && c.Esquerda == X + 1 && c.Pagina == 1; }));
}

// One heading row, then a row a year from 1990. Only the first year carries the largest value, the
// others have 1, so that value alone sets the scale: 30 puts the top at 50. Zero years leave the
// heading by itself.
Graficos::Parametros socios(int anos, double maior = 30)
{
    QList<QStringList> g{{"  Ano  ", "Novos", "Anulados", "Total"}};
    for (int i = 0; i < anos; ++i)
        g << QStringList{QString::number(1990 + i), QString::number(i == 0 ? maior : 1), "0", "1"};
    return EvolucaoSocios::Grafico(g);
}

// The seven colours all differ, so a box that took the wrong one fails the comparison. The year
// box of OneColumnsBoxes, for example, must show 1, 2 and 3, the three fixed-cell colours.
CoresListagem cores()
{
    CoresListagem c;
    c.CorTextoFixo = 1;
    c.CorFundoFixo = 2;
    c.CorRebordoFixo = 3;
    c.CorTextoDados = 4;
    c.CorFundoDados = 5;
    c.CorRebordoDados = 6;
    c.CorTitulo = 7;
    c.ImagemFundoFixo = "BarrasLst.jpg";
    return c;
}

}  // namespace

TEST(Graficos, ScaleTopOfTheMembersChart)
{
    // Largest value and expected top. A value that lies on a step keeps it (25 gives 25), one
    // beyond it goes to the next (30 gives 50), and an empty chart still gets 25.
    const struct {
        double maior, topo;
    } casos[] = {{0, 25}, {7, 25}, {25, 25}, {30, 50}, {60, 100}, {120, 250}, {300, 500}, {600, 1100}, {1300, 1500}};
    for (const auto& c : casos)
        EXPECT_EQ(Graficos::TopoEscala({c.maior, 1}, true), c.topo) << c.maior;
    // Without the members' steps the top is the largest value itself, unrounded, and negative
    // values alone give 0.
    EXPECT_EQ(Graficos::TopoEscala({-5, 123.45}, false), 123.45);
    EXPECT_EQ(Graficos::TopoEscala({-5}, false), 0);
}

TEST(Graficos, ScaleLabels)
{
    MovimentosAnos::Quadro q = MovimentosAnos::Legendas(nullptr);
    // With no amounts the top is 0, yet all 21 labels are still written.
    EXPECT_EQ(rotulosEscala(Graficos::Compor(MovimentosAnos::Grafico(q), {}), 1.5), QStringList(21, "0"));
    q.linhas[3].vc = "250,00";  // the credits set the top but are not drawn
    const Documento d = Graficos::Compor(MovimentosAnos::Grafico(q), {});
    // Twenty steps of 250 / 20 = 12.5, with the fraction cut off rather than rounded: 12.5 reads
    // 12 and 37.5 reads 37.
    EXPECT_EQ(rotulosEscala(d, 1.5).join(' '),
              "0 12 25 37 50 62 75 87 100 112 125 137 150 162 175 187 200 212 225 237 250");
    // The default colours matter here: with those of cores() the year boxes would carry a .jpg
    // too, and the check could not tell them from bars.
    EXPECT_TRUE(onde(d, [](const CxTxt& c) { return !c.Tipo.isEmpty() && c.Tipo.endsWith(".jpg"); }).isEmpty());
    // The members' chart has ten steps instead of twenty: 25 / 10 = 2.5, cut off in the same way.
    EXPECT_EQ(rotulosEscala(Graficos::Compor(socios(0, 0), {}), 0).join(' '), "0 2 5 7 10 12 15 17 20 22 25");
}

// Column 2 of the ten-year chart with Débitos 40, Recebimentos -5 and Saldo 20 under a top of 80.
TEST(Graficos, OneColumnsBoxes)
{
    // The ten years end with the pinned one, so they run from 2017 to 2026 and index 2 is 2019.
    statstest::DiaFixo hoje;
    MovimentosAnos::Quadro q = MovimentosAnos::Legendas(nullptr);
    q.linhas[2].vd = "40,00";
    q.linhas[2].sd = "-5,00";
    q.linhas[2].ac = "20,00";
    // Another year holds the largest amount, which fixes the top at 80. The bars have 10 cm for it
    // above the baseline at 15, so 40 takes 5 cm and 20 takes 2.5 cm.
    q.linhas[5].vd = "80,00";
    const Documento d = Graficos::Compor(MovimentosAnos::Grafico(q), cores());
    const auto caixa = [](const char* texto, float al, double l, double r, double t, double b, double fore, double back,
                          double border, qint16 size, bool bold, bool frame, const char* tipo) {
        return Estatisticas::Caixa(QString::fromUtf8(texto), al, l, r, t, b, fore, back, border, size, bold, true,
                                   frame, 1, QString::fromUtf8(tipo));
    };
    // The order counts as well as the content: bars, then the amounts under them, then the year.
    // Column 2 starts at 1.5 + 2 + 2 * 1.5 = 6.5 and gives each series half a centimetre, so the
    // gap from 7 to 7.5 is the negative amount's.
    const QList<CxTxt> esperadas = {
        caixa("", 2, 6.5, 7, 10, 15, 0, 16776960, 0, 10, true, true, "verde.jpg"),   // Débitos: 5 cm
        caixa("", 2, 7.5, 8, 12.5, 15, 0, 4846524, 0, 10, true, true, "dourado.jpg"),  // Saldo: 2,5 cm
        caixa("40,00", 1, 6.5, 8, 15.5, 16, 0, 16777215, 0, 8, false, true, ""),
        caixa("-5,00", 1, 6.5, 8, 16, 16.5, 0, 16777215, 0, 8, false, true, ""),    // no bar, its text stays
        caixa("20,00", 1, 6.5, 8, 16.5, 17, 0, 16777215, 0, 8, false, true, ""),
        caixa("2019", 2, 6.5, 8, 15, 15.5, 1, 2, 3, 10, true, true, "BarrasLst.jpg"),
    };
    // Picks by horizontal extent alone, so an unexpected extra box inside the column would fail
    // the test too.
    EXPECT_EQ(onde(d, [](const CxTxt& c) { return c.Esquerda >= 6.5 && c.Direita <= 8; }), esperadas);
    // The row titles after the last column, further right from row to row.
    const auto titulos = onde(d, [](const CxTxt& c) { return c.FontSize == 8 && c.Direita == 3.5; });
    ASSERT_EQ(textos(titulos), QStringList({"Débitos", "Recebimentos", "Saldos"}));
    // The right edge stays at 3.5 for the three titles; just the left one moves.
    EXPECT_DOUBLE_EQ(titulos[2].Esquerda, 1.5 + 0.9);
    EXPECT_EQ(d.caixas.first().Texto, "Gráfico de Movimentos nas C/c Sócios");
    EXPECT_EQ(d.comCabecalho, QList<qint16>{1});
}

TEST(Graficos, BandsOfTwelveYears)
{
    // The title "Novos" appears once a band, so its top tells which band was drawn.
    const auto titulosLinhas = [](const Documento& d, qint16 pagina, double topo) {
        return onde(d, [&](const CxTxt& c) { return c.Pagina == pagina && c.Topo == topo && c.Texto == "Novos"; });
    };
    // 12 years: a full first band (B = 3), then an empty band 8 cm lower with its titles and scale.
    const Documento doze = Graficos::Compor(socios(12), {});
    // The year labels of the first band, one for each column; its baseline is at 10 cm.
    EXPECT_EQ(onde(doze, [](const CxTxt& c) { return c.Topo == 10 && c.Baixo == 10.5 && c.FontBold; }).size(), 12);
    EXPECT_TRUE(onde(doze, [](const CxTxt& c) { return c.Topo == 18 && c.FontBold && c.Alinhamento == 2; }).isEmpty());
    ASSERT_EQ(titulosLinhas(doze, 1, 18.5).size(), 1);
    EXPECT_EQ(titulosLinhas(doze, 1, 18.5)[0].Esquerda, 0.5);
    EXPECT_TRUE(titulosLinhas(doze, 1, 18.5)[0].Tipo.isEmpty());
    EXPECT_EQ(titulosLinhas(doze, 1, 10.5)[0].Esquerda, 0);  // the first band's, with the picture
    EXPECT_EQ(rotulosEscala(doze, 0).size(), 22);              // two scales of 11

    // 13 years: the thirteenth column begins the second band at the left.
    const Documento treze = Graficos::Compor(socios(13), {});
    // Years count from 1990, so the thirteenth is 2002.
    const auto decimoTerceiro = onde(treze, [](const CxTxt& c) { return c.Texto == "2002"; });
    ASSERT_EQ(decimoTerceiro.size(), 1);
    EXPECT_EQ(decimoTerceiro[0].Esquerda, 2);
    EXPECT_EQ(decimoTerceiro[0].Topo, 18);

    // 37 years: the 37th on page 2 at B = 2, which has no page header.
    const Documento trinta = Graficos::Compor(socios(37), {});
    // Three bands of twelve fill page 1, so 1990 + 36 = 2026 is the first year on page 2.
    const auto ultimo = onde(trinta, [](const CxTxt& c) { return c.Texto == "2026"; });
    ASSERT_EQ(ultimo.size(), 1);
    EXPECT_EQ(ultimo[0].Pagina, 2);
    EXPECT_EQ(ultimo[0].Topo, 9);
    EXPECT_EQ(trinta.comCabecalho, QList<qint16>{1});
    EXPECT_EQ(trinta.paginas(), 2);
    // Four characters, bold and half a centimetre high: that picks out the year labels and proves
    // that page 1 holds exactly 3 * 12 of them.
    EXPECT_EQ(onde(trinta, [](const CxTxt& c) { return c.Pagina == 1 && c.Baixo - c.Topo == 0.5 && c.FontBold &&
                                                       c.Alinhamento == 2 && c.Texto.size() == 4; }).size(), 36);
}

TEST(Graficos, TexturesAreWrittenOnlyWhenMissing)
{
    TempDataFolder folder;
    // The text is no valid picture, so its survival shows that the presence of a file decides, not
    // whether it can be loaded.
    folder.writeBytes("verde.jpg", "the user's own");
    Graficos::EscreverTexturasEmFalta();
    EXPECT_EQ(folder.bytes("verde.jpg"), "the user's own");
    for (const char* nome : {"vermelho.jpg", "dourado.jpg"})
        EXPECT_FALSE(QImage(folder.file(nome)).isNull()) << nome;
}

TEST(Relatorios, DescriptionsReportRowsAndTotals)
{
    TempDataFolder folder;
    const auto grelha = PorDescricao::Grelha(std::vector<QString>(41, "Quota"), nullptr);
    const Documento d = PorDescricao::Relatorio(grelha, "01-01-2026", "15-06-2026", cores());
    const auto dados = onde(d, [](const CxTxt& c) { return c.FontSize == 8 && c.Borda == -1; });
    // Twenty rows of eight boxes, then two figures for each of the four totals: 160 + 2 + 6 = 168.
    EXPECT_EQ(dados.size(), 20 * 8 + 1 * 2 + 3 * 2);
    EXPECT_EQ(dados[0].Topo, 5.5);
    // Index 8 * 19 is the first box of row 20, whose bottom is 5.5 + 20 * 0.5.
    EXPECT_EQ(dados[8 * 19].Baixo, 15.5);  // row 20
    const auto totais = onde(d, [](const CxTxt& c) { return c.FontSize == 8 && c.Topo > 15.6; });
    ASSERT_EQ(totais.size(), 12);
    // Each total is three boxes in a row, hence the index 3 * i. The first two totals share a
    // line, the others follow half a centimetre apart.
    const double topos[] = {15.7, 15.7, 16.2, 16.7};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(totais[3 * i].Topo, topos[i], 1e-9) << i;
    EXPECT_EQ(textos(totais).mid(9), QStringList({"Saldos C/c", "0,00", ""}));
}

TEST(Relatorios, CollectedReportLeavesOutRowsWithNothing)
{
    const auto linha = [](const char* codigo, const char* valor, const char* registos) {
        return QStringList{codigo, "D", valor, registos, "0,00", "0", valor, registos, ""};
    };
    // Row 02 is dropped because both its amount and its count are zero. Row 03 has no amount but
    // counts two records, and an empty count as in 04 is not a zero, so both stay.
    const QList<QStringList> grelha = {
        {"Nº"}, linha("01", "1.234,50", "3"), linha("02", "0,00", "0"), linha("03", "0,00", "2"),
        linha("04", "0,00", ""),  // before the first query: printed as it is
        {"", "T O T A I S   ", "1.234,50", "5", "0,00", "0", "1.234,50", "5", ""}};
    const Documento d = Cobranca::Relatorio(Cobranca::Tipo::Debitos, grelha, "Título",
                                            {"01-01-2025", "31-12-2026", "01-01-2026", "15-06-2026"}, cores());
    const auto codigos = onde(d, [](const CxTxt& c) { return c.Esquerda == 0.5 && c.FontSize == 8; });
    EXPECT_EQ(textos(codigos), QStringList({"01", "03", "04"}));
    EXPECT_EQ(textos(onde(d, [](const CxTxt& c) { return c.Esquerda == 7 && c.FontSize == 8 && !c.FontBold; })),
              QStringList({"1.234,50 €", "0,00 €", "0,00 €", "1.234,50 €"}));
    // Three printed rows of 0.5 cm below 5.5, then a gap of 0.2: the row left out takes no space.
    EXPECT_EQ(onde(d, [](const CxTxt& c) { return c.Texto == "T O T A I S   "; })[0].Topo, 5.5 + 1.5 + 0.2);
    // The first two dates are the range of the debits and the last two that of the receipts,
    // though the text names the receipts first.
    EXPECT_EQ(d.caixas[1].Texto, "Documentos recebidos entre 01-01-2026 e 15-06-2026 dos debitados entre 01-01-2025 e "
                                 "31-12-2026");
}

TEST(Relatorios, MembersTableHasFortyTwoRowsAPage)
{
    // Zero years, exactly one full page, and one year more than fits.
    for (const auto& [anos, rodapes] : {std::pair{0, QStringList{"Página Nº1 de 1"}},
                                        std::pair{42, QStringList{"Página Nº1 de 1"}},
                                        std::pair{43, QStringList{"Página Nº1 de 2", "Página Nº2 de 2"}}}) {
        QList<QStringList> g{{"  Ano  ", "Novos", "Anulados", "Total"}};
        for (int i = 0; i < anos; ++i)
            g << QStringList{QString::number(1900 + i), "1", "0", QString::number(i + 1)};
        const Documento d = EvolucaoSocios::Tabela(g, cores());
        const auto r = onde(d, [](const CxTxt& c) { return c.Texto.startsWith("Página"); });
        EXPECT_EQ(textos(r), rodapes) << anos;
        // The footer lies half a centimetre below the last row: 42 rows end at 5.5 + 21, so it
        // stands at 27. For 43 years this is the full first page.
        EXPECT_EQ(r[0].Topo, 5.5 + (anos == 0 ? 0.5 : 21.5)) << anos;
        EXPECT_EQ(d.comCabecalho.size(), rodapes.size());
        if (anos == 43) {
            // 1900 + 42 is the 43rd year; it starts at the top of the rows, not below those of
            // page 1.
            EXPECT_EQ(onde(d, [](const CxTxt& c) { return c.Pagina == 2 && c.Texto == "1942"; })[0].Topo, 5.5);
        }
    }
}

TEST(Relatorios, PrintedDescriptionsReportReadsItsTitleAndRange)
{
    TempDataFolder folder;
    const auto grelha = PorDescricao::Grelha(std::vector<QString>(41), nullptr);
    QString spool;
    // A result that tests as true means failure; on success spool names the file to print.
    ASSERT_FALSE(Estatisticas::Gravar(PorDescricao::Relatorio(grelha, "01-01-2026", "15-06-2026", {}), spool));
    const QString pdf = folder.file("relatorio.pdf");
    {
        // The block ends the writer's life, so the PDF is complete and closed before it is read
        // back.
        QPdfWriter escritor(pdf);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        ImpreCxTxt::ImprimirCxTxt(escritor, 1, 1, spool, 0);
    }
    // Joined with single spaces, so a title of several words can be searched for as one text.
    const QString palavras = PdfReader::words(pdf, 1).join(' ');
    EXPECT_TRUE(palavras.contains("Resumo de Movimentos por Descrição")) << palavras.toStdString();
    EXPECT_TRUE(palavras.contains("Desde 01-01-2026 até 15-06-2026")) << palavras.toStdString();
    EXPECT_TRUE(palavras.contains("Saldos C/c")) << palavras.toStdString();
}
