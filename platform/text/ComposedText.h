#pragma once
// One form for every text the program holds: composed (Unicode NFC). Some
// programs hand over a letter as two characters, a base and a combining mark
// ("e" and U+0301 for "é"); the same word in the other form would be longer,
// would not be found by a search, would name another file and would not fit
// the code page of the data folder. Text is composed once where it enters the
// program (the text boxes, the readers of outside files), and everything after
// sees one form. The one exception is a path taken from the disk: a file's
// name is taken as the disk spells it.
#include <QString>

namespace ComposedText {

// `text` composed; returned as it is when there is nothing to compose.
QString composed(QStringView text);
// The same, sharing `text` (no copy) when there is nothing to compose.
QString composed(const QString& text);
// True when composing would change nothing.
bool isComposed(QStringView text);
// Where `position` (a place in `text`) lies once `text` is composed.
qsizetype positionInComposed(QStringView text, qsizetype position);
// The first `width` characters of `text` composed (a character beyond the
// Basic Multilingual Plane counts one, as the code page stores it as one "?"):
// a writer cuts to a field's width only after composing.
QString cut(QStringView text, qsizetype width);

}  // namespace ComposedText
