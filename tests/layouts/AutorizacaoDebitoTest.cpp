// Blank direct-debit authorisation forms read back from the spool: pages,
// the two-per-sheet places, and the form's own boxes.
#include "core/print/ImpreCxTxt.h"
#include "layouts/model/AutorizacaoDebito.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// The two halves come from different sources: paginas is the count Compor returned, caixas is what
// was read back from the spool file.
struct Forms {
    int paginas;
    QList<CxTxt> caixas;
};

// Each call takes a new spool name from the static counter (CRV1.tmp, CRV2.tmp and so on), so one
// composition cannot be read back as another. The spool is closed before it is read.
Forms compor(TempDataFolder& pasta, int quantos, bool dois)
{
    CoresListagem cores = CoresListagem::Padrao();
    cores.CorTitulo = 0x112233;
    // Longer than the 100 characters that the boxes are expected to bring back in Tipo, so the cut
    // shows.
    cores.ImagemFundoFixo = QString(150, u'p');
    static int n = 0;
    const QString spool = pasta.file(QStringLiteral("CRV%1.tmp").arg(++n));
    const int paginas = AutorizacaoDebito::Compor(quantos, dois, cores, spool);
    ImpreCxTxt::closeSpool();
    return {paginas, ImpreCxTxt::readSpool(spool)};
}

QList<CxTxt> comTexto(const QList<CxTxt>& l, const QString& texto)
{
    QList<CxTxt> r;
    for (const CxTxt& c : l)
        if (c.Texto == texto)
            r << c;
    return r;
}

}  // namespace

TEST(AutorizacaoDebitoTest, PagesAndPlaces)
{
    TempDataFolder pasta;
    const struct {
        int quantos;
        bool dois;
        int paginas;
        QList<double> titulos;  // top of each title box
        QList<int> paginasTitulos;
    } casos[] = {
        {1, false, 1, {4}, {1}},
        {2, true, 1, {4, 18.85}, {1, 1}},
        {3, true, 2, {4, 18.85, 4}, {1, 1, 2}},
        {3, false, 3, {4, 4, 4}, {1, 2, 3}},
        {0, false, 1, {}, {}},
    };
    // The tops are compared exactly. The second place on a sheet lies 14.85 cm below the first (4
    // + 14.85 = 18.85). Zero forms still give one page, without a title.
    for (const auto& c : casos) {
        const Forms f = compor(pasta, c.quantos, c.dois);
        EXPECT_EQ(f.paginas, c.paginas) << c.quantos << c.dois;
        QList<double> topos;
        QList<int> paginas;
        for (const CxTxt& t : comTexto(f.caixas, "Autorização de Débito em Conta - Quotas"))
            topos << t.Topo, paginas << t.Pagina;
        EXPECT_EQ(topos, c.titulos) << c.quantos << c.dois;
        EXPECT_EQ(paginas, c.paginasTitulos) << c.quantos << c.dois;
    }

    // One form: 76 boxes between 4 and 14.1 cm, the title in the title colour.
    const Forms um = compor(pasta, 1, false);
    ASSERT_EQ(um.caixas.size(), 76);
    for (const CxTxt& c : um.caixas) {
        EXPECT_GE(c.Topo, 4);
        // The small margin allows for rounding in sums of doubles.
        EXPECT_LE(c.Baixo, 14.1 + 1e-9);
    }
    EXPECT_EQ(um.caixas[0].ForeColor, 0x112233);
    const CxTxt banco = comTexto(um.caixas, "Banco").value(0);
    EXPECT_EQ(banco.Tipo, QString(100, u'p'));
    EXPECT_DOUBLE_EQ(banco.Topo, 11.5);
    // Counts the vertical lines, those whose left and right edges are equal.
    int marcas = 0;
    for (const CxTxt& c : um.caixas)
        marcas += c.Tipo == u"Linha" && c.Esquerda == c.Direita;
    EXPECT_EQ(marcas, 40);

    // Two a sheet: the salutation, the text and the account table rise 0.75, 1.1 and 1.5 cm.
    const Forms dois = compor(pasta, 2, true);
    EXPECT_DOUBLE_EQ(comTexto(dois.caixas, "Exmº(s) Sr.(s)")[0].Topo, 8.5 - 0.75);
    EXPECT_DOUBLE_EQ(comTexto(dois.caixas, "insuficiente.")[0].Topo, 10.6 - 1.1);
    // Index 1 is the second form's table: 11.5 - 1.5 + 14.85 = 24.85.
    EXPECT_DOUBLE_EQ(comTexto(dois.caixas, "Banco")[1].Topo, 24.85);
}
