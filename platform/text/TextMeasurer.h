#pragma once
// A drawing surface as the text placement routines see it: it has a current font
// and a unit of measure and tells the width and height of a text in them.
// Tests replace it with a measurer of fixed widths.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <optional>
#include <utility>

class QPaintDevice;

// Units of measure, numbered as the windows' ScaleMode always was.
enum class ScaleMode { Twips = 1, Points = 2, Pixels = 3, Inches = 5, Millimetres = 6, Centimetres = 7 };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    virtual QFont font() const = 0;
    virtual void setFont(const QFont& font) = 0;
    virtual ScaleMode scaleMode() const = 0;
    virtual void setScaleMode(ScaleMode mode) = 0;

    // In the current font and unit; nothing when the surface cannot measure.
    // A text of several lines is as wide as its widest line and as high as its lines together.
    virtual std::optional<double> textWidth(const QString& text) const = 0;
    virtual std::optional<double> textHeight(const QString& text) const = 0;
};

// Measures with Qt's font metrics at the resolution of a paint device (the
// printer, a picture, a widget) or, without one, of a 600 dpi printer.
class FontMetricsMeasurer : public TextMeasurer {
public:
    explicit FontMetricsMeasurer(const QPaintDevice* device = nullptr, ScaleMode mode = ScaleMode::Twips);

    QFont font() const override { return m_font; }
    void setFont(const QFont& font) override
    {
        // The same font again (a measure that names its font every time) keeps
        // the metrics already made: making them is most of a measure's cost.
        if (font == m_font)
            return;
        m_font = font;
        m_metrics.reset();
        m_ultimaLargura.reset();
    }
    ScaleMode scaleMode() const override { return m_mode; }
    void setScaleMode(ScaleMode mode) override { m_mode = mode; }
    std::optional<double> textWidth(const QString& text) const override;
    std::optional<double> textHeight(const QString& text) const override;

    // Device pixels in the current unit.
    double fromPixels(double pixels, bool vertical) const;

private:
    const QPaintDevice* device() const;
    // The metrics of the current font, made at its first measure: a spool
    // measures each box's text several times in one font.
    const QFontMetricsF& metrics() const;

    const QPaintDevice* m_device;
    QImage m_printerResolution;  // the device when none is given
    QFont m_font;
    ScaleMode m_mode;
    mutable std::optional<QFontMetricsF> m_metrics;
    // The last text measured across in the current font and its width in
    // pixels: placing a box measures its text to fit it and again to align it.
    mutable std::optional<std::pair<QString, double>> m_ultimaLargura;
};

// The system printer as a measurer. The program installs the current printer's
// measurer; until then a 600 dpi printer is used. Tests install a fake.
TextMeasurer& printerMeasurer();
// nullptr restores the built-in one. The measurer must outlive its use.
void setPrinterMeasurer(TextMeasurer* measurer);
