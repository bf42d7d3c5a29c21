#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>
#include <iomanip>

TEST(Regional, FormatsWithPatterns)
{
    struct Case { double v; const char* pattern; const char* expected; };
    const Case cases[] = {
        {1234.5, "###,##0.00", "1.234,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0, "###,##0.00", "0,00"},
        {0.125, "0.00", "0,13"},       // halves away from zero
        {2.675, "0.00", "2,68"},       // as typed, not as stored in binary
        {-1234.5, "###,##0.00", "-1.234,50"},
        {-0.001, "0.00", "0,00"},      // no "-0,00"
        {7, "000", "007"},
        {5, "00", "05"},
        {44190, "######", "44190"},
        {0, "######", ""},
        {999.995, "#,##0.00", "1.000,00"},
        {12.5, "0", "13"},
        {3, "0.00 €", "3,00 €"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regional::formatNumber(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.v << " " << c.pattern;
}

TEST(Regional, WritesCurrency)
{
    struct Case { double v; const char* expected; };
    const Case cases[] = {{20, "20,00 €"}, {-30, "-30,00 €"}, {1234.565, "1.234,57 €"}, {-0.004, "0,00 €"},
                          {1e6, "1.000.000,00 €"}};
    for (const auto& c : cases)
        EXPECT_EQ(Regional::formatCurrency(c.v), QString::fromUtf8(c.expected)) << c.v;
}

TEST(Regional, ParsesTypedNumbers)
{
    struct Case { const char* text; std::optional<double> expected; };
    const Case cases[] = {
        {"1234,5", 1234.5}, {"1.234,50", 1234.5}, {" -3 ", -3.0}, {"0,01", 0.01}, {"12", 12.0},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt}, {"-", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regional::parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Regional, RoundsHalfToEvenOnTheDecimalForm)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {2.7, 0, 3}, {0.5, 0, 0}, {-0.4, 0, 0},
        {0.125, 2, 0.12}, {0.135, 2, 0.14}, {1.005, 2, 1.00}, {1.015, 2, 1.02}, {2.675, 2, 2.68},
        {12.344999, 2, 12.34}, {0.1 + 0.2, 2, 0.30}, {-7.125, 2, -7.12}, {-7.135, 2, -7.14}, {99.995, 2, 100.00},
        // Large amounts: a half is a half, and a digit beyond it is more than a half.
        {100000.12505, 2, 100000.13}, {100000.125, 2, 100000.12}, {100000.135, 2, 100000.14},
        {600000000.9, 0, 600000001}, {600000000.5, 0, 600000000}, {600000001.5, 0, 600000002},
        {123456789012.345, 2, 123456789012.34}, {123456789012.355, 2, 123456789012.36},
        {4503599627370495.5, 0, 4503599627370496}, {1e20, 2, 1e20}, {-1234567.8951, 2, -1234567.90},
        {10.00004, 4, 10}, {10.00015, 4, 10.0002}, {1234.5, -1, 1230}, {1235, -1, 1240},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Regional::roundHalfEven(c.value, c.decimals), c.expected) << std::setprecision(17) << c.value << " to " << c.decimals;
}

TEST(Regional, ParsesDatesDayFirst)
{
    Clock::pin(QDateTime(QDate(2021, 6, 1), QTime(12, 0)));
    struct Case { const char* text; QDate expected; };
    const Case cases[] = {
        {"25-12-2020", {2020, 12, 25}}, {"5-3-2021", {2021, 3, 5}}, {"25/12/20", {2020, 12, 25}},
        {"01.01.99", {1999, 1, 1}},     {"2020-12-25", {2020, 12, 25}}, {"25-12", {2021, 12, 25}},
        {"29-02-2024", {2024, 2, 29}},  {"29-02-2023", {}}, {"31-02-2020", {}}, {"00-00-0000", {}},
        {"", {}}, {"   ", {}}, {"amanhã", {}}, {"32-01-2020", {}},
    };
    for (const auto& c : cases) {
        const auto d = Regional::parseDate(QString::fromUtf8(c.text));
        if (c.expected.isValid())
            EXPECT_EQ(d, c.expected) << c.text;
        else
            EXPECT_FALSE(d.has_value()) << c.text;
    }
    Clock::unpin();
}

TEST(Regional, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(Regional::dayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(Regional::dayNumber(QDate(2020, 12, 25)), 44190);
    EXPECT_EQ(Regional::dateFromDayNumber(44190), QDate(2020, 12, 25));
    EXPECT_EQ(Regional::formatDate(QDate(2021, 3, 5)), QStringLiteral("05-03-2021"));
    EXPECT_DOUBLE_EQ(*Regional::parseDateTime(u"25-12-2020 12:00"), 44190.5);
    EXPECT_DOUBLE_EQ(*Regional::parseDateTime(u"06:00:00"), 0.25);
}

TEST(Clock, PinnedClockAdvancesOnSleep)
{
    Clock::pin(QDateTime(QDate(2020, 12, 25), QTime(23, 59, 59)));
    Clock::sleep(2000);
    EXPECT_EQ(Clock::today(), QDate(2020, 12, 26));
    Clock::unpin();
    EXPECT_FALSE(Clock::isPinned());
}

TEST(Regional, TheStoredDateFormReadsAndWritesAsAnyOther)
{
    const std::pair<const char*, QDate> lidas[] = {
        {"14-12-2026", {2026, 12, 14}},
        {"05-03-0100", {100, 3, 5}},
        {"01-01-0099", {}},
        {"31-04-2026", {}},
        {"1a-01-2026", {}},
        {"00-01-2026", {}},
    };
    for (const auto& [texto, data] : lidas) {
        const auto d = Regional::parseDate(QString::fromLatin1(texto));
        if (data.isValid())
            EXPECT_EQ(d, data) << texto;
        else
            EXPECT_FALSE(d.has_value()) << texto;
    }
    EXPECT_EQ(Regional::formatDate(QDate(999, 1, 2)), QStringLiteral("02-01-0999"));
    EXPECT_EQ(Regional::formatDate(QDate(9999, 12, 31)), QStringLiteral("31-12-9999"));
    EXPECT_EQ(Regional::formatDate(QDate(1900, 10, 9)), QStringLiteral("09-10-1900"));
    EXPECT_EQ(Regional::formatDate(QDate()), QString());
}

TEST(MoneyText, ReadsCentsStrictlyAndRefusesNamingTheBox)
{
    using MoneyText::Sign;
    struct Case {
        const char* text;
        Sign sign;
        double value;         // when read
        const char* refusal;  // the whole message, or nullptr
    };
    const Case cases[] = {
        {"12,50", Sign::PositiveOnly, 12.5, nullptr},
        {"12,5", Sign::PositiveOnly, 12.5, nullptr},
        {" 1.234,56 ", Sign::PositiveOnly, 1234.56, nullptr},
        {"12,500", Sign::PositiveOnly, 12.5, nullptr},  // trailing zeros lose no cent
        {"0,01", Sign::PositiveOnly, 0.01, nullptr},
        {"-3,10", Sign::Any, -3.1, nullptr},
        {"0", Sign::PositiveOnly, 0, nullptr},
        {"999.999.999,99", Sign::PositiveOnly, 999999999.99, nullptr},
        {"12,505", Sign::PositiveOnly, 0, "O valor indicado em \"Valor\" (12,505) tem mais de duas casas decimais."},
        {"0,001", Sign::Any, 0, "O valor indicado em \"Valor\" (0,001) tem mais de duas casas decimais."},
        {"12.50", Sign::PositiveOnly, 0, "O valor indicado em \"Valor\" (12.50) não é um número."},
        {"1,2,3", Sign::PositiveOnly, 0, "O valor indicado em \"Valor\" (1,2,3) não é um número."},
        {"", Sign::PositiveOnly, 0, "O valor indicado em \"Valor\" () não é um número."},
        {"-5", Sign::PositiveOnly, 0, "O valor indicado em \"Valor\" (-5) não pode ser negativo."},
        {"5-", Sign::PositiveOnly, 0, "O valor indicado em \"Valor\" (5-) não pode ser negativo."},
        {"1.000.000.000,00", Sign::PositiveOnly, 0,
         "O valor indicado em \"Valor\" (1.000.000.000,00) excede o máximo de 999.999.999,99 €."},
        {"-1.000.000.000", Sign::Any, 0,
         "O valor indicado em \"Valor\" (-1.000.000.000) excede o máximo de 999.999.999,99 €."},
    };
    for (const Case& c : cases) {
        double value = -77;
        const Failure f = MoneyText::read(QString::fromUtf8(c.text), QStringLiteral("Valor"), value, c.sign);
        if (c.refusal) {
            EXPECT_EQ(f.text, QString::fromUtf8(c.refusal)) << c.text;
            EXPECT_EQ(value, -77) << c.text;
        } else {
            EXPECT_FALSE(f) << c.text << ": " << f.text.toStdString();
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = -77;
    EXPECT_FALSE(MoneyText::readOptional(u"  ", QStringLiteral("Valor"), value));
    EXPECT_EQ(value, 0);
}
