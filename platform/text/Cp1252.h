#pragma once
// Windows-1252: the code page of every text stored in the data folder.
#include <QByteArray>
#include <QString>

namespace Cp1252 {

// Characters outside the code page become '?', one for each character (a
// surrogate pair gives one).
QByteArray encode(QStringView text);
// Every byte maps to one character (the five unassigned bytes map to their C1 controls).
QString decode(QByteArrayView bytes);

// The byte of one character, or '?' when it has none.
char encodeChar(QChar c);
QChar decodeChar(unsigned char b);
// decode(bytes) as UTF-8, written at `out` without the text in between; `out`
// must have room for three bytes per byte given. Returns the end written.
char* toUtf8(QByteArrayView bytes, char* out);
// Stored bytes without the bytes around them that stand for blank characters:
// what trimming their decoded text takes away.
QByteArrayView trimmedByPage(QByteArrayView bytes);
inline QByteArrayView trimmed(QByteArrayView bytes)
{
    // Most texts begin and end with a printable ASCII character, never blank:
    // nothing to take away, no call made.
    const auto visivel = [](char c) { return c > 0x20 && c < 0x7F; };
    if (bytes.isEmpty() || (visivel(bytes.front()) && visivel(bytes.back())))
        return bytes;
    return trimmedByPage(bytes);
}

// Case mapping that stays in the code page: a character whose capital (or
// small) letter the page lacks ("µ", "ƒ") is kept as it is, so a stored text
// never turns into "?".
QChar toUpper(QChar c);
QChar toLower(QChar c);

}  // namespace Cp1252
