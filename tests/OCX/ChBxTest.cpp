/*
 * Checks where ChBx puts its square and caption, and what changes when it is turned on or off. The
 * static places function is tested with plain numbers first; a live box is then clicked, written
 * to, resized and stored in a bag. Being on shifts square and caption 20 twips up and left and
 * swaps the two bevel colours, so the tests compare positions and colours before and after.
 */
#include "OCX/Vindal/ChBx.h"
#include "OcxTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ChBxLayout, PlacesOffAndOnByAlignment)
{
    const QSizeF caption(540, 195);
    struct Case {
        qint32 alignment;
        bool pressed;
        QPointF square;
        QPoint caption;
    };
    // The square is 180 wide, so at height 510 its corner is at (510 - 180) / 2 = 165. Alignment 0
    // puts the caption 40 past it, at 165 + 180 + 40 = 385; 1 puts it at 1800 - 540 - 80 = 1180; 2
    // centres it at (1800 - 540) / 2 = 630.
    const Case cases[] = {
        {0, false, {165, 165}, {385, 158}},  // 157.5 rounds to even
        {0, true, {145, 145}, {365, 138}},
        {1, false, {165, 165}, {1180, 158}},
        {2, false, {165, 165}, {630, 158}},
        {9, false, {165, 165}, {777, 158}},  // a stored alignment out of range keeps the previous left edge
        {9, true, {145, 145}, {757, 138}},
    };
    for (const Case& c : cases) {
        const ChBx::Places p = ChBx::places(c.alignment, 1800, 510, caption, QPoint(777, 0), c.pressed);
        EXPECT_EQ(p.square, c.square) << c.alignment << c.pressed;
        EXPECT_EQ(p.caption, c.caption) << c.alignment << c.pressed;
    }
    // Halves of a twip round to the even neighbour: 386.5 → 386, 387.5 → 388.
    EXPECT_EQ(ChBx::places(0, 1800, 513, caption, {}, false).caption.x(), 386);
    // (515 - 180) / 2 + 180 + 40 = 387.5.
    EXPECT_EQ(ChBx::places(0, 1800, 515, caption, {}, false).caption.x(), 388);
}

struct ChBxClicks : ::testing::Test {
    ChBxClicks()
    {
        QObject::connect(&box, &CaptionControl::Click, &box, [this] { ++clicks; }, Qt::DirectConnection);
        shown(box);
    }
    ChBx box;
    int clicks = 0;
};

TEST_F(ChBxClicks, ClickTurnsOverSwapsColoursAndThenRaisesClick)
{
    const QPointF square = box.squarePos();
    const QPointF caption = box.captionPos();
    bool pressedWhenClicked = false;
    // This handler reads Pressed during the event, which shows that the state has already changed
    // when Click is raised.
    QObject::connect(&box, &CaptionControl::Click, &box, [&] { pressedWhenClicked = box.Pressed(); },
                     Qt::DirectConnection);
    Notifications seen(box);

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_TRUE(box.Pressed());
    EXPECT_TRUE(pressedWhenClicked);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.squarePos(), square - QPointF(20, 20));
    EXPECT_EQ(box.captionPos(), caption - QPointF(20, 20));
    EXPECT_EQ(box.squareFill(), ChBx::OnFill);
    EXPECT_EQ(box.LinSupEsqCor(), 0x2C2C2Cu);
    EXPECT_EQ(box.LinInfDirCor(), 0x808080u);
    EXPECT_EQ(seen.keys.first(), QStringLiteral("Pressed"));
    EXPECT_TRUE(seen.keys.contains("LinSupEsqCor") && seen.keys.contains("LinInfDirCor"));

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_FALSE(box.Pressed());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(box.squarePos(), square);
    EXPECT_EQ(box.captionPos(), caption);
    EXPECT_EQ(box.squareFill(), ChBx::OffFill);
    EXPECT_EQ(box.LinSupEsqCor(), 0x808080u);
}

TEST_F(ChBxClicks, HostWritesRaiseNoClickAndRepeatedWritesChangeNothing)
{
    Notifications seen(box);
    box.writePressed(true);
    const QPointF square = box.squarePos();
    const quint32 upperLeft = box.LinSupEsqCor();
    // The second write still notifies, hence the count of 2 below, but must not swap again: that
    // would bring back the off colours while the box is on.
    box.writePressed(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box.squarePos(), square);
    EXPECT_EQ(box.LinSupEsqCor(), upperLeft);
    EXPECT_EQ(seen.keys.count("Pressed"), 2);

    // A resize while on places everything again, 20 twips up and left.
    box.resize(150, 40);
    // 40 pixels are 600 twips, so the middle is at 300, and 90 is half the square: the result is
    // 190.
    EXPECT_EQ(box.squarePos(), QPointF(300 - 90 - 20, 300 - 90 - 20));
}

TEST_F(ChBxClicks, DisabledCaptionStillTurnsOverAndADoubleClickTurnsOverOnce)
{
    // Enabled set to false does not block the mouse here; the box still turns over and raises
    // Click.
    box.writeEnabled(false);
    int doubleClicks = 0;
    QObject::connect(&box, &CaptionControl::DblClick, &box, [&] { ++doubleClicks; }, Qt::DirectConnection);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_TRUE(box.Pressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);

    PropertyBag bag;
    box.writeBag(bag);
    EXPECT_EQ(bag.value("Enabled"), QVariant(false));
    ChBx copy;
    copy.readBag(bag);
    EXPECT_FALSE(copy.Enabled());
    EXPECT_TRUE(copy.Pressed());
    EXPECT_EQ(copy.squareFill(), ChBx::OnFill);
    // The stored colours are the swapped ones and are used as they stand.
    EXPECT_EQ(copy.LinSupEsqCor(), box.LinSupEsqCor());
}

TEST(ChBxBag, DefaultsAndRepeatedColourKeys)
{
    ChBx box;
    box.readBag({{"lininfdircor", 0x101010u},
                 {"LinInfDirCor", 0x202020u},
                 {"lininfdircor", 0x303030u},
                 {"LinInfDirCor", 0x404040u}});
    EXPECT_EQ(box.LinInfDirCor(), 0x101010u);
    // Reading an empty bag does not keep the earlier values: each absent key goes back to its
    // default.
    box.readBag({});
    EXPECT_EQ(box.LinInfDirCor(), 0xC0C0C0u);
    EXPECT_EQ(box.Caption(), QStringLiteral("Caption"));

    PropertyBag bag;
    box.writeBag(bag);
    QStringList keys;
    for (const auto& e : bag.entries())
        keys.append(e.key);
    // Font and BorderSize are written even when the box has just taken its defaults.
    EXPECT_EQ(keys, QStringList({"Font", "BorderSize"}));
}

}  // namespace
