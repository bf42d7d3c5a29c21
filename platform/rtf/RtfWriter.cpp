// The RTF writer: the font and colour tables first, then every paragraph with
// all of its properties (\pard) and every run with all of its character
// properties (\plain), so a run never depends on the one before it. Lists are
// written the way word processors that know no list table read them (\pn),
// with the item's number or bullet as \pntext for those that show it as text.
#include "platform/rtf/Rtf.h"

#include "platform/text/Cp1252.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <cmath>

namespace Rtf {

namespace {

// The same factor as in the reader, so lengths come back unchanged apart from rounding.
constexpr double TwipsPerPixel = 15.0;
const QString SymbolFont = QStringLiteral("Symbol");

// Rounds to the nearest twip, halves away from zero: 10.5 pixels are 157.5 and become 158.
int twips(double pixels) { return int(std::lround(pixels * TwipsPerPixel)); }

// The character properties of a run with the base font already filled in. An invalid colour means
// that none is set, and no word is written for it.
struct Run {
    QString family;
    double points = 12;
    bool bold = false, italic = false, underline = false, strike = false;
    int vertical = 0;
    QColor foreground, background;
};

// A property set in the format wins, even when it switches something off; only a missing one is
// taken from the base font. Reading the format alone would lose the size or weight that comes from
// the document's default font.
Run runOf(const QTextCharFormat& f, const QFont& base)
{
    Run r;
    const QStringList families = f.fontFamilies().toStringList();
    r.family = !families.isEmpty() && !families.first().isEmpty() ? families.first() : base.family();
    r.points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
               : base.pointSizeF() > 0                   ? base.pointSizeF()
                                                         : 12;
    r.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base.bold();
    r.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base.italic();
    // Qt has two properties for underlining. The base font counts only if neither is set, so text
    // with its underline switched off stays without one.
    r.underline = f.fontUnderline() || (!f.hasProperty(QTextFormat::TextUnderlineStyle) &&
                                        !f.hasProperty(QTextFormat::FontUnderline) && base.underline());
    r.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : base.strikeOut();
    r.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                            : 0;
    if (f.foreground().style() != Qt::NoBrush)
        r.foreground = f.foreground().color();
    if (f.background().style() != Qt::NoBrush)
        r.background = f.background().color();
    return r;
}

// A picture resource may be held as an image, a pixmap or encoded bytes. Anything else, a missing
// resource included, gives a null image, and picture() then writes nothing.
QImage imageOf(const QTextDocument& doc, const QTextImageFormat& f)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    if (v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.typeId() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

// Writes one document and is used once, as the tables and m_out keep what was added. paragraph()
// and what it calls append to m_out; on the way font() and colour() hand out the numbers that the
// header must define, which is why run() puts the header together last.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc), m_base(doc.defaultFont()) {}
    QByteArray run();

private:
    int font(const QString& family);
    int colour(const QColor& c);
    void paragraph(const QTextBlock& block);
    void list(const QTextBlock& block);
    void runText(const QTextFragment& fragment);
    void picture(const QTextImageFormat& f);
    void text(QStringView s);

    const QTextDocument& m_doc;
    QFont m_base;
    QStringList m_fonts;
    QList<QRgb> m_colours;
    QByteArray m_out;
};

// Returns the number for \f, adding the family on first use. Numbers are positions in m_fonts, so
// the order must not change once one has been written.
int Writer::font(const QString& family)
{
    const qsizetype i = m_fonts.indexOf(family);
    if (i >= 0)
        return int(i);
    m_fonts.push_back(family);
    return int(m_fonts.size() - 1);
}

// Returns the number for \cf and \highlight, counted from 1: the first colour is stored at
// position 0 and gets 1. Transparency plays no part, as an RTF colour has only red, green and
// blue.
int Writer::colour(const QColor& c)
{
    const QRgb rgb = c.rgb() | 0xFF000000u;
    const qsizetype i = m_colours.indexOf(rgb);
    if (i >= 0)
        return int(i) + 1;  // entry 0 is the automatic colour
    m_colours.push_back(rgb);
    return int(m_colours.size());
}

// Escapes text for RTF. The order of the tests matters: the special characters come before the
// general range of ASCII, and the ones with a symbol of their own before the code page.
void Writer::text(QStringView s)
{
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            m_out += '\\';
            m_out += char(u);
        } else if (u == '\t') {
            // The blank ends the control word. Without it, letters after the tab would become part
            // of its name.
            m_out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            m_out += "\\line ";
        } else if (u == 0x00A0) {
            m_out += "\\~";
        } else if (u == 0x00AD) {
            m_out += "\\-";
        } else if (u == 0x2011) {
            m_out += "\\_";
        } else if (u >= 0x20 && u < 0x7F) {
            // A real question mark is written here, so a "?" from encodeChar() further down can
            // only mean that the code page lacks the character.
            m_out += char(u);
        } else if (u < 0x20 || c == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (const char b = Cp1252::encodeChar(c); b != '?') {
            // One byte of the code page as two hex digits: U+00E9 becomes \'e9.
            m_out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
        } else {
            m_out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

// Writes the marker of a list item; the block must be in a list. The first item of a decimal list
// gives {\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1\pnindent0{\pntxta.}}. A reader that knows
// \pn skips the first group and makes the number itself.
void Writer::list(const QTextBlock& block)
{
    const QTextList* l = block.textList();
    const QTextListFormat::Style style = l->format().style();
    // Qt numbers the bullet styles from ListSquare, -3, to ListDisc, -1, so one range covers the
    // three. They are written with the same bullet.
    const bool bullet = style >= QTextListFormat::ListSquare && style <= QTextListFormat::ListDisc;
    if (bullet) {
        // Asking for the number also enters the symbol font in the table, so the header defines it
        // although no run may use it.
        const QByteArray f = QByteArray::number(font(SymbolFont));
        m_out += "{\\pntext\\f" + f + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f + "\\pnindent0{\\pntxtb\\'B7}}";
        return;
    }
    const char* kind = style == QTextListFormat::ListLowerAlpha   ? "\\pnlcltr"
                       : style == QTextListFormat::ListUpperAlpha ? "\\pnucltr"
                       : style == QTextListFormat::ListLowerRoman ? "\\pnlcrm"
                       : style == QTextListFormat::ListUpperRoman ? "\\pnucrm"
                                                                  : "\\pndec";
    m_out += "{\\pntext ";
    text(l->itemText(block));
    m_out += "\\tab}{\\*\\pn\\pnlvlbody";
    m_out += kind;
    m_out += "\\pnstart1\\pnindent0{\\pntxta.}}";
}

void Writer::paragraph(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    m_out += "\\pard";
    if (block.textList())
        list(block);  // before the words, so the blank after the last word is not text
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        m_out += "\\qj";
    else if (a & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (a & Qt::AlignRight)
        m_out += "\\qr";
    else
        m_out += "\\ql";
    // Zero is left out because \pard has just reset these properties to it. The test is on the
    // rounded twips, so a margin too small for one twip is left out too.
    auto number = [this](const char* word, double pixels) {
        if (const int t = twips(pixels); t != 0)
            m_out += word + QByteArray::number(t);
    };
    number("\\li", f.leftMargin());
    number("\\ri", f.rightMargin());
    number("\\fi", f.textIndent());
    number("\\sb", f.topMargin());
    number("\\sa", f.bottomMargin());
    for (const QTextOption::Tab& t : f.tabPositions()) {
        // The type comes before the position it applies to; a left tab is the default and has no
        // word.
        if (t.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (t.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (t.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        m_out += "\\tx" + QByteArray::number(twips(t.position));
    }
    m_out += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it)
        runText(it.fragment());
}

// Writes one fragment, a stretch of equal format, as a picture or as text with its properties.
void Writer::runText(const QTextFragment& fragment)
{
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
        // One object character for each picture of the run.
        for (int k = 0; k < fragment.length(); ++k)
            picture(f.toImageFormat());
        return;
    }
    const Run r = runOf(f, m_base);
    // Sizes are in half-points, so 10.5 points become \fs21; at least 1 is written, so a tiny size
    // does not round to zero.
    m_out += "\\plain\\f" + QByteArray::number(font(r.family)) + "\\fs" +
             QByteArray::number(std::max(1, int(std::lround(r.points * 2))));
    if (r.bold)
        m_out += "\\b";
    if (r.italic)
        m_out += "\\i";
    if (r.underline)
        m_out += "\\ul";
    if (r.strike)
        m_out += "\\strike";
    if (r.vertical > 0)
        m_out += "\\super";
    else if (r.vertical < 0)
        m_out += "\\sub";
    if (r.foreground.isValid())
        m_out += "\\cf" + QByteArray::number(colour(r.foreground));
    if (r.background.isValid())
        m_out += "\\highlight" + QByteArray::number(colour(r.background));
    m_out += ' ';
    text(fragment.text());
}

// Writes the image as PNG in hex digits. One that cannot be found or encoded is left out before
// anything is added to m_out, so no half-open group remains.
void Writer::picture(const QTextImageFormat& f)
{
    const QImage image = imageOf(m_doc, f);
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // One pixel format, so the same picture is always written the same way.
    const QImage canonical = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!canonical.save(&buffer, "PNG"))
        return;
    // The size set in the text, or the image's own where none is set. An image 100 pixels wide and
    // shown at 50 is written as \picw100 with \picwgoal750.
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    m_out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
             QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(w)) + "\\pichgoal" +
             QByteArray::number(twips(h)) + "\r\n";
    const QByteArray hex = png.toHex();
    // 128 digits, 64 bytes, to a line. RTF readers ignore line ends, so the breaks do not change
    // the data.
    for (qsizetype i = 0; i < hex.size(); i += 128)
        m_out += hex.mid(i, 128) + "\r\n";
    m_out += "}";
}

QByteArray Writer::run()
{
    // The body first: it fills the font and colour tables the header lists.
    font(m_base.family());  // \deff0
    QByteArray body;
    // Sets the empty body aside so that paragraph() can write into m_out; the second swap moves
    // the finished text to body and leaves m_out empty for the header.
    std::swap(body, m_out);
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        paragraph(b);
        // \par stands between paragraphs only. After the last one it would add an empty paragraph
        // on reading.
        if (b.next().isValid())
            m_out += "\\par\r\n";
    }
    std::swap(body, m_out);

    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + (m_fonts[i] == SymbolFont ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
        QString name = m_fonts[i];
        // A semicolon ends an entry of the font table, so it cannot be part of the name.
        name.remove(u';');
        text(name);
        m_out += ";}";
    }
    // The lone ";" is entry 0, the automatic colour, and makes the first of m_colours entry 1, as
    // colour() counts.
    m_out += "}\r\n{\\colortbl ;";
    for (const QRgb c : m_colours)
        m_out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                 QByteArray::number(qBlue(c)) + ';';
    m_out += "}\r\n";
    m_out += body;
    m_out += "}\r\n";
    return m_out;
}

}  // namespace

QByteArray write(const QTextDocument& doc) { return Writer(doc).run(); }

}  // namespace Rtf
