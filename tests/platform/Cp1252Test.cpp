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

namespace {

// toUtf8 of `stored` in a room of exactly three bytes per byte, with guard
// bytes after it that must stay as they were.
QByteArray utf8Into(const QByteArray& stored)
{
    constexpr qsizetype Guarda = 16;
    QByteArray room(stored.size() * 3 + Guarda, '#');
    const char* end = Cp1252::toUtf8(stored, room.data());
    EXPECT_EQ(room.right(Guarda), QByteArray(Guarda, '#')) << stored.toHex().constData();
    return room.left(end - room.constData());
}

}  // namespace

TEST(Cp1252, Utf8OfAccentsAnywhereInTextsOfAnyLength)
{
    // Lengths around the steps of four and eight bytes; every byte above ASCII
    // at every place, alone, beside another and in a run to the end.
    const qsizetype comprimentos[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 15, 16, 17, 23, 24, 25, 31, 32, 33};
    for (const qsizetype n : comprimentos)
        for (qsizetype at = 0; at < n; ++at)
            for (int b = 0x80; b < 0x100; ++b) {
                QByteArray alone(n, 'a'), pair(n, 'z'), run(n, '0');
                alone[at] = char(b);
                pair[at] = char(b);
                pair[(at + 1) % n] = '\xE3';
                for (qsizetype i = at; i < n; ++i)  // from `at` to the end
                    run[i] = char(b);
                for (const QByteArray& t : {alone, pair, run})
                    ASSERT_EQ(utf8Into(t), Cp1252::decode(t).toUtf8()) << t.toHex().constData();
            }
    EXPECT_EQ(utf8Into({}), QByteArray());
    // Names as stored, whole.
    for (const QString& nome : {QStringLiteral("Conceição"), QStringLiteral("Maria da Conceição Gonçalves"),
                                QStringLiteral("ÁÉÍÓÚ ãõç"), QStringLiteral("João"), QStringLiteral("€ 5,00"),
                                QStringLiteral("Zé"), QStringLiteral("Sofia Isabel Nunes Antunes")})
        EXPECT_EQ(utf8Into(Cp1252::encode(nome)), nome.toUtf8()) << qPrintable(nome);
}

TEST(Cp1252, TrimmedBytesAreWhatTrimmingTheTextTakesAway)
{
    // Every byte alone, at either end of a text and at both, next to blanks of
    // the page (tab, space, no-break space) and to the other printable ends.
    for (int b = 0; b < 256; ++b) {
        const QByteArray c(1, char(b));
        for (const QByteArray& t : {c, c + c, c + "x", "x" + c, c + "Ana Sá" + c, " \t" + c + "\xA0", c + " y z " + c,
                                    "~" + c + "!", "\xA0" + c + "a"}) {
            const QByteArrayView aparado = Cp1252::trimmed(t);
            ASSERT_EQ(Cp1252::decode(aparado), Cp1252::decode(t).trimmed()) << t.toHex().constData();
            ASSERT_TRUE(aparado.isEmpty() || (aparado.data() >= t.constData() &&
                                              aparado.data() + aparado.size() <= t.constData() + t.size()));
        }
    }
    EXPECT_TRUE(Cp1252::trimmed({}).isEmpty());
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
