#pragma once
// Text boxes of Qt's own that hold their text composed (ComposedText), as the
// program's text boxes do: what is typed, pasted, dropped or set by code is
// composed in place as it arrives, the cursor kept at its letter, so that the
// box's text has one form when it is read. A window that makes such a box
// itself passes it here once; the rich-text box does so from its constructor.
class QLineEdit;
class QPlainTextEdit;
class QString;
class QTextDocument;
class QTextEdit;
class QWidget;

namespace ComposedEntry {

void keep(QLineEdit* box);
// Every box that shows this document (its text, not its formats, is composed).
void keep(QTextDocument* document);
void keep(QTextEdit* box);
void keep(QPlainTextEdit* box);

// A text asked for in a small dialog (QInputDialog), given back composed.
QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);

}  // namespace ComposedEntry
