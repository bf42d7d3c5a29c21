// A window with all seven controls, built the way the host builds one: each
// control created from its identifier, given its stored bag, then placed.
// Rendered to PNG, then driven with keys and clicks.
#include "OCX/ControlLibraries.h"
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Marvo/Botao.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Tresko/TxtR.h"
#include "OCX/Vindal/ChBx.h"
#include "OcxTestSupport.h"
#include "platform/color/OleColor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Creates a control by its registered identifier as a child of the window, which then owns it. The
// bag is read before the size is set. Callers that drive the control cast the result to its class,
// so identifier and cast must agree.
ControlBase* place(QWidget& window, const QString& identifier, const PropertyBag& bag, QRect pixels)
{
    ControlBase* control = ControlRegistry::create(identifier, &window);
    control->readBag(bag);
    control->setGeometry(pixels);
    return control;
}

// An OLE colour has red in its lowest byte, so 0x0000C0 is a dark red and 0xC0FFFF a light yellow.
QColor ole(quint32 colour) { return OleColor::toQColor(colour); }

// Fades from white in the top row to the given colour in the bottom one. Dividing by 26, the last
// row, makes that row reach the colour exactly: a red of 0x20 gives 255 at y = 0 and 32 at y = 26.
QPixmap gradientPicture(QColor to)
{
    QImage image(94, 27, QImage::Format_RGB32);
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 94; ++x)
            image.setPixelColor(x, y, QColor::fromRgbF(1 - (1 - to.redF()) * y / 26, 1 - (1 - to.greenF()) * y / 26,
                                                       1 - (1 - to.blueF()) * y / 26));
    return QPixmap::fromImage(image);
}

// One window goes through the whole test, and the steps depend on each other: each Tab starts from
// where the last step left the focus. Qt's default tab order is the order of creation, so moving
// or adding a place call changes which control the focus checks should expect.
TEST(AllControls, DemoWindowRendersAndTakesKeysAndClicks)
{
    // Must come before the first place call, which looks its identifier up in this registry.
    ControlLibraries::registerAll(ControlRegistry::instance());
    // The controls are children of this local window, so the raw pointers below hold until the
    // test ends and need no delete.
    QWidget window;
    window.setFont(pinnedFont());
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // A known background, looked for again at the corner of the rounded box.
    palette.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    window.setPalette(palette);
    window.resize(420, 250);

    place(window, "Dunmar.LabelEscuro",
          {{"lininfdircor", 0x808080u}, {"linsupesqcor", 0x2A2A2Au}, {"backcolor", 0x404040u},
           {"forecolor", 0x0080FFu}, {"caption", QStringLiteral("Pagamento de quotas")}, {"bordersize", qint16(2)},
           {"alignment", 0}},
          QRect(10, 10, 400, 30));
    // Starts empty and takes numbers: sonumero and valnum are the settings behind the refused
    // letter and the rewritten amount further down.
    auto* amount = static_cast<Txt*>(place(window, "Quilla.Txt",
                                           {{"lininfdircor", 0xE0E0E0u}, {"linsupesqcor", 0x808080u},
                                            {"corfoco", 0xC0FFFFu}, {"backcolor", 0xFFFFFFu},
                                            {"forecolorfoco", 0x800000u}, {"forecolor", 0x000000u},
                                            {"sonumero", true}, {"valnum", true}, {"texto", QString()},
                                            {"bordersize", qint16(2)}},
                                           QRect(10, 50, 190, 26)));
    // The text given here is the date that the box must return to after a wrong one.
    auto* date = static_cast<Txt*>(place(window, "Quilla.Txt",
                                         {{"lininfdircor", 0xE0E0E0u}, {"linsupesqcor", 0x808080u},
                                          {"corfoco", 0xC0FFFFu}, {"backcolor", 0xFFFFFFu},
                                          {"forecolor", 0x000000u}, {"valdata", true},
                                          {"texto", QStringLiteral("14-12-2026")}, {"bordersize", qint16(2)}},
                                         QRect(220, 50, 190, 26)));
    auto* rounded = static_cast<TxtR*>(place(window, "Tresko.TxtR",
                                             {{"corborda", 0xE1AA86u}, {"tipoborda", qint16(4)},
                                              {"bordersize", qint16(2)}, {"backcolor", 0xF8F0E8u},
                                              {"forecolor", 0x800000u}, {"texto", QStringLiteral("Observações")}},
                                             QRect(10, 86, 190, 34)));
    auto* check = static_cast<ChBx*>(place(window, "Vindal.ChBx",
                                           {{"backcolor", 0x404040u}, {"forecolor", 0x3DB5F5u},
                                            {"caption", QStringLiteral("Recibo")}, {"lininfdircor", 0x2C2C2Cu},
                                            {"linsupesqcor", 0x808080u}, {"bordersize", qint16(2)}},
                                           QRect(220, 86, 190, 34)));
    auto* save = static_cast<Botao*>(place(window, "Marvo.Botao",
                                           {{"lininfdircor", 0x404040u}, {"linsupesqcor", 0xE0E0E0u},
                                            {"backcolor", 0x0000C0u}, {"forecolor", 0xFFFFFFu},
                                            {"corfoco", 0x0000FFu}, {"forecolorfoco", 0xFFFFFFu},
                                            {"caption", QStringLiteral("Gravar o pagamento do sócio")},
                                            {"bordersize", qint16(2)}},
                                           QRect(10, 130, 120, 44)));
    // The normal picture ends in blue and the focus picture in yellow. Their reds, 0x20 and 0xF0,
    // are far apart, which lets the last two checks tell them apart by one pixel.
    auto* back = static_cast<BtImg*>(place(window, "Kestrin.BtImg",
                                           {{"backcolor", 0xC8D0D4u}, {"corfoco", 0x800000u},
                                            {"forecolor", 0xFFFFFFu}, {"forecolorfoco", 0x800000u},
                                            {"caption", QStringLiteral("Voltar")},
                                            {"imgnrm", gradientPicture(QColor(0x20, 0x40, 0xA0))},
                                            {"imgfoc", gradientPicture(QColor(0xF0, 0xC0, 0x20))},
                                            {"imgena", gradientPicture(QColor(0xA0, 0xA0, 0xA0))},
                                            {"imgpas", gradientPicture(QColor(0xF0, 0xC0, 0x20))}},
                                           QRect(150, 130, 97, 43)));
    place(window, "Orbela.Lb",
          {{"lininfdircor", 0xE1AA86u}, {"linsupesqcor", 0xE1AA86u}, {"backcolor", 0xF0E0D0u},
           {"forecolor", 0x800000u}, {"caption", QStringLiteral("Quotas")}, {"shape", qint16(4)}, {"alignment", 2}},
          QRect(270, 130, 140, 44));
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus is given once the window is shown and active, and before the picture is taken, so that
    // the first check finds the box in its focus colour.
    amount->box()->setFocus(Qt::TabFocusReason);

    const QString dir = QCoreApplication::applicationDirPath();
    const QImage before = window.grab().toImage();
    before.save(QDir(dir).filePath("ocx-all-controls.png"));
    // Pixels are written as the control's corner plus an offset inside it: 10 + 100 and 50 + 20 is
    // the point 100, 20 of the amount box.
    EXPECT_EQ(before.pixelColor(10 + 100, 50 + 20), QColor(0xFF, 0xFF, 0xC0));    // focused box face in CorFoco
    EXPECT_EQ(before.pixelColor(220 + 180, 50 + 20), ole(0xFFFFFF));            // the other box's face
    EXPECT_EQ(before.pixelColor(10 + 100, 86 + 3), ole(0xF8F0E8));               // inside the rounded outline
    // This is the very corner of the control's rectangle, which the rounded outline leaves
    // outside.
    EXPECT_EQ(before.pixelColor(10, 86), QColor(0xD4, 0xD0, 0xC8));              // the window past its corner
    EXPECT_EQ(before.pixelColor(10 + 60, 130 + 3), ole(0x0000C0));               // button face

    // Type an amount (the keypad point gives the comma) and leave with Tab.
    int changes = 0;
    // Connected after the bag was read, so the count starts with the typing; the direct connection
    // counts each change at once.
    QObject::connect(amount, &TextBox::Change, amount, [&] { ++changes; }, Qt::DirectConnection);
    QTest::keyClicks(amount->box(), "1234");
    QTest::keyClick(amount->box(), Qt::Key_Period, Qt::KeypadModifier);
    // The 5 goes in and the x is refused, so the text ends in 5 and no Change is counted for the
    // x.
    QTest::keyClicks(amount->box(), "5x");
    EXPECT_EQ(amount->Texto(), "1234,5");
    // The rewrite waits until the focus leaves: 1234,5 gains its thousands point and second
    // decimal and becomes 1.234,50.
    QTest::keyClick(amount->box(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), date->box());
    EXPECT_EQ(amount->Texto(), "1.234,50");
    EXPECT_EQ(changes, 7);  // six typed characters and the rewrite

    // A date that is none goes back to the one the box held.
    date->writeTexto("31-02-2026");
    // The wrong date was written straight into the box, and it is leaving the box that puts the
    // old one back.
    QTest::keyClick(date->box(), Qt::Key_Tab);
    EXPECT_EQ(date->Texto(), "14-12-2026");
    // Putting the date right does not hold the focus back: it still moves on to the next box.
    EXPECT_EQ(QApplication::focusWidget(), rounded->box());

    int saves = 0, backs = 0;
    QObject::connect(save, &PushButton::Click, save, [&] { ++saves; }, Qt::DirectConnection);
    QObject::connect(back, &PushButton::Click, back, [&] { ++backs; }, Qt::DirectConnection);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_TRUE(check->Pressed());
    // Besides counting the click, this moves the focus to the button, where the Tab below has to
    // start.
    QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(QApplication::focusWidget(), save);
    QTest::keyClick(save, Qt::Key_Tab);
    // An ASSERT, because the key press and the second picture mean nothing if the image button
    // lacks the focus.
    ASSERT_EQ(QApplication::focusWidget(), back);
    // Return on the focused button must count as a click.
    QTest::keyClick(back, Qt::Key_Return);
    EXPECT_EQ(backs, 1);

    // Taken while the image button still has the focus, to compare with the first picture, where
    // the amount box had it.
    const QImage after = window.grab().toImage();
    after.save(QDir(dir).filePath("ocx-all-controls-after.png"));
    // The image button shows its focus picture: yellow below instead of blue.
    const QColor bottom = after.pixelColor(150 + 5, 130 + 40);
    // The pixel is near the bottom and not on the last row, so a little white is still mixed in;
    // the wide limits, above 200 and below 100, allow for that.
    EXPECT_GT(bottom.red(), 200);
    EXPECT_LT(before.pixelColor(150 + 5, 130 + 40).red(), 100);
}

}  // namespace
