/*
 * Listens to the change signals of line edits and documents and rewrites whatever arrives
 * uncomposed. A line edit is rewritten whole, from inside its own textChanged; a document notes
 * the changed span in contentsChange and composes the paragraphs it touches in contentsChanged.
 * Every rewrite raises the same signals again, and the isComposed() test is what ends that
 * recursion.
 */
#include "platform/widgets/ComposedEntry.h"

#include "platform/text/ComposedText.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <memory>

namespace ComposedEntry {

void keep(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        if (ComposedText::isComposed(text))
            return;
        // Worked out before setText(), which moves the cursor to the end of the new text.
        const qsizetype cursor = ComposedText::positionInComposed(text, box->cursorPosition());
        box->setText(ComposedText::composed(text));
        box->setCursorPosition(int(cursor));
    });
}

namespace {

// Composes one paragraph in place: only the letters that change are
// replaced, so formats and the cursor elsewhere stay as they were.
void composeBlock(QTextDocument* document, const QTextBlock& block)
{
    const QString text = block.text();
    if (ComposedText::isComposed(text))
        return;
    const QString composed = ComposedText::composed(text);
    qsizetype first = 0;
    while (first < composed.size() && composed[first] == text[first])
        ++first;
    // Stops where the common start ended, so the two never overlap. If "a", "e", a combining acute
    // and "b" compose to "aéb", first is 1 and last is 1: positions 1 to 3 give way to "é".
    qsizetype last = 0;
    while (last < composed.size() - first && composed[composed.size() - 1 - last] == text[text.size() - 1 - last])
        ++last;
    QTextCursor c(document);
    c.setPosition(block.position() + int(first));
    c.setPosition(block.position() + int(text.size() - last), QTextCursor::KeepAnchor);
    c.insertText(composed.mid(first, composed.size() - first - last));
}

}  // namespace

void keep(QTextDocument* document)
{
    // What changed is noted as it changes and composed once the change is
    // over: the document is not edited while it reports an edit.
    auto from = std::make_shared<int>(-1);
    auto to = std::make_shared<int>(-1);
    // A pure removal adds nothing but still marks its position, since letters that now meet there
    // may compose.
    QObject::connect(document, &QTextDocument::contentsChange, document, [from, to](int position, int, int added) {
        *from = *from < 0 ? position : std::min(*from, position);
        *to = std::max(*to, position + added);
    });
    QObject::connect(document, &QTextDocument::contentsChanged, document, [document, from, to] {
        if (*from < 0)
            return;
        // Cleared before composing: composeBlock() edits the document, and the signals of that
        // edit must note a span of their own.
        const int begin = std::exchange(*from, -1);
        const int end = std::exchange(*to, -1);
        QTextBlock block = document->findBlock(begin);
        const QTextBlock lastBlock = document->findBlock(end);
        while (block.isValid()) {
            const QTextBlock next = block.next();
            const bool last = block == lastBlock;
            composeBlock(document, block);
            if (last)
                break;
            block = next;
        }
    });
}

void keep(QTextEdit* box) { keep(box->document()); }
void keep(QPlainTextEdit* box) { keep(box->document()); }

QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    return ComposedText::composed(QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok));
}

}  // namespace ComposedEntry
