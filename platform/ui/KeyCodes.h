#pragma once
// The key, shift and mouse-button codes that control events and windows pass to
// their handlers: letters and digits are their upper-case character codes, the
// other keys the classic virtual-key numbers.
#include <QtGlobal>
#include <Qt>

namespace KeyCodes {

constexpr qint16 Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
                 Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
                 Right = 39, Down = 40, Insert = 45, Delete = 46, Key0 = 48, KeyA = 65, Numpad0 = 96,
                 Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112;
// The punctuation keys of the main keyboard, the same number in every layout.
constexpr qint16 OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190;

// Shift argument of key and mouse events.
constexpr qint16 ShiftMask = 1, CtrlMask = 2, AltMask = 4;
// Button argument of mouse events.
constexpr qint16 LeftButton = 1, RightButton = 2, MiddleButton = 4;

inline qint16 shiftState(Qt::KeyboardModifiers modifiers)
{
    return qint16((modifiers & Qt::ShiftModifier ? ShiftMask : 0) | (modifiers & Qt::ControlModifier ? CtrlMask : 0) |
                  (modifiers & Qt::AltModifier ? AltMask : 0));
}

inline qint16 mouseButtons(Qt::MouseButtons buttons)
{
    return qint16((buttons & Qt::LeftButton ? LeftButton : 0) | (buttons & Qt::RightButton ? RightButton : 0) |
                  (buttons & Qt::MiddleButton ? MiddleButton : 0));
}

// The key code of a pressed key; 0 for a key that has none.
inline qint16 fromQtKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return qint16((keypad ? Numpad0 : Key0) + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint16(KeyA + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Return;
    case Qt::Key_Shift: return Shift;
    case Qt::Key_Control: return Control;
    case Qt::Key_Alt: return Menu;
    case Qt::Key_Pause: return Pause;
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Space: return Space;
    case Qt::Key_PageUp: return PageUp;
    case Qt::Key_PageDown: return PageDown;
    case Qt::Key_End: return End;
    case Qt::Key_Home: return Home;
    case Qt::Key_Left: return Left;
    case Qt::Key_Up: return Up;
    case Qt::Key_Right: return Right;
    case Qt::Key_Down: return Down;
    case Qt::Key_Insert: return Insert;
    case Qt::Key_Delete: return Delete;
    case Qt::Key_Asterisk: return keypad ? Multiply : 0;
    case Qt::Key_Plus: return keypad ? Add : OemPlus;
    case Qt::Key_Minus: return keypad ? Subtract : OemMinus;
    case Qt::Key_Period: return keypad ? Decimal : OemPeriod;
    case Qt::Key_Comma: return keypad ? Decimal : OemComma;
    // A key event names the character typed: ";" comes shifted from the comma
    // key of the Portuguese keyboard, unshifted from its own key elsewhere.
    case Qt::Key_Semicolon: return modifiers & Qt::ShiftModifier ? OemComma : OemSemicolon;
    case Qt::Key_Slash: return keypad ? Divide : 0;
    default: return 0;
    }
}

}  // namespace KeyCodes
