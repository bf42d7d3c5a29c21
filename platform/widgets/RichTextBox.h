#pragma once
// The rich-text box of help topics and circular letters: a QTextEdit that
// loads and saves RTF files (our own reader and writer, platform/rtf) and
// offers the selection's formats under the names the windows use. Positions
// are zero-based character offsets in the box's text, one character for each
// paragraph break; indents are in twips.
#include "platform/Failure.h"

#include <QTextEdit>
#include <functional>

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The file last loaded or saved.
    QString FileName() const { return m_fileName; }
    // Replaces the content with the file's (RTF, or plain text in code page
    // 1252). A file that cannot be read leaves the content as it was.
    Failure LoadFile(const QString& path);
    // Writes the content as RTF in place of the file; on failure the old file
    // stays as it was.
    Failure SaveFile(const QString& path);
    QByteArray TextRTF() const;
    void setTextRTF(QByteArrayView rtf);
    QString Text() const;
    // The length of the text (paragraph breaks count one).
    int TextLength() const;

    int SelStart() const;
    void setSelStart(int start);  // empties the selection
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);

    // Character formats of the selection: of its first character, or where
    // typing would go when nothing is selected.
    bool SelBold() const;
    void setSelBold(bool on);
    bool SelItalic() const;
    void setSelItalic(bool on);
    bool SelUnderline() const;
    void setSelUnderline(bool on);
    QColor SelColor() const;
    void setSelColor(const QColor& colour);
    QString SelFontName() const;
    void setSelFontName(const QString& name);
    double SelFontSize() const;
    void setSelFontSize(double points);

    // Paragraph formats of the selection's paragraphs (read from the first).
    Qt::Alignment SelAlignment() const;
    void setSelAlignment(Qt::Alignment alignment);
    double SelIndent() const;
    void setSelIndent(double twips);
    double SelRightIndent() const;
    void setSelRightIndent(double twips);
    bool SelBullet() const;
    void setSelBullet(bool on);

    // Where `text` occurs from `start` on, ignoring letter case, also inside
    // words; -1 when it does not. The selection does not move.
    int Find(const QString& text, int start = 0) const;

    // Inserts the picture at the caret, in place of the selection.
    void insertPicture(const QImage& picture);

    // Breaks the lines at `twips` as a printer would lay them out; 0 breaks
    // them at the box's width again.
    void setLineWidthTwips(double twips);

signals:
    // The user pressed a key in the box (before the box acts on it).
    void KeyPress();
    // The user clicked in the text.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QTextCharFormat selectionFormat() const;
    void mergeBlockFormat(const std::function<void(QTextBlockFormat&)>& change);

    QString m_fileName;
};
