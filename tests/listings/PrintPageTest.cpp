// The listing print page read back from its spool: where the rows, group
// headers and page lines fall, what the cells say and in which colour.
#include "core/headers/EscritorDesenho.h"
#include "core/headers/ItemCabecalho.h"
#include "core/listing/ImpressaoListagem.h"
#include "core/listing/Paginador.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/LedgerRecords.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ImpressaoListagem;

namespace {

// A grid of texts: row 0 the headings, then the data rows.
struct Grade {
    // Begins with one empty row in the place of the headings, so pushed rows count from 1 and a
    // grid without data gives n() = 0.
    std::vector<QStringList> linhas{{}};
    GridRules::CellText texto() const
    {
        // The lambda captures this, so the Grade must outlive the callback. A row shorter than the
        // column asked for gives an empty text; the row number itself is not checked and must lie
        // in 0..n().
        return [this](int r, int c) { return c < linhas[size_t(r)].size() ? linhas[size_t(r)][c] : QString(); };
    }
    int n() const { return int(linhas.size()) - 1; }
};

Grade numerada(int n)
{
    Grade g;
    for (int i = 1; i <= n; ++i)
        g.linhas.push_back({QString::number(i), QStringLiteral("Sócio %1").arg(i)});
    return g;
}

FolhaListagem simples()
{
    FolhaListagem f;
    f.titulo = QStringLiteral("Relação de Teste");
    f.colunas = {{"Nº", 1, 3, 0, Centro}, {"Nome do Sócio", 3, 20, 1, Esquerda}};
    return f;
}

struct Impressao {
    int paginas = 0;
    QList<CxTxt> caixas;
    QList<CxTxt> comTexto(const QString& t) const
    {
        QList<CxTxt> r;
        for (const CxTxt& c : caixas)
            if (c.Texto == t)
                r << c;
        return r;
    }
    const CxTxt& unica(const QString& t) const
    {
        static CxTxt nenhuma;
        // r holds copies and dies with the call, so the box is looked up again in caixas and the
        // reference points there: the Impressao must outlive it. With no match the EXPECT has
        // already failed, and the static blank box lets the caller go on.
        const QList<CxTxt> r = comTexto(t);
        EXPECT_EQ(r.size(), 1) << qPrintable(t);
        for (const CxTxt& c : caixas)
            if (c.Texto == t)
                return c;
        return nenhuma;
    }
};

// The page header's design: one text item.
void cabecalho(const QString& texto)
{
    ItemCabecalho i;
    i.Tipo = QStringLiteral("TEXTO");
    i.Texto = texto;
    i.FontName = QStringLiteral("Arial");
    i.FontSize = 12;
    i.Left = 1;
    i.top = 1;
    i.Width = 18;
    i.Height = 1;
    EscritorDesenho<ItemCabecalho> w;
    w.atribuir(i, &ItemCabecalho::Tipo, &ItemCabecalho::Texto, &ItemCabecalho::FontName, &ItemCabecalho::FontSize,
               &ItemCabecalho::Height, &ItemCabecalho::Width, &ItemCabecalho::Left, &ItemCabecalho::top);
    w.acrescentar();
    EXPECT_FALSE(w.gravar("soccab.inf"));
}

Impressao imprimir(const FolhaListagem& f, const Grade& g)
{
    const QString spool = QStringLiteral("CRV1.tmp");
    // Some tests print twice in one folder; with the earlier spool removed first, the boxes read
    // back come from this call alone.
    QFile::remove(spool);
    Impressao i;
    i.paginas = Compor(f, g.n(), g.texto(), spool);
    ImpreCxTxt::closeSpool();
    i.caixas = ImpreCxTxt::readSpool(spool);
    return i;
}

}  // namespace

TEST(ImpressaoListagem, RowsFillFortyTwoLinesAndThePageLineFollowsOneLineBelow)
{
    // Line n of a page has its top at 5.0 + (n - 1) × 0.5, and the page line leaves one line free
    // below the last. After 42 rows: 5.0 + 42 × 0.5 + 0.5 = 26.5. The 43rd row is alone on page 2,
    // which gives 6.0; no rows at all give 5.5.
    const struct {
        int linhas;
        int paginas;
        QString ultimaLinha;  // the page-number line of the last page
        double topo;          // its top
        int paginaUltimaLinha;
    } casos[] = {
        {42, 1, "Página Nº 1 de 1", 26.5, 1},
        {43, 2, "Página Nº 2 de 2", 6.0, 2},
        {0, 1, "Página Nº 1 de 1", 5.5, 1},
    };
    for (const auto& c : casos) {
        TempDataFolder folder;
        cabecalho(QStringLiteral("Associação de Teste"));
        const Impressao i = imprimir(simples(), numerada(c.linhas));
        EXPECT_EQ(i.paginas, c.paginas) << c.linhas;
        const CxTxt& rodape = i.unica(c.ultimaLinha);
        EXPECT_DOUBLE_EQ(rodape.Topo, c.topo) << c.linhas;
        EXPECT_DOUBLE_EQ(rodape.Baixo, c.topo + 0.5) << c.linhas;
        EXPECT_DOUBLE_EQ(rodape.Esquerda, 15);
        EXPECT_EQ(rodape.Pagina, c.paginaUltimaLinha);
        // Every page has its title and headings, and no page more.
        EXPECT_EQ(i.comTexto("Relação de Teste").size(), c.paginas);
        EXPECT_EQ(i.comTexto("Nome do Sócio").size(), c.paginas);
        // Every page opens with the page header, on that page.
        const QList<CxTxt> cabecalhos = i.comTexto("Associação de Teste");
        ASSERT_EQ(cabecalhos.size(), c.paginas) << c.linhas;
        // The search for page p resumes just past the first box of page p - 1, so it passes only
        // if the spool holds the pages in rising order.
        qsizetype desde = 0;
        for (int p = 1; p <= c.paginas; ++p) {
            const auto primeira =
                std::find_if(i.caixas.begin() + desde, i.caixas.end(), [&](const CxTxt& x) { return x.Pagina == p; });
            ASSERT_NE(primeira, i.caixas.end()) << p;
            EXPECT_EQ(primeira->Texto, "Associação de Teste") << p;
            EXPECT_DOUBLE_EQ(primeira->Topo, 1) << p;
            desde = primeira - i.caixas.begin() + 1;
        }
    }
    // No header design is written this time, and the rows keep their places: row 42 at 5.0 + 41 ×
    // 0.5 = 25.5, row 43 on the top line of page 2.
    TempDataFolder folder;
    const Impressao i = imprimir(simples(), numerada(43));
    const CxTxt& ultima = i.unica("Sócio 43");
    EXPECT_EQ(ultima.Pagina, 2);
    EXPECT_DOUBLE_EQ(ultima.Topo, 5.0);
    EXPECT_DOUBLE_EQ(i.unica("Sócio 42").Topo, 25.5);
    EXPECT_EQ(i.unica("Página Nº 1 de 2").Pagina, 1);
}

TEST(ImpressaoListagem, AGroupHeaderOnTheLastLineEndsThePageOnlyUnderTheLowerThreshold)
{
    // 41 rows of an empty key (no header), then a new key: its header is line 42.
    Grade g;
    for (int i = 1; i <= 41; ++i)
        g.linhas.push_back({QString(), QString::number(i)});
    g.linhas.push_back({QStringLiteral("B"), QStringLiteral("primeiro B")});
    g.linhas.push_back({QStringLiteral("B"), QStringLiteral("segundo B")});
    for (const int limite : {42, 44}) {
        TempDataFolder folder;
        FolhaListagem f = simples();
        f.colunas = {{"Nome do Sócio", 3, 20, 1, Esquerda}};
        f.grupo = Grupo{0, [](const QString& k) { return QStringLiteral("Grupo ") + k; }, limite};
        const Impressao i = imprimir(f, g);
        // Only the non-empty key gets a header, on line 42.
        EXPECT_EQ(i.comTexto("Grupo ").size(), 0);
        // unica also shows that the header is not repeated when the group runs on to page 2.
        const CxTxt& cabeca = i.unica("Grupo B");
        EXPECT_EQ(cabeca.Pagina, 1);
        EXPECT_DOUBLE_EQ(cabeca.Topo, 25.5);
        const CxTxt& primeiro = i.unica("primeiro B");
        if (limite == 42) {
            EXPECT_EQ(primeiro.Pagina, 2);
            EXPECT_DOUBLE_EQ(primeiro.Topo, 5.0);
            EXPECT_DOUBLE_EQ(i.comTexto("Página Nº 1 de 2").value(0).Topo, 26.5);
        } else {
            // The header keeps its first row: line 43, and the page line below it.
            EXPECT_EQ(primeiro.Pagina, 1);
            EXPECT_DOUBLE_EQ(primeiro.Topo, 26.0);
            EXPECT_DOUBLE_EQ(i.comTexto("Página Nº 1 de 2").value(0).Topo, 27.0);
            EXPECT_EQ(i.unica("segundo B").Pagina, 2);
        }
        EXPECT_EQ(i.paginas, 2);
    }
}

TEST(ImpressaoListagem, TheTotalIsNeverBelowThePagesComposed)
{
    TempDataFolder folder;
    // 42 rows in 42 groups take 84 lines: two pages by the rows, more on paper.
    Grade g;
    // Every key is new, so each row brings its own header: a page of 42 lines holds 21 groups, and
    // the 84 lines fill exactly two pages.
    for (int i = 1; i <= 42; ++i)
        g.linhas.push_back({QString::number(i), QString::number(i)});
    FolhaListagem f = simples();
    f.grupo = Grupo{0, [](const QString& k) { return QStringLiteral("G") + k; }, 42};
    // The printed total is the larger of this figure and the pages composed: 1 against 2 prints 2,
    // while the 5 set further down prints 5.
    f.totalIndicado = 1;
    const Impressao i = imprimir(f, g);
    EXPECT_EQ(i.paginas, 2);
    EXPECT_EQ(i.comTexto("Página Nº 2 de 2").size(), 1);
    // A larger figure kept by the window stands.
    f.totalIndicado = 5;
    EXPECT_EQ(imprimir(f, g).comTexto("Página Nº 2 de 5").size(), 1);
}

TEST(ImpressaoListagem, CellsTakeTheDataFontTheBalanceAndTheMarking)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member("Ana");
    b.debit(ana, "01-01-2026", 10);
    b.credit(ana, "02-01-2026", 25);
    b.write();
    Grade g;
    g.linhas.push_back({QString::number(ana), QStringLiteral("Ana  ")});
    g.linhas.push_back({QStringLiteral("999"), QStringLiteral("Ninguém")});
    FolhaListagem f = simples();
    // The balance column reads grid column 0 as well, taking its text as the member's code: Ana's
    // gives 10 - 25 = -15, and 999 finds nobody.
    f.colunas.push_back({"Saldo c/c", 18, 20, 0, Direita, Conteudo::Saldo});
    f.colunas[0].marcavel = true;
    // The row number handed in counts the data from 1, so 2 is the row of 999. Red needs both this
    // and a column with marcavel set, which here is the first one.
    f.marcada = [](int linha) { return linha == 2; };
    f.fonte = {QStringLiteral("Courier New"), 10.5, true, false};
    f.cores.CorTextoDados = 0x800000;
    const Impressao i = imprimir(f, g);
    EXPECT_EQ(i.comTexto(QStringLiteral("-15,00 €")).size(), 1);
    EXPECT_EQ(i.comTexto(QStringLiteral("danificado")).size(), 1);  // a code that names no member has no balance
    const CxTxt& nome = i.unica("Ana");                          // trailing blanks cut
    EXPECT_EQ(nome.FontName, "Courier New");
    EXPECT_EQ(nome.FontSize, 10);  // 10.5 to the even 10
    EXPECT_EQ(nome.FontBold, -1);
    EXPECT_EQ(nome.ForeColor, 0x800000);
    EXPECT_EQ(i.unica("999").ForeColor, Vermelho);
    EXPECT_EQ(i.unica("Ninguém").ForeColor, 0x800000);  // not a marked column
    EXPECT_EQ(i.unica(QString::number(ana)).ForeColor, 0x800000);
    // 10.5 giving 10 and 11.5 giving 12 together pin down the rounding of halves to the even
    // number: rounding up would turn the first into 11, cutting would turn the second into 11.
    f.fonte.tamanho = 11.5;
    EXPECT_EQ(imprimir(f, g).unica("Ninguém").FontSize, 12);
}

TEST(Paginador, APrintoutThatClosesFullPagesEndsOnAnEmptyPage)
{
    // The 3 is the lines per page. With the last flag set a page closes as soon as it is full,
    // giving n / 3 + 1 pages in whole division, so 3 rows make 2. Without it a new page waits for
    // a row that needs it, with one page at least: 3 rows make 1, 4 rows make 2.
    const Paginador::Regras fechar{3, 0.5, true}, listagem{3, 0.5, false};
    const struct {
        int linhas, fechando, listando;
    } casos[] = {{0, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 2, 2}, {6, 3, 2}};
    for (const auto& c : casos) {
        EXPECT_EQ(Paginador::paginas(c.linhas, fechar), c.fechando) << c.linhas;
        EXPECT_EQ(Paginador::paginas(c.linhas, listagem), c.listando) << c.linhas;
    }
}
