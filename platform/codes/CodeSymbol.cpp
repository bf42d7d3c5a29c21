#include "platform/codes/CodeSymbol.h"

#include <QFont>
#include <QLoggingCategory>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QTransform>
#include <zint.h>

#include <memory>

Q_LOGGING_CATEGORY(lcCodes, "ledora.codes")

namespace {

// zint draws a module 2 units wide at scale 1; at 0.5 one unit is one module.
constexpr float ModuleScale = 0.5f;
constexpr int GlyphPixels = 100;  // digits are shaped large, then scaled

bool allDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A human-readable text of the symbol as outlines, placed as zint asks:
// (x, y) is its baseline anchor, centred, left or right by `halign`.
QPainterPath textPath(const zint_vector_string& s)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s.text), s.length);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(GlyphPixels);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    const double k = s.fsize / GlyphPixels;
    double width = QFontMetricsF(font).horizontalAdvance(text) * k;
    double squeeze = 1;
    if (s.width > 0 && width > s.width) {
        squeeze = s.width / width;
        width = s.width;
    }
    const double left = s.halign == 1 ? s.x : s.halign == 2 ? s.x - width : s.x - width / 2;
    return QTransform::fromTranslate(left, s.y).scale(k * squeeze, k).map(glyphs);
}

}  // namespace

CodeSymbol CodeSymbol::encode(int symbology, const QByteArray& data, int option1, int eci)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    CodeSymbol out;
    if (!sym || data.isEmpty())
        return out;
    sym->symbology = symbology;
    sym->input_mode = UNICODE_MODE;
    sym->eci = eci;
    sym->output_options = BARCODE_QUIET_ZONES;
    sym->scale = ModuleScale;
    // A warning means the symbol is not quite what was asked for (another
    // character set, a changed option): no code at all beats one that scans
    // to something else.
    sym->warn_level = WARN_FAIL_ALL;
    if (option1)
        sym->option_1 = option1;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        sym.get(), reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()), 0);
    if (rc != 0 || !sym->vector) {
        qCWarning(lcCodes).noquote() << "zint:" << QString::fromLatin1(sym->errtxt);
        return out;
    }
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7)  // foreground or black
            out.m_bars.append(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_string* s = sym->vector->strings; s; s = s->next)
        out.m_digits.addPath(textPath(*s));
    out.m_size = QSizeF(sym->vector->width, sym->vector->height);
    return out;
}

CodeSymbol CodeSymbol::ean(const QString& digits)
{
    if ((digits.size() != 13 && digits.size() != 8) || !allDigits(digits))
        return {};
    // The _CHK variant takes the check digit as given and rejects a wrong one.
    return encode(BARCODE_EANX_CHK, digits.toLatin1(), 0, 0);
}

CodeSymbol CodeSymbol::qrCode(const QString& text)
{
    constexpr int EccLevelM = 2;  // survives a smudged print
    // UTF-8, announced by its ECI, so that every character survives ("€" and
    // "—" too) and phone readers need not guess the character set.
    constexpr int EciUtf8 = 26;
    return encode(BARCODE_QRCODE, text.toUtf8(), EccLevelM, EciUtf8);
}

void CodeSymbol::paint(QPainter& painter, const QRectF& box, bool whiteGround) const
{
    if (isNull() || box.isEmpty())
        return;
    painter.save();
    if (whiteGround)
        painter.fillRect(box, Qt::white);
    painter.translate(box.topLeft());
    painter.scale(box.width() / m_size.width(), box.height() / m_size.height());
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& bar : m_bars)
        painter.fillRect(bar, Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(m_digits, Qt::black);
    painter.restore();
}

QImage CodeSymbol::toImage(int pixelsPerModule) const
{
    if (isNull() || pixelsPerModule <= 0)
        return {};
    const QSize pixels(qCeil(m_size.width() * pixelsPerModule), qCeil(m_size.height() * pixelsPerModule));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p, QRectF(QPointF(0, 0), m_size * pixelsPerModule));
    return image;
}

bool ucBarcode_EAN::GenerateBarcode(const QString& code)
{
    m_symbol = CodeSymbol::ean(code);
    return !m_symbol.isNull();
}
