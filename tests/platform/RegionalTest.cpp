/*
 * Tables of inputs and expected results pin down how numbers, currency, dates and typed amounts
 * are read and written in the Portuguese form. Two rounding rules live side by side: the
 * formatting and cents functions take halves away from zero, while roundHalfEven takes them to the
 * even digit, and both judge the decimal form of the value. Typed amounts are read twice, as a
 * double and as cents, and both readings must agree. Tests that depend on the current date pin the
 * shared clock first and unpin it before they end.
 */
#include "platform/regional/Cents.h"
#include "platform/regional/MoneyText.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>
#include <iomanip>

// The pattern is written with a comma for groups and a point for decimals, and the output swaps
// them: 1234.5 becomes 1.234,50. A 0 prints a digit even when there is none, so 7 with 000 gives
// 007, while # prints nothing, so zero with ###### gives an empty text. Rounding comes before
// grouping: 999.995 carries to 1.000,00 and gains a thousands point.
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
    // Each amount passes through Quantia and the result is dereferenced, so the table takes only
    // values that deValor accepts. An amount that rounds to nothing loses its sign: -0.004 shows
    // as 0,00 €.
    for (const auto& c : cases)
        EXPECT_EQ(Regional::formatCurrency(*Quantia::deValor(c.v)), QString::fromUtf8(c.expected)) << c.v;
}

// The whole text must be a number: 12a and 1,2,3 are refused, not read up to the first bad
// character. Refusal is an empty optional, which keeps it apart from a typed zero.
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

// On an exact half the last kept digit decides: 2.675 has an odd 7 and goes up to 2.68, while
// 1.005 has an even 0 and stays at 1.00. Negative decimals round to the left of the point, so 1235
// to -1 gives 1240. 4503599627370495.5 is the largest double that still has a fraction.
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
    // The comparison is exact, so the result must be the very double that the expected literal
    // gives. Seventeen digits tell the failing row apart; with the default six, 100000.125 and
    // 100000.12505 would both print as 100000.
    for (const Case& c : cases)
        EXPECT_EQ(Regional::roundHalfEven(c.value, c.decimals), c.expected) << std::setprecision(17) << c.value << " to " << c.decimals;
}

TEST(Regional, ParsesDatesDayFirst)
{
    // A date typed without a year takes the current one, so 25-12 gives 2021 only while the clock
    // stands in that year.
    Clock::pin(QDateTime(QDate(2021, 6, 1), QTime(12, 0)));
    // An invalid expected date marks a text that must be refused. Impossible days such as
    // 29-02-2023 are refused too, not moved on to the next month.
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
    // The checks above are EXPECT, which carry on after a failure, so this line is still reached
    // and later tests get the real clock back.
    Clock::unpin();
}

// Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2.
TEST(Regional, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(Regional::dayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(Regional::dayNumber(QDate(2020, 12, 25)), 44190);
    EXPECT_EQ(Regional::dateFromDayNumber(44190), QDate(2020, 12, 25));
    EXPECT_EQ(Regional::formatDate(QDate(2021, 3, 5)), QStringLiteral("05-03-2021"));
    // The time is the fraction of the day: noon adds 0.5.
    EXPECT_DOUBLE_EQ(*Regional::parseDateTime(u"25-12-2020 12:00"), 44190.5);
    // A time alone has no day part, so 6 of 24 hours is just 0.25.
    EXPECT_DOUBLE_EQ(*Regional::parseDateTime(u"06:00:00"), 0.25);
}

TEST(Clock, PinnedClockAdvancesOnSleep)
{
    // One second before midnight, so the sleep must carry today into the next date.
    Clock::pin(QDateTime(QDate(2020, 12, 25), QTime(23, 59, 59)));
    Clock::sleep(2000);
    EXPECT_EQ(Clock::today(), QDate(2020, 12, 26));
    Clock::unpin();
    EXPECT_FALSE(Clock::isPinned());
}

TEST(Regional, TheStoredDateFormReadsAndWritesAsAnyOther)
{
    // Year 100 is the first one read in this form; 0099 is refused, not taken as a two-digit year.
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
    // The year is padded to four digits, which keeps the text at ten characters.
    EXPECT_EQ(Regional::formatDate(QDate(999, 1, 2)), QStringLiteral("02-01-0999"));
    EXPECT_EQ(Regional::formatDate(QDate(9999, 12, 31)), QStringLiteral("31-12-9999"));
    EXPECT_EQ(Regional::formatDate(QDate(1900, 10, 9)), QStringLiteral("09-10-1900"));
    // A null date is written as an empty text.
    EXPECT_EQ(Regional::formatDate(QDate()), QString());
}

// Every amount as a Portuguese user types or pastes it, read whole: the
// keypad's point, the thousands point and the comma, and every other shape
// refused with the text quoted as typed.
TEST(MoneyText, ReadsAmountsWholeAndRefusesNamingTheBox)
{
    using MoneyText::Sign;
    struct Case {
        const char* text;
        Sign sign;
        double value;     // when read
        const char* why;  // the end of the refusal, or nullptr
    };
    const char* const number = "não é um número.";
    const char* const decimals = "tem mais de duas casas decimais.";
    // A comma starts the decimals, so 1,000 has three of them and is refused, while 1.000 is a
    // thousand because three digits follow the lone point. The sign is judged on the amount: -0,00
    // passes as zero under PositiveOnly, but -0,01 does not.
    const Case cases[] = {
        {"12,50", Sign::PositiveOnly, 12.5, nullptr},
        {"12.50", Sign::PositiveOnly, 12.5, nullptr},  // the keypad's point
        {"12,5", Sign::PositiveOnly, 12.5, nullptr},
        {" 12,50 €", Sign::PositiveOnly, 12.5, nullptr},
        {",5", Sign::PositiveOnly, 0.5, nullptr},
        {"1.000", Sign::PositiveOnly, 1000, nullptr},
        {"1.000,00", Sign::PositiveOnly, 1000, nullptr},
        {"1000", Sign::PositiveOnly, 1000, nullptr},
        {"1.234,56", Sign::PositiveOnly, 1234.56, nullptr},
        {"1234,56", Sign::PositiveOnly, 1234.56, nullptr},
        {"12.345.678,90", Sign::PositiveOnly, 12345678.9, nullptr},
        {"1,000", Sign::PositiveOnly, 0, decimals},
        {"12,505", Sign::PositiveOnly, 0, decimals},
        {"1.2345", Sign::PositiveOnly, 0, number},
        {"1.23.4", Sign::PositiveOnly, 0, number},
        {"1.0000", Sign::PositiveOnly, 0, number},
        {"1e3", Sign::PositiveOnly, 0, number},
        {"Quota 2024/01 10,00", Sign::PositiveOnly, 0, number},
        {"12,50-", Sign::Any, 0, number},
        {"--5", Sign::Any, 0, number},
        {"5-", Sign::PositiveOnly, 0, number},
        // More of the same rule.
        {"12.5", Sign::PositiveOnly, 12.5, nullptr},
        {".5", Sign::PositiveOnly, 0.5, nullptr},
        {"1234.56", Sign::PositiveOnly, 1234.56, nullptr},
        {"1.00", Sign::PositiveOnly, 1, nullptr},  // one or two digits after a lone point: decimals
        {"1.000.000", Sign::PositiveOnly, 1000000, nullptr},
        {"1.234,5", Sign::PositiveOnly, 1234.5, nullptr},
        {" 1.234,56 ", Sign::PositiveOnly, 1234.56, nullptr},
        {"-1.234,56 €", Sign::Any, -1234.56, nullptr},  // as the program shows a credit
        {"12,50€", Sign::PositiveOnly, 12.5, nullptr},
        {"+7", Sign::PositiveOnly, 7, nullptr},
        {"5,", Sign::PositiveOnly, 5, nullptr},
        {"007,50", Sign::PositiveOnly, 7.5, nullptr},
        {"0,01", Sign::PositiveOnly, 0.01, nullptr},
        {"-3,10", Sign::Any, -3.1, nullptr},
        {"-,5", Sign::Any, -0.5, nullptr},
        {"0", Sign::PositiveOnly, 0, nullptr},
        {"-0,00", Sign::PositiveOnly, 0, nullptr},
        {"999.999.999,99", Sign::PositiveOnly, 999999999.99, nullptr},
        {"999999999.99", Sign::PositiveOnly, 999999999.99, nullptr},
        {"12,500", Sign::PositiveOnly, 0, decimals},  // a zero is a decimal too
        {"1.000,505", Sign::PositiveOnly, 0, decimals},
        {"0,001", Sign::Any, 0, decimals},
        {"0.500", Sign::PositiveOnly, 0, number},     // no group starts with 0
        {"1234.567", Sign::PositiveOnly, 0, number},  // a first group of four digits
        {"1.000.00", Sign::PositiveOnly, 0, number},
        {"1,2,3", Sign::PositiveOnly, 0, number},
        {"1.234,5.6", Sign::PositiveOnly, 0, number},
        {"1 000", Sign::PositiveOnly, 0, number},
        {"€12,50", Sign::PositiveOnly, 0, number},
        {"- 5", Sign::Any, 0, number},
        {"+-5", Sign::Any, 0, number},
        {",", Sign::PositiveOnly, 0, number},
        {".", Sign::PositiveOnly, 0, number},
        {"€", Sign::PositiveOnly, 0, number},
        {"", Sign::PositiveOnly, 0, number},
        {"١٢", Sign::PositiveOnly, 0, number},  // digits of another script
        {"12\n", Sign::PositiveOnly, 12, nullptr},
        {"1\n2", Sign::PositiveOnly, 0, number},
        {"-5", Sign::PositiveOnly, 0, "não pode ser negativo."},
        {"-0,01", Sign::PositiveOnly, 0, "não pode ser negativo."},
        {"1.000.000.000,00", Sign::PositiveOnly, 0, "excede o máximo de 999.999.999,99 €."},
        {"-1.000.000.000", Sign::Any, 0, "excede o máximo de 999.999.999,99 €."},
        {"99999999999999999999999,5", Sign::Any, 0, "excede o máximo de 999.999.999,99 €."},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // No row expects -77, so finding it afterwards shows that a refused text left the output
        // untouched.
        double value = -77;
        const Failure f = MoneyText::read(text, QStringLiteral("Valor"), value, c.sign);
        qint64 cents = -77;
        const Failure fc = MoneyText::readCents(text, QStringLiteral("Valor"), cents, c.sign);
        // Both readers must refuse the same texts in the same words, and an accepted text gives an
        // empty refusal in both.
        EXPECT_EQ(fc.text, f.text) << c.text;
        if (c.why) {
            // The two-argument arg fills both places in one pass, so a percent sign in the typed
            // text could not be taken for a place marker.
            EXPECT_EQ(f.text,
                      QStringLiteral("O valor indicado em \"Valor\" (%1) %2").arg(text, QString::fromUtf8(c.why)))
                << c.text;
            EXPECT_EQ(value, -77) << c.text;
            EXPECT_EQ(cents, -77) << c.text;
        } else {
            EXPECT_FALSE(f) << c.text << ": " << f.text.toStdString();
            EXPECT_EQ(value, c.value) << c.text;
            // The product can land a hair off the whole number, so it is rounded, not cut.
            EXPECT_EQ(cents, std::llround(c.value * 100)) << c.text;
        }
    }
    double value = -77;
    // Blank text is accepted here and sets the value to zero, whereas read refuses an empty text
    // as not a number.
    EXPECT_FALSE(MoneyText::readOptional(u"  ", QStringLiteral("Valor"), value));
    EXPECT_EQ(value, 0);
}

// Stored amounts to whole cents: the traces of binary fractions gone, halves
// rounded as the program shows the amount, and no cents for a damaged amount.
TEST(Cents, StoredAmountsToWholeCents)
{
    // Adding 2.1 twelve times gathers binary error that a single product would not; the sum must
    // still give 2520 cents, and its difference from 4 * 6.3 must give 0.
    double twelveQuotas = 0;
    for (int i = 0; i < 12; ++i)
        twelveQuotas += 2.1;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::pair<double, std::optional<qint64>> cases[] = {
        {twelveQuotas, 2520},
        {4 * 6.3, 2520},
        {twelveQuotas - 4 * 6.3, 0},
        {-3.1, -310},
        {0.125, 13},
        {-0.125, -13},
        {0.135, 14},
        {2.665, 267},
        {2.675, 268},
        {1.005, 101},
        {12.344, 1234},
        {12.346, 1235},
        {-12.344, -1234},
        {-12.346, -1235},
        {899999999.996, 90000000000},
        {999999999.99, 99999999999},
        {-999999999.99, -99999999999},
        {999999999.995, std::nullopt},
        {1e12, std::nullopt},
        {-1e308, std::nullopt},
        {nan, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
    };
    for (const auto& [euros, cents] : cases) {
        EXPECT_EQ(Cents::of(euros), cents) << std::setprecision(17) << euros;
        if (cents) {
            // The cents must show the same text as the stored amount: 2.665 gives 267, and both
            // print as 2,67.
            EXPECT_EQ(Regional::formatNumber(Cents::euros(*cents), u"0.00"), Regional::formatNumber(euros, u"0.00"));
        }
    }
    EXPECT_EQ(Cents::ofShown(u"1.234,50"), 123450);
    EXPECT_EQ(Cents::ofShown(u"-30,00 €"), -3000);
    // An empty text is no amount, not zero.
    EXPECT_EQ(Cents::ofShown(u""), std::nullopt);
    EXPECT_EQ(Cents::ofShown(u"danificado"), std::nullopt);
    EXPECT_EQ(Cents::ofShown(u"nan,00"), std::nullopt);
    EXPECT_EQ(Cents::euros(2520), 25.2);
}
