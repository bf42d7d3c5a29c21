/*
 * Checks the parts that the controls share: bevel geometry, property bags, colour conversion,
 * outline shapes, key codes and the control registry. The geometry and conversion functions are
 * compared with fixed tables of numbers. The registry tests create controls by identifier and use
 * the Qt meta-object to see which events and properties each class offers. Those tests depend on
 * the single shared registry, which their fixture fills before the first of them runs.
 */
#include "OCX/ControlLibraries.h"
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/Bevel.h"
#include "OCX/frame/ControlErrors.h"
#include "OCX/frame/OutlineShape.h"
#include "OcxTestSupport.h"
#include "platform/color/OleColor.h"
#include "platform/ui/KeyCodes.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

TEST(Bevel, LinesForBothBevelWidths)
{
    struct Case {
        int b;
        BevelLines expected;
    };
    // Each segment is x1, y1, x2, y2 and whether it shows. With width 2 the six lines are in use;
    // with width 1 the last two keep their coordinates but are hidden. Offsets count back from the
    // far edges: 490 is 510 - 20 and 1780 is 1800 - 20.
    const Case cases[] = {
        {2,
         {{{0, 10, 1800, 10, true},
           {0, 490, 1800, 490, true},
           {1780, 0, 1780, 490, true},
           {10, 20, 10, 510, true},
           {10, 500, 1800, 500, true},
           {1790, 10, 1790, 490, true}}}},
        {1,
         {{{0, 0, 1790, 0, true},
           {0, 500, 1800, 500, true},
           {1790, 0, 1790, 490, true},
           {0, 20, 0, 500, true},
           {10, 500, 1800, 500, false},
           {1790, 10, 1790, 490, false}}}},
    };
    for (const Case& c : cases) {
        const BevelLines lines = bevelLines(1800, 510, c.b, true);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(lines[i], c.expected[i]) << "b " << c.b << " Line" << i + 1;
    }
    for (const BevelSegment& s : bevelLines(1800, 510, 2, false))
        EXPECT_FALSE(s.visible);
}

// 1800 × 510 twips are 120 × 34 pixels, so valid columns are 0 to 119 and rows 0 to 33. The bottom
// line at 490 / 15 = 32.67 with a thickness of 2 has to fill rows 32 and 33, and the inner bottom
// line at 500 / 15 = 33.33 has row 33 alone. Rows or columns beyond these would be cut off by the
// control's edge.
TEST(Bevel, SegmentsCoverWholePixelsInsideTheControl)
{
    const BevelLines lines = bevelLines(1800, 510, 2, true);
    EXPECT_EQ(segmentPixels(lines[0], 2), QRect(0, 0, 120, 2));    // top
    EXPECT_EQ(segmentPixels(lines[1], 2), QRect(0, 32, 120, 2));   // bottom
    EXPECT_EQ(segmentPixels(lines[2], 2), QRect(118, 0, 2, 33));   // right
    EXPECT_EQ(segmentPixels(lines[3], 2), QRect(0, 1, 2, 33));     // left
    EXPECT_EQ(segmentPixels(lines[4], 1), QRect(1, 33, 119, 1));   // inner bottom
    EXPECT_EQ(segmentPixels(lines[5], 1), QRect(119, 1, 1, 32));   // inner right
}

TEST(Bevel, BorderSizeHidesShowsAndIgnoresNegatives)
{
    LabelEscuro label;
    shown(label);
    Notifications seen(label);

    label.writeBorderSize(0);
    // A resize lays the lines out again and must not make the hidden bevel reappear.
    label.resize(150, 40);
    EXPECT_EQ(label.BorderSize(), 0);
    for (const BevelSegment& s : label.bevel().lines(label.W(), label.H()))
        EXPECT_FALSE(s.visible);
    PropertyBag bag;
    label.writeBag(bag);
    EXPECT_EQ(bag.value("BorderSize"), QVariant::fromValue(qint16(0)));

    // A negative size leaves the old value in place but still notifies, which is why three names
    // are expected below.
    label.writeBorderSize(-1);
    EXPECT_EQ(label.BorderSize(), 0);

    label.writeBorderSize(2);
    EXPECT_EQ(label.BorderSize(), 2);
    for (const BevelSegment& s : label.bevel().lines(label.W(), label.H()))
        EXPECT_TRUE(s.visible);
    EXPECT_EQ(seen.keys, QStringList({"BorderSize", "BorderSize", "BorderSize"}));

    // 40000 does not fit in 16 bits, whose largest value is 32767. The inner catch checks the
    // error number and throws again so that the outer macro can check the type.
    EXPECT_THROW(
        try { label.writeBorderSize(40000); } catch (const VbError& e) {
            EXPECT_EQ(e.number, ControlErrors::Overflow);
            throw;
        },
        VbError);
}

TEST(PropertyBag, KeysIgnoreCaseAndTheFirstOfRepeatedKeysWins)
{
    const PropertyBag bag{{"lininfdircor", 0x111111u},
                          {"LinInfDirCor", 0x222222u},
                          {"LININFDIRCOR", 0x333333u},
                          {"_extentx", 3175}};
    EXPECT_EQ(bag.value("LinInfDirCor").toUInt(), 0x111111u);
    // A key that is not in the bag gives an invalid QVariant, not an error.
    EXPECT_FALSE(bag.value("BackColor").isValid());
}

TEST(PropertyBag, WriterSkipsDefaultsButAlwaysWritesFontAndTextDefaultedKeys)
{
    // The default of BorderSize is a text, so no number written for it equals the default and even
    // an ordinary 2 is stored.
    const BagDefaults defaults{{"ForeColor", OleColor::ButtonText},
                               {"Enabled", true},
                               {"Caption", QStringLiteral("Caption")},
                               {"BorderSize", QStringLiteral("BorderSize")},
                               {"Alignment", 1}};
    PropertyBag bag;
    BagWriter out(bag, defaults);
    // Values equal to their defaults and a null picture leave the bag empty.
    out.colour("ForeColor", OleColor::ButtonText);
    out.boolean("Enabled", true);
    out.text("Caption", QStringLiteral("Caption"));
    out.int32("Alignment", 1);
    out.picture("MouseIcon", QPixmap());
    EXPECT_TRUE(bag.entries().isEmpty());

    out.int16("BorderSize", 2);
    out.font("Font", pinnedFont());
    out.int32("Alignment", 0);
    out.boolean("Enabled", false);
    // The empty caption differs from the default text and has to be stored; left out, it would
    // come back as "Caption".
    out.text("Caption", QString());
    QStringList keys;
    for (const auto& e : bag.entries())
        keys.append(e.key);
    // Entries stand in the order in which they were written.
    EXPECT_EQ(keys, QStringList({"BorderSize", "Font", "Alignment", "Enabled", "Caption"}));

    // Reading the same table back: absent keys give the defaults.
    const BagReader in(PropertyBag(), defaults, pinnedFont());
    EXPECT_EQ(in.colour("ForeColor"), OleColor::ButtonText);
    EXPECT_EQ(in.int32("Alignment"), 1);
    // The table has no entry for Font; the reader falls back on the font passed as its third
    // argument.
    EXPECT_EQ(in.font("Font"), pinnedFont());
}

TEST(PropertyBag, ReadingAnOutOfRangeSixteenBitValueOverflows)
{
    const BagDefaults defaults{{"MousePointer", 0}};
    const BagReader in(PropertyBag{{"MousePointer", 70000}}, defaults, pinnedFont());
    // 70000 is above 32767. The reader is built without complaint, and the error comes only when
    // the value is asked for as 16 bits.
    EXPECT_THROW(in.int16("MousePointer"), VbError);
}

TEST(OleColor, FixedAndSystemColours)
{
    // System colours are expected from the application's palette rather than as fixed numbers, so
    // the test holds under any desktop theme.
    const QPalette palette = QGuiApplication::palette();
    struct Case {
        quint32 ole;
        QColor expected;
    };
    const Case cases[] = {
        {0x0080FF, QColor(255, 128, 0)},
        {0x3DB5F5, QColor(0xF5, 0xB5, 0x3D)},
        {OleColor::ButtonText, palette.color(QPalette::Active, QPalette::ButtonText)},
        {OleColor::ButtonFace, palette.color(QPalette::Active, QPalette::Button)},
        {0x80000001, QColor(0x3A, 0x6E, 0xA5)},  // desktop: no palette role, the classic value
        {0x800000FF, QColor(Qt::black)},         // no such system colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(OleColor::toQColor(c.ole), c.expected) << std::hex << c.ole;
    // The way back: red 255 goes to the low byte and green 128 to the next, giving 0x0080FF.
    EXPECT_EQ(OleColor::fromQColor(QColor(255, 128, 0)), 0x0080FFu);
}

TEST(OutlineShape, KindsRoundHalvesToEvenAndRefuseOthers)
{
    struct Case {
        double value;
        int kind;  // or the error number
    };
    // Rounding comes before the range check: 5.4 becomes 5 and passes, while 5.5 becomes 6 and is
    // refused with 380. 40000 is too large for 16 bits and gives the overflow error 6 instead.
    const Case cases[] = {{3.5, 4}, {2.5, 2}, {4.5, 4}, {0.4, 0}, {5.4, 5}, {5.5, 380}, {-1, 380}, {40000, 6}};
    for (const Case& c : cases) {
        try {
            // An accepted value returns its kind and a refused one throws, and both outcomes are
            // compared with the same table field.
            EXPECT_EQ(OutlineShape::kindFromValue(c.value), c.kind) << c.value;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, c.kind) << c.value;
        }
    }
}

TEST(OutlineShape, SquareKindsStandCentredAndRoundedKindsHaveCorners)
{
    const QRectF box(0, 0, 300, 120);
    struct Case {
        int kind;
        QRectF bounds;
        double radius;
    };
    // The square kinds use the shorter side, 120, and are centred at (300 - 120) / 2 = 90. The two
    // rounded kinds have a radius of 20 here, the others 0.
    const Case cases[] = {
        {OutlineShape::Rectangle, box, 0},
        {OutlineShape::Square, QRectF(90, 0, 120, 120), 0},
        {OutlineShape::Oval, box, 0},
        {OutlineShape::Circle, QRectF(90, 0, 120, 120), 0},
        {OutlineShape::RoundedRectangle, box, 20},
        {OutlineShape::RoundedSquare, QRectF(90, 0, 120, 120), 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutlineShape::bounds(c.kind, box), c.bounds) << c.kind;
        // The radius is worked out from the bounds already fitted to the kind, not from the whole
        // box.
        EXPECT_EQ(OutlineShape::cornerRadius(c.kind, c.bounds), c.radius) << c.kind;
    }
}

TEST(KeyCodes, KeysOfTheKeyboardAndTheKeypad)
{
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_A), 65);
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_7), 55);
    // The modifier separates the two digit rows: the same Qt key gives 55 on the main keyboard and
    // 103 on the keypad.
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_7, Qt::KeypadModifier), 103);
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_Period, Qt::KeypadModifier), KeyCodes::Decimal);
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_Enter, Qt::KeypadModifier), KeyCodes::Return);
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_F4), 115);
    // The punctuation of the main keyboard: ";" is the shifted comma key of the
    // Portuguese keyboard and a key of its own elsewhere.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, int> punctuation[] = {
        {Qt::Key_Period, {}, 190},   {Qt::Key_Comma, {}, 188},
        {Qt::Key_Minus, {}, 189},    {Qt::Key_Plus, {}, 187},
        {Qt::Key_Semicolon, {}, 186}, {Qt::Key_Semicolon, Qt::ShiftModifier, 188},
        {Qt::Key_Minus, Qt::KeypadModifier, 109}, {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Comma, Qt::KeypadModifier, 110},
    };
    for (auto [key, modifiers, code] : punctuation)
        EXPECT_EQ(KeyCodes::fromQtKey(key, modifiers), code) << key;
    // Shift counts 1 and Alt 4, which add up to 5.
    EXPECT_EQ(KeyCodes::shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
}

// The registry as the program fills it at start.
class ControlRegistryTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the registry stays filled for the tests that
    // follow.
    static void SetUpTestSuite() { ControlLibraries::registerAll(ControlRegistry::instance()); }
};

TEST_F(ControlRegistryTest, TheProgramsRegistrationCreatesEveryIdentifierInAnyCase)
{
    struct Case {
        const char* identifier;
        const char* className;
    };
    const Case cases[] = {
        {"Quilla.Txt", "Txt"},   {"tresko.txtr", "TxtR"},           {"MARVO.BOTAO", "Botao"},
        {"Kestrin.BtImg", "BtImg"}, {"Dunmar.LabelEscuro", "LabelEscuro"}, {"dunmar.labelescuro", "LabelEscuro"},
        {"Orbela.Lb", "Lb"},     {"Vindal.ChBx", "ChBx"},
    };
    for (const Case& c : cases) {
        // No parent is given, so the test owns the control and the unique_ptr deletes it.
        std::unique_ptr<ControlBase> control(ControlRegistry::create(c.identifier));
        ASSERT_TRUE(control) << c.identifier;
        EXPECT_STREQ(control->metaObject()->className(), c.className);
    }
    EXPECT_EQ(ControlRegistry::create("Dunmar.Nada"), nullptr);
}

// The host binds events by number: each control declares exactly its own events,
// in their order, and nothing more.
TEST_F(ControlRegistryTest, EachControlDeclaresItsEventsInOrder)
{
    const QStringList click{"Click()"};
    const QStringList keys{"KeyPress(qint16&)", "KeyUP(qint16&,qint16&)", "KeyDown(qint16&,qint16&)"};
    const QStringList mouse{"MouseDown(qint16&,qint16&,float&,float&)", "MouseMove(qint16&,qint16&,float&,float&)",
                            "MouseUp(qint16&,qint16&,float&,float&)"};
    // The spelling is part of the check: text boxes declare dblClick, labels DblClick.
    const QStringList textBox = QStringList{"Click()", "dblClick()", "Change()"} + keys + mouse;
    const QStringList label = QStringList{"Click()", "DblClick()"} + mouse;
    const std::pair<const char*, QStringList> cases[] = {
        {"Quilla.Txt", textBox},         {"Tresko.TxtR", textBox},  {"Marvo.Botao", click + keys + mouse},
        {"Kestrin.BtImg", click + keys}, {"Dunmar.LabelEscuro", label}, {"Orbela.Lb", label},
        {"Vindal.ChBx", label},
    };
    for (const auto& [identifier, events] : cases) {
        std::unique_ptr<ControlBase> control(ControlRegistry::create(identifier));
        const QMetaObject* meta = control->metaObject();
        QStringList declared;
        // Starts after the methods of ControlBase, so inherited Qt signals stay out of the list.
        // Signals from classes between ControlBase and the control do count, base class first. The
        // signal test skips slots and other methods.
        for (int i = ControlBase::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                declared.append(QString::fromLatin1(meta->method(i).methodSignature()));
        EXPECT_EQ(declared, events) << identifier;
    }
}

TEST_F(ControlRegistryTest, MembersAreFoundByNameIgnoringCaseAndOnlyAmongTheControlsOwn)
{
    std::unique_ptr<ControlBase> check(ControlRegistry::create("Vindal.ChBx"));
    check->writeMember("PRESSED", true);
    EXPECT_EQ(check->readMember("pressed"), QVariant(true));
    EXPECT_EQ(check->readMember("caption"), QVariant(QStringLiteral("TEXTO")));
    // geometry is a property of every QWidget, but member does not reach past the control's own
    // properties.
    EXPECT_FALSE(check->member("geometry").isValid());
    // Writing to an unknown name throws instead of being ignored.
    EXPECT_THROW(check->writeMember("Texto", QStringLiteral("x")), VbError);
    std::unique_ptr<ControlBase> label(ControlRegistry::create("Dunmar.LabelEscuro"));
    QStringList names;
    // Begins after the properties of ControlBase for the same reason; the names come in the order
    // of their declaration.
    for (int i = ControlBase::staticMetaObject.propertyCount(); i < label->metaObject()->propertyCount(); ++i)
        names.append(label->metaObject()->property(i).name());
    EXPECT_EQ(names, QStringList({"Alignment", "ForeColor", "Backcolor", "LinSupEsqCor", "LinInfDirCor", "Enabled",
                                  "Caption", "BorderSize", "MousePointer", "Font"}));
}

}  // namespace
