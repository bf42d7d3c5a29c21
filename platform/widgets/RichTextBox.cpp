/*
 * A rich-text box that loads, saves and pastes RTF and offers its text and selection as character
 * positions. Files pass through setTextRTF() and TextRTF(), and m_fileName changes only after the
 * file step has succeeded. Character formats are merged into the selection, while paragraph
 * formats and bullets are set paragraph by paragraph inside one edit block. Indents come in and go
 * out in twips but stand in the document as pixels.
 */
#include "platform/widgets/RichTextBox.h"

#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/ComposedEntry.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QUrl>
#include <atomic>

namespace {

constexpr qint64 LargestFile = qint64(64) << 20;  // no help topic or letter comes near
// One count for every box, so names made by insertPicture() in different boxes do not meet.
std::atomic<quint64> g_pictureNumber{0};

// Fixed at 15 twips to the pixel, so a margin of 30 pixels is 450 twips on any screen;
// setLineWidthTwips() goes by the screen's own dpi instead.
double toTwips(double pixels) { return pixels * Twips::PerPixel; }
double toPixels(double twips) { return twips / Twips::PerPixel; }

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Tied to the document the box holds now; one given later by setDocument() would need its own
    // keep().
    ComposedEntry::keep(this);
}

Failure RichTextBox::LoadFile(const QString& path)
{
    FileAccess::Content c;
    if (const Failure f = failureOf([&] { c = FileAccess::read(Paths::resolve(path), path, LargestFile); }); f)
        return f;
    if (!c.existed)
        return FileAccess::missing(path);
    // Exactly 64 MiB, 67108864 bytes, still opens; one byte more is refused before the document is
    // touched.
    if (c.bytes.size() > LargestFile)
        return {0, QStringLiteral("O ficheiro \"%1\" é demasiado grande para ser aberto.").arg(path)};
    const QByteArray& bytes = c.bytes;
    setTextRTF(bytes);
    m_fileName = path;
    return {};
}

Failure RichTextBox::SaveFile(const QString& path)
{
    // After a failure the old name and the modified mark stay as they were.
    if (Failure f = saveWholeFile(path, TextRTF()); f)
        return f;
    m_fileName = path;
    document()->setModified(false);
    return {};
}

QByteArray RichTextBox::TextRTF() const { return Rtf::write(*document()); }

void RichTextBox::setTextRTF(QByteArrayView rtf)
{
    Rtf::read(rtf, *document());
    // A new cursor stands at 0 with nothing selected, so no selection is carried over from the
    // text before.
    setTextCursor(QTextCursor(document()));
}

QString RichTextBox::Text() const
{
    QString t = document()->toRawText();  // unlike toPlainText, keeps non-breaking spaces
    // One character for one, so offsets in the result agree with SelStart() and Find().
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

// The document also counts its closing paragraph mark: an empty box has a count of 1 and a length
// of 0.
int RichTextBox::TextLength() const { return document()->characterCount() - 1; }

int RichTextBox::SelStart() const { return textCursor().selectionStart(); }

void RichTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    // Moves the anchor too, which drops the selection: set the start first and the length after
    // it.
    c.setPosition(std::clamp(start, 0, TextLength()));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // Cut at the end of the text: with 10 characters, start 8 and length 5, the selection ends at
    // 10 and SelLength() gives 2. A negative length selects backwards, and SelStart() then moves
    // with it.
    c.setPosition(std::clamp(start + length, 0, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, u'\n');
    return s;
}

void RichTextBox::setSelText(const QString& text)
{
    // Through the box's own cursor, so the caret ends after the text put in.
    QTextCursor c = textCursor();
    // Replaces the selection if there is one, so an empty text simply deletes it.
    c.insertText(text);
    setTextCursor(c);
}

QTextCharFormat RichTextBox::selectionFormat() const
{
    QTextCursor c = textCursor();
    // Without a selection this is the format the next typed letter takes, which may differ from
    // the text around it.
    if (!c.hasSelection())
        return currentCharFormat();
    // A cursor reports the format of the character before it, so a selection from 4 to 9 is read
    // at 5, its first character. A mixed selection thus answers for its first character alone.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

bool RichTextBox::SelBold() const { return selectionFormat().fontWeight() >= QFont::DemiBold; }
bool RichTextBox::SelItalic() const { return selectionFormat().fontItalic(); }
bool RichTextBox::SelUnderline() const { return selectionFormat().fontUnderline(); }

QColor RichTextBox::SelColor() const
{
    const QTextCharFormat f = selectionFormat();
    // Without a brush the text has no colour of its own and is drawn in the palette's.
    return f.foreground().style() == Qt::NoBrush ? palette().color(QPalette::Text) : f.foreground().color();
}

QString RichTextBox::SelFontName() const
{
    const QStringList families = selectionFormat().fontFamilies().toStringList();
    return families.isEmpty() ? document()->defaultFont().family() : families.first();
}

double RichTextBox::SelFontSize() const
{
    const QTextCharFormat f = selectionFormat();
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : document()->defaultFont().pointSizeF();
}

void RichTextBox::setSelBold(bool on)
{
    // Holds just the one property, so merging leaves font, size and colour of a mixed selection
    // alone. The setters below work the same way.
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(f);
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeCurrentCharFormat(f);
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeCurrentCharFormat(f);
}

void RichTextBox::setSelColor(const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    mergeCurrentCharFormat(f);
}

void RichTextBox::setSelFontName(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeCurrentCharFormat(f);
}

void RichTextBox::setSelFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeCurrentCharFormat(f);
}

// Starts from each paragraph's own format, so whatever `change` does not touch survives even where
// the paragraphs differ. The edit block makes it all one undo step.
void RichTextBox::mergeBlockFormat(const std::function<void(QTextBlockFormat&)>& change)
{
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        QTextCursor at(b);
        QTextBlockFormat f = b.blockFormat();
        change(f);
        at.setBlockFormat(f);
        if (b == last)
            break;
    }
    c.endEditBlock();
}

Qt::Alignment RichTextBox::SelAlignment() const
{
    return textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void RichTextBox::setSelAlignment(Qt::Alignment alignment)
{
    mergeBlockFormat([alignment](QTextBlockFormat& f) { f.setAlignment(alignment); });
}

double RichTextBox::SelIndent() const { return toTwips(textCursor().blockFormat().leftMargin()); }

void RichTextBox::setSelIndent(double twips)
{
    // A negative indent becomes 0; 450 twips become 30 pixels.
    mergeBlockFormat([twips](QTextBlockFormat& f) { f.setLeftMargin(std::max(0.0, toPixels(twips))); });
}

double RichTextBox::SelRightIndent() const { return toTwips(textCursor().blockFormat().rightMargin()); }

void RichTextBox::setSelRightIndent(double twips)
{
    mergeBlockFormat([twips](QTextBlockFormat& f) { f.setRightMargin(std::max(0.0, toPixels(twips))); });
}

bool RichTextBox::SelBullet() const
{
    const QTextList* l = textCursor().block().textList();
    // Qt numbers these styles downwards: disc is -1, circle -2, square -3, and numbered lists
    // begin at -4. The range therefore takes the three bullets and leaves numbering out.
    return l && l->format().style() >= QTextListFormat::ListSquare && l->format().style() <= QTextListFormat::ListDisc;
}

void RichTextBox::setSelBullet(bool on)
{
    QTextCursor c = textCursor();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    QTextList* list = nullptr;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // Taken out of its old list in either case: this alone turns a bullet off, and a numbered
        // paragraph loses its number before it gets a bullet.
        if (QTextList* old = b.textList())
            old->remove(b);
        if (on) {
            // The first paragraph makes the list and the others join it, so the selection ends up
            // as one list.
            if (!list) {
                QTextListFormat f;
                f.setStyle(QTextListFormat::ListDisc);
                f.setIndent(0);  // the paragraph's own indent places it, as in the files
                list = QTextCursor(b).createList(f);
            } else {
                list->add(b);
            }
        }
        if (b == last)
            break;
    }
    c.endEditBlock();
}

int RichTextBox::Find(const QString& text, int start) const
{
    if (text.isEmpty())
        return -1;
    // Without flags the search ignores case; a negative start counts as 0.
    const QTextCursor found = document()->find(text, std::max(0, start));
    return found.isNull() ? -1 : found.selectionStart();
}

void RichTextBox::insertPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    const QUrl name(QStringLiteral("rtfimage:box%1").arg(++g_pictureNumber));
    // The format inserted below carries only the name; the picture itself is found in the document
    // under it.
    document()->addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat f;
    f.setName(name.toString());
    f.setWidth(picture.width());
    f.setHeight(picture.height());
    textCursor().insertImage(f);
}

void RichTextBox::setLineWidthTwips(double twips)
{
    if (twips <= 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    // Design metrics lay the text out as on the printer, whatever the screen.
    document()->setUseDesignMetrics(true);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // At 96 dpi 9072 twips are 604.8 pixels, laid out as 605; a tiny width still gives one pixel.
    setLineWrapColumnOrWidth(std::max(1, Twips::toPixels(twips, logicalDpiX())));
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    // Sent before the key takes effect, so a handler still sees the text as it was. Click comes
    // after Qt's own handling, with the selection already settled.
    emit KeyPress();
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    emit Click();
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    // A picture goes before any RTF or text offered beside it; a null one inserts nothing.
    if (source->hasImage()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    for (const char* type : {"text/rtf", "application/rtf"})
        if (source->hasFormat(QLatin1String(type))) {
            // Read into a document of its own, so the box's text stays and only a fragment goes in
            // at the cursor.
            QTextDocument pasted;
            Rtf::read(source->data(QLatin1String(type)), pasted);
            // The fragment names its pictures; they must come along.
            for (QTextBlock b = pasted.begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat()) {
                        const QUrl name(f.toImageFormat().name());
                        document()->addResource(QTextDocument::ImageResource, name,
                                                pasted.resource(QTextDocument::ImageResource, name));
                    }
            textCursor().insertFragment(QTextDocumentFragment(&pasted));
            // The first RTF type found is enough; going on could paste the same text twice.
            return;
        }
    QTextEdit::insertFromMimeData(source);
}
