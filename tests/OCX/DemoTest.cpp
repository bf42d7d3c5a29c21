// A small window built the way the host builds one: each control created from
// its identifier, given its stored bag, then placed. Rendered and probed.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Vindal/ChBx.h"
#include "OcxTestSupport.h"
#include "platform/color/OleColor.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The identifier must be registered beforehand, since create returns null for one it does not
// know. Its case does not matter.
ControlBase* place(QWidget& window, const QString& identifier, const PropertyBag& bag, QRect pixels)
{
    ControlBase* control = ControlRegistry::create(identifier, &window);
    control->readBag(bag);
    control->setGeometry(pixels);
    return control;
}

QColor at(const QImage& image, QPoint p) { return image.pixelColor(p); }
// Stored colours have red in the lowest byte, so 0x0080FF becomes red 255, green 128, blue 0.
QColor ole(quint32 colour) { return OleColor::toQColor(colour); }

// Renders the window twice, with the check box off and then on, and compares single pixels with
// the colours given in the bags. Probe points are written as the control's origin in the window
// plus an offset inside the control.
TEST(DemoWindow, PanelShortcutButtonAndCheckBox)
{
    Dunmar_Register(ControlRegistry::instance());
    Orbela_Register(ControlRegistry::instance());
    Vindal_Register(ControlRegistry::instance());

    QWidget window;
    window.setFont(pinnedFont());
    // A fixed background makes the window's own colour known, which the corner probe of the
    // rounded button relies on.
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    window.setPalette(palette);
    window.resize(330, 110);

    auto* panel = place(window, "dunmar.labelescuro",
                        {{"lininfdircor", 0x808080u},
                         {"linsupesqcor", 0x2A2A2Au},
                         {"backcolor", 0x404040u},
                         {"forecolor", 0x0080FFu},
                         {"caption", QStringLiteral("Ficha de sócio")},
                         {"bordersize", qint16(2)},
                         {"alignment", 0}},
                        QRect(10, 10, 310, 40));
    auto* button = place(window, "Orbela.Lb",
                         {{"lininfdircor", 0xE1AA86u},
                          {"linsupesqcor", 0xE1AA86u},
                          {"backcolor", 0xF0E0D0u},
                          {"forecolor", 0x800000u},
                          {"caption", QStringLiteral("Quotas")},
                          {"shape", qint16(4)},
                          {"bordersize", qint16(0)},
                          {"alignment", 2}},
                         QRect(10, 62, 100, 34));
    auto* check = static_cast<ChBx*>(place(window, "Vindal.ChBx",
                                           {{"backcolor", 0x404040u},
                                            {"forecolor", 0x3DB5F5u},
                                            {"caption", QStringLiteral("Activo")},
                                            {"lininfdircor", 0x2C2C2Cu},
                                            {"linsupesqcor", 0x808080u},
                                            {"bordersize", qint16(2)}},
                                           QRect(130, 62, 120, 34)));
    window.show();

    const QImage off = window.grab().toImage();
    // The picture is saved beside the program for viewing; no assertion depends on it.
    off.save(QDir(QCoreApplication::applicationDirPath()).filePath("ocx-demo.png"));

    // Dark panel: upper-left and lower-right bevel, face, caption inside the panel.
    EXPECT_EQ(at(off, {10, 10}), ole(0x2A2A2A));
    // The panel is 310 × 40 pixels, so its last pixel lies at offset 309, 39.
    EXPECT_EQ(at(off, {10 + 309, 10 + 39}), ole(0x808080));
    EXPECT_EQ(at(off, {10 + 250, 10 + 20}), ole(0x404040));
    // Position and size are in twips and relative to the panel. Dividing by 15 gives pixels, and
    // the shift by 10, 10 moves them to window coordinates.
    const QRectF captionTwips(static_cast<CaptionControl*>(panel)->captionPos(),
                              static_cast<CaptionControl*>(panel)->captionSize());
    const QRect caption = QRectF(captionTwips.topLeft() / 15, captionTwips.size() / 15).toRect().translated(10, 10);
    EXPECT_TRUE(QRect(10, 10, 310, 40).contains(caption));
    // Counts pixels close to the text colour. The face has red 0x40 and cannot pass the test for
    // red above 200, so a count over 20 means that the caption was really drawn, while leaving
    // room for smoothed glyph edges.
    int orange = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            orange += at(off, {x, y}).red() > 200 && at(off, {x, y}).blue() < 100;
    EXPECT_GT(orange, 20);

    // Rounded shortcut button: the window shows past its corners, no bevel.
    EXPECT_EQ(at(off, {10, 62}), QColor(0xD4, 0xD0, 0xC8));
    // Halfway down the left side, away from the rounded corners, the outline colour shows.
    EXPECT_EQ(at(off, {10, 62 + 17}), ole(0xE1AA86));
    EXPECT_EQ(at(off, {10 + 50, 62 + 2}), ole(0xF0E0D0));
    EXPECT_EQ(static_cast<Lb*>(button)->BorderSize(), 0);

    // Check box: off, then clicked on.
    const QPoint square = (check->squarePos() / 15).toPoint() + QPoint(130 + 6, 62 + 6);
    // At a height of 34 pixels the square starts at 165 / 15 = 11, so the probe is at 130 + 11 + 6
    // = 147 and 62 + 11 + 6 = 79, the middle of the 12-pixel square.
    EXPECT_EQ(at(off, square), ole(ChBx::OffFill));
    EXPECT_EQ(at(off, {130, 62}), ole(0x808080));
    // The point lies right of the square, so a click elsewhere on the control turns it over too.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(100, 5));
    const QImage on = window.grab().toImage();
    on.save(QDir(QCoreApplication::applicationDirPath()).filePath("ocx-demo-on.png"));
    // Turning on moves the square by 20 / 15 = 1.33 pixels, and the probe follows by one.
    EXPECT_EQ(at(on, square - QPoint(1, 1)), ole(ChBx::OnFill));
    // The upper-left corner now has the colour that the bag gave to the lower right, and the
    // reverse holds below.
    EXPECT_EQ(at(on, {130, 62}), ole(0x2C2C2C));
    EXPECT_EQ(at(on, {130 + 119, 62 + 33}), ole(0x808080));
}

}  // namespace
