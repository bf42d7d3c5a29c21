// Pixel probes of the looks a user notices: a stretched picture that stays
// smooth, an outline that is one crisp pixel, a check box whose square and
// caption move together.
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Tresko/TxtR.h"
#include "OCX/Vindal/ChBx.h"
#include "OcxTestSupport.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage rendered(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The smallest rectangle holding every pixel that `matches`.
QRect pixelsWhere(const QImage& image, const std::function<bool(QColor)>& matches)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

TEST(Looks, ImageButtonStretchesItsPictureSmoothly)
{
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixelColor(0, 0, Qt::black);
    halves.setPixelColor(1, 0, Qt::white);
    BtImg button;
    button.writeCaption(QString());
    button.writeImgNrm(QPixmap::fromImage(halves));
    shown(button, 80, 20);
    const QImage image = rendered(button);
    int between = 0;  // greys between the two halves: none when the picture is only sampled
    for (int x = 0; x < image.width(); ++x) {
        const int level = image.pixelColor(x, 10).red();
        between += level > 20 && level < 235;
    }
    EXPECT_GE(between, 10);
}

TEST(Looks, RoundedTextBoxOutlineIsOneWholePixel)
{
    TxtR box;
    box.writeCorBorda(0x000000);
    box.writeBackcolor(0xFFFFFF);
    box.writeTexto(QString());
    shown(box, 200, 40);  // the outline at 10 twips: two thirds of a pixel in
    const QImage image = rendered(box);
    const int x = 100;
    QList<int> dark, smeared;
    for (int y = 0; y < image.height(); ++y) {
        const int level = image.pixelColor(x, y).red();
        if (level < 40)
            dark.append(y);
        else if (level < 200)
            smeared.append(y);
    }
    EXPECT_EQ(dark, (QList<int>{1, 38}));  // top and bottom edge, one row each
    EXPECT_TRUE(smeared.isEmpty()) << smeared.size();
}

TEST(Looks, CheckBoxSquareAndCaptionMoveByTheSameOffset)
{
    ChBx box;
    box.writeFont(pinnedFont());
    box.writeForeColor(0x00FF00);
    box.writeCaption(QStringLiteral("Recibo"));
    shown(box, 120, 34);  // 1800 × 510 twips: the square at 165, the caption at 385
    auto square = [](QColor c) { return c.green() == 0 && c.blue() == 0 && c.red() >= 0x80; };
    auto caption = [](QColor c) { return c.green() > 160 && c.red() < 60 && c.blue() < 60; };
    const QImage off = rendered(box);
    box.writePressed(true);
    const QImage on = rendered(box);
    const QPoint squareMove = pixelsWhere(on, square).topLeft() - pixelsWhere(off, square).topLeft();
    const QPoint captionMove = pixelsWhere(on, caption).topLeft() - pixelsWhere(off, caption).topLeft();
    EXPECT_EQ(squareMove, QPoint(-1, -1));
    EXPECT_EQ(captionMove, squareMove);
}

}  // namespace
