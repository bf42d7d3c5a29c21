// The RTF reader and writer: documents as three word processors write them and
// one written by hand load with their formats; saving and loading again keeps
// every format; malformed, cut and hostile files load what they can and end.
#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

// Checks Rtf::read and Rtf::write mostly through one table, in which each fixture lists texts, the
// check each must pass and the pictures expected. The checks find their text in the loaded
// document and look at its character or block format. The table runs on a document as first loaded
// and again after it is written and read back, where signature() also compares formats the table
// does not mention. The remaining tests feed plain text, damaged RTF and oversized pictures.
// PrintTo lets GoogleTest show a QString as readable text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(RTF_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The format of the first character of the first occurrence of `text`.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text)
{
    // Without the flag the search ignores case, and a short text such as "Um" could stop at an
    // earlier word.
    const QTextCursor c = doc.find(text, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(c.isNull()) << text.toStdString();
    // A cursor wants a document it may change; this one only reads, so the cast alters nothing.
    QTextCursor one(const_cast<QTextDocument*>(&doc));
    // A cursor's format is that of the character before it, so for a match at 0 the cursor goes to
    // 1. At the match itself it could report the text that comes before.
    one.setPosition(c.selectionStart() + 1);
    return one.charFormat();
}

QTextBlock blockOf(const QTextDocument& doc, const QString& text)
{
    return doc.find(text, 0, QTextDocument::FindCaseSensitively).block();
}

QString family(const QTextDocument& doc, const QTextCharFormat& f)
{
    // The list is empty when the text names no font of its own; what shows then is the document's
    // default font.
    const QStringList fs = f.fontFamilies().toStringList();
    return fs.isEmpty() ? doc.defaultFont().family() : fs.first();
}

QList<QTextImageFormat> images(const QTextDocument& doc)
{
    QList<QTextImageFormat> out;
    // Goes through blocks and fragments in document order, which checkFixture needs to pair each
    // picture with its expected entry.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat();
    return out;
}

QImage imageOf(const QTextDocument& doc, const QTextImageFormat& f)
{
    // The format holds only a name and the size shown; the picture itself is a document resource
    // kept under that name.
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// Everything the box shows, as text: a difference names what was lost.
QStringList signature(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        QString tabs;
        // Qt measures in pixels of 1/96 inch and RTF in twips of 1/1440 inch, so one pixel is 15
        // twips: a tab at 189 pixels prints as 2835. Rounding hides differences smaller than a
        // twip.
        for (const QTextOption::Tab& t : f.tabPositions())
            tabs += QStringLiteral("%1/%2 ").arg(qRound(t.position * 15)).arg(int(t.type));
        out << QStringLiteral("P align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 tabs=%7 list=%8")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(qRound(f.leftMargin() * 15))
                   .arg(qRound(f.rightMargin() * 15))
                   .arg(qRound(f.textIndent() * 15))
                   .arg(qRound(f.topMargin() * 15))
                   .arg(qRound(f.bottomMargin() * 15))
                   .arg(tabs)
                   .arg(b.textList() ? int(b.textList()->format().style()) : 0);
        // A fragment is a run of text in one format, so the output also shows where each format
        // starts and stops, not just which ones occur.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            if (c.isImageFormat()) {
                const QTextImageFormat i = c.toImageFormat();
                const QImage image = imageOf(doc, i);
                // The size shown and the size of the stored picture are separate values: an 8x8
                // picture may be shown at 16x16, and a save must keep both.
                out << QStringLiteral("  image %1x%2 %3x%4 %5")
                           .arg(i.width())
                           .arg(i.height())
                           .arg(image.width())
                           .arg(image.height())
                           .arg(image.pixelColor(0, 0).name());  // lossless: saved as PNG
                continue;
            }
            // A colour that was never set prints as nothing. An empty brush still reports black,
            // so without the test for NoBrush an unset colour would look the same as black chosen
            // on purpose.
            out << QStringLiteral("  \"%1\" %2 %3 b%4 i%5 u%6 s%7 v%8 fg=%9 bg=%10")
                       .arg(it.fragment().text(), family(doc, c))
                       .arg(c.fontPointSize())
                       .arg(c.fontWeight() >= QFont::DemiBold)
                       .arg(c.fontItalic())
                       .arg(c.fontUnderline())
                       .arg(c.fontStrikeOut())
                       .arg(int(c.verticalAlignment()))
                       .arg(c.foreground().style() == Qt::NoBrush ? QString() : c.foreground().color().name(),
                            c.background().style() == Qt::NoBrush ? QString() : c.background().color().name());
        }
    }
    return out;
}

// The text is both what the check searches for and the label in its failure message. One text may
// appear in several entries, one for each format expected of it.
struct Expect {
    const char* text;
    std::function<void(const QTextDocument&, const QString&)> check;
};

// The dark red of the fixtures' text, not Qt::red, which the picture entries use.
const QColor Red(192, 0, 0);

void bold(const QTextDocument& d, const QString& t) { EXPECT_TRUE(formatOf(d, t).fontWeight() >= QFont::Bold) << qPrintable(t); }
void italic(const QTextDocument& d, const QString& t) { EXPECT_TRUE(formatOf(d, t).fontItalic()) << qPrintable(t); }
void underline(const QTextDocument& d, const QString& t) { EXPECT_TRUE(formatOf(d, t).fontUnderline()) << qPrintable(t); }
void plain(const QTextDocument& d, const QString& t)
{
    const QTextCharFormat f = formatOf(d, t);
    // One test covers all three, so a format that runs on past its end into this text fails
    // whichever it is.
    EXPECT_FALSE(f.fontWeight() >= QFont::Bold || f.fontItalic() || f.fontUnderline()) << qPrintable(t);
}
auto font(const char* name, double points)
{
    // Captures by value, because the check is kept in the static table long after this call has
    // returned.
    return [=](const QTextDocument& d, const QString& t) {
        EXPECT_EQ(family(d, formatOf(d, t)), QString::fromUtf8(name)) << qPrintable(t);
        // RTF gives sizes in half points, which a double holds exactly, so no tolerance is needed.
        EXPECT_EQ(formatOf(d, t).fontPointSize(), points) << qPrintable(t);
    };
}
auto colour(QColor c)
{
    return [=](const QTextDocument& d, const QString& t) { EXPECT_EQ(formatOf(d, t).foreground().color(), c) << qPrintable(t); };
}
auto align(Qt::Alignment a)
{
    return [=](const QTextDocument& d, const QString& t) {
        // Only the horizontal bits are compared; a vertical flag in the block format must not make
        // the check fail.
        EXPECT_EQ(blockOf(d, t).blockFormat().alignment() & Qt::AlignHorizontal_Mask, a) << qPrintable(t);
    };
}
// Indents in twips.
auto indents(int left, int right, int first)
{
    // The first-line value counts from the left indent: with 720 and -360 the first line starts at
    // 360 and the lines below it at 720, as a bullet paragraph needs.
    return [=](const QTextDocument& d, const QString& t) {
        const QTextBlockFormat f = blockOf(d, t).blockFormat();
        EXPECT_EQ(qRound(f.leftMargin() * 15), left) << qPrintable(t);
        EXPECT_EQ(qRound(f.rightMargin() * 15), right) << qPrintable(t);
        EXPECT_EQ(qRound(f.textIndent() * 15), first) << qPrintable(t);
    };
}
auto list(QTextListFormat::Style style, int items)
{
    return [=](const QTextDocument& d, const QString& t) {
        const QTextList* l = blockOf(d, t).textList();
        // Leaves this check when there is no list, since the next lines use the pointer; the other
        // entries of the fixture still run.
        ASSERT_TRUE(l) << qPrintable(t);
        EXPECT_EQ(l->format().style(), style) << qPrintable(t);
        // Counts the items of the whole list, so two neighbouring points that each got a list of
        // their own fail with 1 instead of 2.
        EXPECT_EQ(l->count(), items) << qPrintable(t);
    };
}
void notList(const QTextDocument& d, const QString& t) { EXPECT_FALSE(blockOf(d, t).textList()) << qPrintable(t); }
auto tabs(QList<std::pair<int, QTextOption::TabType>> expected)
{
    return [=](const QTextDocument& d, const QString& t) {
        QList<std::pair<int, QTextOption::TabType>> got;
        for (const QTextOption::Tab& tab : blockOf(d, t).blockFormat().tabPositions())
            got.push_back({qRound(tab.position * 15), tab.type});
        // Positions, types and order must all match, so an extra tab stop fails as well as a
        // missing one.
        EXPECT_EQ(got, expected) << qPrintable(t);
    };
}
// For what a file carries beside its text, such as field codes, headers and style names: none of
// it may end up in the document.
void absent(const QTextDocument& d, const QString& t) { EXPECT_FALSE(d.toPlainText().contains(t)) << qPrintable(t); }
auto count(int n)
{
    return [=](const QTextDocument& d, const QString& t) { EXPECT_EQ(d.toPlainText().count(t), n) << qPrintable(t); };
}

// The expectations cover chosen texts only, but the pictures must be complete and in document
// order, since they are matched by index. An empty list means the document must have none.
struct Fixture {
    const char* file;
    QList<Expect> expect;
    // Pictures: size shown (pixels), size of the picture, colour of its first pixel.
    QList<std::tuple<QSize, QSize, QColor>> pictures;
};

const QList<Fixture>& fixtures()
{
    // Built on the first call and shared by the loading test and the saving test, so a new entry
    // is checked in both.
    static const QList<Fixture> all = {
        {"wordpad.rtf",
         {{"Regulamento Interno", bold},
          {"Regulamento Interno", font("Calibri", 14)},
          {"Regulamento Interno", align(Qt::AlignHCenter)},
          {"Os sócios pagam", align(Qt::AlignJustify)},
          {"Os sócios pagam", font("Calibri", 11)},
          {"anual", italic},
          {"Março", underline},
          {"12 €.", plain},
          {"Primeiro ponto", list(QTextListFormat::ListDisc, 2)},
          {"Primeiro ponto", indents(720, 0, -360)},
          {"Segundo ponto", list(QTextListFormat::ListDisc, 2)},
          {"cor vermelha", colour(Red)},
          {"\u00B7", absent},  // the bullet text \pntext is not text
          {"Nome\tQuota\t12,50", tabs({{2835, QTextOption::LeftTab}, {8505, QTextOption::RightTab}})},
          {"Nome", notList},
          {"Texto avançado", font("Courier New", 10)},
          {"Texto avançado", indents(567, 1134, 0)},
          {"Lisboa, 5 de Março\u2028segunda linha", align(Qt::AlignRight)},
          {"Lisboa", colour(QColor(0, 112, 192))}},
         {}},
        {"word.rtf",
         {{"Manual de Instruções", bold},
          {"Manual de Instruções", font("Calibri", 16)},
          {"Manual de Instruções", align(Qt::AlignHCenter)},
          {"O preço é de 5 € e a página exemplo.pt.", align(Qt::AlignJustify)},
          {"O preço", font("Verdana", 8)},
          {"€", count(1)},  // \u8364 and its fallback \'80 are one character
          {"exemplo.pt", underline},
          {"exemplo.pt", colour(Qt::blue)},
          {"HYPERLINK", absent},
          {"Cabeçalho do documento", absent},
          {"Normal", absent},
          {"Secretaria", absent},
          {"Marca um", list(QTextListFormat::ListDisc, 2)},
          {"Marca dois", indents(720, 0, -360)},
          {"Passo um", list(QTextListFormat::ListDecimal, 1)}},
         {{QSize(6, 4), QSize(6, 4), Qt::red}}},  // the metafile beside it is skipped
        {"libreoffice.rtf",
         {{"Quotas em atraso: o sócio recebe uma carta.", align(Qt::AlignJustify)},
          {"Quotas", font("Liberation Serif", 12)},
          {"Texto roxo", bold},
          {"Texto roxo", italic},
          {"Texto roxo", font("Arial", 12)},
          {"Texto roxo", colour(QColor(128, 0, 128))},
          {"Texto roxo", align(Qt::AlignHCenter)},
          {"destacado",
           [](const QTextDocument& d, const QString& t) {
               EXPECT_EQ(formatOf(d, t).background().color(), QColor(Qt::yellow));
           }},
          {"Avanço pendente", indents(1134, 0, -567)},
          {"Avanço pendente", tabs({{1134, QTextOption::LeftTab}})},
          {"Default Page Style", absent},
          {"LibreOffice", absent}},
         {{QSize(16, 16), QSize(8, 8), Qt::blue}, {QSize(5, 3), QSize(5, 3), Qt::green}}},
        {"manual.rtf",
         {{"Texto justificado com", align(Qt::AlignJustify)},
          {"Texto justificado com", font("Verdana", 8)},
          {"negrito", bold},
          {"itálico", italic},
          {"sublinhado", underline},
          {"riscado", [](const QTextDocument& d, const QString& t) { EXPECT_TRUE(formatOf(d, t).fontStrikeOut()); }},
          {"2O",
           [](const QTextDocument& d, const QString& t) {
               EXPECT_EQ(formatOf(d, t).verticalAlignment(), QTextCharFormat::AlignSubScript);
               QTextCursor c = d.find(t);
               // Two past the start of "2O" describes the O, which must be back on the line: the
               // subscript covers the 2 alone.
               c.setPosition(c.selectionStart() + 2);
               EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
           }},
          {"{chavetas} e \\barra.", count(1)},
          {"Ponto", list(QTextListFormat::ListDisc, 1)},
          {"Ponto", indents(283, 0, 0)},
          {"Margem direita 日 fim", indents(0, 567, 0)},
          {"Margem direita", font("Arial", 12)},
          {"Margem direita", colour(QColor(0, 0, 128))},
          {"a\tb\t1,5", tabs({{4252, QTextOption::CenterTab}, {6000, QTextOption::DelimiterTab}})},
          {"Um", list(QTextListFormat::ListDecimal, 2)},
          {"Dois", list(QTextListFormat::ListDecimal, 2)},
          {"Fim", notList}},
         {}},
    };
    return all;
}

void checkFixture(const Fixture& f, const QTextDocument& doc)
{
    for (const Expect& e : f.expect)
        e.check(doc, QString::fromUtf8(e.text));
    const QList<QTextImageFormat> found = images(doc);
    // Stops here when the numbers differ, as the loop uses the same index for both lists.
    ASSERT_EQ(found.size(), f.pictures.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        const auto& [shown, size, first] = f.pictures[i];
        EXPECT_EQ(QSizeF(found[i].width(), found[i].height()), QSizeF(shown)) << i;
        const QImage image = imageOf(doc, found[i]);
        EXPECT_EQ(image.size(), size) << i;
        const QColor c = image.pixelColor(0, 0);  // JPEG may be off by a little
        // Adds up the differences of the three channels, so 6 is the limit for the whole colour,
        // not for each channel.
        EXPECT_LE(std::abs(c.red() - first.red()) + std::abs(c.green() - first.green()) + std::abs(c.blue() - first.blue()), 6) << i;
    }
}

}  // namespace

TEST(Rtf, DocumentsOfOtherWordProcessorsLoadWithTheirFormats)
{
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.file);
        // A new document for each fixture, so nothing left by one can satisfy the checks of the
        // next.
        QTextDocument doc;
        EXPECT_TRUE(Rtf::read(fixture(f.file), doc));
        checkFixture(f, doc);
    }
}

TEST(Rtf, SavingAndLoadingAgainKeepsEveryFormat)
{
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.file);
        QTextDocument first;
        // If the first load fails there is nothing to compare, so the test ends instead of
        // reporting differences that follow from it.
        ASSERT_TRUE(Rtf::read(fixture(f.file), first));
        // These bytes need not match the fixture's. The documents are compared by their formats,
        // and only the writer's own output has to repeat byte for byte.
        const QByteArray saved = Rtf::write(first);
        QTextDocument second;
        EXPECT_TRUE(Rtf::read(saved, second));
        EXPECT_EQ(signature(second), signature(first));
        checkFixture(f, second);
        // A second round changes nothing more.
        EXPECT_EQ(Rtf::write(second), saved);
    }
}

TEST(Rtf, EveryCharacterSurvivesInCodePage1252OrUnicode)
{
    QTextDocument doc;
    // Mixes characters of code page 1252, the three signs RTF reserves, a tab, Japanese, a
    // no-break space and an emoji that takes two UTF-16 units, so it has to be written as a pair
    // and joined again on reading.
    const QString text = QStringLiteral("Ação € “aspas” – {chave} \\ tab\there 日本 😀 \u00A0fim");
    QTextCursor(&doc).insertText(text);
    const QByteArray rtf = Rtf::write(doc);
    EXPECT_TRUE(rtf.contains("\\'e7\\'e3o \\'80"));  // stored in the code page where it has the character
    EXPECT_TRUE(rtf.contains("\\u26085?"));
    QTextDocument back;
    ASSERT_TRUE(Rtf::read(rtf, back));
    // The raw text is compared because toPlainText turns a no-break space into an ordinary one,
    // which would hide its loss.
    EXPECT_EQ(back.toRawText(), text);
}

TEST(Rtf, APlainTextTopicLoadsAsText)
{
    QTextDocument doc;
    // Each CR LF pair becomes one break, and the byte e9 is read as é. The break at the end stays,
    // as an empty last paragraph.
    EXPECT_TRUE(Rtf::read("Linha um\r\nLinha dois com acento \xe9\r\n", doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Linha um\nLinha dois com acento é\n"));
    // The document still holds the lines loaded above, so this also shows that an empty file
    // replaces the old content.
    EXPECT_TRUE(Rtf::read("", doc));
    EXPECT_TRUE(doc.isEmpty());
}

TEST(Rtf, MalformedFilesKeepWhatCameBeforeTheFault)
{
    // The word after the braces must not appear: getting only "antes" shows that the reader gave
    // up on the way down.
    const QByteArray deep = "{\\rtf1 antes" + QByteArray(100000, '{') + "dentro";
    struct Case {
        QByteArray rtf;
        bool wellFormed;
        QString text;
    } cases[] = {
        {"{\\rtf1 cortado", false, "cortado"},
        {"{\\rtf1 a}}}} depois", true, "a"},  // what follows the document is not read
        {deep, false, "antes"},               // too deep: stops, does not recurse or grow
        {"{\\rtf1 a{\\pict\\pngblip 89504e47", false, "a"},
        {"{\\rtf1 a\\bin999999999 b}", false, "a"},  // \bin longer than the file
        {"{\\rtf1 a\\bin3 }}}b}", true, "ab"},        // braces inside \bin are data
        {"{\\rtf1 \\u", false, ""},
        {"{\\rtf1 \\'zz\\'4", false, "zz"},
        {"{\\rtf1 \\uc9999 \\u233 abcdefghij}", true, "éij"},  // at most 8 skipped
        {"{\\rtf1 \\u-10179 x}", true, "\uFFFD"},                     // a lone surrogate
        {"{\\rtf1 {\\*\\unknown texto {\\b oculto}} visivel\\wordwithaverylongnamethatgoesonandon123456789012345 x}",
         true, " visivelx"},
        {"{\\rtf1 \\fs99999999999999999999 grande}", true, "grande"},
        {"{\\rtf1 {\\colortbl" + QByteArray(100000, ';') + "}\\cf99999 cor}", true, "cor"},
        {"\xEF\xBB\xBF{\\rtf1 bom}", false, "\u00EF\u00BB\u00BF{\\rtf1 bom}"},  // not RTF: plain text
    };
    for (const Case& c : cases) {
        // Cut to 60 bytes, because some inputs are over 100000 bytes long and would flood the
        // output.
        SCOPED_TRACE(c.rtf.left(60).toStdString());
        QTextDocument doc;
        // Input that is not RTF loads as plain text and counts as a success, so the case starting
        // with a byte order mark expects true although its flag is false.
        EXPECT_EQ(Rtf::read(c.rtf, doc), c.wellFormed || !Rtf::isRtf(c.rtf));
        EXPECT_EQ(doc.toPlainText(), c.text);
    }
}

TEST(Rtf, PicturesBeyondTheLimitsAreDroppedAndTheTextKept)
{
    QTextDocument doc;
    ASSERT_TRUE(Rtf::read(fixture("word.rtf"), doc));
    // The limits below are tried on this one picture, so first make sure the default limits let it
    // through.
    ASSERT_EQ(images(doc).size(), 1);
    struct Case {
        Rtf::Limits limits;
        int pictures;
    };
    // Each set changes one limit and leaves the others at their defaults. The picture is 6 by 4,
    // so a side of 5 and a total of 23 pixels are each just one too small; 40 bytes is too little
    // for the file.
    Rtf::Limits small, narrow, few, total;
    small.pictureBytes = 40;
    narrow.pictureSide = 5;
    few.picturePixels = 23;
    total.allPictureBytes = 40;
    // The first case, with default limits, is the control: it shows that the picture disappears
    // because of the limit and not for another reason.
    for (const Case& c : {Case{{}, 1}, Case{small, 0}, Case{narrow, 0}, Case{few, 0}, Case{total, 0}}) {
        QTextDocument limited;
        // Dropping a picture is no fault of the file, so the read still reports success.
        EXPECT_TRUE(Rtf::read(fixture("word.rtf"), limited, c.limits));
        EXPECT_EQ(images(limited).size(), c.pictures);
        // A picture stands in the text as one replacement character. With those removed from both
        // sides, the rest must be the same whether or not the picture was kept.
        EXPECT_EQ(limited.toPlainText().remove(QChar::ObjectReplacementCharacter),
                  doc.toPlainText().remove(QChar::ObjectReplacementCharacter));
    }
    // A picture that says it is huge is not decoded.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The pixels are never set, since only the header of this file matters here.
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    // A PNG starts with 8 bytes of signature, then 4 of length and 4 of chunk type, so byte 16 is
    // the high byte of the width.
    png[16] = 0x7f;  // IHDR width 0x7f000004
    QTextDocument huge;
    Rtf::read("{\\rtf1 x{\\pict\\pngblip " + png.toHex() + "}y}", huge);
    EXPECT_TRUE(images(huge).isEmpty());
    // The y comes after the picture's group, so reading went on past the dropped picture.
    EXPECT_EQ(huge.toPlainText(), QStringLiteral("xy"));
}
