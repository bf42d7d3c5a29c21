/*
 * Measures text in pixels with Qt's font metrics and turns the result into the current unit. Width
 * and height both split the text into lines and share metrics made on first use, which stay until
 * the font changes. The last part picks the measurer that callers share for the printer: the
 * installed one, or else a built-in one.
 */
#include "platform/text/TextMeasurer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

namespace {
constexpr int PrinterDpi = 600;

QStringList linhas(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return {text};  // the usual box: one line, nothing to split
    QString t = text;
    // CRLF pairs go first: with the lone CR replaced before them, "a\r\nb" would become three
    // lines instead of two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return t.split(u'\n');
}
}  // namespace

FontMetricsMeasurer::FontMetricsMeasurer(const QPaintDevice* device, ScaleMode mode)
    : m_device(device), m_font(QStringLiteral("Liberation Sans"), 10), m_mode(mode)
{
    if (!m_device) {
        m_printerResolution = QImage(1, 1, QImage::Format_RGB32);
        // Qt takes dots per metre: 600 / 0.0254 rounds to 23622, which reads back as 600 dpi.
        const int dotsPerMetre = qRound(PrinterDpi / 0.0254);
        m_printerResolution.setDotsPerMeterX(dotsPerMetre);
        m_printerResolution.setDotsPerMeterY(dotsPerMetre);
    }
}

const QPaintDevice* FontMetricsMeasurer::device() const { return m_device ? m_device : &m_printerResolution; }

double FontMetricsMeasurer::fromPixels(double pixels, bool vertical) const
{
    const double dpi = vertical ? device()->logicalDpiY() : device()->logicalDpiX();
    // At 600 dpi, 300 pixels are 0.5 inch, so 720 twips. A resolution of zero gives 0 in every
    // unit but pixels.
    const double inches = dpi > 0 ? pixels / dpi : 0;
    switch (m_mode) {
    case ScaleMode::Twips: return inches * 1440;
    case ScaleMode::Points: return inches * 72;
    case ScaleMode::Pixels: return pixels;
    case ScaleMode::Inches: return inches;
    case ScaleMode::Millimetres: return inches * 25.4;
    case ScaleMode::Centimetres: return inches * 2.54;
    }
    return pixels;
}

const QFontMetricsF& FontMetricsMeasurer::metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(m_font, device());
    return *m_metrics;
}

std::optional<double> FontMetricsMeasurer::textWidth(const QString& text) const
{
    // Kept in pixels, so the stored width still holds after a change of unit.
    if (m_ultimaLargura && m_ultimaLargura->first == text)
        return fromPixels(m_ultimaLargura->second, false);
    const QFontMetricsF& fm = metrics();
    double widest = 0;
    for (const QString& line : linhas(text))
        widest = std::max(widest, fm.horizontalAdvance(line));
    m_ultimaLargura.emplace(text, widest);
    return fromPixels(widest, false);
}

std::optional<double> FontMetricsMeasurer::textHeight(const QString& text) const
{
    const QFontMetricsF& fm = metrics();
    // An empty text counts as one line, and a final line break adds one: "a\n" is two lines high.
    return fromPixels(fm.height() * linhas(text).size(), true);
}

namespace {
TextMeasurer* g_printer = nullptr;
}

TextMeasurer& printerMeasurer()
{
    // Never destroyed: its font must not outlive the application's font database.
    static FontMetricsMeasurer* const builtIn = new FontMetricsMeasurer;
    return g_printer ? *g_printer : *builtIn;
}

void setPrinterMeasurer(TextMeasurer* measurer) { g_printer = measurer; }
