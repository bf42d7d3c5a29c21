/*
 * Checks caption placement, stored settings, notifications and mouse events of label controls.
 * Most tests drive one control through three steps: set it by property writes or a PropertyBag,
 * show it where layout matters, then compare getters, the bag written back or the recorded keys.
 * Sizes reach the widgets in pixels and are laid out in twips, 15 to a pixel, so a 120 × 34
 * control is 1800 × 510. Captions are measured with a real font, so tests derive positions from
 * captionSize() or captionPos() instead of fixed numbers.
 */
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/OutlineShape.h"
#include "OcxTestSupport.h"
#include "platform/color/OleColor.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keeps the bag's own order, so comparing the result pins the sequence of the keys as well as
// their presence.
QStringList keysOf(const PropertyBag& bag)
{
    QStringList keys;
    for (const auto& e : bag.entries())
        keys.append(e.key);
    return keys;
}

TEST(DarkLabelLayout, CaptionPlaceByAlignment)
{
    const QSizeF caption(540, 195);
    const QPointF previous(333, 0);
    struct Case {
        qint32 alignment;
        QPointF expected;
    };
    // Left is 50 twips in, right is 1800 - 540 - 80 = 1180, centred is (1800 - 540) / 2 = 630. An
    // unknown alignment such as 7 keeps the previous x, 333, but the height is still centred: (510
    // - 195) / 2 = 157.5.
    const Case cases[] = {{0, {50, 157.5}}, {1, {1180, 157.5}}, {2, {630, 157.5}}, {7, {333, 157.5}}};
    for (const Case& c : cases)
        EXPECT_EQ(DarkLabel::captionPlace(c.alignment, 1800, 510, caption, previous), c.expected) << c.alignment;
    // A caption wider than the control, right-aligned, starts left of it.
    EXPECT_EQ(DarkLabel::captionPlace(1, 1800, 510, QSizeF(2000, 195), previous).x(), -280);
    // With nothing to measure, the place shrinks to the anchor itself: 1800 - 80 across and 510 /
    // 2 down.
    EXPECT_EQ(DarkLabel::captionPlace(1, 1800, 510, QSizeF(0, 0), previous), QPointF(1720, 255));
}

TEST(LabelEscuro, BagRoundTripWritesOnlyWhatDiffersFromTheDefaults)
{
    LabelEscuro label;
    label.writeFont(pinnedFont());
    PropertyBag bag;
    label.writeBag(bag);
    // A new instance differs in its colours, caption and alignment; "Font" and
    // "BorderSize" are always there.
    EXPECT_EQ(keysOf(bag), QStringList({"LinInfDirCor", "LinSupEsqCor", "BackColor", "ForeColor", "Font", "Caption",
                                        "BorderSize", "Alignment"}));

    LabelEscuro copy;
    // Alignment shows why the differing values must be stored: a new instance has 0, but an absent
    // key reads as 1, so leaving it out would turn the copy's caption to the right.
    copy.readBag(bag);
    EXPECT_EQ(copy.ForeColor(), 0x0080FFu);
    EXPECT_EQ(copy.Backcolor(), 0x404040u);
    EXPECT_EQ(copy.LinSupEsqCor(), 0x2A2A2Au);
    EXPECT_EQ(copy.LinInfDirCor(), 0x808080u);
    EXPECT_EQ(copy.Caption(), QStringLiteral("TEXTO"));
    EXPECT_EQ(copy.Alignment(), 0);
    EXPECT_EQ(copy.Font(), pinnedFont());
    EXPECT_EQ(copy.BorderSize(), 2);
}

TEST(LabelEscuro, ReadsLowerCaseKeysAndDefaultsForAbsentOnes)
{
    QWidget host;
    host.setFont(pinnedFont());
    LabelEscuro label(&host);
    label.readBag({{"backcolor", 0x404040u}, {"caption", QStringLiteral("Sócios")}, {"enabled", false},
                   {"_extentx", 3175}});
    EXPECT_EQ(label.Backcolor(), 0x404040u);
    EXPECT_EQ(label.Caption(), QStringLiteral("Sócios"));
    EXPECT_FALSE(label.Enabled());
    EXPECT_EQ(label.ForeColor(), OleColor::ButtonText);
    EXPECT_EQ(label.Alignment(), 1);
    EXPECT_EQ(label.Font(), pinnedFont());  // the host's ambient font
    EXPECT_EQ(label.BorderSize(), 2);       // no "BorderSize": the bevel of a new instance stays

    // Values that came from absent keys equal the defaults, so writing the bag again leaves them
    // out; of the three checked here only the disabled state is stored.
    PropertyBag bag;
    label.writeBag(bag);
    EXPECT_EQ(bag.value("Enabled"), QVariant(false));
    EXPECT_FALSE(bag.contains("ForeColor"));
    EXPECT_FALSE(bag.contains("Alignment"));

    // The host's sizing lays the caption out right-aligned, 80 twips inside.
    label.resize(120, 34);
    host.show();
    EXPECT_EQ(label.captionPos().x() + label.captionSize().width(), 1800 - 80);
}

TEST(LabelEscuro, AlignmentOutsideTheRangeIsRefusedAndChangesNothing)
{
    LabelEscuro label;
    shown(label);
    // Taken after shown(), because the position has to come from a finished layout for the later
    // comparison to mean anything.
    const QPointF before = label.captionPos();
    Notifications seen(label);
    // A try block instead of EXPECT_THROW, since the error number matters too. The refusal must
    // come before any change: value, caption position and notifications all stay as they were.
    try {
        label.writeAlignment(3);
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 380);
    }
    EXPECT_EQ(label.Alignment(), 0);
    EXPECT_EQ(label.captionPos(), before);
    EXPECT_TRUE(seen.keys.isEmpty());

    label.writeAlignment(2);
    // Half of 1800 less half the caption, the same centring as in captionPlace.
    EXPECT_EQ(label.captionPos().x(), 900 - label.captionSize().width() / 2);
    EXPECT_EQ(seen.keys, QStringList({"Alignment"}));
}

TEST(LabelEscuro, WritesNotifyTheirBagKeys)
{
    LabelEscuro label;
    Notifications seen(label);
    label.writeBackcolor(0x111111);
    label.writeForeColor(0x222222);
    label.writeLinSupEsqCor(0x333333);
    label.writeLinInfDirCor(0x444444);
    label.writeEnabled(false);
    label.writeCaption(QStringLiteral("Quotas"));
    label.writeFont(pinnedFont());
    label.writeMousePointer(11);
    // The notified key has the bag's spelling, not the setter's: writeBackcolor reports
    // "BackColor".
    EXPECT_EQ(seen.keys, QStringList({"BackColor", "ForeColor", "LinSupEsqCor", "LinInfDirCor", "Enabled", "Caption",
                                      "Font", "MousePointer"}));
    // 70000 is beyond a 16-bit integer; the throw leaves the earlier 11 in place.
    EXPECT_THROW(label.writeMousePointer(70000), VbError);
    EXPECT_EQ(label.MousePointer(), 11);
}

TEST(LabelEscuro, DisabledCaptionStillClicksAndMousePositionsFollowThePartUnderThePointer)
{
    LabelEscuro label;
    label.writeFont(pinnedFont());
    label.writeEnabled(false);
    shown(label, 200, 40);
    int clicks = 0, doubleClicks = 0;
    QList<QPointF> downs;
    QObject::connect(&label, &CaptionControl::Click, &label, [&] { ++clicks; }, Qt::DirectConnection);
    QObject::connect(&label, &CaptionControl::DblClick, &label, [&] { ++doubleClicks; }, Qt::DirectConnection);
    QObject::connect(
        &label, &CaptionControl::MouseDown, &label,
        [&](qint16& button, qint16&, float& x, float& y) {
            EXPECT_EQ(button, 1);
            downs.append({x, y});
        },
        Qt::DirectConnection);

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(190, 2));  // on the face
    const QPointF corner = label.captionPos();
    // Aims 30 twips inside the caption's corner, then rounds to a whole pixel. The expected
    // position below is therefore computed back from the rounded pixel, not from the 30 twips.
    const QPoint onCaption = ((corner + QPointF(30, 30)) / 15).toPoint();
    QTest::mouseClick(&label, Qt::LeftButton, {}, onCaption);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(downs.size(), 2);
    // On the face, positions count from the control's corner: 190 × 15 = 2850 and 2 × 15 = 30. On
    // the caption they count from the caption's corner.
    EXPECT_EQ(downs[0], QPointF(2850, 30));
    EXPECT_EQ(downs[1], QPointF(onCaption) * 15 - corner);

    QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(190, 2));
    // The release that ends a double click must not count as another Click, so the total stays at
    // 2.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(190, 2));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(clicks, 2);
}

TEST(LabelEscuro, PointerPictureFromTheBagIsShownAndStoredAgain)
{
    QPixmap hand(16, 16);
    hand.fill(Qt::red);
    LabelEscuro label;
    label.readBag({{"MousePointer", qint16(99)}, {"MouseIcon", hand}});
    EXPECT_EQ(label.cursor().shape(), Qt::BitmapCursor);
    PropertyBag bag;
    label.writeBag(bag);
    EXPECT_EQ(bag.value("MousePointer").toInt(), 99);
    // Only the size of the picture is compared, not its pixels.
    EXPECT_EQ(bag.value("MouseIcon").value<QPixmap>().size(), QSize(16, 16));
}

TEST(Lb, StoredShortcutButtonIsARoundedRectangleWithoutBevel)
{
    Lb button;
    button.readBag({{"shape", qint16(4)},
                    {"bordersize", qint16(0)},
                    {"linsupesqcor", 0xC08040u},
                    {"lininfdircor", 0xC08040u},
                    {"backcolor", 0xFFE0C0u}});
    EXPECT_EQ(button.Shape(), 4.0f);
    EXPECT_EQ(button.outlineColour(), 0xC08040u);
    EXPECT_EQ(button.BorderSize2(), 1);
    EXPECT_EQ(button.Backcolor(), 0xFFE0C0u);
    EXPECT_EQ(button.BorderSize(), 0);
    EXPECT_EQ(button.ForeColor(), OleColor::ButtonFace);
}

TEST(Lb, EveryBagReadingHidesTheBevel)
{
    Lb button;
    button.readBag({{"BorderSize", qint16(2)}, {"Shape", qint16(0)}});
    EXPECT_EQ(button.BorderSize(), 0);
    // The getter reports 0 while the bevel still holds the 2 that was read. The bag written below
    // stores the 0, so the 2 does not survive a round trip.
    EXPECT_EQ(button.bevel().width, 2);
    PropertyBag bag;
    button.writeBag(bag);
    EXPECT_EQ(bag.value("BorderSize"), QVariant::fromValue(qint16(0)));
    EXPECT_FALSE(bag.contains("Shape"));
    EXPECT_FALSE(bag.contains("BorderSize2"));
}

TEST(Lb, ShapeWritesRoundAndColourTheOutline)
{
    struct Case {
        float value;
        float kind;
    };
    // Both values lie halfway between two integers and go to the even one: 3.5 to 4, 2.5 to 2.
    // Rounding halves up would give 3 for the second.
    for (const Case c : {Case{3.5f, 4.0f}, Case{2.5f, 2.0f}}) {
        Lb button;
        button.writeShape(c.value);
        EXPECT_EQ(button.Shape(), c.kind) << c.value;
    }

    Lb button;
    // Written before the recorder exists, so its key is missing from the list below. Its colour is
    // the one the outline shows once the shape is 4.
    button.writeLinInfDirCor(0x0000FF);
    Notifications seen(button);
    EXPECT_THROW(button.writeShape(6), VbError);
    EXPECT_EQ(button.BorderSize(), 1);
    button.writeShape(4);
    EXPECT_EQ(button.BorderSize(), 0);
    EXPECT_EQ(button.outlineColour(), 0x0000FFu);
    button.writeLinSupEsqCor(0x00FF00);
    EXPECT_EQ(button.outlineColour(), 0x00FF00u);
    button.writeBorderSize2(3);
    EXPECT_THROW(button.writeBorderSize2(0), VbError);
    // The refused writes, 6 for the shape and 0 for the width, leave no key, and neither does the
    // bevel going to 0 along with the shape.
    EXPECT_EQ(seen.keys, QStringList({"Shape", "LinSupEsqCor", "BorderSize2"}));

    PropertyBag bag;
    button.writeBag(bag);
    EXPECT_EQ(bag.value("BorderSize2").toInt(), 3);
    EXPECT_EQ(bag.value("Shape").toInt(), 4);
}

TEST(Lb, MemberOrder)
{
    Lb button;
    QStringList names;
    // Qt numbers inherited properties first, so starting at ControlBase's count skips its own and
    // those of QWidget. The rest come in declaration order, base class before derived, so moving a
    // property declaration changes this list.
    for (int i = ControlBase::staticMetaObject.propertyCount(); i < button.metaObject()->propertyCount(); ++i)
        names.append(button.metaObject()->property(i).name());
    EXPECT_EQ(names, QStringList({"Alignment", "MouseIcon", "ForeColor", "Backcolor", "Shape", "LinSupEsqCor",
                                  "LinInfDirCor", "Enabled", "Caption", "BorderSize2", "BorderSize", "MousePointer",
                                  "Font"}));
}

}  // namespace
