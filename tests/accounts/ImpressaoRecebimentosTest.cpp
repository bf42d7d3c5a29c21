// The three prints of the documents-received report, read back from their
// spools: pages, footers, where each row lands and the running totals.
#include "accounts/model/ImpressaoRecebimentos.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ImpressaoRecebimentos;

namespace {

// A report grid as the query leaves it: row 0 is the heading.
struct Grid {
    std::vector<QStringList> linhas{QStringList(16)};
    Grid& pagamento(const QString& socio, const QString& valor, const QString& doc = {})
    {
        QStringList l(16);
        l[0] = "01-03-2026";
        l[1] = socio;
        l[2] = "Sócio " + socio;
        l[5] = valor;
        linhas.push_back(l);
        if (!doc.isEmpty())
            documento(doc, true);
        return *this;
    }
    Grid& documento(const QString& valor, bool naLinhaDoPagamento = false)
    {
        if (!naLinhaDoPagamento)
            linhas.push_back(QStringList(16));
        QStringList& l = linhas.back();
        l[7] = "01-02-2026";
        l[8] = "Quota";
        l[10] = valor;
        l[15] = "1";
        return *this;
    }
    Grid& separador()
    {
        linhas.push_back(QStringList(16));
        return *this;
    }
    Grelha grelha() const { return {int(linhas.size()), [this](int r, int c) { return linhas[size_t(r)][c]; }}; }
};

const Subtitulo Limites{"01-01-2026", "31-12-2026", "31-Numerário   ", "40-", "01-01-2011", "31-12-2026", "01-Quota",
                        "30-"};

struct Spool {
    QString path = GerirFicheiros::FicheiroTemporario();
    ~Spool() { QFile::remove(path); }
    QList<CxTxt> caixas() const
    {
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(path);
    }
    // The boxes whose text starts with `inicio`, as "page:top".
    QStringList onde(const QString& inicio) const
    {
        QStringList r;
        for (const CxTxt& c : caixas())
            if (c.Texto.startsWith(inicio))
                r << QString::number(c.Pagina) + ":" + QString::number(c.Topo, 'f', 1);
        return r;
    }
    QStringList textos(const QString& inicio) const
    {
        QStringList r;
        for (const CxTxt& c : caixas())
            if (c.Texto.startsWith(inicio))
                r << c.Texto;
        return r;
    }
};

constexpr double A4 = 29.7;  // printable height in the tests, cm: the footer text at 29.1

}  // namespace

TEST(ImpressaoRecebimentos, PaymentsListingTakesFortyTwoAPageAndBreaksAfterTheFortySecond)
{
    TempDataFolder folder;
    const struct {
        int pagamentos;
        QStringList rodapes;
    } casos[] = {{0, {"1:6.0"}}, {41, {"1:26.5"}}, {42, {"1:27.0", "2:6.0"}}};
    for (const auto& c : casos) {
        Grid g;
        for (int i = 1; i <= c.pagamentos; ++i)
            g.pagamento(QString::number(i), "5,00", "5,00").separador();
        const Spool s;
        EXPECT_EQ(ComporRecebimentos(g.grelha(), Limites, CoresListagem{}, s.path), c.rodapes.size());
        EXPECT_EQ(s.onde("Página nº"), c.rodapes) << c.pagamentos;
        for (const QString& rodape : s.textos("Página nº"))
            EXPECT_TRUE(rodape.endsWith(QStringLiteral(" de %1").arg(c.rodapes.size()))) << rodape.toStdString();
        EXPECT_EQ(s.textos("Sócio ").size(), c.pagamentos);
        EXPECT_EQ(s.textos(" Valores recebidos desde, "),
                  QStringList(c.rodapes.size(), " Valores recebidos desde, 01-01-2026 até 31-12-2026 do modo de pagtº "
                                                "31-Numerário ao modo de pgtº 40-,"));
    }
}

TEST(ImpressaoRecebimentos, DocumentsFollowTheirPaymentAndTheNextPaymentComesAfterTheSeparator)
{
    TempDataFolder folder;
    Grid g;
    g.pagamento("1", "10,00", "4,00").documento("3,00").documento("3,00").separador();
    g.pagamento("2", "5,00", "5,00").separador();
    const Spool s;
    EXPECT_EQ(ComporDocumentos(g.grelha(), Limites, CoresListagem{}, A4, s.path), 1);
    // o = 0.2 on the first page.
    EXPECT_EQ(s.onde("Sócio "), (QStringList{"1:5.7", "1:7.3"}));
    EXPECT_EQ(s.onde("Quota"), (QStringList{"1:6.3", "1:6.6", "1:6.9", "1:7.9"}));
    EXPECT_EQ(s.textos("").filter(" €"), (QStringList{"4,00 €", "7,00 €", "10,00 €", "15,00 €"}));
    EXPECT_EQ(s.onde("Página nº 1 de 1"), QStringList{"1:29.1"});
    const QString subtitulo = TextoDocumentos(Limites);
    EXPECT_EQ(subtitulo.toStdString(),
              " Valores recebidos desde, 01-01-2026 até 31-12-2026 do modo de pagtº 31-Numerário ao modo de pgtº 40-, "
              "e dos respectivos documentos pagos emitidos entre 01-01-2011 e 31-12-2026, da descrição 01-Quota à "
              "descrição 30-.");
    const QStringList subtitulos = s.textos(" Valores");
    ASSERT_EQ(subtitulos.size(), 1);
    // A box holds 200 characters, read back without the blanks that end them.
    EXPECT_EQ(subtitulos[0].toStdString(), subtitulo.left(199).toStdString());  // the 200th is a blank
    int linhas = 0;
    for (const CxTxt& c : s.caixas())
        if (c.Tipo == "Linha") {
            ++linhas;
            EXPECT_DOUBLE_EQ(c.Topo, 29.0);
            EXPECT_DOUBLE_EQ(c.Baixo, 29.0);
        }
    EXPECT_EQ(linhas, 1);
}

TEST(ImpressaoRecebimentos, TheDocumentsTotalRunsAcrossPagesAndEachPageStartsAtItsTop)
{
    TempDataFolder folder;
    Grid g;
    for (int i = 1; i <= 30; ++i)
        g.pagamento(QString::number(i), "2,00", "2,00").separador();
    const Spool s;
    EXPECT_EQ(ComporDocumentos(g.grelha(), Limites, CoresListagem{}, A4, s.path), 2);
    const QStringList pagamentos = s.onde("Sócio ");
    EXPECT_EQ(std::count_if(pagamentos.begin(), pagamentos.end(), [](const QString& p) { return p.startsWith("1:"); }),
              22);  // payments 1 cm apart from 5.7
    EXPECT_EQ(pagamentos[21], "1:26.7");
    EXPECT_EQ(pagamentos[22], "2:5.7");
    EXPECT_EQ(s.textos("").filter(" €").last(), "60,00 €");
    EXPECT_EQ(s.textos("Página nº"), (QStringList{"Página nº 1 de 2", "Página nº 2 de 2"}));
}

TEST(ImpressaoRecebimentos, APaymentOfNothingIsLeftOutWithItsDocumentsAndAPaymentAloneTakesItsOwnLine)
{
    TempDataFolder folder;
    Grid g;
    g.pagamento("1", "0,00", "5,00").documento("-5,00").separador();
    g.pagamento("2", "10,00", "10,00").separador();
    g.pagamento("3", "7,00");  // no listed documents: no separator either
    g.pagamento("4", "8,00", "8,00").separador();
    const Spool s;
    ComporDocumentos(g.grelha(), Limites, CoresListagem{}, A4, s.path);
    EXPECT_EQ(s.onde("Sócio "), (QStringList{"1:5.7", "1:6.7", "1:7.3"}));
    EXPECT_EQ(s.textos("Sócio 1"), QStringList{});
    EXPECT_EQ(s.textos("").filter(" €"), (QStringList{"10,00 €", "18,00 €"}));
}

TEST(ImpressaoRecebimentos, AnEmptyReportPrintsOnePage)
{
    TempDataFolder folder;
    const Spool s;
    EXPECT_EQ(ComporDocumentos(Grid().grelha(), Limites, CoresListagem{}, A4, s.path), 1);
    EXPECT_EQ(s.textos("Página nº"), QStringList{"Página nº 1 de 1"});
    EXPECT_EQ(s.textos("Listagem de Recebimentos aos Sócios").size(), 1);
}

TEST(ImpressaoRecebimentos, TheSummaryListsTheNamedDescriptionsWithRunningSums)
{
    TempDataFolder folder;
    const Totais totais{"5", "65,00", "5", "62,00", "13,00"};
    const struct {
        bool nomeadas;
        QString ultimaLinha, rodape;
    } casos[] = {{true, "1:16.4", "1:17.4"}, {false, {}, "1:7.4"}};
    for (const auto& c : casos) {
        const auto grid2 = [&](int r, int col) -> QString {
            if (!c.nomeadas)
                return col == 1 || col == 3 ? "" : "   ";
            switch (col) {
            case 0: return QStringLiteral("Débito %1").arg(r);
            case 1: return "1,00";
            case 2: return QStringLiteral("Crédito %1").arg(r + 20);
            default: return r == 11 ? "x" : "3,00";
            }
        };
        const Spool s;
        ComporResumo(totais, grid2, Limites, CoresListagem{}, s.path);
        const QStringList debitos = s.onde("Débito ");
        EXPECT_EQ(debitos.size(), c.nomeadas ? 20 : 0);
        if (c.nomeadas) {
            EXPECT_EQ(debitos.last(), c.ultimaLinha);
            EXPECT_EQ(s.textos("20,00").size(), 1);  // D after twenty debits of 1,00
            EXPECT_EQ(s.textos("57,00").size(), 1);  // C: nineteen credits of 3,00, the cell that is no number skipped
        }
        EXPECT_EQ(s.onde("Página nº 1 de 1"), QStringList{c.rodape});
        for (const char* valor : {"5", "65,00", "62,00", "13,00"})
            EXPECT_FALSE(s.textos(valor).isEmpty()) << valor;
    }
}
