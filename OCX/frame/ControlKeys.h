#pragma once
// The character code a typed key gives a control's KeyPress event, and the key
// event that types a code a handler put in its place.
#include "platform/text/Cp1252.h"

#include <QKeyEvent>

namespace ControlKeys {

// The code of a printable character: its Windows-1252 byte ('?' when it has none).
inline qint16 characterCode(QChar c) { return qint16(static_cast<unsigned char>(Cp1252::encodeChar(c))); }

// Ctrl with a letter gives its control character (Ctrl+V 22), Backspace 8,
// Enter 13, Escape 27, a printable character its Windows-1252 code; 0 for a key
// that types no character (arrows, function keys, Tab, modifiers alone).
inline qint16 typedCode(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return qint16(key - Qt::Key_A + 1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return 0;
    return characterCode(text.at(0));
}

// A key event that types `code` (as typedCode reads it back).
inline QKeyEvent typingEvent(qint16 code)
{
    if (code == 8)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    if (code == 13)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (code == 27)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    if (code >= 1 && code <= 26)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_A + code - 1, Qt::ControlModifier, QString(QChar(code)));
    const QChar c = Cp1252::decodeChar(static_cast<unsigned char>(code));
    return QKeyEvent(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

}  // namespace ControlKeys
