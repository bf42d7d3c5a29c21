#include "core/text/TextoUtil.h"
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

TEST(Cp1252, StoredBytesWrittenAsUtf8)
{
    // Runs of ASCII longer than eight bytes, one, two and three byte characters,
    // and an unassigned byte (its C1 control).
    const QByteArray stored("Associa\xE7\xE3o Recreativa \x80 5,00 \x81\x9C!");
    QByteArray out(stored.size() * 3, 'x');
    out.resize(Cp1252::toUtf8(stored, out.data()) - out.constData());
    EXPECT_EQ(out, QByteArray("Associa\xC3\xA7\xC3\xA3o Recreativa \xE2\x82\xAC 5,00 \xC2\x81\xC5\x93!"));
}

TEST(Cp1252, CharactersOutsideThePageBecomeQuestionMarks)
{
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // One "?" for each character, one beyond the Basic Multilingual Plane too; a lone half of a pair is one.
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\U0001F600b\U0001D11E")), QByteArray("a?b?"));
    const char16_t metade[] = {u'x', 0xD83D, u'y', 0xDE00};
    EXPECT_EQ(Cp1252::encode(QStringView(metade, 4)), QByteArray("x?y?"));
}

TEST(Cp1252, CaseMappingStaysInThePage)
{
    QString page;
    for (int b = 1; b < 256; ++b)
        page += Cp1252::decodeChar(static_cast<unsigned char>(b));
    for (qint16 mode : {1, 2, 3}) {
        const QByteArray stored = Cp1252::encode(Conv_Maiusculas::ConverterMaiusculas(page, mode));
        EXPECT_EQ(stored.count('?'), 1) << "mode " << mode;  // only the "?" itself
    }
    EXPECT_EQ(Conv_Maiusculas::ConverterMaiusculas(QStringLiteral("µm ƒ ção ÿ"), 1), QStringLiteral("µM ƒ ÇÃO Ÿ"));
    EXPECT_EQ(Conv_Maiusculas::ConverterMaiusculas(QStringLiteral("ŸVONNE ŠKODA"), 2), QStringLiteral("ÿvonne škoda"));
}
