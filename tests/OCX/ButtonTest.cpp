/*
 * Checks the caption layout, input events, colours and stored properties of the two push buttons,
 * Botao and BtImg. The layout arithmetic is tested first through static PushButton functions, then
 * live widgets are driven with QTest mouse and key events. Layout numbers are in twips, 15 to a
 * pixel, while widget sizes and mouse points are in pixels. Handlers are connected directly, so
 * they run inside the control's own event handling and can change a by-reference argument before
 * the control goes on.
 */
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Marvo/Botao.h"
#include "OcxTestSupport.h"
#include "platform/VbError.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A caption from one to two box widths wide, both ends included, takes two lines. Outside that
// range it keeps one, so 2001 in a box of 1000, which would need a third line, stays on a single
// line.
TEST(PushButtonLayout, CaptionWrapsAtEqualityAndClipsPastTwoLines)
{
    struct Case {
        float m;
        int lines;
    };
    const Case cases[] = {{999, 1}, {1000, 2}, {1999, 2}, {2000, 2}, {2001, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PushButton::captionLines(1000, c.m), c.lines) << c.m;

    // Image button 1455 × 645 twips, one-line caption 195 high.
    EXPECT_EQ(PushButton::captionBoxFor(1455, 645, {600, 195}, 120, 60), QRectF(60, 225, 1335, 195));
    // The box is 1455 - 120 = 1335 wide. A caption of exactly 1335 already wraps, so the height
    // doubles to 390 and the top becomes (645 - 390) / 2 = 127.5.
    EXPECT_EQ(PushButton::captionBoxFor(1455, 645, {1335, 195}, 120, 60), QRectF(60, 127.5, 1335, 390));
    // 2671 is one more than 2 × 1335, which brings back the single line.
    EXPECT_EQ(PushButton::captionBoxFor(1455, 645, {2671, 195}, 120, 60), QRectF(60, 225, 1335, 195));
    // Colour button 1800 × 510: the box is 80 narrower, at 40.
    EXPECT_EQ(PushButton::captionBoxFor(1800, 510, {1720, 195}, 80, 40), QRectF(40, 60, 1720, 390));
}

TEST(BtImgLayout, PublicVariablesHoldTheCaptionBoxInWholeTwips)
{
    BtImg button;
    button.writeFont(pinnedFont());
    shown(button, 97, 43);  // 1455 × 645 twips
    EXPECT_EQ(button.Esq, 60);
    EXPECT_EQ(button.Comprimento, 1335);
    const double height = button.captionSize().height();
    EXPECT_EQ(button.AlturaI, height);
    // 322.5 is half of 645. The exact top is rounded to a whole twip, halves going to the even
    // neighbour in the default rounding mode.
    EXPECT_EQ(button.Topo, qint16(std::nearbyint(322.5 - height / 2)));
    EXPECT_EQ(button.pictureBox(), QRectF(0, 0, 1455, 645));
    // The host may write them; the next layout overwrites them.
    button.writeMember("esq", 7);
    EXPECT_EQ(button.readMember("ESQ").toInt(), 7);
    button.writeCaption("Sair");
    EXPECT_EQ(button.Esq, 60);
}

// The last release is sent separately because the button still counts as held after mouseDClick;
// the BtImg test checks its pressed look at that point.
void doubleClick(QWidget& w)
{
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(5, 5));
}

// Both push buttons: Enter raises KeyPress, then Click unless the handler
// changed the key to something else; a handler may also turn a key into Enter.
template <class Button>
void enterClicks()
{
    Button button;
    shown(button);
    int clicks = 0;
    QList<qint16> keys;
    // -1 leaves the key alone, which keeps 0 free as a real replacement.
    qint16 replaceWith = -1;
    QObject::connect(&button, &PushButton::KeyPress, &button,
                     [&](qint16& key) {
                         keys.append(key);
                         if (replaceWith >= 0)
                             key = replaceWith;
                     },
                     Qt::DirectConnection);
    // Click leaves -99 in the same list as the keys, so the list also proves that KeyPress came
    // first.
    QObject::connect(&button, &PushButton::Click, &button, [&] { keys.append(-99), ++clicks; },
                     Qt::DirectConnection);
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_EQ(keys, (QList<qint16>{13, -99}));
    // The handler turns 13 into 0, so this Enter raises KeyPress but no Click.
    replaceWith = 0;
    QTest::keyClick(&button, Qt::Key_Enter);
    EXPECT_EQ(clicks, 1);
    replaceWith = 13;
    QTest::keyClick(&button, Qt::Key_A);
    EXPECT_EQ(clicks, 2);
    // Entries 0 to 2 are 13, -99 and 13 from the two Enter keys. From index 3 on the list belongs
    // to the A key, which the handler turned into 13.
    EXPECT_EQ(keys.mid(3), (QList<qint16>{'a', -99}));
}

TEST(PushButtonKeys, EnterRaisesKeyPressThenClick)
{
    enterClicks<Botao>();
    enterClicks<BtImg>();
}

// A Botao read from a bag in which every colour is different, so an assertion can tell which of
// them is in use.
struct BotaoFixture : ::testing::Test {
    BotaoFixture()
    {
        button.readBag({{"lininfdircor", 0x404040u},
                        {"linsupesqcor", 0xE0E0E0u},
                        {"backcolor", 0x0000C0u},
                        {"forecolor", 0xFFFFFFu},
                        {"forecolorfoco", 0x00FFFFu},
                        {"corfoco", 0x800000u},
                        {"corenabled", 0x808080u},
                        {"caption", QStringLiteral("Gravar")}});
        shown(button);
        QObject::connect(&button, &PushButton::Click, &button, [this] { ++clicks; }, Qt::DirectConnection);
    }
    Botao button;
    int clicks = 0;
};

TEST_F(BotaoFixture, LeftPressShowsThePressedLookAndReleaseRestoresIt)
{
    EXPECT_EQ(button.Alignment(), 2);  // stored buttons have no "Alignment": centred
    const QPointF caption = button.captionPos();
    QList<qint16> buttons;
    QObject::connect(&button, &Botao::MouseDown, &button,
                     [&](qint16& b, qint16&, float&, float&) { buttons.append(b); }, Qt::DirectConnection);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // While the left button is held, the caption sits 20 twips right and down and the two bevel
    // colours change places; the colour properties report the swapped values.
    EXPECT_EQ(button.captionPos(), caption + QPointF(20, 20));
    EXPECT_EQ(button.LinSupEsqCor(), 0x404040u);
    EXPECT_EQ(button.LinInfDirCor(), 0xE0E0E0u);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.captionPos(), caption);
    EXPECT_EQ(button.LinSupEsqCor(), 0xE0E0E0u);
    EXPECT_EQ(clicks, 1);

    // The right button raises MouseDown with 2 but changes neither the look nor the click count.
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.captionPos(), caption);
    EXPECT_EQ(button.LinSupEsqCor(), 0xE0E0E0u);
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(buttons, (QList<qint16>{1, 2}));
    EXPECT_EQ(clicks, 1);

    doubleClick(button);
    EXPECT_EQ(clicks, 3);  // a double click clicks twice
}

TEST_F(BotaoFixture, FocusAndEnabledColours)
{
    QWidget window;
    button.setParent(&window);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    window.show();
    // Without an active window, setFocus would not deliver the focus events that switch the
    // colours.
    QApplication::setActiveWindow(&window);
    other.setFocus();
    button.setFocus(Qt::TabFocusReason);
    // Backcolor reports the colour in use, so with the focus it reads as corfoco and not as the
    // stored 0x0000C0.
    EXPECT_EQ(button.Backcolor(), 0x800000u);
    EXPECT_EQ(button.captionColour(), 0x00FFFFu);
    EXPECT_TRUE(button.focusRectShown());
    other.setFocus();
    EXPECT_EQ(button.Backcolor(), 0x0000C0u);
    EXPECT_EQ(button.captionColour(), 0xFFFFFFu);
    EXPECT_FALSE(button.focusRectShown());

    button.writeEnabled(false);
    EXPECT_EQ(button.captionColour(), 0x808080u);
    button.writeForeColor(0x00FF00);
    EXPECT_EQ(button.captionColour(), 0x00FF00u);  // shown at once whatever the state
    button.writeEnabled(true);
    EXPECT_EQ(button.captionColour(), 0x00FF00u);
    EXPECT_THROW(button.writeAlignment(3), VbError);
    // The window deletes its remaining children when it goes out of scope. The button is a fixture
    // member, so it has to be detached first.
    button.setParent(nullptr);

    Botao stored;
    stored.readBag({{"enabled", false}, {"corenabled", 0x0000FFu}});
    EXPECT_EQ(stored.captionColour(), 0x0000FFu);
    // Without reading a bag, the alignment is 0 and not the 2 that a bag lacking the key gives,
    // and the caption colour is white although ForeColor holds a system colour.
    Botao fresh;
    EXPECT_EQ(fresh.Alignment(), 0);
    EXPECT_EQ(fresh.captionColour(), 0xFFFFFFu);
    EXPECT_EQ(fresh.ForeColor(), 0x80000012u);
}

QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap p(10, 10);
    p.fill(colour);
    return p;
}

TEST(BtImg, PictureStatesFollowFocusEnabledAndPress)
{
    QWidget window;
    BtImg button(&window);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    button.writeImgNrm(filled(Qt::blue));
    button.writeImgFoc(filled(Qt::yellow));
    button.writeImgEna(filled(Qt::red));
    button.writeForeColorFoco(0x00FFFF);
    button.setGeometry(0, 0, 97, 43);
    window.show();
    QApplication::setActiveWindow(&window);
    // Takes the focus away from the button so that the normal picture is the starting state.
    other.setFocus();
    auto shows = [&](Qt::GlobalColor c) { return button.shownPicture().toImage().pixelColor(0, 0) == QColor(c); };
    EXPECT_TRUE(shows(Qt::blue));
    button.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(shows(Qt::yellow));
    EXPECT_EQ(button.captionColour(), 0x00FFFFu);
    button.writeEnabled(true);  // with the focus: the normal picture until the focus moves
    EXPECT_TRUE(shows(Qt::blue));
    other.setFocus();
    EXPECT_TRUE(shows(Qt::blue));
    button.writeEnabled(false);
    EXPECT_TRUE(shows(Qt::red));
    EXPECT_TRUE(button.ImgEna().toImage().pixelColor(0, 0) == QColor(Qt::red));
    button.writeEnabled(true);

    int clicks = 0;
    QObject::connect(&button, &PushButton::Click, &button, [&] { ++clicks; }, Qt::DirectConnection);
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(5, 5));
    // Unlike Botao, BtImg shows the pressed look for the right button too. The picture loses 50
    // twips on each side: 1455 - 100 = 1355 and 645 - 100 = 545.
    EXPECT_EQ(button.pictureBox(), QRectF(50, 50, 1355, 545));
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.pictureBox(), QRectF(0, 0, 1455, 645));
    // A double click clicks once, and its second press shows the pressed look too.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.pictureBox(), QRectF(50, 50, 1355, 545));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.pictureBox(), QRectF(0, 0, 1455, 645));
    // Counting began before the right press, so a total of 1 also shows that the right button
    // raises no Click.
    EXPECT_EQ(clicks, 1);
}

TEST(BtImg, BagAlwaysHoldsThePicturesAndKeepsSystemColours)
{
    BtImg button;
    PropertyBag bag;
    button.writeBag(bag);
    for (const char* key : {"ImgNrm", "ImgFoc", "ImgEna", "ImgPas"})
        EXPECT_TRUE(bag.contains(key)) << key;
    EXPECT_FALSE(bag.value("ImgNrm").value<QPixmap>().isNull());

    BtImg stored;
    stored.readBag({{"imgena", filled(Qt::red)}, {"enabled", false}, {"corenabled", 0x0000FFu}});
    // The disabled caption shows corenabled while ForeColor keeps its system colour. Because the
    // two stay apart, writeBag leaves ForeColor out as a default and the copy gets the same system
    // colour back.
    EXPECT_EQ(stored.ForeColor(), 0x80000012u);
    EXPECT_EQ(stored.captionColour(), 0x0000FFu);
    EXPECT_TRUE(stored.shownPicture().toImage().pixelColor(0, 0) == QColor(Qt::red));
    PropertyBag again;
    stored.writeBag(again);
    EXPECT_FALSE(again.contains("ForeColor"));
    EXPECT_EQ(again.value("Enabled"), QVariant(false));
    BtImg copy;
    copy.readBag(again);
    EXPECT_EQ(copy.ForeColor(), 0x80000012u);

    Notifications seen(copy);
    copy.writeBorderSize(0);
    copy.writeBorderSize(3);
    EXPECT_EQ(copy.BorderSize(), 3);
    EXPECT_EQ(seen.keys, QStringList({"BorderSize", "BorderSize"}));
}

}  // namespace
