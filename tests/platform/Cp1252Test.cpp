#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsPortugueseAndEuro)
{
    const QString text = QStringLiteral("€çãõÁ");
    const QByteArray bytes = Cp1252::encode(text);
    EXPECT_EQ(bytes, QByteArray("\x80\xE7\xE3\xF5\xC1"));
    EXPECT_EQ(Cp1252::decode(bytes), text);
}

TEST(Cp1252, EveryByteDecodesAndEncodesBack)
{
    for (int b = 0; b < 256; ++b) {
        const QChar c = Cp1252::decodeChar(static_cast<unsigned char>(b));
        EXPECT_EQ(static_cast<unsigned char>(Cp1252::encodeChar(c)), b) << b;
    }
}

TEST(Cp1252, CharactersOutsideThePageBecomeQuestionMarks)
{
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}
