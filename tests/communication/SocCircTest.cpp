// The circular window as a user meets it: the editor typed into by keyboard,
// its tools and file menu, the recipients chosen one by one, through the
// search, by criteria and from selection files, and the merge printed to a
// PDF file through the print panel.
#include "OCX/Quilla/TextBox.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlBase.h"
#include "communication/windows/SocCirc.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/Pesq.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/ui/Twips.h"
#include "platform/widgets/RichTextBox.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/core/print/PdfReader.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types the text key by key; letters outside ASCII arrive as a keyboard layout sends them.
void digitar(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        // From code 128 on, the character goes out as a hand-made press and release with key code
        // 0, so the widget has only the event's text to go by.
        if (c.unicode() < 128) {
            QTest::keyClicks(w, QString(c));
        } else {
            QKeyEvent carregar(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent largar(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &carregar);
            QCoreApplication::sendEvent(w, &largar);
        }
    }
}

// Gives each test its own data folder with three members, a pinned clock and an open circular
// window. The helpers find controls by name, and an index picks one out of a control array.
struct Janela : ::testing::Test {
    // Runs once before the first test of the fixture. The constructor opens the window through the
    // registry by name, so the registration has to come first.
    static void SetUpTestSuite()
    {
        SocCirc::Registar(WindowRegistry::instance());
        Pesq::Registar(WindowRegistry::instance());
    }

    Janela()
    {
        // The clock is fixed before the records are written and the window opens, so neither can
        // depend on the day the tests run.
        Clock::pin(QDateTime(QDate(2021, 3, 1), QTime(9, 0)));
        DataFolderBuilder b;
        b.category(1, "Efectivo", 60);
        const auto socio = [&](const char* nome, const char* tel) {
            const int n = b.member(QString::fromUtf8(nome));
            b.ficha(n).Telefone = QString::fromUtf8(tel);
            b.ficha(n).Sexo = "Feminino";
            b.ficha(n).DataNascimento = "01-01-1980";
            return n;
        };
        // Members are numbered in the order they are added: Carla is 1, Ana 2 and Bruno 3. The
        // tests rely on these numbers, for instance when they choose "2" and expect Ana.
        socio("Carla Sá", "213");
        socio("Ana Lúcia", "214");
        socio("Bruno Luís Matos", "215");
        // Only Ana has a debit, so her balance shows as "12,50" and the other two show "0,00".
        // That tells a right balance from a missing one.
        b.debit(2, "01-01-2021", 12.5);
        b.write();
        // Stands in for the file dialogs. Each call notes the folder it was offered and takes the
        // next queued answer. With the queue empty it returns an empty string, which is how a test
        // cancels a dialog.
        SocCirc::setDialogos({[this](QWidget*, const QString& onde, const QString&) {
                                  pastas << onde;
                                  return respostas.isEmpty() ? QString() : respostas.takeFirst();
                              },
                              [this](QWidget*, const QString& onde, const QString&, const QString&) {
                                  pastas << onde;
                                  return respostas.isEmpty() ? QString() : respostas.takeFirst();
                              },
                              {},
                              {}});
        w = static_cast<SocCirc*>(WindowRegistry::instance().show("SocCirc"));
        // The size is given in twips so that the page area comes out narrower than a full A4 page
        // of 11907 twips. The editor test asserts this before it checks the text width.
        w->resize(Twips::toPixels(12000), Twips::toPixels(9000));
        // A constructor cannot use the ASSERT macros, because they return a value-less result from
        // the function, so a window that never shows is noted but does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    ~Janela() override
    {
        WindowRegistry::instance().unloadAll();
        // Deletions posted with deleteLater wait for an event loop. Flushing them here destroys
        // such widgets while the data folder and the message recorder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The dialog functions capture this fixture, so they must be dropped before it is
        // destroyed.
        SocCirc::setDialogos({});
        // The printer is shared between tests. Without this, the next one could still print to a
        // file in a folder that is gone.
        currentPrinter().setOutputFileName({});
        Clock::unpin();
    }

    // A failed ASSERT in here returns from this helper only: the test is marked as failed but
    // carries on with its next line. Events are processed after the click so that work it posted
    // is done before the test looks at the result.
    void clicar(const char* nome, int indice = -1)
    {
        QWidget* b = Controlo(*w, nome, indice);
        ASSERT_TRUE(b && b->isVisible()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    QLineEdit* caixa(const char* nome, int indice = -1) { return Controlo<TextBox>(*w, nome, indice)->box(); }
    // Selecting the old content first makes the typed text replace it, and Return then enters the
    // value. The keys go to the inner line edit, not to the TextBox around it.
    void teclar(const char* nome, const QString& t, int indice = -1)
    {
        QLineEdit* c = caixa(nome, indice);
        c->setFocus();
        c->selectAll();
        digitar(c, t);
        QTest::keyClick(c, Qt::Key_Return);
    }
    QString legenda(const char* nome) { return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString(); }
    QList<QStringList> linhas()
    {
        QList<QStringList> l;
        MSFlexGrid* g = w->Grelha();
        // Row 0 of the grid is skipped, so index 0 of the result is grid row 1. A test that reads
        // linhas()[1] is looking at grid row 2.
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList c;
            for (int k = 0; k < g->Cols(); ++k)
                c << g->TextMatrix(r, k);
            l << c;
        }
        return l;
    }
    QStringList nomes()
    {
        QStringList n;
        for (const QStringList& l : linhas())
            n << l[2];
        return n;
    }

    // Declared first, so it is destroyed last, after the recorder and the answer lists.
    TempDataFolder pasta;
    MessageRecorder mensagens;
    QStringList respostas;
    QStringList pastas;
    SocCirc* w = nullptr;
};

}  // namespace

TEST_F(Janela, TheEditorByKeyboardAndItsTools)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(caixa("Margem", i)->text(), (QStringList{"5", "1,0", "1,0", "2,0"})[i]);
    clicar("BtTexto");
    ASSERT_TRUE(Controlo(*w, "Editor")->isVisible());
    RichTextBox* t = w->Texto();
    // A4 less 1 cm either side, as the current printer lays it.
    const double a4 = currentPrinter().pageLayout().fullRect(QPageLayout::Millimeter).width() / 25.4 * 1440;
    // One centimetre is about 567 twips, so both margins take 1134. For A4, 210 / 25.4 * 1440 is
    // about 11905.5, which leaves a line of about 10771.5, and the tolerance of 1 covers the
    // rounding.
    EXPECT_NEAR(w->LarguraLinha(), a4 - 1134, 1);
    const int area = Controlo(*w, "AreaPagina")->width();
    ASSERT_LT(area, Twips::toPixels(11907));  // a narrow page area
    // In a page area narrower than the page, the text takes the area less 240 twips. The sum is
    // done in twips and converted back, so that the pixel rounding agrees.
    EXPECT_EQ(t->width(), Twips::toPixels(Twips::fromPixels(area) - 240));

    t->setFocus();
    digitar(t, QStringLiteral("Caro sócio tal,"));
    // Counting from 0, "tal" starts at 11 and is three characters long. The keyword replaces it
    // together with a space of its own, so typing "já" gives "[Saldo] já," with the old comma
    // still at the end.
    t->setSelStart(11);
    t->setSelLength(3);
    clicar("Palavra", 9);  // "[Saldo]" over the selected word
    // The keys go to whichever widget has the focus, not to the text directly, so this also checks
    // that the keyword button hands the focus back to the editor.
    digitar(QApplication::focusWidget(), QStringLiteral("já"));  // typing goes on after it
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Caro sócio [Saldo] já,"));

    t->setSelStart(0);
    t->setSelLength(4);
    // A button that merely flipped the format would have bold off again after the second press.
    // Here "Caro" must still be bold.
    for (int i = 0; i < 2; ++i)
        clicar("Ferramenta", 0);
    EXPECT_TRUE(t->SelBold());  // pressed twice without a click in the text

    clicar("Margens");
    clicar("BtMargens");
    EXPECT_EQ(t->width(), Twips::toPixels(11907));

    // The right marker dragged past the text's left edge: released, the indent is 0 again.
    QLabel* marca = Controlo<QLabel>(*w, "MarcaDir");
    const QPoint meio = marca->rect().center();
    QTest::mousePress(marca, Qt::LeftButton, {}, meio);
    // The move is built by hand with the left button held. It goes 13000 twips to the left, more
    // than the 11907 of the whole page, so the indent passes the line width until the release puts
    // it back to 0.
    QMouseEvent mover(QEvent::MouseMove, QPointF(meio - QPoint(Twips::toPixels(13000), 0)),
                      marca->mapToGlobal(QPointF(meio)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(marca, &mover);
    EXPECT_GT(t->SelRightIndent(), w->LarguraLinha());  // the text reflows while dragging
    QTest::mouseRelease(marca, Qt::LeftButton, {}, marca->rect().center());
    EXPECT_EQ(t->SelRightIndent(), 0);
}

TEST_F(Janela, LettersAreKeptInCirculares)
{
    clicar("BtTexto");
    RichTextBox* t = w->Texto();
    t->setTextRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Caro {\\b [Nome]}\\par fim}");
    const QString carta = pasta.file("Circulares/carta.rtf");
    // The folder must be absent at the start, or finding the letter later would not prove that
    // saving created it.
    ASSERT_FALSE(QDir(pasta.file("Circulares")).exists());
    respostas << carta;
    clicar("Ficheiro");
    clicar("ItemMenu", 1);  // "Guardar Texto Actual"
    EXPECT_TRUE(QFile::exists(carta));  // the folder was made
    EXPECT_FALSE(Controlo(*w, "MenuFicheiro")->isVisible());

    clicar("Ficheiro");
    clicar("ItemMenu", 3);  // "Novo Texto Livre"
    EXPECT_TRUE(t->toPlainText().isEmpty());
    respostas << carta;
    clicar("Ficheiro");
    clicar("ItemMenu", 0);
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Caro [Nome]\nfim"));
    // The bracket of "[Nome]" is at position 5, so 6 puts the caret just inside the bold word and
    // shows that the formatting survived the round trip through the file.
    t->setSelStart(6);
    EXPECT_TRUE(t->SelBold());
    EXPECT_EQ(pastas.last(), pasta.path() + "/Circulares/");

    clicar("Ficheiro");
    // Both queued answers have been used, so the dialog returns an empty string and the text must
    // stay as it is.
    clicar("ItemMenu", 0);  // cancelled
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Caro [Nome]\nfim"));

    // A full disk keeps the old letter and says so.
    const QByteArray antes = pasta.bytes("Circulares/carta.rtf");
    t->setPlainText(QString(20000, u'x'));
    respostas << carta;
    {
        // The 20000 characters cannot fit in 4096 bytes, so the save fails part way. The limit
        // ends with this block, before the file is read back.
        FileSizeLimit cheio(4096);
        clicar("GravarTexto");
    }
    EXPECT_EQ(pasta.bytes("Circulares/carta.rtf"), antes);
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);

    clicar("Ficheiro");
    clicar("ItemMenu", 2);  // no template
    EXPECT_EQ(mensagens.texts().last(),
              "Não foi encontrado o Modelo1 na pasta Circulares " + QDir::toNativeSeparators(pasta.path() + "/circulares/modelo1.rtf"));
}

// Two accounts of a group take turns at saving a letter in the data folder
// they share, with a umask that keeps their group from writing what they
// make: the folder "Circulares" the first one's save makes is the group's,
// and the second one's letter is saved in it too.
TEST(SocCircPartilhada, EachAccountOfTheGroupSavesItsLetterInCirculares)
{
    // The body runs once per turn, with turno 0 and then 1, and once more with TurnsDone to check
    // the outcome. The umask 022 takes the group's write permission off new files and folders, so
    // the group can write in the folder only if the save grants that itself.
    const int turno = UnprivilegedUser::inTurns([] { DataFolderBuilder().write(); }, 2, false, 022);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    const QDir pasta(UnprivilegedUser::preparedFolder());
    if (turno == UnprivilegedUser::TurnsDone) {
        EXPECT_EQ(QDir(pasta.filePath("Circulares")).entryList(QDir::Files, QDir::Name),
                  (QStringList{"carta0.rtf", "carta1.rtf"}));
        EXPECT_EQ(UnprivilegedUser::notTheGroups(pasta.path(), false), QStringList());
        return;
    }
    ASSERT_TRUE(Paths::setCurrent(pasta.path()));
    SocCirc::Registar(WindowRegistry::instance());
    MessageRecorder mensagens;
    const QString carta = pasta.filePath(QStringLiteral("Circulares/carta%1.rtf").arg(turno));
    // The function holds a reference to the local carta, so the dialogs are cleared before the
    // test ends.
    SocCirc::setDialogos({{}, [&](QWidget*, const QString&, const QString&, const QString&) { return carta; }, {}, {}});
    QWidget* w = WindowRegistry::instance().show("SocCirc");
    for (const char* botao : {"BtTexto", "GravarTexto"}) {
        QWidget* b = Controlo(*w, botao);
        ASSERT_TRUE(b && b->isVisible()) << botao;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(mensagens.texts(), QStringList());
    EXPECT_TRUE(QFileInfo(carta).isFile());
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SocCirc::setDialogos({});
    Paths::setCurrent(QDir::tempPath());
}

TEST_F(Janela, ThePreviewShowsMemberOneAndGivesTheKeywordsBack)
{
    clicar("BtTexto");
    RichTextBox* t = w->Texto();
    t->setFocus();
    digitar(t, QStringLiteral("Olá "));
    // No recipient has been chosen, so the preview takes member 1: "[Nome1]" becomes the first
    // name "Carla" alone, without "Sá".
    clicar("Palavra", 3);  // "[Nome1]"
    clicar("BtPrevisao");
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Olá Carla "));
    EXPECT_TRUE(t->isReadOnly());
    EXPECT_EQ(legenda("BtPrevisao"), QStringLiteral("Fechar Previsão"));
    EXPECT_EQ(mensagens.texts(), QStringList{"Em seguida clique fechar previsão para voltar ao ponto de edição."});
    clicar("BtPrevisao");
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Olá [Nome1] "));
    EXPECT_FALSE(t->isReadOnly());
    EXPECT_TRUE(QFile::exists(pasta.file("circular.rtf")));
}

TEST_F(Janela, RecipientsOneByOneByCriteriaAndFromFiles)
{
    teclar("Telefone", "214");
    EXPECT_EQ(caixa("Nome")->text(), QStringLiteral("Ana Lúcia"));
    EXPECT_EQ(caixa("NSocio")->text(), QStringLiteral("2"));
    clicar("Confirmar");
    teclar("Telefone", "999");
    EXPECT_EQ(mensagens.texts(), QStringList{"Nº de Telefone não atribuido."});
    // Setting this hidden caption is how a chosen number reaches the window. The window adds the
    // member and sets the caption back to "0", so choosing the same number again still counts as a
    // change.
    w->hiddenLabel("Apresenta")->setCaption("2");  // chosen twice in the search
    EXPECT_EQ(nomes(), (QStringList{"Ana Lúcia", "Ana Lúcia"}));
    EXPECT_EQ(legenda("Titulo2"), QStringLiteral("Sócios Seleccionados para Impressão (2)"));
    EXPECT_EQ(w->hiddenLabel("Apresenta")->caption(), "0");

    const QString crv = pasta.file("lista.crv");
    for (int i = 0; i < 2; ++i) {
        respostas << crv;
        clicar("BtGuardar");
    }
    // Saving to an existing file appends to it: two rows saved twice give four lines. Duplicates
    // are kept, in the list as in the file.
    EXPECT_EQ(pasta.bytes("lista.crv"), QByteArray("\"2\"\r\n\"2\"\r\n\"2\"\r\n\"2\"\r\n"));
    EXPECT_EQ(mensagens.texts().mid(1), (QStringList{"Concluido", "Concluido"}));

    EXPECT_EQ(w->Grelha()->FocusRect(), 1);  // a light rectangle while the list has not the focus
    w->Grelha()->setFocus();
    EXPECT_EQ(w->Grelha()->FocusRect(), 0);
    w->Grelha()->setRow(1);
    QTest::keyClick(w->Grelha(), Qt::Key_Delete);
    // After the first deletion the remaining row becomes the current one, so a second Delete
    // empties the list without choosing a row again.
    QTest::keyClick(w->Grelha(), Qt::Key_Delete);
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_EQ(legenda("Titulo2"), QStringLiteral("Sócios Seleccionados para Impressão (0)"));

    for (int i = 0; i < 2; ++i) {
        clicar("BtSeleccionar");
        clicar("BtEnviar");  // the same list, sorted by number, not twice
    }
    EXPECT_EQ(nomes(), (QStringList{"Carla Sá", "Ana Lúcia", "Bruno Luís Matos"}));
    EXPECT_EQ(linhas()[1][6], QStringLiteral("12,50"));
    // A selection file adds to the list in its own order, without sorting. Number 99 belongs to no
    // member, so its line is skipped with a message, and Bruno and Carla follow the three rows
    // already there.
    pasta.writeBytes("outra.crv", "\"3\"\r\n\"99\"\r\n\"1\"\r\n");
    respostas << pasta.file("outra.crv");
    clicar("BtAbrir");
    EXPECT_EQ(nomes().mid(3), (QStringList{"Bruno Luís Matos", "Carla Sá"}));
    EXPECT_EQ(linhas()[4][6], QStringLiteral("0,00"));
    EXPECT_EQ(mensagens.texts().last(),
              QStringLiteral("Uma linha do ficheiro de selecção não indica nenhum sócio e foi ignorada."));
    // Bruno is in the list twice by now, and only one of his two rows goes.
    teclar("Remover", "3");
    EXPECT_EQ(nomes(), (QStringList{"Carla Sá", "Ana Lúcia", "Bruno Luís Matos", "Carla Sá"}));
}

// An internal code of seven digits reaches the list in full, not rounded to
// six significant digits.
TEST_F(Janela, AMemberFoundByABoxKeepsItsWholeInternalCode)
{
    RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    FichaSocio bruno = socios.read<FichaSocio>(3);
    // Rounded to six significant digits this would read 1.23457e+06. The record is changed with
    // the window already open, so the search by telephone has to read it afresh.
    bruno.CodInt = 1234567;
    ASSERT_TRUE(socios.write(3, bruno));
    teclar("Telefone", "215");
    EXPECT_EQ(caixa("Nome")->text(), QStringLiteral("Bruno Luís Matos"));
    clicar("Confirmar");
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_EQ(linhas()[0][0], QStringLiteral("1234567"));
}

TEST_F(Janela, TheMergePrintsOneLetterPerMemberToThePdf)
{
    const QString pdf = pasta.file("cartas.pdf");
    QPrinter& p = currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));

    clicar("BtImprimir");
    clicar("BtImprimirCircular");
    EXPECT_EQ(mensagens.texts(), QStringList{"Seleccione os sócios para impressão"});

    // Chosen out of order on purpose: the pages must come out as 1, 2, 3, which shows that the
    // list is sorted before printing.
    for (const char* n : {"3", "1", "2"})
        w->hiddenLabel("Apresenta")->setCaption(n);
    clicar("BtImprimirCircular");
    EXPECT_EQ(mensagens.texts().last(), QStringLiteral("Ainda não definiu o texto a imprimir."));
    EXPECT_TRUE(Controlo(*w, "Editor")->isVisible());

    RichTextBox* t = w->Texto();
    t->setFocus();
    QTest::keyClicks(t, QStringLiteral("Caro "));
    clicar("Palavra", 2);  // "[Nome]"
    clicar("Palavra", 9);  // "[Saldo]"
    clicar("ConfirmarTexto");
    clicar("BtImprimir");  // sorted by number first
    clicar("BtImprimirCircular");
    // Still the two earlier messages, so the print run itself reported nothing.
    EXPECT_EQ(mensagens.texts().size(), 2);
    ASSERT_EQ(PdfReader::pages(pdf), 3);
    EXPECT_EQ(PdfReader::words(pdf, 1).mid(0, 4), (QStringList{"Caro", "Carla", "Sá", "0,00"}));
    EXPECT_EQ(PdfReader::words(pdf, 2).mid(0, 4), (QStringList{"Caro", "Ana", "Lúcia", "12,50"}));
    EXPECT_EQ(PdfReader::words(pdf, 3).mid(0, 5), (QStringList{"Caro", "Bruno", "Luís", "Matos", "0,00"}));
    // The merge fills the names and balances into the letter, yet the editor must show the
    // keywords again afterwards.
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Caro [Nome] [Saldo] "));
    EXPECT_FALSE(Controlo(*w, "PainelImprimir")->isVisible());
}

// The disk fills while the letters are written to a PDF: the run says so,
// naming the file, and leaves no cut file nor any file of its own beside it;
// the PDF of that name printed before is kept as it was.
TEST_F(Janela, AMergeToAPdfOnADiskThatFillsIsToldAndLeavesNoCutFile)
{
    VaCrv::Registar(WindowRegistry::instance());  // the print host, which knows the file a printer writes
    const QString pdf = pasta.file("cartas.pdf");
    QPrinter& p = currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    for (const char* n : {"3", "1", "2"})
        w->hiddenLabel("Apresenta")->setCaption(n);
    // Forty extra lines per letter give the PDF some bulk, while each letter still fits on one
    // page.
    w->Texto()->setPlainText(QStringLiteral("Caro [Nome]\n") +
                             QStringLiteral("Linha de texto da circular.\n").repeated(40));
    clicar("BtImprimir");
    clicar("BtImprimirCircular");
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
    ASSERT_EQ(PdfReader::pages(pdf), 3);
    // This complete run serves twice: its size sets the limit for the next one, and its bytes are
    // what must survive the failure.
    const QByteArray antes = pasta.bytes("cartas.pdf");

    clicar("BtImprimir");
    {
        // Half the size of the good PDF, so printing the same letters again is bound to run out of
        // room.
        FileSizeLimit cheio(antes.size() / 2);
        ASSERT_TRUE(cheio.active());
        clicar("BtImprimirCircular");
    }
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(mensagens.texts()[0], "Não foi possível gravar o ficheiro \"" + pdf +
                                        "\": o disco está cheio. A impressão não ficou guardada nesse ficheiro.");
    EXPECT_EQ(pasta.bytes("cartas.pdf"), antes);
    // The pattern also matches names that merely begin with "cartas.pdf", so a temporary file left
    // beside it under such a name would show up.
    EXPECT_EQ(QDir(pasta.path()).entryList({"cartas.pdf*"}, QDir::Files), QStringList{"cartas.pdf"});
}
