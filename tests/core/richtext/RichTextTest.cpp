// The rich-text services as circular letters use them: the mail merge's
// replacements, pictures at the caret, the printer's line width, and the
// whole text printed to PDF within margins with the page header on page 1.
#include "core/files/GerirFicheiros.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/ItemCabecalho.h"
#include "core/print/PrintHost.h"
#include "core/richtext/PaginasTexto.h"
#include "core/richtext/RichTextAlign.h"
#include "core/richtext/RichTextSubst.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/core/print/PdfReader.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTextBlock>
#include <gtest/gtest.h>

// SubstituirTexto has to move the selection while it works, so each case sets one beforehand and
// checks that the same offsets come back. The search ignores letter case and goes on after the
// inserted text, which is why a replacement containing the keyword does not loop: two occurrences
// count as 2, though four stand in the result.
TEST(RichTextSubst, ReplacesEveryOccurrenceAndPutsTheSelectionBack)
{
    const struct {
        const char* texto;
        const char* procurar;
        const char* substituir;
        const char* resultado;
        int contagem;
    } casos[] = {
        {"[Nome][Nome]", "[Nome]", "Ana", "AnaAna", 2},
        {"Caro [nome], ", "[Nome]", "Ana", "Caro Ana, ", 1},  // any letter case
        {"Sem palavra", "[Nome]", "Ana", "Sem palavra", 0},
        {"[Nome] e [Nome]", "[Nome]", "[Nome] [Nome]", "[Nome] [Nome] e [Nome] [Nome]", 2},  // not searched again
        {"O sócio [Nome]\nmora em [Morada]", "[Morada]", "Rua da Paz, 1", "O sócio [Nome]\nmora em Rua da Paz, 1", 1},
        {"abcabc", "bc", "", "aa", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        RichTextBox caixa;
        caixa.setPlainText(QString::fromUtf8(c.texto));
        caixa.setSelStart(2);
        caixa.setSelLength(3);
        EXPECT_EQ(RichTextSubst::SubstituirTexto(caixa, QString::fromUtf8(c.procurar), QString::fromUtf8(c.substituir)),
                  c.contagem);
        EXPECT_EQ(caixa.toPlainText(), QString::fromUtf8(c.resultado));
        EXPECT_EQ(caixa.SelStart(), 2);  // as offsets, not moved with the text
        // The length is cut where the new text is too short. "aa" has 2 characters, so from offset
        // 2 nothing is left and the length is 0; "AnaAna" has 6 and keeps all 3.
        EXPECT_EQ(caixa.SelLength(), std::min(3, caixa.TextLength() - 2));
    }
}

TEST(RichTextSubst, TheValueTakesTheKeywordsLookAndAPictureGoesToTheCaret)
{
    RichTextBox caixa;
    caixa.setTextRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Caro {\\b [Nome]}, bem-vindo}");
    ASSERT_EQ(RichTextSubst::SubstituirTexto(caixa, "[NOME]", "Ana Maria"), 1);
    // "Caro " fills offsets 0 to 4, so the nine letters of the inserted name start at 5. Offset 16
    // below lies past the comma and blank, back in plain text.
    caixa.setSelStart(5);
    caixa.setSelLength(9);
    EXPECT_EQ(caixa.SelText(), QStringLiteral("Ana Maria"));
    EXPECT_TRUE(caixa.SelBold());
    caixa.setSelStart(16);
    EXPECT_FALSE(caixa.SelBold());

    // Puts a known text on the clipboard first, since inserting a picture must leave the user's
    // clipboard as it was.
    QApplication::clipboard()->setText(QStringLiteral("do utilizador"));
    QImage foto(4, 4, QImage::Format_RGB32);
    foto.fill(Qt::green);
    caixa.setSelStart(0);
    RichTextSubst::ColarImagem(caixa, foto);
    // Qt keeps an inline picture in the text as this one placeholder character.
    EXPECT_EQ(caixa.Text().front(), QChar::ObjectReplacementCharacter);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("do utilizador"));

    RichTextAlign::AlinharParagrafo(caixa, RichTextAlign::PFA_JUSTIFY);
    EXPECT_EQ(caixa.SelAlignment(), Qt::AlignJustify);
    // 99 is no known alignment, so the paragraph must keep the justification set before.
    RichTextAlign::AlinharParagrafo(caixa, 99);
    EXPECT_EQ(caixa.SelAlignment(), Qt::AlignJustify);
}

namespace {

// Collects what the print code tells its host, so a test can read the message where a program
// would show it.
class Anfitriao : public PrintHost {
public:
    void semImpressao(const QString& texto) override { mensagens << texto; }
    QStringList mensagens;
};

// Sends the shared printer to a PDF in a temporary folder and catches both message channels: the
// print host's texts land in anfitriao.mensagens, message boxes in the fixture's own mensagens.
// The destructor undoes these settings because they are global and would otherwise point into a
// fixture that no longer exists.
struct Impressao : ::testing::Test {
    Impressao()
    {
        setPrintHost(&anfitriao);
        MsgBox::setSink([this](QMessageBox::Icon, const QString& t, QMessageBox::StandardButtons) {
            mensagens << t;
            // Answers at once, so no box waits for a click during the test run.
            return QMessageBox::Ok;
        });
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        cabecalho();
    }
    ~Impressao() override
    {
        setPrintHost(nullptr);
        MsgBox::setSink({});
        currentPrinter().setOutputFileName({});
    }

    // A header design with one text, at the top of the page.
    static void cabecalho()
    {
        // The design is saved as two entries, the MED one before the text. Googletest allows
        // ASSERT only in functions returning void, so this work cannot stand directly in the
        // constructor.
        ItemCabecalho med;
        med.Tipo = "MED";
        ItemCabecalho texto;
        texto.Tipo = "TEXTO";
        texto.Texto = "CABECALHO";
        texto.FontName = "Liberation Sans";
        texto.FontSize = 12;
        texto.Left = 1;
        texto.top = 0.2;
        texto.Width = 10;
        texto.Height = 1;
        texto.BackStile = -1;
        EscritorDesenho<ItemCabecalho> w;
        // Only the fields named by the member pointers are assigned to the entry; acrescentar then
        // closes it and the next atribuir starts another.
        w.atribuir(med, &ItemCabecalho::Tipo);
        w.acrescentar();
        w.atribuir(texto, &ItemCabecalho::Tipo, &ItemCabecalho::Texto, &ItemCabecalho::FontName,
                   &ItemCabecalho::FontSize, &ItemCabecalho::Left, &ItemCabecalho::top, &ItemCabecalho::Width,
                   &ItemCabecalho::Height, &ItemCabecalho::BackStile);
        w.acrescentar();
        ASSERT_FALSE(w.gravar("soccab.inf"));  // no failure
    }

    // `linhas` paragraphs "Linha 1" … in Liberation Sans 12.
    static void texto(RichTextBox& caixa, int linhas)
    {
        // RTF counts font sizes in half-points, so \fs24 means 12 points. The last line gets no
        // \par, which would add an empty paragraph at the end.
        QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 ";
        for (int i = 1; i <= linhas; ++i)
            rtf += "Linha" + QByteArray::number(i) + (i < linhas ? "\\par " : "");
        caixa.setTextRTF(rtf + "}");
    }

    // Words of each printed page in reading order of the PDF. The reader counts pages from 1 but
    // the list from 0, so p[0] is page 1.
    QList<QStringList> paginas() const
    {
        QList<QStringList> r;
        for (int i = 1; i <= PdfReader::pages(pdf); ++i)
            r << PdfReader::words(pdf, i);
        return r;
    }

    // Must stay ahead of pdf, whose initialiser calls pasta.file; members are built in the order
    // of their declaration.
    TempDataFolder pasta;
    Anfitriao anfitriao;
    QStringList mensagens;
    const QString pdf = pasta.file("carta.pdf");
};

}  // namespace

TEST_F(Impressao, TheHeaderLiesOverPageOneOnlyAfterItsText)
{
    RichTextBox caixa;
    texto(caixa, 120);
    // -1 is Visual Basic's True and asks for the header; 0 prints without it.
    for (const qint16 cabecalho : {-1, 0}) {
        SCOPED_TRACE(cabecalho);
        // Without this, a run that printed nothing would be judged by the PDF of the pass before.
        QFile::remove(pdf);
        // The margins go left, top, right, bottom in twips; 1440 twips are one inch.
        RichTextSubst::ImprimirRichText(caixa, 1440, 1440, 1440, 1440, cabecalho);
        const QList<QStringList> p = paginas();
        ASSERT_EQ(p.size(), 3);
        EXPECT_EQ(p[0].first(), QStringLiteral("Linha1"));
        EXPECT_EQ(p[0].contains(QStringLiteral("CABECALHO")), cabecalho == -1);
        if (cabecalho == -1) {
            EXPECT_EQ(p[0].last(), QStringLiteral("CABECALHO"));  // drawn after the page's text
        }
        EXPECT_FALSE(p[1].contains(QStringLiteral("CABECALHO")));
        EXPECT_FALSE(p[2].contains(QStringLiteral("CABECALHO")));
        EXPECT_EQ(p[2].last(), QStringLiteral("Linha120"));
        // Every line once, in order.
        QStringList todas = p[0] + p[1] + p[2];
        // With the header word gone, exactly 120 entries must remain: a line lost or repeated at a
        // page break would change the count or shift Linha60 from index 59.
        todas.removeAll(QStringLiteral("CABECALHO"));
        EXPECT_EQ(todas.size(), 120);
        EXPECT_EQ(todas[59], QStringLiteral("Linha60"));
    }
    // A text of one page with the header: one page bearing it.
    texto(caixa, 3);
    QFile::remove(pdf);
    RichTextSubst::ImprimirRichText(caixa, 1440, 1440, 1440, 1440, -1);
    EXPECT_EQ(paginas(), (QList<QStringList>{{"Linha1", "Linha2", "Linha3", "CABECALHO"}}));
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(QDir(GerirFicheiros::PastaTemporaria()).entryList({"CRV*.tmp"}).isEmpty());  // header spools deleted
}

TEST_F(Impressao, MarginsWithoutRoomPrintNothingAndSaySo)
{
    RichTextBox caixa;
    texto(caixa, 10);
    RichTextBox enorme;
    // At 200 points a line needs far more height than the third case below leaves it.
    enorme.setTextRTF("{\\rtf1\\fs400 Grande\\par Grande}");
    // On A4, 11906 x 16838 twips, the first case leaves 11906 - 12000 = -94 of width and the
    // second 16838 - 18000 = -1162 of height. The third leaves 16838 - 7700 - 8500 = 638 twips,
    // about 32 points, which is room for small print but not for this text.
    const struct {
        RichTextBox* caixa;
        qint32 esquerda, topo, direita, baixo;
    } casos[] = {
        {&caixa, 6000, 1440, 6000, 1440},  // no width left
        {&caixa, 1440, 9000, 1440, 9000},  // no height left
        {&enorme, 1440, 7700, 1440, 8500}, // a line taller than the room: pages without text
    };
    for (const auto& c : casos) {
        mensagens.clear();
        QFile::remove(pdf);
        // The header is requested as well, so these cases also show that it is not printed alone
        // on an otherwise empty page.
        RichTextSubst::ImprimirRichText(*c.caixa, c.esquerda, c.topo, c.direita, c.baixo, -1);
        // Exactly one message, and it comes through MsgBox, unlike the missing printer in the next
        // test, which goes to the print host.
        EXPECT_EQ(mensagens, QStringList{PaginasTexto::SemEspaco});
        EXPECT_FALSE(QFile::exists(pdf));  // no job was begun: no pages, blank or not
    }
}

TEST_F(Impressao, NoPrinterIsToldByThePrintHost)
{
    RichTextBox caixa;
    texto(caixa, 2);
    currentPrinter().setOutputFileName({});
    // Reports every device as unavailable but still collects messages through the base class.
    class Recusa : public Anfitriao {
        bool impressoraDisponivel(const QPaintDevice&) const override { return false; }
    } recusa;
    // Replaces the fixture's host for this test; the fixture's destructor then clears it.
    setPrintHost(&recusa);
    RichTextSubst::ImprimirRichText(caixa, 1440, 1440, 1440, 1440, 0);
    // The host alone is told. A message box as well would tell the user twice, so the fixture's
    // list must stay empty.
    EXPECT_EQ(recusa.mensagens, QStringList{PaginasTexto::SemImpressora});
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(Impressao, TheBoxBreaksItsLinesAtThePrintersLineWidth)
{
    RichTextBox caixa;
    qint32 largura = 0, altura = 0;
    // The margin order differs from ImprimirRichText: the first two are taken off the width and
    // the last two off the height. Four different values are used so that a mix-up shows. The last
    // two arguments receive the results, 9746 and 15338 twips.
    RichTextSubst::DefinirImpressoraAlvo(caixa, 1440, 720, 1000, 500, largura, altura);
    EXPECT_EQ(largura, 11906 - 720 - 1440);  // A4: 11906 x 16838 twips
    EXPECT_EQ(altura, 16838 - 500 - 1000);
    EXPECT_EQ(caixa.lineWrapMode(), QTextEdit::FixedPixelWidth);
    // At 96 dots per inch a pixel is 15 twips, so 9746 / 15 = 649.7 is rounded to 650 pixels.
    EXPECT_EQ(caixa.lineWrapColumnOrWidth(), qRound(largura / 15.0));
}

TEST_F(Impressao, AParagraphCrossingAPagePutsEachLineOnOnePageOnly)
{
    // A two-page letter: short lines, then one paragraph long enough to cross
    // onto page 2, then a closing line. Each word is unique, so a line printed
    // twice (even hidden under the page's clip) shows as a word found twice.
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 ";
    QStringList esperadas;
    for (int i = 1; i <= 30; ++i) {
        rtf += "Linha" + QByteArray::number(i) + "\\par ";
        esperadas << QStringLiteral("Linha%1").arg(i);
    }
    // These words are separated by blanks only, so they form a single paragraph that the box must
    // wrap into many lines.
    for (int i = 1; i <= 300; ++i) {
        rtf += "palavra" + QByteArray::number(i) + ' ';
        esperadas << QStringLiteral("palavra%1").arg(i);
    }
    rtf += "\\par Fim}";
    esperadas << QStringLiteral("Fim");
    RichTextBox caixa;
    caixa.setTextRTF(rtf);
    // Printed without the header, so the pages hold nothing but the words in esperadas.
    RichTextSubst::ImprimirRichText(caixa, 1440, 1440, 1440, 1440, 0);
    const QList<QStringList> p = paginas();
    ASSERT_EQ(p.size(), 2);
    // The list is searched for whole words, so palavra10 or palavra100 cannot stand in for
    // palavra1.
    EXPECT_TRUE(p[0].contains(QStringLiteral("palavra1")));  // the paragraph begins on page 1
    EXPECT_TRUE(p[1].contains(QStringLiteral("palavra300")));
    // Joining the pages and comparing the entire list catches a dropped line and a changed order
    // as well as a repeated one.
    EXPECT_EQ(p[0] + p[1], esperadas);  // every word once, in order
}
