// The rich-text box as the help viewer and the letter editor use it: files
// in and out, selection formats, search, pictures, and what the user types.
#include "platform/widgets/RichTextBox.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Drives a RichTextBox through its calls and through Qt events, one behaviour to a test. Formats
// and positions apply to the current selection, so each step sets the selection before it reads or
// changes a format. What must survive a save is checked on a second box loaded from the first
// one's TextRTF. The clipboard is shared by the whole application, so each paste fills it first.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(RTF_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

TEST(RichTextBox, SavesWhatItLoadedAndLoadsWhatItSaved)
{
    // Relative names such as ajuda\geral.rtf are looked up inside this folder, so it must exist
    // before the first load.
    TempDataFolder folder;
    QDir().mkdir(folder.file("ajuda"));
    // Stored with a capital G but asked for in lower case, so the load works only if the name is
    // matched against the folder's entries.
    folder.writeBytes("ajuda/Geral.rtf", fixture("word.rtf"));
    RichTextBox box;
    // Either separator, any letter case, as topic paths are written.
    ASSERT_FALSE(box.LoadFile(QStringLiteral("ajuda\\geral.rtf")));
    EXPECT_EQ(box.FileName(), QStringLiteral("ajuda\\geral.rtf"));
    // The box's own RTF is the reference, not the fixture's bytes: another program wrote those,
    // and a save need not repeat them.
    const QByteArray loaded = box.TextRTF();
    ASSERT_FALSE(box.SaveFile(QStringLiteral("ajuda\\geral.rtf")));
    EXPECT_EQ(folder.bytes("ajuda/Geral.rtf"), loaded);  // saved under its own name
    EXPECT_FALSE(QFile::exists(folder.file("ajuda/geral.rtf")));
    RichTextBox again;
    ASSERT_FALSE(again.LoadFile(folder.file("ajuda/Geral.rtf")));
    EXPECT_EQ(again.TextRTF(), loaded);

    // A missing file leaves the content; a full disk leaves the old file.
    const Failure missing = again.LoadFile(QStringLiteral("ajuda\\nada.rtf"));
    EXPECT_FALSE(missing.text.isEmpty());
    EXPECT_EQ(again.TextRTF(), loaded);
    again.setSelStart(0);
    // Twenty thousand letters make the RTF far larger than the 1024 bytes allowed below, so the
    // save must run into the limit.
    again.setSelText(QString(20000, u'x'));
    Failure full;
    {
        FileSizeLimit limit(1024);
        // Without an active limit the save would succeed and the checks after it would say nothing
        // about a full disk.
        ASSERT_TRUE(limit.active());
        full = again.SaveFile(folder.file("ajuda/Geral.rtf"));
    }
    EXPECT_NE(full.text.indexOf(QStringLiteral("disco está cheio")), -1) << full.text.toStdString();
    EXPECT_EQ(folder.bytes("ajuda/Geral.rtf"), loaded);
}

TEST(RichTextBox, SelectionFormatsApplyToTheSelectionAndSurviveASave)
{
    RichTextBox box;
    // \fs16 counts half points, so the text is 8 pt. "texto" takes positions 3 to 7 of the first
    // paragraph, hence start 3 and length 5.
    box.setTextRTF("{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\f0\\fs16 Um texto simples\\par Segundo}");
    box.setSelStart(3);
    box.setSelLength(5);
    EXPECT_EQ(box.SelText(), QStringLiteral("texto"));
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelUnderline(true);
    box.setSelColor(QColor(0, 0, 128));
    box.setSelFontName(QStringLiteral("Arial"));
    box.setSelFontSize(14);
    box.setSelAlignment(Qt::AlignJustify);
    box.setSelIndent(box.SelIndent() + 283.5);
    box.setSelRightIndent(567);
    box.setSelBullet(true);

    RichTextBox back;
    back.setTextRTF(box.TextRTF());
    // The same checks run on both boxes: a failure in both points to a setter, one in the second
    // alone to writing or reading.
    for (RichTextBox* b : {&box, &back}) {
        b->setSelStart(3);
        b->setSelLength(5);
        EXPECT_TRUE(b->SelBold());
        EXPECT_TRUE(b->SelItalic());
        EXPECT_TRUE(b->SelUnderline());
        EXPECT_EQ(b->SelColor(), QColor(0, 0, 128));
        EXPECT_EQ(b->SelFontName(), QStringLiteral("Arial"));
        EXPECT_EQ(b->SelFontSize(), 14);
        EXPECT_EQ(b->SelAlignment(), Qt::AlignJustify);
        // RTF numbers are whole, so 283.5 can come back as 283 or 284; the tolerance takes either.
        EXPECT_NEAR(b->SelIndent(), 283.5, 0.5);
        EXPECT_NEAR(b->SelRightIndent(), 567, 0.5);
        EXPECT_TRUE(b->SelBullet());
        b->setSelStart(0);
        b->setSelLength(2);
        EXPECT_FALSE(b->SelBold());  // the rest of the paragraph kept its look
        EXPECT_EQ(b->SelFontName(), QStringLiteral("Verdana"));
        // The end of the text lies in "Segundo", the paragraph that was never selected.
        b->setSelStart(b->TextLength());
        EXPECT_FALSE(b->SelBullet());  // only the selected paragraph
        EXPECT_EQ(b->SelAlignment(), Qt::AlignLeft);
    }
    box.setSelStart(3);
    box.setSelBullet(false);
    EXPECT_FALSE(box.SelBullet());
    EXPECT_NEAR(box.SelIndent(), 283.5, 0.5);  // the indent stays
}

TEST(RichTextBox, FindIgnoresCaseAndWordsAndLeavesTheSelection)
{
    RichTextBox box;
    // The line break counts as one character: "[Nome]" starts at 5, the break is at 12 and
    // "[NOME]" starts at 22. A search from 6 therefore finds 22, and "nome]x" skips the first
    // name, which a comma follows.
    box.setPlainText(QStringLiteral("Caro [Nome],\nEstimado [NOME]x"));
    box.setSelStart(2);
    struct Case {
        const char* text;
        int start;
        int found;
    } cases[] = {{"[nome]", 0, 5}, {"[nome]", 6, 22}, {"nome]x", 0, 23}, {"[Morada]", 0, -1}, {"", 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(box.Find(QString::fromLatin1(c.text), c.start), c.found) << c.text;
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 0);
}

// Accents that come as separate marks (set, pasted, typed) are held as their
// letters; the formats around them stay.
TEST(RichTextBox, TextIsHeldComposedWhereverItComesFrom)
{
    // Form D splits é into e and a combining acute, the form the box has to put together again.
    const auto marcas = [](const QString& t) { return t.normalized(QString::NormalizationForm_D); };
    RichTextBox box;
    box.setPlainText(marcas(QStringLiteral("Caro José,\nFesta São João")));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Caro José,\nFesta São João"));

    box.setSelStart(0);
    box.setSelLength(4);
    box.setSelBold(true);
    QApplication::clipboard()->setText(marcas(QStringLiteral(" Conceição")));
    // Position 9 is just after "José" only when é counts as one character; held as two, it would
    // fall between the e and its accent.
    box.setSelStart(9);
    box.paste();
    EXPECT_EQ(box.Text(), QStringLiteral("Caro José Conceição,\nFesta São João"));
    box.setSelStart(1);
    EXPECT_TRUE(box.SelBold());

    box.setSelStart(box.TextLength());
    QTest::keyClick(&box, Qt::Key_A);
    // The accent arrives as a key press of its own after the a. The two must become one á, with
    // the caret still at the end.
    QKeyEvent agudo(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0301)));
    QApplication::sendEvent(&box, &agudo);
    EXPECT_EQ(box.Text(), QStringLiteral("Caro José Conceição,\nFesta São Joãoá"));
    EXPECT_EQ(box.SelStart(), box.TextLength());
}

TEST(RichTextBox, TypingIsAKeyPressAndAPastedPictureGoesToTheCaret)
{
    RichTextBox box;
    QSignalSpy keys(&box, &RichTextBox::KeyPress);
    box.setPlainText(QStringLiteral("ab"));  // the caret at the start
    // Text set by code lands at the caret without a KeyPress signal, giving "cab" with the caret
    // after the c; the typed x then makes "cxab".
    box.setSelText(QStringLiteral("c"));
    EXPECT_EQ(keys.count(), 0);
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(keys.count(), 1);

    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QApplication::clipboard()->setImage(red);
    box.setSelStart(1);
    box.paste();
    EXPECT_EQ(box.Text(), QStringLiteral("c") + QChar::ObjectReplacementCharacter + QStringLiteral("xab"));
    RichTextBox back;
    back.setTextRTF(box.TextRTF());
    QTextCursor c(back.document());
    // A cursor reports the format of the character before it, so position 2 describes the picture
    // at position 1.
    c.setPosition(2);
    ASSERT_TRUE(c.charFormat().isImageFormat());
    const QImage saved =
        back.document()->resource(QTextDocument::ImageResource, QUrl(c.charFormat().toImageFormat().name())).value<QImage>();
    EXPECT_EQ(saved.size(), QSize(3, 2));
    EXPECT_EQ(saved.pixelColor(1, 1), QColor(Qt::red));
}
