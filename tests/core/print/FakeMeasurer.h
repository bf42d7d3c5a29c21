#pragma once
// A measurer of fixed widths: every character 0.2 units wide at 10 points (in
// proportion to the size), lines 0.5 high. `broken` makes it fail to measure.
#include "platform/text/TextMeasurer.h"

class FakeMeasurer : public TextMeasurer {
public:
    FakeMeasurer() { m_font.setPointSizeF(10); }
    QFont font() const override { return m_font; }
    void setFont(const QFont& f) override { m_font = f; }
    ScaleMode scaleMode() const override { return m_mode; }
    void setScaleMode(ScaleMode m) override { m_mode = m; }
    std::optional<double> textWidth(const QString& t) const override
    {
        if (broken)
            return std::nullopt;
        return t.size() * 0.2 * m_font.pointSizeF() / 10;
    }
    std::optional<double> textHeight(const QString& t) const override
    {
        if (broken)
            return std::nullopt;
        return 0.5 * (t.count(u'\n') + 1);
    }
    bool broken = false;

private:
    QFont m_font;
    ScaleMode m_mode = ScaleMode::Twips;
};
