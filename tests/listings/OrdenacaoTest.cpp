// The listing engine's sort and number reading, and soc313's admission column as shown.
#include "listings/model/Listagens.h"
#include "platform/grid/GridRules.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace ConsultaSocios;

namespace {

TEST(OrdenacaoListagens, CellsReadAsNumbersThePortugueseWay)
{
    // Whole numbers of digits only are read at once, and whatever cannot be a
    // number at a glance is refused at once: both must give the full reading.
    const struct {
        const char* texto;
        std::optional<double> numero;
    } casos[] = {
        {"", std::nullopt},
        {"0", 0},
        {"007", 7},
        {"40001", 40001},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"99999999999999999999", 1e20},
        {"1.234", 1234},
        {"1.234,5", 1234.5},
        {"12,50", 12.5},
        {"1.2.3", 123},
        {" 12", 12},
        {"12 ", 12},
        {"-3", -3},
        {"+3", 3},
        {"3-", -3},
        {"- 5", -5},
        {"5 -", std::nullopt},
        {"+", std::nullopt},
        {"12a", std::nullopt},
        {"A", std::nullopt},
        {"1-2-2000", std::nullopt},
        {"1980-05-12", std::nullopt},
        {"１２", std::nullopt},
        {"²", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Numero(QString::fromUtf8(c.texto)), c.numero) << c.texto;
}

TEST(OrdenacaoListagens, SortsOnEachColumnInTurnAsTheGridsGenericSort)
{
    // Numbers before texts and by value; texts without regard to case, then
    // small letters before capitals; an accent after the plain letter, before
    // the next letter; empty cells and short rows; texts alike in their first
    // twelve letters; ties kept in their order.
    const std::vector<QStringList> linhas = {
        {"10", "b", "2"},        {"9", "B", "1"},
        {"abc", "x", "1"},       {"ABC", "x", "0"},
        {"", "z", "1"},          {"10", "a", "10"},
        {"10", "a", "9"},        {"1.000", "m", "1"},
        {"ábc", "x", "1"},       {"10"},
        {"-5", "k", "1"},        {"1,5", "k", "1"},
        {"abcdefghijklmz", "x"}, {"abcdefghijklma", "x"},
        {"ABCDEFGHIJKLMA", "y"}, {"1980-05-12", "d"},
        {"1980-05-02", "d"},     {"10", "A", "3"},
    };
    const struct {
        int primeira, ultima;
        std::vector<int> ordem;
    } casos[] = {
        {0, 2, {10, 11, 1, 9, 6, 5, 17, 0, 7, 4, 16, 15, 2, 3, 8, 13, 14, 12}},
        {1, 2, {9, 6, 5, 17, 0, 1, 15, 16, 10, 11, 7, 3, 2, 8, 12, 13, 14, 4}},
    };
    for (const auto& c : casos) {
        Resultado r;
        r.linhas.setCols(3);
        for (size_t i = 0; i < linhas.size(); ++i) {
            r.linhas.appendRow(linhas[i]);
            r.marcadas.push_back(char(i % 3 == 0));
        }
        Ordenar(r, c.primeira, c.ultima);
        ASSERT_EQ(r.linhas.rows(), int(c.ordem.size()));
        for (size_t i = 0; i < c.ordem.size(); ++i) {
            const int antes = c.ordem[i];
            for (int coluna = 0; coluna < 3; ++coluna)
                EXPECT_EQ(r.linhas.text(int(i), coluna), linhas[size_t(antes)].value(coluna))
                    << c.primeira << ".." << c.ultima << " row " << i;
            EXPECT_EQ(r.marcadas[i], char(antes % 3 == 0)) << c.primeira << ".." << c.ultima << " row " << i;
        }
        // The grid's own sort of the same cells gives the same order.
        const std::vector<int> grelha =
            GridRules::sortOrder(0, int(linhas.size()) - 1, c.primeira, c.ultima, GridRules::SortGenericAscending,
                                 [&](int l, int coluna) { return linhas[size_t(l)].value(coluna); });
        EXPECT_EQ(grelha, c.ordem);
    }
}

TEST(OrdenacaoListagens, Soc313ShowsEachAdmissionDateInTheShownForm)
{
    Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    TempDataFolder folder;
    DataFolderBuilder b;
    const struct {
        const char* guardada;
        const char* mostrada;
    } casos[] = {
        {"01-02-2000", "01-02-2000"}, {"1-2-2001", "01-02-2001"},
        {"2002-02-01", "01-02-2002"}, {"01/02/03", "01-02-2003"},
        {"31-02-2004", "31-02-2004"}, {"??", "??"},
        {"01-02-0999", "01-02-0999"}, {"", ""},
    };
    int numero = 0;
    for (const auto& c : casos)
        b.ficha(b.member(QStringLiteral("Sócio"), QString::number(++numero))).DataAdmissao =
            QString::fromUtf8(c.guardada);
    b.write();
    const Resultado r = Consultar(*Listagens::DaJanela(QStringLiteral("soc313")), {{"Option3", "True"}});
    ASSERT_EQ(r.linhas.rows(), int(std::size(casos)));
    for (int i = 0; i < r.linhas.rows(); ++i) {
        const auto& c = casos[size_t(r.linhas.text(i, 2).toInt() - 1)];
        EXPECT_EQ(r.linhas.text(i, 1), QString::fromUtf8(c.mostrada)) << c.guardada;
    }
    Clock::unpin();
}

}  // namespace
