// The listings by category, nationality, marital status, age, identity card and
// sex as rules: the age rule and its bands, the statistics' order, chart and
// printed page, the bands painted over soc314's rows, and what each window
// reads as it opens and keeps in its query, on builder-made data folders.
#include "core/dates/Idade.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Idades.h"
#include "listings/model/Listagens.h"
#include "listings/model/ListagensCategorias.h"
#include "platform/text/TextOrder.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace ConsultaSocios;
using EstatisticaListagem::Linha;
using EstatisticaListagem::Tabela;

namespace {

struct Relogio {
    explicit Relogio(QDate dia = QDate(2026, 3, 10)) { Clock::pin(QDateTime(dia, QTime(10, 0))); }
    ~Relogio() { Clock::unpin(); }
};

Resultado consultar(const char* janela, const Valores& v)
{
    const Listagem* l = Listagens::DaJanela(QString::fromLatin1(janela));
    EXPECT_NE(l, nullptr) << janela;
    return Consultar(*l, v);
}

QStringList coluna(const Resultado& r, int c)
{
    QStringList t;
    for (int i = 0; i < r.linhas.rows(); ++i)
        t << r.linhas.text(i, c);
    return t;
}

}  // namespace

TEST(IdadeSocio, CountsWholeYearsByTheMonthAndDayKeys)
{
    const struct {
        const char* nascimento;
        QDate hoje;
        int idade;
    } casos[] = {
        {"29-02-2000", {2023, 2, 28}, 22},  // a common year: 29 February's birthday comes on 1 March
        {"29-02-2000", {2023, 3, 1}, 23},
        {"29-02-2000", {2024, 2, 29}, 24},
        {"10-03-2000", {2026, 3, 10}, 26},  // a birthday today already counts
        {"11-03-2000", {2026, 3, 10}, 25},
        {"31-12-1999", {2026, 1, 1}, 26},
        {"", {2026, 3, 10}, 0},            // no date
        {"31-02-2000", {2026, 3, 10}, 0},  // not a date
        {"abc", {2026, 3, 10}, 0},
        {"11-03-2026", {2026, 3, 10}, -1},  // born tomorrow: never in a range from 0
        {"01-01-2030", {2026, 3, 10}, -4},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Idades::IdadeSocio(QString::fromLatin1(c.nascimento), c.hoje), c.idade)
            << c.nascimento << " on " << qPrintable(c.hoje.toString());
}

// The listings that open on 100,000 members read the birth date field's own
// bytes, padding and all: the same ages as its text, and no date still none.
TEST(IdadeSocio, ReadFromTheBirthDateFieldsStoredBytes)
{
    const struct {
        QByteArray campo;  // the ten stored bytes
        QDate hoje;
        std::optional<int> idade;
    } casos[] = {
        {"29-02-2000", {2023, 2, 28}, 22},
        {"29-02-2000", {2023, 3, 1}, 23},
        {"29-02-2000", {2024, 2, 29}, 24},
        {"10-03-2000", {2026, 3, 10}, 26},  // the birthday today
        {"11-03-2000", {2026, 3, 10}, 25},
        {"31-12-1999", {2026, 1, 1}, 26},
        {"11-03-2026", {2026, 3, 10}, -1},  // born tomorrow
        {"01-01-2030", {2026, 3, 10}, -4},
        {"          ", {2026, 3, 10}, std::nullopt},
        {QByteArray(10, '\0'), {2026, 3, 10}, std::nullopt},  // a record never written
        {"00-00-0000", {2026, 3, 10}, std::nullopt},
        {"31-02-2000", {2026, 3, 10}, std::nullopt},
        {"01-01-0050", {2026, 3, 10}, std::nullopt},  // a year below 100
        {"1O-03-2000", {2026, 3, 10}, std::nullopt},  // a letter O for a nought
        {"01-03-195\xE9", {2026, 3, 10}, std::nullopt},
        {QByteArray("1-2-1990\0\0", 10), {2026, 3, 10}, 36},  // typed short, padded with NULs
        {" 5-06-1990", {2026, 3, 10}, 35},                    // a blank before it
    };
    for (const auto& c : casos) {
        ASSERT_EQ(c.campo.size(), 10) << c.campo.toStdString();
        EXPECT_EQ(Idades::IdadeNaData(QByteArrayView(c.campo), c.hoje), c.idade)
            << c.campo.toStdString() << " on " << qPrintable(c.hoje.toString());
    }
}

TEST(IdadeSocio, BandsOfTenYearsAndTheTotal)
{
    EXPECT_EQ(Idades::TextoFaixa(Idades::Faixa(9)), "0 a 10 anos");
    EXPECT_EQ(Idades::TextoFaixa(Idades::Faixa(10)), "10 a 20 anos");
    EXPECT_EQ(Idades::TextoFaixa(Idades::Faixa(99)), "90 a 100 anos");
    EXPECT_EQ(Idades::TextoFaixa(Idades::Faixa(100)), "+ 100 anos");
    EXPECT_EQ(Idades::TextoFaixa(Idades::Faixa(2500)), "+ 100 anos");  // past the age table still counts
    EXPECT_EQ(Idades::Faixa(-1), -1);

    const Tabela t = EstatisticaListagem::FaixasEtarias({10, 15, 3, 100, 2026, -2, 19});
    EXPECT_EQ(t, (Tabela{{"0 a 10 anos", 1}, {"10 a 20 anos", 3}, {"+ 100 anos", 2}}));
    EXPECT_EQ(EstatisticaListagem::Total(t), (Linha{"Total", 6}));
    // Only members born in the future: no band, the table holds only "Total".
    const Tabela vazia = EstatisticaListagem::FaixasEtarias({-1});
    EXPECT_TRUE(vazia.empty());
    EXPECT_EQ(EstatisticaListagem::Total(vazia), (Linha{"Total", 0}));

    EXPECT_EQ(Idades::DataAnoMesDia("05-01-1990"), "1990-01-05");
    EXPECT_EQ(Idades::DataAnoMesDia("31-02-2000  "), "31-02-2000");
    EXPECT_EQ(Idades::DataAnoMesDia("          "), "");
}

TEST(EstatisticaListagem, LargestCountFirstTiesTogetherAndLabels)
{
    Tabela t{{"A", 2}, {"B", 5}, {"C", 2}, {"", 7}, {"D", 5}};
    EstatisticaListagem::OrdenarPorContagem(t);
    EXPECT_EQ(t, (Tabela{{"", 7}, {"B", 5}, {"D", 5}, {"A", 2}, {"C", 2}}));
    EXPECT_EQ(EstatisticaListagem::Rotulo(t[0]), " (7)");
    EXPECT_EQ(EstatisticaListagem::Rotulo(t[1]), "B (5)");
}

TEST(EstatisticaListagem, TheChartFileIsAPictureWithOneBarPerRow)
{
    TempDataFolder folder;
    const QString caminho = folder.file("grafico.tmp");
    const Tabela t{{"Efectivo", 12}, {"Honorário", 3}, {"", 1}};
    ASSERT_TRUE(EstatisticaListagem::GravarGrafico(t, caminho));
    const QImage lida(caminho);  // a .tmp name: read by its content
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.size(), QSize(730, 710));
    // The three bars stand in the plot area in their own colours, the tallest first.
    const auto pixel = [&](int x, int y) { return lida.pixel(x, y) & 0xFFFFFF; };
    const int margem = int(710 * 0.17);
    const int base = margem + 30 + (710 - margem - 80) - 3;  // just above the plot area's bottom line
    const int largura = (int(730 * 0.64) - 90) / 3;
    EXPECT_EQ(pixel(70 + largura / 2, base), 0x3C6EB4u);
    EXPECT_EQ(pixel(70 + largura + largura / 2, base), 0xD9534Fu);
    EXPECT_EQ(pixel(70 + 2 * largura + largura / 2, base), 0x5CB85Cu);
    EXPECT_EQ(pixel(70 + largura / 2, margem + 40), 0xFFFFFFu);  // 12 of a scale to 20: no bar near the top
    // The top, under the printed title and description, stays white.
    for (int x = 1; x < 729; x += 7)
        EXPECT_EQ(pixel(x, margem - 2), 0xFFFFFFu) << x;
    EXPECT_FALSE(EstatisticaListagem::GravarGrafico(t, folder.file("nao/existe/grafico.tmp")));
}

TEST(EstatisticaListagem, ThePrintedPageHoldsFortyTwoRowsThenRowsOnly)
{
    TempDataFolder folder;
    for (const int linhas : {42, 43}) {
        EstatisticaListagem::Pagina p;
        p.titulo = "Estatística de Sócios por Idades";
        p.descricao = "Sócios com idade de 0 anos aos 90 anos, do sexo F";
        p.cabecalhoValor = "Com a Idade de:";
        p.grafico = folder.file("grafico.png");
        for (int i = 1; i <= linhas; ++i)
            p.linhas.push_back({i == 1 ? QString() : QStringLiteral("Valor %1").arg(i), i});
        const QString spool = folder.file(QStringLiteral("spool%1.tmp").arg(linhas));
        EXPECT_EQ(EstatisticaListagem::Compor(p, spool), linhas == 42 ? 1 : 2);
        ImpreCxTxt::closeSpool();
        const QList<CxTxt> caixas = ImpreCxTxt::readSpool(spool);
        QList<CxTxt> primeira, segunda;
        for (const CxTxt& c : caixas)
            (c.Pagina == 1 ? primeira : segunda).append(c);
        ASSERT_GE(primeira.size(), 5);
        const CxTxt& grafico = primeira[0];
        EXPECT_EQ(grafico.Tipo, p.grafico);
        EXPECT_EQ(std::tuple(grafico.Esquerda, grafico.Direita, grafico.Topo, grafico.Baixo),
                  std::tuple(10.0, 17.3, 6.2, 13.3));
        EXPECT_EQ(grafico.Borda, -1);
        EXPECT_EQ(primeira[1].Texto, p.titulo);
        EXPECT_EQ(primeira[2].Texto, p.descricao);
        EXPECT_EQ(std::tuple(primeira[2].Topo, primeira[2].Baixo), std::tuple(7.0, 7.3));
        EXPECT_EQ(primeira[3].Texto, "Com a Idade de:");
        EXPECT_EQ(primeira[4].Texto, "NºSócios");
        // The first row at 8.5 cm, its empty value left as it is; the 42nd at 29.0.
        EXPECT_EQ(primeira[5].Texto, "");
        EXPECT_EQ(primeira[5].Topo, 8.5);
        EXPECT_EQ(primeira[6].Texto, "1");
        EXPECT_EQ(primeira.last().Texto, "42");
        EXPECT_DOUBLE_EQ(primeira.last().Topo, 8.5 + 41 * 0.5);
        if (linhas == 43) {
            // Page 2: the last row only, at 8.5 cm; no header, chart, title or headings.
            ASSERT_EQ(segunda.size(), 2);
            EXPECT_EQ(segunda[0].Texto, "Valor 43");
            EXPECT_EQ(segunda[1].Texto, "43");
            EXPECT_EQ(segunda[0].Topo, 8.5);
            EXPECT_EQ(segunda[1].Alinhamento, 1.0f);
        } else {
            EXPECT_TRUE(segunda.isEmpty());
        }
    }
}

TEST(ListagensCategorias, BandsOverTheCategoryGroups)
{
    const quint32 cor = ListagensCategorias::CorFaixa, branco = 16777215;
    using V = std::vector<std::optional<quint32>>;
    EXPECT_EQ(ListagensCategorias::PintarGrelha({"A", "A", "B", "B", "C"}), (V{{}, {}, cor, branco, {}}));
    EXPECT_EQ(ListagensCategorias::PintarGrelha({"A", "B", "C", "D", "D"}), (V{{}, cor, {}, branco, cor}));
    // An empty first category does not flip the switch: its group is the painted one.
    EXPECT_EQ(ListagensCategorias::PintarGrelha({"", "", "A"}), (V{cor, branco, {}}));
    EXPECT_EQ(cor, 0xDDF0F0u);
}

TEST(ListagensCategorias, SortedListsPageCountsAndSubtitle)
{
    ListagensCategorias::ListaOrdenada l;
    for (const char* v : {"Solteiro", "casado", "Casado", "", "viúvo", "CASADO"})
        l.acrescentar(QString::fromUtf8(v));
    EXPECT_EQ(l.itens(), (QStringList{"", "casado", "Solteiro", "viúvo"}));  // first spelling kept
    EXPECT_EQ(l.indice("SOLTEIRO"), 2);
    EXPECT_EQ(l.indice("Divorciado"), -1);

    EXPECT_EQ(ListagensCategorias::Paginas(43, 42), 2);  // Soc314MFs with 41 members: Rows 42 + 1
    EXPECT_EQ(ListagensCategorias::Paginas(2, 42), 1);   // and with none: Rows 1 + 1
    EXPECT_EQ(ListagensCategorias::Paginas(44, 44), 1);
    EXPECT_EQ(ListagensCategorias::Paginas(0, 44), 0);

    EXPECT_EQ(ListagensCategorias::Subtitulo("0", "90", "Feminino", "Masculino"),
              "Sócios com idade de 0 anos aos 90 anos, do sexo Feminino ao sexo Masculino");
    EXPECT_EQ(ListagensCategorias::Subtitulo("18", "18", "F", "F"),
              "Sócios com idade de 18 anos aos 18 anos, do sexo F");
}

TEST(ListagensCategorias, CategoriesOpenWithOneEntryPerNameAndARowPerNumber)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12).category(2, "Honorário", 0).category(3, "Efectivo", 6);
    b.ficha(b.member("Ana", "4")).Categoria = 1;
    b.ficha(b.member("Rui", "12")).Categoria = 3;
    b.ficha(b.member("Eva", "7")).Categoria = 2;
    b.ficha(b.member("Luís", "9")).Categoria = 1;
    b.ficha(b.member("Zé", "30")).Categoria = 40;  // no such category: listed without a name, counted nowhere
    b.cancel(b.member("Anulado", "99"));
    b.write();

    const ListagensCategorias::Abertura a = ListagensCategorias::AbrirCategorias();
    EXPECT_EQ(a.lista, (QStringList{"", "Efectivo", "Honorário"}));
    EXPECT_EQ(a.ultimoNumero, "30");
    EXPECT_EQ(a.estatistica, (Tabela{{"Efectivo", 2}, {"Honorário", 1}, {"Efectivo", 1}}));

    const Relogio relogio;
    const Resultado r =
        consultar("soc314", {{"Socio1", "1"}, {"Socio2", "30"}, {"Combo1", ""}, {"Combo2", "Honorário"}});
    EXPECT_EQ(coluna(r, 0), (QStringList{"", "Efectivo", "Efectivo", "Efectivo", "Honorário"}));
    EXPECT_EQ(coluna(r, 1), (QStringList{"30", "4", "9", "12", "7"}));
    // Case does not count: "efectivo" in small letters would lie within "Efectivo" to "Efectivo".
    const Resultado so =
        consultar("soc314", {{"Socio1", "5"}, {"Socio2", "30"}, {"Combo1", "Efectivo"}, {"Combo2", "Efectivo"}});
    EXPECT_EQ(coluna(so, 1), (QStringList{"9", "12"}));
}

TEST(ListagensCategorias, NationalitiesAndStatusesCountPerListEntryAndRangeInCapitals)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const char* nacionalidades[] = {"Portuguesa", "", "francesa", "Francesa", "Portuguesa"};
    for (int i = 0; i < 5; ++i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i + 1))).Nacionalidade = QString::fromUtf8(nacionalidades[i]);
    b.write();
    const ListagensCategorias::Abertura a = ListagensCategorias::AbrirNacionalidades();
    // The empty nationality comes first; "francesa" is the spelling met first.
    EXPECT_EQ(a.lista, (QStringList{"", "francesa", "Portuguesa"}));
    EXPECT_EQ(a.estatistica, (Tabela{{"francesa", 2}, {"Portuguesa", 2}, {"", 1}}));
    EXPECT_EQ(a.ultimoNumero, "5");

    const Relogio relogio;
    const Resultado todos =
        consultar("soc317", {{"Socio1", "1"}, {"Socio2", "5"}, {"Combo1", ""}, {"Combo2", "Portuguesa"}});
    // Equal but for case: the grid's generic sort puts the small letter first.
    EXPECT_EQ(coluna(todos, 0), (QStringList{"", "francesa", "Francesa", "Portuguesa", "Portuguesa"}));
    const Resultado francesas =
        consultar("soc317", {{"Socio1", "1"}, {"Socio2", "5"}, {"Combo1", "FRANCESA"}, {"Combo2", "francesa"}});
    EXPECT_EQ(coluna(francesas, 1), (QStringList{"3", "4"}));
    EXPECT_TRUE(consultar("soc317", {{"Socio1", "5"}, {"Socio2", "1"}, {"Combo1", ""}, {"Combo2", "Portuguesa"}})
                    .linhas.rows() == 0);
}

// Carla's totals read 10,50, but a 3,00 debit of hers is damaged in the
// ledger: her balance cannot be known. The nationality, marital-status and sex
// listings printed with the balance state Ana's and print "danificado" for
// Carla, never her totals' figure.
TEST(ListagensCategorias, APrintedBalanceThatCannotBeKnownIsShownDamaged)
{
    const Relogio relogio;
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member("Ana", "1"), carla = b.member("Carla", "2");
    for (const int s : {ana, carla}) {
        b.ficha(s).Nacionalidade = "Portuguesa";
        b.ficha(s).EstadoCivil = "Casada";
        b.ficha(s).Sexo = "Feminino";
    }
    b.debit(ana, "01-01-2026", 5);
    b.debit(carla, "01-01-2026", 7.5);
    const int danificado = b.debit(carla, "01-02-2026", 3);
    b.write();
    ASSERT_TRUE(ValoresDanificados::Movimento(danificado));
    const Valores v{{"Socio1", "1"}, {"Socio2", "2"}, {"Combo1", ""}, {"Combo2", "zzz"}, {"Assinala", "True"}};
    for (const char* janela : {"soc317", "soc3191", "Soc314MFs"}) {
        SCOPED_TRACE(janela);
        const Resultado r = consultar(janela, v);
        ASSERT_EQ(r.linhas.rows(), 2);
        const GridRules::CellText texto = [&](int i, int c) { return r.linhas.text(i - 1, c); };
        const QString spool = QStringLiteral("CRV1.tmp");
        QFile::remove(spool);
        ImpressaoListagem::Compor(Listagens::DaJanela(QString::fromLatin1(janela))->folha(v, texto), r.linhas.rows(),
                                  texto, spool);
        ImpreCxTxt::closeSpool();
        QStringList saldos;
        for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
            if (c.Esquerda == 18 && c.Topo >= 5)
                saldos << c.Texto;
        EXPECT_EQ(saldos, (QStringList{"5,00 €", "danificado"}));
    }
}

TEST(ListagensCategorias, SexesKeepTheFourFixedValuesAndElevenRowsAtMost)
{
    TempDataFolder folder;
    {
        // No member file: the four fixed values with 0, no highest number.
        const ListagensCategorias::Abertura a = ListagensCategorias::AbrirSexos();
        EXPECT_EQ(a.lista, (QStringList{"Empresa", "Feminino", "Masculino", "Outro"}));
        EXPECT_EQ(a.estatistica.size(), 4u);
        EXPECT_EQ(a.ultimoNumero, "");
    }
    DataFolderBuilder b;
    b.ficha(b.member("Ana")).Sexo = "feminino";
    b.ficha(b.member("Rui")).Sexo = "Masculino";
    b.ficha(b.member("Eva")).Sexo = "Feminino";
    for (const char* outro : {"A", "B", "C", "D", "E", "F", "G", "H"})
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(QLatin1String(outro)))).Sexo = QString::fromLatin1(outro);
    b.write();
    const ListagensCategorias::Abertura a = ListagensCategorias::AbrirSexos();
    EXPECT_EQ(a.lista.size(), 12);
    ASSERT_EQ(a.estatistica.size(), 11u);                 // "Outro", the 12th item, gets no row
    EXPECT_EQ(a.estatistica[0], (Linha{"Feminino", 2}));  // the small-letter one counted under the item
    EXPECT_EQ(a.estatistica[1], (Linha{"A", 1}));
    EXPECT_EQ(
        std::count_if(a.estatistica.begin(), a.estatistica.end(), [](const Linha& l) { return l.valor == u"Outro"; }),
        0);

    const Relogio relogio;
    const Resultado r =
        consultar("Soc314MFs", {{"Socio1", "1"}, {"Socio2", "99"}, {"Combo1", "Feminino"}, {"Combo2", "Feminino"}});
    EXPECT_EQ(coluna(r, 2), (QStringList{"Ana", "Eva"}));  // "feminino" sorts before "Feminino"
}

// The sexes and statuses in several spellings and paddings: one list item and
// one count each, under the spelling met first; the highest number read as Val does.
TEST(ListagensCategorias, SpellingsOfOneValueMergeUnderTheFirstMet)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const struct {
        const char* nome;
        const char* numero;
        const char* sexo;
        const char* estado;
        const char* nascimento;
    } socios[] = {
        {"Ana", "5", "m", "Casado", "29-02-2000"},     // 26
        {"Rui", "12A", "M", "casado ", "01-01-1950"},  // 76; the number reads 12
        {"Eva", " 9", "F ", "Solteiro", ""},          {"Zé", "7", "f", "CASADO", "00-00-0000"},
        {"Luís", "3", "M", "Solteiro", "01-01-2030"},  // padded with NULs below
    };
    for (const auto& s : socios) {
        FichaSocio& f = b.ficha(b.member(QString::fromUtf8(s.nome), QString::fromLatin1(s.numero)));
        f.Sexo = QString::fromLatin1(s.sexo);
        f.EstadoCivil = QString::fromLatin1(s.estado);
        f.DataNascimento = QString::fromLatin1(s.nascimento);
    }
    const int anulado = b.member("Anulado", "99");
    b.ficha(anulado).Sexo = "X";
    b.ficha(anulado).DataNascimento = "01-01-1900";
    b.cancel(anulado);
    b.write();
    // Luís's sex as a record written elsewhere may hold it: "M" and NULs (record 5, the field at 620, 40 wide).
    QByteArray bytes = folder.bytes("socsave.dbf");
    bytes.replace(4 * 722 + 620, 40, QByteArray("M") + QByteArray(39, '\0'));
    folder.writeBytes("socsave.dbf", bytes);

    const Relogio relogio;
    const ListagensCategorias::Abertura sexos = ListagensCategorias::AbrirSexos();
    EXPECT_EQ(sexos.lista, (QStringList{"Empresa", "F", "Feminino", "m", "Masculino", "Outro"}));
    ASSERT_EQ(sexos.estatistica.size(), 6u);
    EXPECT_EQ(sexos.estatistica[0], (Linha{"m", 3}));
    EXPECT_EQ(sexos.estatistica[1], (Linha{"F", 2}));
    EXPECT_EQ(sexos.ultimoNumero, "12");

    const ListagensCategorias::Abertura idades = ListagensCategorias::AbrirIdades();
    EXPECT_EQ(idades.sexos, (QStringList{"F", "m"}));
    EXPECT_EQ(idades.estados, (QStringList{"Casado", "Solteiro"}));
    EXPECT_EQ(idades.idadeMaxima, 76);
    EXPECT_EQ(idades.ultimoNumero, "12");
}

// Past a handful of distinct values the pass looks them up by hash: a value met
// again there still counts under its own item.
TEST(ListagensCategorias, ManyDistinctSexesStillCountOnceEach)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    QStringList letras;
    for (char c = 'A'; c <= 'T'; ++c)
        letras << QString(QLatin1Char(c));
    for (const QString& sexo : letras + QStringList{"a", "B", "T"})
        b.ficha(b.member(QStringLiteral("Sócio ") + sexo)).Sexo = sexo;
    b.write();

    const ListagensCategorias::Abertura a = ListagensCategorias::AbrirSexos();
    EXPECT_EQ(a.lista.size(), 24);  // the 20 letters and the four fixed values
    EXPECT_EQ(a.estatistica, (Tabela{{"A", 2},
                                     {"B", 2},
                                     {"C", 1},
                                     {"D", 1},
                                     {"E", 1},
                                     {"F", 1},
                                     {"G", 1},
                                     {"H", 1},
                                     {"I", 1},
                                     {"Empresa", 0},
                                     {"Feminino", 0}}));
    const Relogio relogio;
    EXPECT_EQ(ListagensCategorias::AbrirIdades().sexos, letras);
}

// The opening tells stored values apart by every byte of the field (30 wide
// here), met again after others: values that begin alike, that differ only in
// the last byte, or only past the sixteenth.
TEST(ListagensCategorias, AgeOpeningListsStatusesThatBeginAlikeApart)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const QStringList estados{"Divorciado",           "Divorciada",           "Viúvo",
                              QString(29, 'x') + 'b', QString(29, 'x') + 'a', QString(16, 'y') + '2',
                              QString(16, 'y') + '1'};
    for (int vez = 0; vez < 2; ++vez)
        for (const QString& e : estados)
            b.ficha(b.member(QStringLiteral("Sócio ") + e)).EstadoCivil = e;
    b.write();
    const Relogio relogio;
    EXPECT_EQ(ListagensCategorias::AbrirIdades().estados,
              (QStringList{"Divorciada", "Divorciado", "Viúvo", QString(29, 'x') + 'a', QString(29, 'x') + 'b',
                           QString(16, 'y') + '1', QString(16, 'y') + '2'}));
}

TEST(ListagensCategorias, AgesFilterByRangeSexStatusAndIdentityCardsExpire)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const struct {
        const char* nome;
        const char* nascimento;
        const char* sexo;
        const char* validade;
    } socios[] = {
        {"Ana", "10-03-2016", "F", "10-03-2026"},  // 10 today; card valid until today
        {"Rui", "11-03-2016", "M", "09-03-2026"},  // 9; expired yesterday
        {"Eva", "", "f", ""},                      // no birth date: 0; blank card
        {"Zé", "01-01-2030", "M", "31-02-2030"},   // born in the future; a validity that is no date
    };
    for (const auto& s : socios) {
        FichaSocio& f = b.ficha(b.member(QString::fromUtf8(s.nome)));
        f.DataNascimento = QString::fromLatin1(s.nascimento);
        f.Sexo = QString::fromLatin1(s.sexo);
        f.DataValidadeBI = QString::fromLatin1(s.validade);
        f.EstadoCivil = "Solteiro";
    }
    b.photo(2, "fotos\\rui.jpg");  // Ana (1) has no photo record
    b.write();
    const Relogio relogio;
    const ListagensCategorias::Abertura a = ListagensCategorias::AbrirIdades();
    EXPECT_EQ(a.idadeMaxima, 10);
    EXPECT_EQ(a.sexos, (QStringList{"F", "M"}));
    EXPECT_EQ(a.estados, (QStringList{"Solteiro"}));

    const Valores v{{"Socio1", "1"}, {"Socio2", "4"}, {"Combo1", "0"},        {"Combo2", "10"},
                    {"Combo3", "F"}, {"Combo4", "M"}, {"Combo5", "Solteiro"}, {"Combo6", "Solteiro"}};
    const Resultado r = consultar("soc3192", v);
    // "f" lies within "F" to "M", case not counting; the future birth is never listed.
    EXPECT_EQ(coluna(r, 3), (QStringList{"Eva", "Rui", "Ana"}));
    EXPECT_EQ(coluna(r, 0), (QStringList{"0", "9", "10"}));
    EXPECT_EQ(coluna(r, 1), (QStringList{"", "2016-03-11", "2016-03-10"}));
    EXPECT_EQ(coluna(r, 7), (QStringList{"", "fotos\\rui.jpg", ""}));

    const Resultado bi = consultar("soc3192BI", v);
    EXPECT_EQ(coluna(bi, 1), (QStringList{"Ana", "Rui", "Eva"}));
    EXPECT_EQ(coluna(bi, 6), (QStringList{"2026-03-10", "2026-03-09", ""}));
    EXPECT_EQ(bi.marcadas, (std::vector<char>{0, 1, 1}));
}

TEST(ListagensCategorias, IdentityCardDatesShowYearFirstOnlyForRealDaysAfterDayZero)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const struct {
        const char* emissao;
        const char* mostrada;
    } casos[] = {
        {"15-08-1990", "1990-08-15"}, {"31-12-1899", "1899-12-31"},  // day 1
        {"30-12-1899", "30-12-1899"},                                // day 0 reads as no date
        {"01-01-1850", "01-01-1850"},                                // before day 0
        {"29-02-2023", "29-02-2023"},                                // no such day
        {"29-02-2024", "2024-02-29"}, {"15-08-199x", "15-08-199x"}, {"", ""},
    };
    QStringList esperadas;
    for (const auto& c : casos) {
        FichaSocio& f = b.ficha(b.member(QStringLiteral("Sócio")));
        f.DataNascimento = "01-01-1980";
        f.Sexo = "M";
        f.EstadoCivil = "Casado";
        f.DataEmissaoBI = QString::fromLatin1(c.emissao);
        esperadas << QString::fromLatin1(c.mostrada);
    }
    b.write();
    const Relogio relogio;
    const Resultado r = consultar("soc3192BI", {{"Socio1", "1"},
                                                {"Socio2", "99"},
                                                {"Combo1", "0"},
                                                {"Combo2", "120"},
                                                {"Combo3", "M"},
                                                {"Combo4", "M"},
                                                {"Combo5", "Casado"},
                                                {"Combo6", "Casado"}});
    EXPECT_EQ(coluna(r, 4), esperadas);
    EXPECT_EQ(coluna(r, 2), QStringList(qsizetype(std::size(casos)), QStringLiteral("1980-01-01")));
}

// soc3192's query reads the record's bytes; every cell must be what the record
// read in full gives by the plain rules, on texts that decode unlike their
// bytes: accents and the code page's own characters, blanks of other kinds
// around the phones, numbers that are no plain digits, dates in other forms,
// one sex or status stored in several ways. A record whose texts hold zero
// bytes among others is damaged (the program pads with spaces): it is left
// out, and named.
TEST(ListagensCategorias, TheAgeQuerysCellsAreThoseOfTheRecordsReadInFull)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const QString nul(QChar(0)), nbsp(QChar(0xA0));
    const struct {
        QString numero, nome, morada, nascimento, sexo, estado, telefone, telemovel, foto;
        qint16 estadoFicha;
    } socios[] = {
        {"1", "Zé Conceição", "Rua do Açúcar, 3º", "10-03-2016", "F", "Solteiro", " 212 345 678 ", "\t912" + nbsp,
         "fotos\\zé.jpg", FichaSocio::EstadoActivo},
        {" 2", "Œuvre € „x“", "Morada" + nul + "  ", "1-2-1990", "F" + nul, " Solteiro", nbsp + nbsp, "", "",
         FichaSocio::EstadoActivo},
        {"3A", "Ana", "  à frente", "31-12-1899", "\tF", "Solteiro" + nul + " ", "9 1" + nul + " \t", "x" + nul, "",
         FichaSocio::EstadoActivo},
        {"4", "Rui  ", "Rua", "30-12-1899", "M", "Casado", "", "", "c:\\fotos\\rui.jpg", FichaSocio::EstadoActivo},
        {"05", "Eva", "", "29-02-2023", "M ", "casado", "1", "2", "", FichaSocio::EstadoActivo},
        {"6", "Inês", "", "01-01-2030", "M", "Casado", "", "", "", FichaSocio::EstadoActivo},     // born later
        {"7", "Luís", "", "15-08-1950", "F", "Solteiro", "", "", "", 2},                          // not active
        {"1000", "Tó", "", "15-08-1950", "F", "Solteiro", "", "", "", FichaSocio::EstadoActivo},  // number beyond
        {"8", "Sá", "", "15-08-195x", "Ç", "Viúvo", "", "", "", FichaSocio::EstadoActivo},        // sex below the range
    };
    for (const auto& s : socios) {
        const int codInt = b.member(s.nome, s.numero);
        FichaSocio& f = b.ficha(codInt);
        f.Morada = s.morada;
        f.DataNascimento = s.nascimento;
        f.Sexo = s.sexo;
        f.EstadoCivil = s.estado;
        f.Telefone = s.telefone;
        f.Telemovel = s.telemovel;
        f.Estado = s.estadoFicha;
        if (!s.foto.isEmpty())
            b.photo(codInt, s.foto);
    }
    b.write();
    const Relogio relogio;
    const Valores v{{"Socio1", "1"}, {"Socio2", "99"}, {"Combo1", "0"},      {"Combo2", "200"},
                    {"Combo3", "F"}, {"Combo4", "M"},  {"Combo5", "Casado"}, {"Combo6", "Solteiro"}};

    // The rows by the plain rules, from every field decoded.
    QStringList esperadas;
    const RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
    const RecordFile fichas(FichaSocio::fileName, FichaSocio::length);
    fichas.scan([&](qint64, QByteArrayView registo) {
        if (FichasSocios::FichaDanificada(registo))
            return true;
        const FichaSocio s = recordFromBytes<FichaSocio>(registo);
        const int idade = Idades::IdadeSocio(s.DataNascimento, Clock::today());
        const double numero = Val(s.NumSocio);
        const auto entre = [&](const QString& t, const char* de, const char* ate) {
            return TextOrder::within(t.trimmed(), v[de], v[ate]);
        };
        if (!s.activo() || numero < 1 || numero > 99 || idade < 0 || idade > 200 ||
            !entre(s.Sexo, "Combo3", "Combo4") || !entre(s.EstadoCivil, "Combo5", "Combo6"))
            return true;
        const QString foto = fotos.readFields<&FotoSocio::CaminhoFoto>(qint64(s.CodInt)).CaminhoFoto;
        esperadas << QStringList{QString::number(idade),
                                 Idades::DataAnoMesDia(s.DataNascimento),
                                 SemEspacosFinais(s.NumSocio),
                                 SemEspacosFinais(s.Nome),
                                 SemEspacosFinais(s.Morada),
                                 SemEspacosFinais(s.Localidade),
                                 QString::number(qint64(s.CodInt)),
                                 foto,
                                 s.Telefone.trimmed(),
                                 s.Telemovel.trimmed()}
                         .join(u'|');
        return true;
    });
    const Resultado r = consultar("soc3192", v);
    QStringList linhas;
    for (int i = 0; i < r.linhas.rows(); ++i) {
        QStringList celulas;
        for (int c = 0; c < 10; ++c)
            celulas << r.linhas.text(i, c);
        linhas << celulas.join(u'|');
    }
    esperadas.sort();
    linhas.sort();
    EXPECT_EQ(linhas, esperadas);
    EXPECT_EQ(linhas.size(), 3);  // 1, 4 and 05: "casado" lies within "Casado" to "Solteiro"
    EXPECT_TRUE(r.cortado.contains(QStringLiteral("os registos nº 2, 3 do ficheiro \"socsave.dbf\"")))
        << r.cortado.toStdString();
}
