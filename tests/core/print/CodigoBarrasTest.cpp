#include "core/print/Codigo_de_barras.h"
#include "tests/core/print/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Codigo_de_barras;

TEST(Codigo_de_barras, Ean13CompletoAddsTheCheckDigitToTwelveDigits)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"400638133393", "4006381333931"},
        {"123", "0000000001236"},
        {"4006381333939", "4006381333931"},  // a 13th digit is recomputed
        {"1234567", "0000012345670"},
        {"", "0"},  // an empty text is no number either
        {"12a", "12a3"},  // not a number: not padded, letters count 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ean13Completo(c.in), c.out) << c.in;
    EXPECT_EQ(Ean13DigitoControlo("400638133393"), "1");
    // The last eight characters of a number of up to seven digits are an EAN-8 code.
    EXPECT_EQ(Ean13Completo("1234567").right(8), "12345670");
}

TEST(Codigo_de_barras, ScannedAndTypedCodesBecomeThirteenDigits)
{
    const struct { const char* in; const char* formatar; const char* completar; const char* normalizar; } cases[] = {
        {"123", "0000000001236", "0000000001236", "0000000001236"},
        {"400638133393", "4006381333931", "4006381333931", "4006381333931"},
        {"12345670", "0000012345670", "0000012345670", "0000012345670"},  // 8 to 11: only padded
        {"2123456789012", "2123456789012", "0000002123456", "0000002123456"},  // in-store code
        {"036000291452", "0360002914522", "0360002914522", "0036000291452"},  // a complete 12-digit code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FormatarEan13(c.in), c.formatar);
        EXPECT_EQ(CompletarEan13(c.in), c.completar);
        EXPECT_EQ(NormalizarEan13(c.in), c.normalizar);
    }
}
