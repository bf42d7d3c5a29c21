#include "accounts/model/ExtensoFunc.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

namespace {

struct ClockYear {
    explicit ClockYear(int year) { Clock::pin(QDateTime(QDate(year, 6, 1), QTime(10, 0))); }
    ~ClockYear() { Clock::unpin(); }
};

}  // namespace

TEST(ExtensoFunc, AmountsInWords)
{
    const struct {
        double amount;
        int year;
        const char* words;
    } cases[] = {
        {0, 2026, ""},
        {0.01, 2026, "Um cêntimo"},
        {0.50, 2026, "Cinquenta cêntimos"},
        {1, 2026, "Um euro"},
        {1.50, 2026, "Um euro e cinquenta cêntimos"},
        {3, 2026, "Três euros"},
        {14, 2026, "Catorze euros"},
        {21.05, 2026, "Vinte e um euros e cinco cêntimos"},
        {100, 2026, "Cem euros"},
        {101, 2026, "Cento e um euros"},
        {123.45, 2026, "Cento e vinte e três euros e quarenta e cinco cêntimos"},
        {1000, 2026, "Mil euros"},
        {1001, 2026, "Mil e um euros"},
        {1100, 2026, "Mil e cem euros"},
        {1234.56, 2026, "Mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos"},
        {2000, 2026, "Dois mil euros"},
        {2150, 2026, "Dois mil cento e cinquenta euros"},
        {21000, 2026, "Vinte e um mil euros"},
        {99999, 2026, "Noventa e nove mil novecentos e noventa e nove euros"},
        {100001, 2026, "Cem mil e um euros"},
        {1000000, 2026, "Um milhão de euros"},
        {1000000.50, 2026, "Um milhão de euros e cinquenta cêntimos"},
        {1001000, 2026, "Um milhão e um mil euros"},
        {1200300, 2026, "Um milhão e duzentos mil e trezentos euros"},
        {2500000, 2026, "Dois milhões e quinhentos mil euros"},
        {999999999.99, 2026,
         "Novecentos e noventa e nove milhões novecentos e noventa e nove mil novecentos e noventa e nove euros e "
         "noventa e nove cêntimos"},
        // Thousands of millions, up to the largest amount spoken; above it, no words.
        {1000000000, 2026, "Mil milhões de euros"},
        {1000000005, 2026, "Mil milhões e cinco euros"},
        {1500000000, 2026, "Mil e quinhentos milhões de euros"},
        {2000001000.5, 2026, "Dois mil milhões e um mil euros e cinquenta cêntimos"},
        {1234567890.12, 2026,
         "Mil duzentos e trinta e quatro milhões quinhentos e sessenta e sete mil oitocentos e noventa euros e doze "
         "cêntimos"},
        {999999999999.99, 2026,
         "Novecentos e noventa e nove mil novecentos e noventa e nove milhões novecentos e noventa e nove mil "
         "novecentos e noventa e nove euros e noventa e nove cêntimos"},
        {1000000000000, 2026, ""},
        {1000000000005, 2026, ""},
        // Rounded to the cent from the decimal form, half away from zero.
        {0.999, 2026, "Um euro"},
        {10.996, 2026, "Onze euros"},
        {1.005, 2026, "Um euro e um cêntimo"},
        {0.004, 2026, ""},
        // The cents are named by today's year, not by the payment's.
        {0.50, 2001, "Cinquenta centavos"},
        {1.01, 2001, "Um euro e um centavo"},
        {1.01, 2002, "Um euro e um cêntimo"},
        // No words for a sign.
        {-5, 2026, ""},
    };
    for (const auto& c : cases) {
        const ClockYear year(c.year);
        EXPECT_EQ(ExtensoFunc::ValorPorExtenso(c.amount), QString::fromUtf8(c.words)) << c.amount << " in " << c.year;
    }
}

TEST(ExtensoFunc, PlainNumbers)
{
    const struct {
        double number;
        const char* words;
    } cases[] = {
        {5.25, "cinco e vinte e cinco centésimos"},      {0.01, "um centésimo"},         {1000, "um mil"},
        {2000000.3, "dois milhões e trinta centésimos"}, {1000000000, "um mil milhões"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensoFunc::NumeroPorExtenso(c.number), QString::fromUtf8(c.words)) << c.number;
}
