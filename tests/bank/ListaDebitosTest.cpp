// The debit list and the order of the PS2 window's list, without a window: the
// spool composed for the rows read back box by box, the icons the list names,
// and the file the export writes once a title click has sorted the rows.
#include "bank/model/FicheiroPS2.h"
#include "bank/model/GrelhaDebitos.h"
#include "bank/model/IconesDebito.h"
#include "bank/model/ListaDebitos.h"
#include "bank/model/SeleccaoDebitos.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/VbError.h"
#include "tests/bank/DebitosExemplo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Rows are built in memory by linha and linhas, with a different amount for each accepted row so
// that soma can give the expected totals by formula. The fixture's compor passes them to
// ListaDebitos::Compor, closes the spool, reads its boxes into an Impressa and deletes the file;
// the tests then look boxes up by text, page and position. The sorting tests need no spool: they
// reorder a vector with GrelhaDebitos and look at the order, the cell texts or the bytes
// FicheiroPS2 builds from it. Amounts are whole cents throughout.
LinhaDebito linha(int n, qint64 valor, bool aceite)
{
    LinhaDebito l;
    l.CodInt = n;
    l.NumSocio = QString::number(n);
    l.Nome = QStringLiteral("Sócio %1").arg(n);
    l.NIB = DebitosExemplo::NibA;
    // One field serves both states: the bank of an accepted row, the reason of a refused one.
    l.BancoOuMotivo = aceite ? QStringLiteral("Banco Azul") : QStringLiteral("NIB inválido");
    // The number is padded to ten digits after a leading 1, so n = 7 gives 10000000007, eleven
    // digits; the transfer reference below becomes ABR2026N0007.
    l.RefEmpresa = QStringLiteral("1%1").arg(n, 10, 10, QChar(u'0'));
    l.RefTransferencia = QStringLiteral("ABR2026N%1").arg(n, 4, 10, QChar(u'0'));
    l.Valor = valor;
    l.EstadoDebito = aceite ? LinhaDebito::Aceite : LinhaDebito::Recusado;
    return l;
}

// `aceites` accepted rows of 1,00 + n cents, with a refused row of 7,00 after every sixth.
std::vector<LinhaDebito> linhas(int aceites, int recusadas)
{
    std::vector<LinhaDebito> v;
    int n = 0;
    // n numbers the rows of both kinds while i counts only the accepted ones. The accepted amounts
    // therefore run 1,01, 1,02, 1,03 without gaps wherever refused rows fall between them, which
    // soma relies on.
    for (int i = 1; i <= aceites; ++i) {
        v.push_back(linha(++n, 100 + i, true));
        if (i % 6 == 0 && recusadas > 0) {
            v.push_back(linha(++n, 700, false));
            --recusadas;
        }
    }
    // Refused rows that found no sixth accepted row to follow go at the end: linhas(2, 30) puts
    // all thirty here, after the two accepted ones.
    while (recusadas-- > 0)
        v.push_back(linha(++n, 700, false));
    return v;
}

// The closed form of the sum: soma(27) is 2700 + 27 * 28 / 2 = 3078 cents, or 30,78, and soma(30)
// is 3465.
qint64 soma(int aceites)  // 1,01 + 1,02 + ... of the first `aceites` accepted rows
{
    return 100LL * aceites + qint64(aceites) * (aceites + 1) / 2;
}

struct Lista : ::testing::Test {
    TempDataFolder folder;

    struct Impressa {
        int paginas = 0;
        QList<CxTxt> caixas;
        // The boxes of one page whose text is `t`.
        QList<CxTxt> com(const QString& t, int pagina) const
        {
            QList<CxTxt> r;
            for (const CxTxt& c : caixas)
                if (c.Texto == t && c.Pagina == pagina)
                    r << c;
            return r;
        }
        // An icon's box carries the file name in Tipo, and the comparison is exact, so the case
        // must be the one the list writes.
        int icones(int pagina, const QString& ficheiro) const
        {
            return int(std::count_if(caixas.begin(), caixas.end(),
                                     [&](const CxTxt& c) { return c.Pagina == pagina && c.Tipo == ficheiro; }));
        }
        // The text of the framed box right of `rotulo` on that page (the amount it closes with).
        QString valorDe(const QString& rotulo, int pagina) const
        {
            // The label must stand exactly once on the page. Otherwise the text returned, such as
            // "(0 boxes)", equals no amount and shows the count in the failure message.
            const QList<CxTxt> r = com(rotulo, pagina);
            if (r.size() != 1)
                return QStringLiteral("(%1 boxes)").arg(r.size());
            // The amount has no name of its own, so it is found by its place: the label's top and
            // the left edge of the amount column. Moving that column in the list means changing
            // 24.5 here.
            for (const CxTxt& c : caixas)
                if (c.Pagina == pagina && c.Topo == r[0].Topo && c.Esquerda == 24.5)
                    return c.Texto;
            // A label without an amount beside it gives an empty text, distinct from the missing
            // label above.
            return {};
        }
    };

    Impressa compor(const std::vector<LinhaDebito>& v, ListaDebitos::Filtro filtro)
    {
        ListaDebitos::Opcoes o;
        o.filtro = filtro;
        o.dataOperacao = QStringLiteral("01-04-2026");
        const QString spool = GerirFicheiros::FicheiroTemporario();
        Impressa r;
        r.paginas = ListaDebitos::Compor(v, o, spool);
        ImpreCxTxt::closeSpool();
        r.caixas = ImpreCxTxt::readSpool(spool);
        QFile::remove(spool);
        return r;
    }
};

TEST_F(Lista, ThirtyAcceptedAndFiveRefusedPrintOnTwoPagesCarryingTheAcceptedAmounts)
{
    // The filter drops the five refused rows, leaving 30: 27 fill the first page and 3 go to the
    // second.
    const Impressa r = compor(linhas(30, 5), ListaDebitos::Aceites);
    EXPECT_EQ(r.paginas, 2);
    EXPECT_EQ(r.icones(1, QStringLiteral("pic_OK.bmp")), 27);
    EXPECT_EQ(r.icones(2, QStringLiteral("pic_OK.bmp")), 3);
    EXPECT_EQ(r.icones(1, QStringLiteral("pic_No.bmp")) + r.icones(2, QStringLiteral("pic_No.bmp")), 0);
    // The first page carries 30,78 and the last closes with 34,65, the sum over both pages and not
    // just its own three rows.
    EXPECT_EQ(r.valorDe(QStringLiteral("A transportar"), 1), GrelhaDebitos::Moeda(soma(27)));
    EXPECT_EQ(r.valorDe(QStringLiteral("Total a Debitar"), 2), GrelhaDebitos::Moeda(soma(30)));
    EXPECT_TRUE(r.com(QStringLiteral("Total a Debitar"), 1).isEmpty());
    EXPECT_TRUE(r.com(QStringLiteral("A transportar"), 2).isEmpty());
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(r.com(QStringLiteral("Página Nº %1 de 2").arg(p), p).size(), 1);
        EXPECT_EQ(r.com(QStringLiteral("Relação da transferência bancária a realizar dia 01-04-2026"), p).size(), 1);
        EXPECT_EQ(r.com(QStringLiteral("Valor Tranf."), p).size(), 1);
    }
    // The carried amount 0.2 cm below the 27th row, the page line under it.
    const CxTxt transportar = r.com(QStringLiteral("A transportar"), 1).constFirst();
    EXPECT_DOUBLE_EQ(transportar.Topo, 5 + 27 * 0.5 + 0.2);
    EXPECT_DOUBLE_EQ(r.com(QStringLiteral("Página Nº 1 de 2"), 1).constFirst().Topo, 5 + 27 * 0.5 + 0.7);
    // Each page starts its rows at 5 cm again, one every 0.5 cm: the closing line stands at 18.7
    // after 27 rows and at 6.7 after 3.
    EXPECT_DOUBLE_EQ(r.com(QStringLiteral("Total a Debitar"), 2).constFirst().Topo, 5 + 3 * 0.5 + 0.2);
    // The NIB in groups of 4, 4, 11 and 2.
    EXPECT_EQ(r.com(QStringLiteral("0035 0234 00123456789 88"), 1).size(), 27);
}

TEST_F(Lista, TheWholeTableShowsRefusedRowsWithTheirReasonButTotalsOnlyTheAccepted)
{
    // The same 35 rows unfiltered: 27 on page 1 and 8 on page 2, of which 6 are accepted and 2
    // refused.
    const Impressa r = compor(linhas(30, 5), ListaDebitos::Todas);
    EXPECT_EQ(r.paginas, 2);
    EXPECT_EQ(r.icones(1, QStringLiteral("pic_OK.bmp")) + r.icones(2, QStringLiteral("pic_OK.bmp")), 30);
    EXPECT_EQ(r.icones(1, QStringLiteral("pic_No.bmp")) + r.icones(2, QStringLiteral("pic_No.bmp")), 5);
    EXPECT_EQ(r.icones(1, QStringLiteral("pic_OK.bmp")) + r.icones(1, QStringLiteral("pic_No.bmp")), 27);
    // Page 1 holds 27 rows: 24 accepted and 3 refused (one after every sixth); the 24 are carried.
    EXPECT_EQ(r.valorDe(QStringLiteral("A transportar"), 1), GrelhaDebitos::Moeda(soma(24)));
    EXPECT_EQ(r.valorDe(QStringLiteral("Total a Debitar"), 2), GrelhaDebitos::Moeda(soma(30)));
    int recusadas = 0;
    // The text 7,00 € identifies a refused row: accepted amounts run from 1,01 to 1,30, and the
    // closing amounts are 27,00 and 34,65. The count after the loop proves that the alignment
    // check did run on all five.
    for (const CxTxt& c : r.caixas)
        if (c.Texto == u"7,00 €") {
            EXPECT_EQ(c.Alinhamento, 0.0f);  // a refused amount is left-aligned
            ++recusadas;
        } else if (c.Texto == u"1,01 €") {
            EXPECT_EQ(c.Alinhamento, 1.0f);
        }
    EXPECT_EQ(recusadas, 5);
    EXPECT_EQ(r.com(QStringLiteral("NIB inválido"), 1).size() + r.com(QStringLiteral("NIB inválido"), 2).size(), 5);
}

TEST_F(Lista, ExactlyTwentySevenNoneAndRefusedOnlyFitOnePage)
{
    struct Caso {
        const char* nome;
        std::vector<LinhaDebito> linhas;
        ListaDebitos::Filtro filtro;
        int linhasImpressas;
        QString total;
    };
    // 27 rows are the limit case: they fill the page and the total still fits below them. An empty
    // selection, whether from no rows or from the filter, still gives a page with headings and a
    // zero total.
    const Caso casos[] = {
        {"27 accepted", linhas(27, 0), ListaDebitos::Aceites, 27, GrelhaDebitos::Moeda(soma(27))},
        {"none", {}, ListaDebitos::Todas, 0, QStringLiteral("0,00 €")},
        {"refused only, none refused", linhas(3, 0), ListaDebitos::Recusadas, 0, QStringLiteral("0,00 €")},
        {"refused only", linhas(30, 5), ListaDebitos::Recusadas, 5, QStringLiteral("0,00 €")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Impressa r = compor(c.linhas, c.filtro);
        EXPECT_EQ(r.paginas, 1);
        EXPECT_EQ(r.icones(1, QStringLiteral("pic_OK.bmp")) + r.icones(1, QStringLiteral("pic_No.bmp")),
                  c.linhasImpressas);
        EXPECT_EQ(r.valorDe(QStringLiteral("Total a Debitar"), 1), c.total);
        EXPECT_TRUE(r.com(QStringLiteral("A transportar"), 1).isEmpty());
        EXPECT_EQ(r.com(QStringLiteral("Página Nº 1 de 1"), 1).size(), 1);
        EXPECT_EQ(r.com(QStringLiteral("NºSócio"), 1).size(), 1);
        // With no rows the total moves up to 5.2 cm, directly under the headings; with 27 it
        // stands at 18.7.
        EXPECT_DOUBLE_EQ(r.com(QStringLiteral("Total a Debitar"), 1).constFirst().Topo,
                         5 + c.linhasImpressas * 0.5 + 0.2);
        // The returned page count alone would not reveal a box placed on a second page.
        for (const CxTxt& x : r.caixas)
            EXPECT_EQ(x.Pagina, 1) << qPrintable(x.Texto);
    }
    // The refused-only list carries zeros across pages too.
    const Impressa muitas = compor(linhas(2, 30), ListaDebitos::Recusadas);
    EXPECT_EQ(muitas.paginas, 2);
    EXPECT_EQ(muitas.valorDe(QStringLiteral("A transportar"), 1), QStringLiteral("0,00 €"));
}

TEST_F(Lista, ASpoolThatCannotBeWrittenIsRemovedAndReported)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    ListaDebitos::Opcoes o;
    {
        // The limit is held only inside this block, so closing the spool and looking for the file
        // happen after it has gone. The assertion below stops the test where no limit could be
        // set, as the throw would then have no cause.
        FileSizeLimit cheio(20000);
        ASSERT_TRUE(cheio.active());
        EXPECT_THROW(ListaDebitos::Compor(linhas(60, 0), o, spool), VbError);
    }
    ImpreCxTxt::closeSpool();
    EXPECT_FALSE(QFile::exists(spool));
}

TEST_F(Lista, TheIconsAreWrittenOnlyWhenMissing)
{
    // The existing icon differs in case from the pic_OK.bmp the list names. It must still count as
    // present: a second file beside it would make the final count 3 on a case-sensitive file
    // system.
    folder.writeBytes(QStringLiteral("pic_ok.bmp"), "the association's own");
    EXPECT_FALSE(IconesDebito::GravarEmFalta());
    EXPECT_EQ(folder.bytes(QStringLiteral("pic_ok.bmp")), QByteArray("the association's own"));
    const QImage recusado(folder.file(QStringLiteral("pic_No.bmp")));
    // Stops here if the icon was not written or cannot be read, since the pixel checks need a
    // loaded image.
    ASSERT_FALSE(recusado.isNull());
    // A red cross on white: its centre is red, its corner white.
    EXPECT_GT(qRed(recusado.pixel(recusado.width() / 2, recusado.height() / 2)), 150);
    EXPECT_EQ(recusado.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("pic_*")}, QDir::Files).size(), 2);
}

TEST(GrelhaDebitos, ATitleClickSortsOnThatColumnAndThoseRightOfItAmountsByValue)
{
    // As texts, 1.000,00 would sort before 12,50. Rows 2 and 4 share 0,99 to show how a tie comes
    // out.
    std::vector<LinhaDebito> v = {linha(1, 1250, true), linha(2, 99, true), linha(3, 100000, false),
                                  linha(4, 99, true)};
    v[0].Nome = QStringLiteral("Rui");
    v[1].Nome = QStringLiteral("ana");
    v[2].Nome = QStringLiteral("Bruno");
    v[3].Nome = QStringLiteral("Ana");
    // Captures v by reference, so each call reports the order at that moment.
    const auto numeros = [&] {
        QStringList n;
        for (const LinhaDebito& l : v)
            n << l.NumSocio;
        return n;
    };
    GrelhaDebitos::Ordenar(v, GrelhaDebitos::ColValor);  // 0,99 0,99 12,50 1.000,00: not as texts
    EXPECT_EQ(numeros(), (QStringList{"2", "4", "1", "3"}));
    GrelhaDebitos::Ordenar(v, GrelhaDebitos::ColNome);  // without regard to case first, then small letters first
    // Comparing character codes would put capitals first and give 4, 3, 1, 2.
    EXPECT_EQ(numeros(), (QStringList{"2", "4", "3", "1"}));
    // Brings the rows back to their first order, on which the indexes below depend: t[2] is the
    // refused row.
    GrelhaDebitos::Ordenar(v, GrelhaDebitos::ColNumSocio);
    EXPECT_EQ(numeros(), (QStringList{"1", "2", "3", "4"}));
    // Column 9 shows the running total of the accepted rows in the new order.
    const std::vector<QStringList> t = GrelhaDebitos::Textos(v);
    EXPECT_EQ(t[0][GrelhaDebitos::ColSoma], QStringLiteral("12,50 €"));
    EXPECT_EQ(t[1][GrelhaDebitos::ColSoma], QStringLiteral("13,49 €"));
    // A refused row leaves the cell empty and adds nothing, so the next row goes on from 13,49 to
    // 14,48.
    EXPECT_EQ(t[2][GrelhaDebitos::ColSoma], QString());
    EXPECT_EQ(t[3][GrelhaDebitos::ColSoma], QStringLiteral("14,48 €"));
    EXPECT_EQ(t[2][GrelhaDebitos::ColValor], QStringLiteral("1.000,00 €"));
    EXPECT_EQ(t[2][GrelhaDebitos::ColEstado], QStringLiteral("2"));
}

TEST(GrelhaDebitos, TheExampleSortedByNameGivesTheGoldenFile)
{
    // Declared before the builder, so the folder is destroyed after it.
    TempDataFolder folder;
    DataFolderBuilder b;
    DebitosExemplo::construir(b);
    SeleccaoDebitos::Criterios c;
    c.BancoDe = QStringLiteral("Banco Azul");
    c.BancoAte = QStringLiteral("Banco Verde");
    c.SocioAte = 5;
    c.DataPendentes = QStringLiteral("10-03-2026");
    c.CodEntidadeCredora = QStringLiteral("012345");
    c.RefOperacao = QStringLiteral("ABR2026");
    std::vector<LinhaDebito> v = SeleccaoDebitos::Seleccionar(c);
    // Sorts v itself, and the same vector goes to Construir, so the byte comparison also covers
    // the order of the records.
    GrelhaDebitos::Ordenar(v, GrelhaDebitos::ColNome);
    // Filled by position with texts only: two values swapped would still compile. The second to
    // fifth are one NIB split into its groups of 4, 4, 11 and 2 digits.
    const FicheiroPS2::DadosOperacao d{
        QStringLiteral("61-Quota"),    QStringLiteral("0035"),    QStringLiteral("0234"),
        QStringLiteral("00123456789"), QStringLiteral("88"),      QStringLiteral("EUR"),
        QStringLiteral("01-04-2026"),  QStringLiteral("ABR2026"), QStringLiteral("012345")};
    EXPECT_EQ(FicheiroPS2::Construir(d, v).bytes, DebitosExemplo::PorNome);
}

}  // namespace
