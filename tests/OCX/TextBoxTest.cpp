/*
 * Checks the text boxes from the bare number and date rules up to real keyboard, clipboard, drag
 * and focus events. Typed or pasted characters pass one by one through KeyPress, whose handler may
 * replace or cancel them, and then through the numbers-only filter. Leaving a box runs the enabled
 * checks, which compare the text with what it was on entry and rewrite it by a pattern. Tests that
 * need focus share a window with two boxes, where moving to the second box is what leaves the
 * first. Counters and key lists must be cleared just before the step under test, since setup
 * writes raise events too.
 */
#include "OCX/Quilla/TextCheck.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Tresko/TxtR.h"
#include "OCX/frame/ControlKeys.h"
#include "OcxTestSupport.h"
#include "platform/VbError.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The text is tried first and the entry text second; whichever is a number is written by the
// pattern. With "abc" over "12,5" and "0.00" the result is "12,50". Input and output both use the
// decimal comma, although the patterns are written with a decimal point.
TEST(TextCheck, NumbersGoBackToTheEntryTextAndTakeThePattern)
{
    struct Case {
        const char* text;
        const char* entry;
        const char* pattern;
        QString expected;
    };
    // "7,25" under "0.0" gives "7,3": the half goes up, where rounding to even would give "7,2".
    // The empty results show that an unusable text with an unusable entry text ends as the entry
    // text.
    const Case cases[] = {
        {"1234,5", "", "###,##0.00", "1.234,50"},
        {"abc", "12,5", "0.00", "12,50"},
        {"", "12,5", "0.00", "12,50"},       // an empty text is no number
        {"x", "", "0.00", ""},                // the entry text is no number either: stays empty
        {"42", "", "00000", "00042"},
        {"7,25", "", "0.0", "7,3"},
        {"1.234,50", "", "###,##0.00", "1.234,50"},  // leaving twice changes nothing
        {"-3", "", "0", "-3"},
        {"abc", "9", "", "9"},                // an empty pattern keeps the text as it stands
        {"12,345", "", "", "12,345"},
        // "." only groups thousands: a decimal point typed by habit is no number.
        {"12.50", "7", "###,##0.00", "7,00"},
        {"12.5", "7", "###,##0.00", "7,00"},
        {"1.2.3", "", "###,##0.00", ""},
        {"1.234.567,8", "", "###,##0.00", "1.234.567,80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCheck::checkedNumber(c.text, c.entry, c.pattern), c.expected) << c.text << " / " << c.entry;
}

// Same order as for numbers: the text, then the entry text, and the entry text unchanged when
// neither is a date. The day comes before the month, which the "yyyy.mm.dd (dd)" row proves:
// "1/2/2021" is 1 February there. A part may occur twice in a pattern.
TEST(TextCheck, DatesGoBackToTheEntryTextAndTakeThePattern)
{
    struct Case {
        const char* text;
        const char* entry;
        const char* pattern;
        QString expected;
    };
    const Case cases[] = {
        {"1/2/2021", "", "dd-mm-yyyy", "01-02-2021"},
        {"5.3.2021", "", "dd-mm-yyyy", "05-03-2021"},
        {"31-02-2021", "5/3/2021", "dd-mm-yyyy", "05-03-2021"},  // no date: the entry text, rewritten
        {"31-02-2021", "nada", "dd-mm-yyyy", "nada"},
        {"", "", "dd-mm-yyyy", ""},
        {"x", "1/2/2021", "", "1/2/2021"},   // empty pattern: put back, not rewritten
        {"3/4/2021", "", "", "3/4/2021"},
        {"1/2/2021", "", "yyyy.mm.dd (dd)", "2021.02.01 (01)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCheck::checkedDate(c.text, c.entry, c.pattern), c.expected) << c.text << " / " << c.entry;
}

// A window with two text boxes, active, so focus moves between them as for a user.
struct TwoBoxes : ::testing::Test {
    // The handlers are connected last, so the events raised while the window is built and focus
    // settles in the second box are not recorded. Each test therefore begins with no changes, no
    // keys and the first box unfocused.
    TwoBoxes()
    {
        window.setFont(pinnedFont());
        first.setGeometry(10, 10, 120, 34);
        second.setGeometry(10, 60, 120, 34);
        // An empty bag gives this box the values of absent keys, which are not those of a new
        // instance: FormatarNum, for one, becomes "###,##0.00" instead of empty.
        second.readBag({});
        window.resize(200, 110);
        window.show();
        QApplication::setActiveWindow(&window);
        leaveFirst();
        QObject::connect(&first, &TextBox::Change, &first, [this] { ++changes; }, Qt::DirectConnection);
        QObject::connect(&first, &TextBox::KeyPress, &first, [this](qint16& key) { pressed.append(key); },
                         Qt::DirectConnection);
    }
    // Focus goes to the inner line edit, as the frame around it is not what takes the typing. The
    // Tab reason matters: a plain QLineEdit selects its whole text on it, which these boxes must
    // not do unasked.
    void enterFirst() { first.box()->setFocus(Qt::TabFocusReason); }
    void leaveFirst() { second.box()->setFocus(Qt::TabFocusReason); }
    void type(QKeySequence keys) { QTest::keySequence(first.box(), keys); }

    // Must stay declared before the boxes. Members are destroyed in reverse order, so the boxes go
    // first and detach from their parent; the other way round the window would delete children
    // that are members, and they would be destroyed twice.
    QWidget window;
    Txt first{&window};
    Txt second{&window};
    int changes = 0;
    // The codes as KeyPress first delivered them. This recorder is connected before any handler a
    // test adds, and Qt calls slots in connection order, so it sees a key before a later handler
    // changes it.
    QList<qint16> pressed;
};

TEST_F(TwoBoxes, NumericKeyTableUnderTheDecimalComma)
{
    // Gives Ctrl+V something to paste, so the empty result with numbers only shows a cancelled
    // shortcut and not an empty clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    struct Case {
        bool numbersOnly;
        QKeySequence keys;
        QString expected;
    };
    const Case cases[] = {
        {true, QKeySequence(Qt::Key_7), "7"},
        {true, QKeySequence(Qt::Key_Period), ","},
        {true, QKeySequence(Qt::Key_Comma), ","},  // the comma of a Portuguese keyboard
        {true, QKeySequence(Qt::Key_Minus), "-"},
        {true, QKeySequence(Qt::Key_A), ""},
        {true, QKeySequence(Qt::CTRL | Qt::Key_V), ""},  // the clipboard shortcuts are cancelled
        {false, QKeySequence(Qt::CTRL | Qt::Key_V), "99"},
        {false, QKeySequence(Qt::Key_Period), "."},
        {false, QKeySequence(Qt::Key_A), "a"},
    };
    enterFirst();
    for (const Case& c : cases) {
        first.writeSoNumero(c.numbersOnly);
        first.writeTexto(QString());
        type(c.keys);
        EXPECT_EQ(first.Texto(), c.expected) << c.keys.toString().toStdString() << c.numbersOnly;
    }
    // "-" anywhere, Backspace and Enter pass.
    first.writeSoNumero(true);
    first.writeTexto(QString());
    // "1", "-", "2" and a Backspace leave "1-": the sign is accepted after a digit, and the
    // deletion is not filtered out.
    type(QKeySequence(Qt::Key_1));
    type(QKeySequence(Qt::Key_Minus));
    type(QKeySequence(Qt::Key_2));
    type(QKeySequence(Qt::Key_Backspace));
    // Cleared here so that the list holds Enter alone, as 13.
    pressed.clear();
    type(QKeySequence(Qt::Key_Return));
    EXPECT_EQ(first.Texto(), "1-");
    EXPECT_EQ(pressed, QList<qint16>{13});
}

// Point and comma count as the same separator, because a typed point has become a comma by the
// time it is judged. In "1,.5" the point is dropped and the 5 still goes in, giving "1,5".
TEST_F(TwoBoxes, ASecondDecimalSeparatorIsCancelled)
{
    struct Case {
        const char* before;  // the text in the box, wholly selected when `selected`
        bool selected;
        const char* keys;
        QString expected;
    };
    const Case cases[] = {
        {"", false, "12,50", "12,50"},  {"", false, "12.50", "12,50"}, {"", false, "1,5,", "1,5"},
        {"", false, "1.5.", "1,5"},     {"", false, "1,.5", "1,5"},    {"", false, "-0,5", "-0,5"},
        {"3,25", false, ",7", "3,257"}, {"3,25", true, ",7", ",7"},  // the selection the key replaces holds the first
                                                                     // separator
    };
    enterFirst();
    first.writeSoNumero(true);
    for (const Case& c : cases) {
        first.writeTexto(c.before);
        if (c.selected)
            first.box()->selectAll();
        else
            first.box()->end(false);
        QTest::keyClicks(first.box(), c.keys);
        EXPECT_EQ(first.Texto(), c.expected) << c.before << " + " << c.keys;
    }
    // Pasted text goes through the same rule, character by character.
    first.writeTexto(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("1,2.3"));
    QTest::keyClick(first.box(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(first.Texto(), "1,23");
}

TEST_F(TwoBoxes, KeyPressHandlerCancelsOrReplacesTheKey)
{
    // Captured by reference, so each assignment below changes what the connected handler does with
    // the next key.
    qint16 replaceWith = 0;
    QObject::connect(&first, &TextBox::KeyPress, &first, [&](qint16& key) { key = replaceWith; },
                     Qt::DirectConnection);
    enterFirst();
    for (bool numbersOnly : {false, true}) {
        first.writeSoNumero(numbersOnly);
        first.writeTexto(QString());
        replaceWith = 0;
        type(QKeySequence(Qt::Key_3));
        EXPECT_EQ(first.Texto(), "") << numbersOnly;
        // With numbers only, the X key still yields "5". The filter must therefore judge the code
        // the handler left, not the letter that was pressed.
        replaceWith = '5';
        type(QKeySequence(Qt::Key_X));
        EXPECT_EQ(first.Texto(), "5") << numbersOnly;
    }
    EXPECT_EQ(pressed.first(), '3');
    EXPECT_EQ(pressed.last(), 'x');

    // KeyDown and KeyUP carry the key code and the shift state; what their
    // handlers leave is not used.
    QList<std::pair<qint16, qint16>> downs, ups;
    QObject::connect(&first, &TextBox::KeyDown, &first, [&](qint16& k, qint16& s) { downs.append({k, s}); k = 0; },
                     Qt::DirectConnection);
    QObject::connect(&first, &TextBox::KeyUP, &first, [&](qint16& k, qint16& s) { ups.append({k, s}); },
                     Qt::DirectConnection);
    // The handler is still connected and would go on typing "5"; this makes it pass the letter
    // that is really pressed.
    replaceWith = 'Q';
    first.writeSoNumero(false);
    QTest::keyClick(first.box(), Qt::Key_Q, Qt::ShiftModifier);
    // Searched for instead of compared with the whole list, since QTest sends the Shift key as an
    // event of its own around Q. 81 is the code of Q and 1 the Shift state.
    EXPECT_TRUE(downs.contains({81, 1}));
    EXPECT_TRUE(ups.contains({81, 1}));
    // The 5 is left from the loop above. Q arrives although the KeyDown handler set its code to 0.
    EXPECT_EQ(first.Texto(), "5Q");
}

// An upper-casing handler that also refuses "x", as host windows write them.
struct UpperCasing : TwoBoxes {
    // The base class is constructed first, so its recorder runs ahead of this handler and keeps
    // the codes as typed, such as 0xE3 for "ã", while the box receives "Ã".
    UpperCasing()
    {
        QObject::connect(&first, &TextBox::KeyPress, &first,
                         [](qint16& key) {
                             // The code is a single Windows-1252 byte held in 16 bits. It must be
                             // decoded before changing case and encoded again afterwards, or
                             // accented letters would not be handled as letters.
                             const QChar c = Cp1252::decodeChar(static_cast<unsigned char>(key));
                             key = c == u'x' ? 0 : ControlKeys::characterCode(c.toUpper());
                         },
                         Qt::DirectConnection);
    }
    // The route by which "ãx-1.5" reaches the focused box.
    enum Route { InputMethod, ComposedKey, CtrlV, ShiftInsert, ContextMenu, Drop, MiddleButton };
    // Sends the same text by the chosen route. The clipboard is filled for every route, though
    // only some read it, so a route that wrongly pasted as well would show up as extra characters.
    void send(Route route)
    {
        const QString text = QStringLiteral("ãx-1.5");
        QGuiApplication::clipboard()->setText(text);
        QLineEdit* box = first.box();
        switch (route) {
        case InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
            break;
        }
        case ComposedKey: {
            // One key event carrying the whole text and no key code, so the box must split it into
            // characters itself.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
            QApplication::sendEvent(box, &key);
            break;
        }
        case CtrlV: QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); break;
        case ShiftInsert: QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); break;
        case ContextMenu: {
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(box, &menuEvent);
            auto* menu = box->findChild<QMenu*>();
            // A failed assertion here ends only this method; the calling test goes on and then
            // fails on its own comparisons.
            ASSERT_TRUE(menu);
            const QList<QAction*> actions = menu->actions();
            // Matched by its beginning, because the action's text may carry the shortcut after the
            // name. The name is taken from QLineEdit's own translation, so the search also works
            // in another language.
            auto paste = std::find_if(actions.begin(), actions.end(),
                                      [](QAction* a) { return a->text().startsWith(QLineEdit::tr("&Paste")); });
            ASSERT_NE(paste, actions.end());
            (*paste)->trigger();
            menu->close();
            break;
        }
        case Drop: {
            QMimeData data;
            // The second line must not arrive: the typed result is the same as for the routes
            // without it.
            data.setText(text + QStringLiteral("\nsegunda linha"));
            const QPoint at(box->width() - 2, 5);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &drop);
            break;
        }
        case MiddleButton:
            // On platforms without a primary selection a middle click pastes nothing, and the
            // expected row is then empty.
            if (QGuiApplication::clipboard()->supportsSelection())
                QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(box->width() - 2, 5));
            break;
        }
    }
};

// Each route runs twice, without and with the numbers-only filter. KeyPress sees the same six
// characters both times, since the filter works after it; only Ctrl+V differs. The handler drops
// "x" and raises "ã", the filter then refuses "Ã" and turns the point into a comma, so "ãx-1.5"
// ends as "Ã-1.5" or "-1,5".
TEST_F(UpperCasing, EveryRouteTypesCharacterByCharacterThroughKeyPressAndTheFilter)
{
    const bool selectionPastes = QGuiApplication::clipboard()->supportsSelection();
    struct Case {
        Route route;
        QList<qint16> pressed, pressedNumbersOnly;  // what KeyPress saw
        QString typed, numbersOnly;
    };
    const QList<qint16> characters{0xE3, 'x', '-', '1', '.', '5'};
    const QList<qint16> selection = selectionPastes ? characters : QList<qint16>{};  // X11 only
    const Case cases[] = {
        {InputMethod, characters, characters, "Ã-1.5", "-1,5"},
        {ComposedKey, characters, characters, "Ã-1.5", "-1,5"},
        {CtrlV, QList<qint16>{22} + characters, {22}, "Ã-1.5", ""},  // the filter cancels Ctrl+V itself
        {ShiftInsert, characters, characters, "Ã-1.5", "-1,5"},
        {ContextMenu, characters, characters, "Ã-1.5", "-1,5"},
        {Drop, characters, characters, "Ã-1.5", "-1,5"},  // up to the line break, as a one-line box takes it
        {MiddleButton, selection, selection, selectionPastes ? "Ã-1.5" : "", selectionPastes ? "-1,5" : ""},
    };
    enterFirst();
    for (const Case& c : cases) {
        for (bool numbersOnly : {false, true}) {
            first.writeSoNumero(numbersOnly);
            first.writeTexto(QString());
            pressed.clear();
            send(c.route);
            EXPECT_EQ(pressed, numbersOnly ? c.pressedNumbersOnly : c.pressed) << c.route;
            EXPECT_EQ(first.Texto(), numbersOnly ? c.numbersOnly : c.typed) << c.route << " " << numbersOnly;
        }
    }
}

TEST_F(UpperCasing, ACommittedCharacterReplacesThePreeditAndTypesAtTheCursor)
{
    enterFirst();
    first.writeTexto("ab");
    first.writeSelStart(1);
    // Text still being composed raises no KeyPress, so only the committed "é", 0xE9, is in the
    // list at the end. The accent on display is gone, and the letter lands between "a" and "b" in
    // upper case.
    QInputMethodEvent compose(QStringLiteral("´"), {});
    QApplication::sendEvent(first.box(), &compose);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(first.box(), &commit);
    EXPECT_EQ(first.Texto(), "aÉb");
    EXPECT_EQ(pressed, QList<qint16>{0xE9});
}

// Text with its accents as separate marks (as some programs paste it) is held
// composed, whichever way it came; a path box keeps what it is given.
TEST_F(TwoBoxes, TheBoxHoldsItsTextComposedAndAPathBoxAsGiven)
{
    // Here "é" is two characters, an "e" and a combining accent. It has to be joined before
    // KeyPress, as a code of one byte has no room for the separate mark.
    const QString jose = QStringLiteral("José").normalized(QString::NormalizationForm_D);
    enterFirst();
    first.writeTexto(QString());
    QGuiApplication::clipboard()->setText(jose);
    pressed.clear();
    changes = 0;
    type(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(first.Texto(), QStringLiteral("José"));
    EXPECT_EQ(pressed, (QList<qint16>{22, 'J', 'o', 's', 0xE9})) << "KeyPress sees the letter";

    // A mark typed after its letter joins it, and the cursor stays behind it.
    first.writeTexto(QStringLiteral("Sao"));
    first.writeSelStart(2);
    // U+0303, the combining tilde, sent with the cursor behind the "a". Joining replaces two
    // characters by one, so the cursor must end at 2, behind "ã", and not at 3.
    QKeyEvent til(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0303)));
    QApplication::sendEvent(first.box(), &til);
    EXPECT_EQ(first.Texto(), QStringLiteral("São"));
    EXPECT_EQ(first.SelStart(), 2);

    changes = 0;
    first.writeTexto(jose);
    EXPECT_EQ(first.Texto(), QStringLiteral("José"));
    // Composing a written text must not show as a second change.
    EXPECT_EQ(changes, 1);

    second.setPathBox(true);
    second.writeTexto(jose);
    // QString compares character by character, so this fails if the marks were joined. A file name
    // may be stored in the separate form, and a joined one could then name no existing file.
    EXPECT_EQ(second.Texto(), jose);
}

TEST_F(TwoBoxes, PunctuationKeysCarryTheirKeyCodes)
{
    // These are codes of keys, not of characters: the period key is 190 here, while KeyPress would
    // carry 46 for its character. Release must report the same code as press.
    QList<qint16> downs, ups;
    QObject::connect(&first, &TextBox::KeyDown, &first, [&](qint16& k, qint16&) { downs.append(k); },
                     Qt::DirectConnection);
    QObject::connect(&first, &TextBox::KeyUP, &first, [&](qint16& k, qint16&) { ups.append(k); },
                     Qt::DirectConnection);
    enterFirst();
    for (Qt::Key key : {Qt::Key_Period, Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Semicolon})
        QTest::keyClick(first.box(), key);
    EXPECT_EQ(downs, (QList<qint16>{190, 188, 189, 187, 186}));
    EXPECT_EQ(ups, downs);
}

TEST_F(TwoBoxes, DestroyingAFocusedBoxRunsNoLeavingCodeAndRaisesNothing)
{
    // Allocated with new because the test deletes it itself while it has the focus. The number
    // check and the pattern are set so that any leaving code would have something to rewrite.
    auto* box = new Txt(&window);
    box->setGeometry(10, 10, 120, 34);
    box->writeValNum(true);
    box->writeFormatarNum("0.00");
    box->show();
    box->box()->setFocus(Qt::TabFocusReason);
    box->writeTexto("12,5");  // leaving would rewrite it as 12,50
    ASSERT_EQ(QApplication::focusWidget(), box->box());
    int raised = 0;
    // Connected after the text is written, so that write is not counted. The window is the context
    // because it outlives the box.
    QObject::connect(box, &TextBox::Change, &window, [&] { ++raised; }, Qt::DirectConnection);
    delete box;
    EXPECT_EQ(raised, 0);
}

TEST_F(TwoBoxes, SelectionIsSixteenBitAndTheTextIsNotCut)
{
    // Longer than 32767, the largest position a 16-bit member can return; the text itself has no
    // such limit.
    const QString text(40000, u'7');
    first.writeTexto(text);
    EXPECT_EQ(first.Texto().size(), 40000);
    first.writeSelStart(32767);
    EXPECT_EQ(first.SelStart(), 32767);
    struct Case {
        const char* member;
        int value;
        int error;
    };
    // Two different refusals: a value too large for 16 bits is an overflow, error 6, while -1 fits
    // but is no valid position or length, error 380.
    const Case writes[] = {{"SelStart", 32768, 6}, {"SelLength", 40000, 6}, {"SelStart", -1, 380},
                           {"SelLength", -1, 380}};
    for (const Case& c : writes) {
        try {
            first.writeMember(c.member, c.value);
            ADD_FAILURE() << c.member << " " << c.value;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, c.error) << c.member << " " << c.value;
        }
    }
    // Set on the line edit directly, since SelStart could not be written that high. Reading then
    // has to throw instead of returning a wrapped number: 35000 would come back as -30536.
    first.box()->setCursorPosition(35000);
    EXPECT_THROW(first.readMember("SelStart"), VbError);
    first.box()->setSelection(0, 35000);
    EXPECT_THROW(first.readMember("SelLength"), VbError);
}

TEST_F(TwoBoxes, FocusColoursEnteringAndLeaving)
{
    first.writeBackcolor(0xEEEEEE);
    first.writeForeColor(0x111111);
    first.writeForeColorFoco(0x222222);
    first.writeCorFoco(0x00FFFF);
    enterFirst();
    // Backcolor() itself returns the focus colour while the box is focused, so code that reads it
    // then does not get the box's resting colour.
    EXPECT_EQ(first.Backcolor(), 0x00FFFFu);
    EXPECT_EQ(first.boxColour(), 0x00FFFFu);
    EXPECT_EQ(first.textColour(), 0x222222u);

    // A background written with the focus holds only until the focus leaves; a
    // text colour shows at once, and the next entry paints ForeColorFoco again.
    first.writeBackcolor(0x0000FF);
    first.writeForeColor(0x333333);
    EXPECT_EQ(first.boxColour(), 0x0000FFu);
    EXPECT_EQ(first.textColour(), 0x333333u);
    leaveFirst();
    // Leaving restores the colour held at entry and discards 0x0000FF. ForeColor is treated
    // differently: the 0x333333 written with the focus stays.
    EXPECT_EQ(first.Backcolor(), 0xEEEEEEu);
    EXPECT_EQ(first.boxColour(), 0xEEEEEEu);
    EXPECT_EQ(first.textColour(), 0x333333u);
    enterFirst();
    EXPECT_EQ(first.textColour(), 0x222222u);
}

TEST_F(TwoBoxes, LeavingChecksDateThenNumberAndRaisesChange)
{
    first.writeValNum(true);
    first.writeFormatarNum("###,##0.00");
    // Written before entering, so it is the entry text. The text is then replaced with the focus
    // inside, and the count cleared, so the one Change below comes from the rewriting.
    first.writeTexto("12,5");
    enterFirst();
    first.writeTexto("1234,5");
    changes = 0;
    leaveFirst();
    EXPECT_EQ(first.Texto(), "1.234,50");
    EXPECT_EQ(changes, 1);

    enterFirst();
    first.writeTexto("abc");
    leaveFirst();
    // The entry text is now the already formatted "1.234,50", and formatting it again gives the
    // same.
    EXPECT_EQ(first.Texto(), "1.234,50");  // the entry text comes back

    first.writeValNum(false);
    first.writeValData(true);
    first.writeFormatarData("dd-mm-yyyy");
    // Entering and leaving without typing is enough to have the date rewritten.
    first.writeTexto("1/2/2021");
    enterFirst();
    leaveFirst();
    EXPECT_EQ(first.Texto(), "01-02-2021");
    // The text already matches its pattern, so the check produces an identical text, and that must
    // raise no Change.
    changes = 0;
    enterFirst();
    leaveFirst();
    EXPECT_EQ(changes, 0);  // nothing to rewrite: no Change
}

TEST_F(TwoBoxes, SelectionOnEntryOnlyWhenAsked)
{
    first.writeTexto("12345");
    enterFirst();
    EXPECT_EQ(first.SelLength(), 0);  // Tab alone selects nothing
    leaveFirst();
    // Takes effect at the next entry, hence the leaving just before. Shift+Tab from the second box
    // then enters the first as a user would.
    first.writeAplicarFoco(true);
    QTest::keyClick(second.box(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), first.box());
    EXPECT_EQ(first.SelStart(), 0);
    EXPECT_EQ(first.SelLength(), 5);
    EXPECT_EQ(first.SelText(), "12345");

    first.writeSelStart(1);
    first.writeSelLength(2);
    // Replaces the two characters from position 1, "23", which turns "12345" into "1ab45".
    first.writeSelText("ab");
    EXPECT_EQ(first.Texto(), "1ab45");
    // A start beyond the end is held at the end, 5, whereas a negative length is an error.
    first.writeSelStart(99);
    EXPECT_EQ(first.SelStart(), 5);
    EXPECT_THROW(first.writeSelLength(-1), VbError);
}

TEST_F(TwoBoxes, AClickOnTheFrameMovesTheFocusIntoTheBoxBeforeClick)
{
    bool focusedAtClick = false;
    QList<QPointF> downs;
    // The focus is looked at inside the handler, because after the click it would be too late to
    // tell which came first.
    QObject::connect(&first, &TextBox::Click, &first, [&] { focusedAtClick = first.box()->hasFocus(); },
                     Qt::DirectConnection);
    QObject::connect(&first, &TextBox::MouseDown, &first,
                     [&](qint16&, qint16&, float& x, float& y) { downs.append({x, y}); }, Qt::DirectConnection);
    leaveFirst();
    QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(focusedAtClick);
    QTest::mouseClick(first.box(), Qt::LeftButton, {}, QPoint(4, 3));
    EXPECT_EQ(downs, (QList<QPointF>{{15, 15}, {60, 45}}));  // frame and box each from their own corner
}

TEST(Txt, EnabledPaintsTheTextAndABagStoredDisabledTakesNoFocus)
{
    Txt box;
    box.readBag({{"forecolor", 0x123456u}, {"corenabled", 0x0000FFu}, {"enabled", false}});
    EXPECT_FALSE(box.Enabled());
    // CorEnabled is painted by a later write of Enabled, not by reading a disabled state from the
    // bag. That is why the box has to be enabled and disabled again before 0x0000FF appears.
    EXPECT_EQ(box.textColour(), 0x123456u);  // read disabled, still in ForeColor
    box.writeEnabled(true);
    box.writeEnabled(false);
    EXPECT_EQ(box.textColour(), 0x0000FFu);
    // Written while disabled, so it has to wait: the colour shows once the box is enabled.
    box.writeForeColor(0x654321);
    box.writeEnabled(true);
    EXPECT_EQ(box.textColour(), 0x654321u);
}

TEST(Txt, EachImpossibleLayoutStepWarnsOnce)
{
    int warnings = 0;
    // The handler is shared by all text boxes. It is put back at the end because the replacement
    // refers to a local counter that dies with this test; for the same reason no fatal assertion
    // may end the test early.
    const auto keep = TextBox::sizeWarning();
    TextBox::sizeWarning() = [&](QWidget*) { ++warnings; };
    Txt box;
    shown(box, 100, 34);
    // 30 twips are left free on each side: 1500 - 60 = 1440 and 510 - 60 = 450.
    EXPECT_EQ(box.boxTwips(), QRectF(30, 30, 1440, 450));
    struct Case {
        QSize pixels;
        int warnings;
        QRectF box;
    };
    // Three pixels are 45 twips, less than the 60 of both margins, so that step fails, warns and
    // keeps its former value. Four pixels are exactly 60 and give an empty but valid box. The rows
    // share one box and their order matters: after the 4 × 4 row the failing ones would keep zeros
    // instead of 1440 and 450.
    const Case cases[] = {
        {{100, 3}, 1, QRectF(30, 30, 1440, 450)},  // 45 twips high: the height step fails, the width is taken
        {{3, 3}, 2, QRectF(30, 30, 1440, 450)},
        {{4, 4}, 0, QRectF(30, 30, 0, 0)},
    };
    for (const Case& c : cases) {
        warnings = 0;
        box.resize(c.pixels);
        EXPECT_EQ(warnings, c.warnings) << c.pixels.width() << "x" << c.pixels.height();
        EXPECT_EQ(box.boxTwips(), c.box);
    }
    TextBox::sizeWarning() = keep;
}

TEST(Txt, BagKeysDefaultsAndPatternsOfANewInstance)
{
    Txt fresh;
    PropertyBag bag;
    fresh.writeBag(bag);
    EXPECT_EQ(bag.value("FormatarNum"), QVariant(QString()));  // empty patterns are unlike the defaults
    EXPECT_EQ(bag.value("Texto"), QVariant(QStringLiteral("Text1")));
    EXPECT_EQ(bag.value("BorderSize"), QVariant::fromValue(qint16(2)));
    Txt copy;
    copy.readBag(bag);
    // An absent key would read as "###,##0.00", so the empty pattern survives only because it was
    // written out.
    EXPECT_EQ(copy.FormatarNum(), QString());
    EXPECT_EQ(copy.LinInfDirCor(), 0xE0E0E0u);

    Txt stored;
    stored.readBag({{"texto", QStringLiteral("abc")}, {"passchar", QStringLiteral("*")}, {"alinhamento", qint16(1)}});
    EXPECT_EQ(stored.FormatarNum(), "###,##0.00");
    EXPECT_EQ(stored.Backcolor(), 0x80000012u);
    EXPECT_EQ(stored.box()->displayText(), "***");
    stored.writePassChar("#x");  // the first character masks
    EXPECT_EQ(stored.box()->displayText(), "###");
    stored.writePassChar(QString());
    EXPECT_EQ(stored.box()->displayText(), "abc");
    EXPECT_EQ(stored.box()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(stored.readMember("TEXTO"), QVariant(QStringLiteral("abc")));
    EXPECT_THROW(stored.writeAlinhamento(3), VbError);
}

TEST(TxtR, OutlineKindsWidthsAndPlaces)
{
    TxtR box;
    EXPECT_EQ(box.TipoBorda(), 4);
    const std::pair<int, int> kinds[] = {{2, 2}, {5, 4}, {9, 4}, {0, 0}};
    // Kinds above 4 are held at 4, a negative one is refused. The width is more lenient: 0 and -3
    // both become 1.
    for (auto [written, kind] : kinds) {
        box.writeTipoBorda(written);
        EXPECT_EQ(box.TipoBorda(), kind) << written;
    }
    EXPECT_THROW(box.writeTipoBorda(-1), VbError);
    for (int width : {0, -3}) {
        box.writeBorderSize(width);
        EXPECT_EQ(box.BorderSize(), 1);
    }
    box.writeBorderSize(3);
    EXPECT_EQ(box.readMember("BorderSize"), QVariant(3));

    shown(box, 400, 80);  // 6000 × 1200 twips
    // The outline lies 10 twips in on every side. The box inside keeps 30 twips left and right,
    // and its height of 235 is centred on the middle at 600 instead of filling the outline.
    EXPECT_EQ(box.outlineTwips(), QRectF(10, 10, 5980, 1180));
    EXPECT_EQ(box.boxTwips(), QRectF(30, 600 - 117.5, 5940, 235));

    Notifications seen(box);
    box.writeMember("texto", QStringLiteral("x"));
    // Members are found whatever their case, but the notification carries the declared spelling.
    EXPECT_EQ(seen.keys, QStringList{"Texto"});
    EXPECT_THROW(box.readMember("LinSupEsqCor"), VbError);
}

TEST(TxtR, BagReadsOutlineKeysFirstAndFocusPaintsTheOutlineBackground)
{
    TxtR box;
    box.readBag({{"tipoborda", qint16(2)}, {"backcolor", 0xF0F0F0u}, {"corfoco", 0x00FFFFu}});
    EXPECT_EQ(box.CorBorda(), 0x80000012u);
    EXPECT_EQ(box.TipoBorda(), 2);
    EXPECT_EQ(box.BorderSize(), 1);
    PropertyBag bag;
    box.writeBag(bag);
    QStringList keys;
    for (const auto& e : bag.entries())
        keys.append(e.key);
    // Width and outline colour were read from absent keys and equal the defaults, so they are not
    // stored; "Font" is there although it was never set.
    EXPECT_EQ(keys, QStringList({"TipoBorda", "BackColor", "CorFoco", "Font"}));

    QWidget window;
    // Done before the window is shown, so the box becomes visible together with it and can take
    // the focus.
    box.setParent(&window);
    QLineEdit other(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box.box()->setFocus();
    EXPECT_EQ(box.Backcolor(), 0x00FFFFu);
    other.setFocus();
    EXPECT_EQ(box.Backcolor(), 0xF0F0F0u);
    // The window is declared after the box and so destroyed before it. Still a child, the box
    // would be deleted by the window although it lives on the stack.
    box.setParent(nullptr);
}

}  // namespace
