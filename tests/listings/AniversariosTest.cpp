// The birthday listing: the next birthday and the age completed on it, the
// date and number ranges across a year end, the order of a shared birthday,
// the month counts, and the print's group lines and page estimate.
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "listings/model/Aniversarios.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <gtest/gtest.h>

using namespace Aniversarios;

namespace {

struct Aniversario : ::testing::Test {
    TempDataFolder folder;
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }
    static QStringList coluna(const PackedRows& l, int c)
    {
        QStringList t;
        for (int r = 0; r < l.rows(); ++r)
            t << l.text(r, c);
        return t;
    }
};

}  // namespace

TEST_F(Aniversario, NextBirthdayAndAgeCompletedOnIt)
{
    const QDate hoje(2026, 3, 10);
    const struct {
        const char* nascimento;
        QDate proximo;
        int anos;
    } casos[] = {
        {"10-03-2026", {2026, 3, 10}, 0},                                      // born today
        {"10-03-2025", {2026, 3, 10}, 1},  {"09-03-1990", {2027, 3, 9}, 37},   // yesterday: next year
        {"11-03-1990", {2026, 3, 11}, 36}, {"29-02-2000", {2027, 2, 28}, 27},  // no 29 February in 2027
        {"29-02-1996", {2027, 2, 28}, 31},
    };
    for (const auto& c : casos) {
        const std::optional<Proximo> p = ProximoAniversario(c.nascimento, hoje);
        ASSERT_TRUE(p) << c.nascimento;
        EXPECT_EQ(p->data, c.proximo) << c.nascimento;
        EXPECT_EQ(p->anos, c.anos) << c.nascimento;
    }
    EXPECT_FALSE(ProximoAniversario("31-02-1990", hoje));
    EXPECT_FALSE(ProximoAniversario("", hoje));
    EXPECT_EQ(ProximoAniversario("29-02-2000", QDate(2028, 1, 5))->data, QDate(2028, 2, 29));
}

TEST_F(Aniversario, QueryAcrossTheYearEndInDateOrderSharedDaysByMobile)
{
    DataFolderBuilder b;
    const auto socio = [&](const char* nome, const char* nascimento, const char* telemovel = "") {
        const int c = b.member(nome);
        b.ficha(c).DataNascimento = nascimento;
        b.ficha(c).Telemovel = telemovel;
        return c;
    };
    socio("Jan", "05-01-1980");
    socio("Dez B", "25-12-1970", "  919");
    socio("Dez A", "25-12-1975", "912");
    socio("Hoje", "10-03-2026");
    socio("Sem data", "");
    const int anulado = socio("Anulado", "26-12-1960");
    b.cancel(anulado);
    b.write();

    PackedRows l = Consultar({"20-12-2026", "10-01-2027", "1", "99"});
    EXPECT_EQ(coluna(l, 4), (QStringList{"Dez A", "Dez B", "Jan"}));
    EXPECT_EQ(coluna(l, 0), (QStringList{"25-12-2026", "25-12-2026", "05-01-2027"}));
    EXPECT_EQ(coluna(l, 1), (QStringList{"51 anos", "56 anos", "47 anos"}));
    EXPECT_EQ(coluna(l, 9), (QStringList{"912", "919", ""}));
    // Today's birthdays, the defaults at load.
    l = Consultar({"10-03-2026", "10-03-2026", "1", "99"});
    ASSERT_EQ(l.rows(), 1);
    EXPECT_EQ((QStringList{l.text(0, 0), l.text(0, 1), l.text(0, 2)}),
              (QStringList{"10-03-2026", "0 anos", "10-03-2026"}));
    // A range that ends before today, or begins more than a year ahead, finds nobody.
    EXPECT_EQ(Consultar({"01-01-2026", "09-03-2026", "1", "99"}).rows(), 0);
    EXPECT_EQ(Consultar({"11-03-2027", "31-12-2027", "1", "99"}).rows(), 0);
    // The number range.
    EXPECT_EQ(Consultar({"20-12-2026", "10-01-2027", "4", "99"}).rows(), 0);

    // The stop keeps what was found, sorted.
    int lidos = 0;
    l = Consultar({"01-01-2026", "31-12-2027", "1", "99"}, [&](qint64, qint64) { return ++lidos < 3; });
    EXPECT_EQ(coluna(l, 4), (QStringList{"Dez A", "Dez B", "Jan"}));

    const Meses m = ContarMeses();
    EXPECT_EQ(m.contagem[0], 1);
    EXPECT_EQ(m.contagem[11], 2);
    EXPECT_EQ(m.contagem[2], 1);
    EXPECT_EQ(m.maiorNumero, 5);
}

// Every cell of the rows, for birth dates in the stored form and in another,
// ages the query writes once and ages it writes each time, and texts the grid
// keeps as more than one byte a character.
TEST_F(Aniversario, QueryRowsHoldEveryCellAsTheGridShowsIt)
{
    DataFolderBuilder b;
    const auto socio = [&](const char* nome, const char* nascimento, const char* telemovel) {
        const int c = b.member(QString::fromUtf8(nome));
        FichaSocio& s = b.ficha(c);
        s.DataNascimento = nascimento;
        s.Telemovel = telemovel;
        s.Morada = QStringLiteral("Rua  do Sol, 5");
        s.Localidade = QStringLiteral("7000-001 Évora");
        return c;
    };
    socio("Álvaro Sá", "11-03-1990", "91 111");
    socio("  Zé", "11-03-1826", "  912");
    socio("Futuro", "20-03-2030", "");
    socio("Outra forma", "1/4/1980", "960000000");
    socio("Bissexto", "29-02-2000", "x");
    socio("Sem dia", "31-02-1990", "");
    b.write();

    const PackedRows l = Consultar({"10-03-2026", "09-03-2027", "1", "99"});
    QList<QStringList> linhas;
    for (int r = 0; r < l.rows(); ++r) {
        QStringList t;
        for (int c = 0; c < 10; ++c)
            t << l.text(r, c);
        linhas << t;
    }
    const QString morada = QStringLiteral("Rua  do Sol, 5"), terra = QStringLiteral("7000-001 Évora");
    // Same day: the mobile phone that reads as a number first.
    const QList<QStringList> esperadas{
        {"11-03-2026", "200 anos", "11-03-1826", "2", "  Zé", morada, terra, "2", "46092", "912"},
        {"11-03-2026", "36 anos", "11-03-1990", "1", "Álvaro Sá", morada, terra, "1", "46092", "91 111"},
        {"20-03-2026", "-4 anos", "20-03-2030", "3", "Futuro", morada, terra, "3", "46101", ""},
        {"01-04-2026", "46 anos", "01-04-1980", "4", "Outra forma", morada, terra, "4", "46113", "960000000"},
        {"28-02-2027", "27 anos", "29-02-2000", "5", "Bissexto", morada, terra, "5", "46446", "x"},
    };
    EXPECT_EQ(linhas, esperadas);
}

TEST_F(Aniversario, PrintGroupsADayOnceAndAnnouncesNoFewerPagesThanComposed)
{
    const auto linhas = [](int n, int porDia) {
        ListagensEspeciais::Linhas l;
        for (int i = 0; i < n; ++i)
            l.push_back({QStringLiteral("%1-01-2027").arg(i / porDia + 1, 2, 10, QChar(u'0')), "5 anos", "01-01-2022",
                         QString::number(i + 1), "Nome", "Rua", "Terra", QString::number(i + 1), "0", "91"});
        return l;
    };
    const auto imprimir = [&](const ListagensEspeciais::Linhas& l, bool saldo = false) {
        const GridRules::CellText t = [&l](int r, int c) { return l.at(size_t(r - 1)).value(c); };
        const QString spool = folder.file(QStringLiteral("n%1.tmp").arg(l.size()));
        const int estimativa = EstimarPaginas(int(l.size()), t);
        const int p = Imprimir(int(l.size()), t, {"01-01-2027", "31-01-2027", "1", "9"}, saldo, {}, estimativa, spool);
        ImpreCxTxt::closeSpool();
        return std::tuple{p, estimativa, ImpreCxTxt::readSpool(spool)};
    };
    // Forty rows of one day fill page 1 to its foot: no second page; the estimate says two.
    auto [p40, e40, cs40] = imprimir(linhas(40, 40));
    EXPECT_EQ(p40, 1);
    EXPECT_EQ(e40, 2);
    QStringList grupos, paginas;
    for (const CxTxt& c : cs40) {
        if (c.Texto.startsWith("Dia.: "))
            grupos << c.Texto;
        if (c.Texto.startsWith("Página"))
            paginas << c.Texto;
    }
    EXPECT_EQ(grupos, (QStringList{"Dia.: 01-01-2027"}));
    EXPECT_EQ(paginas, (QStringList{"Página Nº 1 de 2"}));
    auto [p41, e41, cs41] = imprimir(linhas(41, 41));
    EXPECT_EQ(p41, 2);
    Q_UNUSED(e41);
    Q_UNUSED(cs41);
    // One birthday a row: every row has its group line; the page count never falls below the pages laid out.
    auto [p30, e30, cs30] = imprimir(linhas(30, 1));
    EXPECT_EQ(p30, 2);
    EXPECT_EQ(e30, 2);
    const CxTxt* criterio = nullptr;
    for (const CxTxt& c : cs30)
        if (c.Texto.startsWith("Pesquisa"))
            criterio = &c;
    ASSERT_TRUE(criterio);
    EXPECT_EQ(criterio->Texto, "Pesquisa efectuada aos sócios com aniversário desde 01-01-2027 até 31-01-2027; do "
                               "sócio nº1 Até ao Sócio Nº 9");
    // The balance switch: "Saldo c/c" replaces the three last columns; the number starts at 1 cm.
    auto [ps, es, css] = imprimir(linhas(2, 2), true);
    bool saldo = false, nasceu = false;
    for (const CxTxt& c : css) {
        saldo = saldo || (c.Texto == u"Saldo c/c" && c.Esquerda == 18);
        nasceu = nasceu || c.Texto == u"Nasceu em:";
        if (c.Texto == u"Nº") {
            EXPECT_EQ(c.Esquerda, 1);
        }
    }
    EXPECT_TRUE(saldo);
    EXPECT_FALSE(nasceu);
    Q_UNUSED(ps);
    Q_UNUSED(es);
}

TEST_F(Aniversario, StatisticsPageHoldsTheChartAndTheTwelveMonths)
{
    std::array<int, 12> meses{};
    meses[2] = 7;
    const QImage g = Grafico(meses, {600, 400});
    EXPECT_EQ(g.size(), QSize(600, 400));
    const QString grafico = folder.file("grafico.png");
    ASSERT_TRUE(g.save(grafico, "PNG"));
    ImprimirEstatistica(meses, grafico, {"10-03-2026", "10-03-2026", "1", "5"}, folder.file("e.tmp"));
    ImpreCxTxt::closeSpool();
    QStringList textos;
    bool imagem = false;
    for (const CxTxt& c : ImpreCxTxt::readSpool(folder.file("e.tmp"))) {
        textos << c.Texto;
        imagem = imagem || (c.Tipo == grafico && c.Esquerda == 10 && c.Direita == 19.5);
        EXPECT_EQ(c.Pagina, 1);
    }
    EXPECT_TRUE(imagem);
    EXPECT_TRUE(textos.contains("Estatística de Sócios por Mês de Aniversário"));
    EXPECT_TRUE(textos.contains("Março"));
    EXPECT_TRUE(textos.contains("Dezembro"));
    EXPECT_TRUE(textos.contains("7"));
}

// The balance column of the printed list: a member whose balance cannot be
// known (a movement damaged after it was posted) reads "danificado", never the
// totals the damaged movement stands behind.
TEST_F(Aniversario, APrintedBalanceThatCannotBeKnownReadsDamaged)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana"));
    b.member(QStringLiteral("Rui"));
    const int estragado = b.debit(1, "01-01-2026", 10);
    b.debit(2, "01-01-2026", 5);
    b.write();
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
    const ListagensEspeciais::Linhas l{
        {"01-01-2027", "5 anos", "01-01-2022", "1", "Ana", "Rua", "Terra", "1", "0", "91"},
        {"01-01-2027", "5 anos", "01-01-2022", "2", "Rui", "Rua", "Terra", "2", "0", "91"}};
    const GridRules::CellText t = [&l](int r, int c) { return l.at(size_t(r - 1)).value(c); };
    const QString spool = folder.file(QStringLiteral("saldos.tmp"));
    Imprimir(2, t, {"01-01-2027", "31-01-2027", "1", "9"}, true, {}, EstimarPaginas(2, t), spool);
    ImpreCxTxt::closeSpool();
    QStringList saldos;
    for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
        if (c.Esquerda == 18 && c.Texto != u"Saldo c/c")
            saldos << c.Texto;
    EXPECT_EQ(saldos, (QStringList{"danificado", "5,00 €"}));
}
