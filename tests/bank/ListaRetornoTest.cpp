// The printed return list and the authorisation form read back from their
// spools: rows per page, the carried and final totals, the amounts of each
// mode, payroll rows, and the digit cells of the form.
#include "bank/model/AutorizacaoDebito.h"
#include "bank/model/ListaRetorno.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/regional/Regional.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Composes the return list and the authorisation form into temporary spools and checks the boxes
// read back from them. Rows from linhas are numbered from 1, the charged ones first, and hold 1000
// + i cents, so soma over a range of i gives the total expected of a mode. Listas::compor does the
// whole round of composing, closing, reading and deleting; the form test goes through the same
// steps itself, because it calls another composer. Spool then finds boxes by text, page, icon name
// or position.
struct Spool {
    int paginas = 0;
    QList<CxTxt> caixas;
    // Page 0 stands for all pages.
    QList<CxTxt> com(const QString& t, int pagina = 0) const
    {
        QList<CxTxt> r;
        for (const CxTxt& c : caixas)
            if (c.Texto == t && (pagina == 0 || c.Pagina == pagina))
                r << c;
        return r;
    }
    // The framed amount beside a closing label.
    QString valorDe(const QString& rotulo, int pagina) const
    {
        const QList<CxTxt> r = com(rotulo, pagina);
        if (r.size() != 1)
            return QStringLiteral("(%1 boxes)").arg(r.size());
        // Pages are compared directly here, without the meaning com gives to 0, so callers must
        // pass a real page number.
        for (const CxTxt& c : caixas)
            if (c.Pagina == pagina && c.Topo == r[0].Topo && c.Esquerda == 17.5)
                return c.Texto;
        return {};
    }
    int icones(const QString& f) const
    {
        return int(std::count_if(caixas.begin(), caixas.end(), [&](const CxTxt& c) { return c.Tipo == f; }));
    }
};

std::vector<LinhaRetorno> linhas(int cobradas, int recusadas)
{
    std::vector<LinhaRetorno> v;
    for (int i = 1; i <= cobradas + recusadas; ++i) {
        LinhaRetorno l;
        l.CodInt = i;
        l.NumSocio = QString::number(i);
        l.Nome = QStringLiteral("Sócio %1").arg(i);
        // Two spaces follow the number, making 14 characters: row 7 gives ABR2026N0007 and the
        // padding.
        l.Referencia = QStringLiteral("ABR2026N%1  ").arg(i, 4, 10, QLatin1Char('0'));
        l.Valor = 1000 + i;
        l.Codigo = i > cobradas ? 4 : 0;
        l.TextoSituacao = l.Codigo ? QStringLiteral("Saldo insuficiente") : QStringLiteral("Cobrado");
        // A refused row keeps Creditado unset, which is not the same as a credit of zero.
        if (!l.Codigo)
            l.Creditado = l.Valor;
        v.push_back(l);
    }
    return v;
}

// Both ends count: soma(4, 5) is 1004 + 1005 = 2009 cents, the two refused rows after three
// charged ones.
qint64 soma(int de, int ate)
{
    qint64 s = 0;
    for (int i = de; i <= ate; ++i)
        s += 1000 + i;
    return s;
}

QString moeda(qint64 c) { return Regional::formatCurrency(*Quantia::deCentimos(c)); }

struct Listas : ::testing::Test {
    TempDataFolder folder;
    Spool compor(const std::vector<LinhaRetorno>& v, ListaRetorno::Modo modo)
    {
        ListaRetorno::Opcoes o;
        o.modo = modo;
        o.data = QStringLiteral("05-04-2026");
        const QString spool = GerirFicheiros::FicheiroTemporario();
        Spool s;
        s.paginas = ListaRetorno::Compor(v, o, spool);
        ImpreCxTxt::closeSpool();
        s.caixas = ImpreCxTxt::readSpool(spool);
        QFile::remove(spool);
        return s;
    }
};

TEST_F(Listas, RowsPerPageTotalsAndModes)
{
    struct Caso {
        const char* nome;
        int cobradas, recusadas;
        ListaRetorno::Modo modo;
        int paginas;
        qint64 total;
    };
    // 43 printed rows are the limit of a page that also holds the total. The first case adds two
    // refused rows that the mode must leave out, or it would need a second page.
    const Caso casos[] = {
        {"43 rows fill one page", 43, 2, ListaRetorno::Cobradas, 1, soma(1, 43)},
        {"44 rows take two", 44, 0, ListaRetorno::Cobradas, 2, soma(1, 44)},
        {"no row: one page and a zero total", 0, 3, ListaRetorno::Cobradas, 1, 0},
        {"mode 2 totals what was to be debited", 3, 2, ListaRetorno::Recusadas, 1, soma(4, 5)},
        {"mode 0: every row, refused ones credit nothing", 3, 2, ListaRetorno::Todas, 1, soma(1, 3)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Spool s = compor(linhas(c.cobradas, c.recusadas), c.modo);
        EXPECT_EQ(s.paginas, c.paginas);
        EXPECT_EQ(s.valorDe(QStringLiteral("Total"), c.paginas), moeda(c.total));
        // arg replaces both %1 at once, so two pages give "Página Nº 2 de 2", looked for on the
        // last page.
        EXPECT_EQ(s.com(QStringLiteral("Página Nº %1 de %1").arg(c.paginas), c.paginas).size(), 1);
        // Only the refused mode has its own title and amount caption; the list of every row shares
        // those of the charged one.
        const QString titulo =
            c.modo == ListaRetorno::Recusadas ? ListaRetorno::TituloFaltas : ListaRetorno::TituloPagos;
        EXPECT_EQ(s.com(titulo + QStringLiteral("05-04-2026"), 1).size(), 1);
        EXPECT_EQ(
            s.com(c.modo == ListaRetorno::Recusadas ? QStringLiteral("Valor p/Debitar") : QStringLiteral("Valor Pago"),
                  1)
                .size(),
            1);
    }
    // 43 rows: the total follows the 43rd row on page 1.
    const Spool s43 = compor(linhas(43, 0), ListaRetorno::Cobradas);
    // Rows start at 5 cm and take 0.5 cm each, so the total stands at 26.7.
    EXPECT_DOUBLE_EQ(s43.com(QStringLiteral("Total"), 1).constFirst().Topo, 5 + 43 * 0.5 + 0.2);
    const Spool s44 = compor(linhas(44, 0), ListaRetorno::Cobradas);
    // Page 1 carries 439,46; the 44th row adds 10,44 for a final total of 449,90.
    EXPECT_EQ(s44.valorDe(QStringLiteral("A transportar"), 1), moeda(soma(1, 43)));
    EXPECT_EQ(s44.com(QStringLiteral("Página Nº 1 de 2"), 1).size(), 1);
    EXPECT_EQ(s44.icones(QStringLiteral("pic_OK.bmp")), 44);
}

TEST_F(Listas, PayrollRowsAndRowsNotPosted)
{
    // The fourth row is refused and is left out by the mode used below, so three rows print.
    std::vector<LinhaRetorno> v = linhas(3, 1);
    v[0].Folha = true;
    v[0].TextoSituacao.clear();
    // The code stays 0, so the row still counts as charged and is listed, but it has no credited
    // amount.
    v[1].Creditado.reset();  // passed over by the posting
    const Spool s = compor(v, ListaRetorno::Cobradas);
    // 10,01 + 10,03 = 20,04: row 2 keeps its icon, counted next, but neither prints its 10,02 nor
    // adds it to the total.
    EXPECT_EQ(s.valorDe(QStringLiteral("Total"), 1), moeda(1001 + 1003));
    EXPECT_EQ(s.icones(QStringLiteral("pic_OK.bmp")), 3);
    EXPECT_EQ(s.com(QStringLiteral("0")).size(), 1);  // the payroll row's code
    EXPECT_EQ(s.com(QStringLiteral("10,01")).size(), 1);
    EXPECT_EQ(s.com(QStringLiteral("10,02")).size(), 0);
}

TEST_F(Listas, FormDigitCells)
{
    AutorizacaoDebito::Dados d;
    d.Titular = QStringLiteral("Ana Lopes");
    d.CodBanco = QStringLiteral("0035");
    d.CodBalcao = QStringLiteral("0234");
    d.NumConta = QStringLiteral("0012");  // a short NIB fills from the left
    d.Referencia = QStringLiteral("10000000113");
    const QString spool = GerirFicheiros::FicheiroTemporario();
    AutorizacaoDebito::Compor(d, CoresListagem::Padrao(), spool);
    ImpreCxTxt::closeSpool();
    Spool s;
    s.caixas = ImpreCxTxt::readSpool(spool);
    QFile::remove(spool);
    EXPECT_EQ(s.com(AutorizacaoDebito::Titulo).size(), 1);
    EXPECT_EQ(s.com(QStringLiteral("Nome:Ana Lopes")).size(), 1);
    EXPECT_EQ(s.com(QStringLiteral("Morada:")).size(), 1);  // an empty box prints its caption alone
    // NIB cells at 11.85 cm: 12 digits from the left, each centred from 0.5 + d to 1.842 + d.
    QString nib;
    QString ref;
    int linhasNib = 0, linhasRef = 0;
    for (const CxTxt& c : s.caixas) {
        // Digits, dividing lines and empty frames can share this height; an empty Tipo with some
        // text picks out the digits.
        if (c.Topo == 11.85 && c.Tipo.isEmpty() && !c.Texto.isEmpty()) {
            nib += c.Texto;
            // Turns the left edge back into a cell index: 1.184 gives (1.184 - 0.5) / 0.342 = 2.
            // Rounding matters, as truncation could turn 1.9999 into 1.
            const int k = int(std::lround((c.Esquerda - 0.5) / 0.342));
            EXPECT_NEAR(c.Direita - c.Esquerda, 1.342, 1e-9);
            // Checks each digit against its own cell. The joined text compared after the loop
            // shows that none is missing or printed twice.
            EXPECT_EQ(c.Texto, QStringLiteral("003502340012").mid(k, 1)) << k;
        }
        if (c.Topo == 13.25 && c.Tipo.isEmpty() && !c.Texto.isEmpty())
            ref += c.Texto;
        // Each comparison adds 1 when true.
        linhasNib += c.Topo == 11.85 && c.Tipo == u"Linha";
        linhasRef += c.Topo == 13.25 && c.Tipo == u"Linha";
    }
    EXPECT_EQ(nib, QStringLiteral("003502340012"));
    EXPECT_EQ(ref, QStringLiteral("10000000113"));
    // 20 dividing lines make 21 cells, the length of a full NIB, even though only 12 are filled
    // here.
    EXPECT_EQ(linhasNib, 20);
    // The reference row has as many cells, although its 11 digits fill about half of them.
    EXPECT_EQ(linhasRef, 20);
    // Empty framed cells are transparent over white: they frame, never black out, the page.
    int celulas = 0;
    for (const CxTxt& c : s.caixas)
        if (c.Borda == -1 && c.Texto.isEmpty()) {
            ++celulas;
            EXPECT_EQ(c.Transparente, -1);
            EXPECT_EQ(c.BackColor, 16777215u);
        }
    // Without this count the two checks in the loop would also pass if no cell had matched.
    EXPECT_EQ(celulas, 7);
}

}  // namespace
