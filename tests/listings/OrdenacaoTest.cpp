// The listing engine's own sort and number reading, which stand in for the
// grid's generic sort and the regional number reading for speed: they must
// give what those give. And soc313's admission column as shown.
#include "core/grid/GridRules.h"
#include "listings/model/Listagens.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace ConsultaSocios;

namespace {

TEST(OrdenacaoListagens, NumbersReadAsTheRegionalReadingReadsThem)
{
    for (const char* t : {"",
                          "0",
                          "7",
                          "007",
                          "40001",
                          "123456789012345",
                          "1234567890123456",
                          "99999999999999999999",
                          "1.234",
                          "1.234,5",
                          "12,50",
                          " 12",
                          "12 ",
                          "-3",
                          "+3",
                          "3-",
                          "12a",
                          "A",
                          "1-2-2000",
                          "01-01-2000",
                          "1980-05-12",
                          "- 5",
                          "5 -",
                          "+",
                          "1.2.3",
                          "１２",
                          "²"}) {
        const QString texto = QString::fromUtf8(t);
        EXPECT_EQ(Numero(texto), Regional::parseNumber(texto)) << t;
    }
}

TEST(OrdenacaoListagens, SortsAsTheGridsGenericSortOverTheSameColumns)
{
    // Ties on the first column broken by the next ones; numbers before texts;
    // texts without case, then with it; accents; empty cells and short rows.
    const std::vector<QStringList> linhas = {
        {"10", "b", "2"},    {"9", "B", "1"},
        {"10", "a", "3"},    {"abc", "x", "1"},
        {"ABC", "x", "0"},   {"Abc", "y", "1"},
        {"", "z", "1"},      {"10", "a", "10"},
        {"10", "a", "9"},    {"1.000", "m", "1"},
        {"999", "m", "1"},   {"ábc", "x", "1"},
        {"10", "A", "3"},    {"10"},
        {"abc", "x", "01"},  {"-5", "k", "1"},
        {"1,5", "k", "1"},   {"zz", "", ""},
        {"10", "a", "3"},    {"10", "", "3"},
        {"abcdz", "x", "1"}, {"abcda", "x", "1"},  // texts alike in their first four letters
        {"abcd", "x", "1"},  {"ABCDA", "x", "1"},
        {"1980-05-12", "d"}, {"1980-05-02", "d"},
    };
    for (const auto& [primeira, ultima] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        Resultado r;
        r.linhas = linhas;
        for (size_t i = 0; i < linhas.size(); ++i)
            r.marcadas.push_back(char(i % 3 == 0));
        const GridRules::CellText texto = [&](int l, int c) {
            return c < linhas[size_t(l)].size() ? linhas[size_t(l)][c] : QString();
        };
        const std::vector<int> ordem =
            GridRules::sortOrder(0, int(linhas.size()) - 1, primeira, ultima, GridRules::SortGenericAscending, texto);
        Ordenar(r, primeira, ultima);
        ASSERT_EQ(r.linhas.size(), ordem.size());
        for (size_t i = 0; i < ordem.size(); ++i) {
            EXPECT_EQ(r.linhas[i], linhas[size_t(ordem[i])]) << primeira << ".." << ultima << " row " << i;
            EXPECT_EQ(r.marcadas[i], char(ordem[i] % 3 == 0)) << primeira << ".." << ultima << " row " << i;
        }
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
    ASSERT_EQ(r.linhas.size(), std::size(casos));
    for (const QStringList& l : r.linhas) {
        const auto& c = casos[size_t(l[2].toInt() - 1)];
        EXPECT_EQ(l[1], QString::fromUtf8(c.mostrada)) << c.guardada;
    }
    Clock::unpin();
}

}  // namespace
