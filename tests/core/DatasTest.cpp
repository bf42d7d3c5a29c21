/*
 * Checks the date helpers against fixed answers: day numbers, dates in Portuguese words, first and
 * last days of a month or year, and elapsed times. Dates go in as day-month-year text. Text that
 * holds no real date gives 0 or an empty string from some functions and a VbError from others, and
 * the tests fix which does which.
 */
#include "core/dates/DataDiasFunc.h"
#include "core/dates/ValorDatas.h"
#include "platform/VbError.h"

#include <gtest/gtest.h>

using namespace DataDiasFunc;

TEST(ValorDatas, DayNumbers)
{
    // Days count from 30-12-1899 as 0, so 01-01-1900 is 2. Impossible dates such as 29-02-2023
    // give 0 and do not throw, while one-digit days and months are accepted.
    const std::pair<const char*, double> cases[] = {
        {"01-01-1900", 2},   {"25-12-2020", 44190}, {"29-02-2024", 45351}, {"01-02-2023", 44958},
        {"29-02-2023", 0},   {"", 0},               {"   ", 0},            {"00-00-0000", 0},
        {"31-02-2020", 0},   {"quinta", 0},         {"5-3-2021", 44260},
    };
    for (const auto& [text, n] : cases)
        EXPECT_EQ(ValorDatas::ValorData(QString::fromUtf8(text)), n) << text;
    // As plain text "01-02-2023" sorts before "31-01-2023"; as day numbers it is 44958 against
    // 44957.
    EXPECT_GT(ValorDatas::ValorData("01-02-2023"), ValorDatas::ValorData("31-01-2023"));
}

TEST(DataDiasFunc, DatesInWords)
{
    EXPECT_EQ(DataExtensoDiaSemana("25-12-2020"), QStringLiteral("Sexta-feira, 25 de Dezembro de 2020"));
    EXPECT_EQ(DataExtensoDiaSemana("01-01-2000"), QStringLiteral("Sábado, 1 de Janeiro de 2000"));
    EXPECT_EQ(DataExtenso("05-03-2021"), QStringLiteral("5 de Março de 2021"));
    EXPECT_EQ(DiaDaSemana("25-12-2020"), QStringLiteral("Sexta-feira"));
    EXPECT_EQ(DiaDaSemana("27-12-2020"), QStringLiteral("Domingo"));
    EXPECT_EQ(NomeDoMes(3), QStringLiteral("Março"));
    // Months outside 1 to 12 give an empty name, not an error.
    EXPECT_EQ(NomeDoMes(0), QString());
    EXPECT_EQ(NomeDoMes(13), QString());
    EXPECT_EQ(NomeDoMes(-1), QString());
}

TEST(DataDiasFunc, FirstAndLastDays)
{
    const std::pair<const char*, const char*> last[] = {
        {"15-02-2023", "28-02-2023"}, {"10-02-2024", "29-02-2024"},
        {"01-04-2021", "30-04-2021"}, {"25-12-2020", "31-12-2020"}};
    for (const auto& [in, out] : last)
        EXPECT_EQ(UltimoDiaMes(in), QString::fromUtf8(out)) << in;
    EXPECT_EQ(PrimeiroDiaMes("25-12-2020"), QStringLiteral("01-12-2020"));
    EXPECT_EQ(PrimeiroDiaMes("5-3-2021"), QStringLiteral("01-03-2021"));
    EXPECT_EQ(PrimeiroDiaAno("17-06-2020"), QStringLiteral("01-01-2020"));
    EXPECT_EQ(UltimoDiaAno("17-06-2020"), QStringLiteral("31-12-2020"));
}

TEST(DataDiasFunc, ElapsedTime)
{
    EXPECT_EQ(TempoDecorrido("10:00:00", "11:02:05"), QStringLiteral("1h 02m 05s "));
    // The hours are rounded down: -5 seconds become -1 hour plus 3595 seconds, which is 59m 55s.
    // Only the hours carry the sign.
    EXPECT_EQ(TempoDecorrido("10:00:05", "10:00:00"), QStringLiteral("-1h 59m 55s "));
    EXPECT_EQ(TempoDecorrido("24-12-2020 23:00:00", "25-12-2020 01:00:00"), QStringLiteral("2h 00m 00s "));
    EXPECT_EQ(SegundosEmTempo(3725), QStringLiteral("1h 02m 05s "));
    // Fractions of a second use a decimal comma, and the trailing space is part of the result.
    EXPECT_EQ(SegundosEmTempo(65.25), QStringLiteral("0h 01m 05,25s "));
}

TEST(DataDiasFunc, NoDateRaisesTypeMismatch)
{
    for (const char* bad : {"", "31-02-2020", "abc"}) {
        EXPECT_THROW(DataExtenso(bad), VbError) << bad;
        EXPECT_THROW(UltimoDiaMes(bad), VbError) << bad;
        EXPECT_THROW(ValorDataTexto(bad), VbError) << bad;
        // Unlike the three calls above, the weekday lookup answers bad text with an empty string.
        EXPECT_EQ(DiaDaSemana(bad), QString());
    }
    try {
        TempoDecorrido("x", "10:00");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 13);
    }
}
