// The listing windows as a user meets them: opened by name as the menu opens
// them, queried, sorted by a heading click, searched by typing, printed to the
// preview, to a PDF and onto a full disk.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/print/ImpreCxTxt.h"
#include "core/progress/SeeEspera.h"
#include "core/sheets/SociosFichas.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "listings/windows/RelacaoSocios.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Opens the listing windows by name and works them with simulated mouse and key events, then
// compares grid cells, captions, spooled texts and recorded messages with what a user should see.
// A test writes its data folder first, opens the window, runs its query and only then sorts,
// searches or prints, because the grid is filled by the query. Printed pages are checked through
// the spool that the preview window points to. The window registry, the clock, the spool and the
// printer are shared by the whole process, so what a test changes in them has to be put back
// before the next one.
struct Listagens : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;

    // Runs once for the suite: the registry is a single instance that outlives the tests, and the
    // windows must be registered before abrir() can show them by name.
    static void SetUpTestSuite()
    {
        VaCrv::Registar(WindowRegistry::instance());
        RelacaoSocios::Registar(WindowRegistry::instance());
    }
    // Fixes the day and hour, so nothing that depends on the current date can change from one run
    // to the next.
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // processEvents() does not carry out deleteLater() requests, so they are delivered here by
        // type; otherwise widgets of this test could still be among the top-level widgets in the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closes a spool that a failed test left open, so the next test starts with none.
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    // Returns the window once it is on screen. The check is an EXPECT because gtest's ASSERT
    // macros can only be used in functions that return void.
    WindowBase* abrir(const char* nome)
    {
        WindowBase* w = WindowRegistry::instance().show(nome);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        return w;
    }
    // An index from 0 picks one control of an indexed set; -1 stands for a name used on its own. A
    // failed ASSERT leaves only this helper, and the test that called it goes on.
    static void clicar(WindowBase* w, const QString& nome, int indice = -1)
    {
        QWidget* b = Controlo(*w, nome, indice);
        ASSERT_TRUE(b) << qPrintable(nome);
        // A disabled or hidden control would not react to the click, and the test would fail later
        // at a place that says less; checking here names the control.
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << qPrintable(nome);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    // Reads the caption by member name, so one helper serves buttons, labels and check boxes
    // alike. The control must exist and be a ControlBase, as the result is used without a check.
    static QString legenda(WindowBase* w, const QString& nome, int indice = -1)
    {
        return Controlo<ControlBase>(*w, nome, indice)->readMember("Caption").toString();
    }
    static MSFlexGrid* grelha(WindowBase* w) { return Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1")); }
    // Row 0 holds the headings, so the data starts at row 1 and a grid with nothing but its
    // heading gives an empty list.
    static QStringList coluna(WindowBase* w, int c)
    {
        QStringList t;
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            t << grelha(w)->TextMatrix(r, c);
        return t;
    }
    static void clicarCabecalho(MSFlexGrid* g, int coluna)
    {
        // The column position counts from the viewport, so the viewport's own offset is added to
        // get grid coordinates; 10 and 4 pixels take the point inside the heading cell.
        const QPoint p(g->columnViewportPosition(coluna) + g->viewport()->x() + 10, g->contentsRect().top() + 4);
        // The heading may be drawn by a child widget, so the click goes to whichever child lies
        // under the point, with the point mapped into that child's coordinates.
        QWidget* sob = g->childAt(p);
        ASSERT_TRUE(sob);
        QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(g, p));
        QCoreApplication::processEvents();
    }
    static void clicarCelula(MSFlexGrid* g, int linha, int coluna, bool duplo = false)
    {
        // visualRect() answers in viewport coordinates, which is why the click is sent to the
        // viewport and not to the grid itself.
        const QRect cell = g->visualRect(g->gridModel()->index(linha, coluna));
        if (duplo)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        else
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }
    // Gives the texts of the spool named by the preview's Directorio caption. The list is empty
    // when the preview is not loaded or not visible, so an empty list also serves as the check
    // that no preview came up.
    static QStringList previsao()
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        QStringList t;
        if (v && v->isVisible())
            for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
                t << c.Texto;
        return t;
    }
};

}  // namespace

TEST_F(Listagens, ByNameQueriesSortsByHeadingFindsByTypingAndOpensTheSheet)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    // Names and numbers are paired so that the two orders differ: by name Abel, Alice, Ana, Bruno;
    // by number Ana 6, Bruno 7, Alice 8, Abel 9. Neither sort can pass for the other.
    for (const auto& [nome, numero] : {std::pair{"Bruno", "7"}, {"Abel", "9"}, {"Alice", "8"}, {"Ana", "6"}})
        b.ficha(b.member(QString::fromUtf8(nome), QString::fromLatin1(numero))).Categoria = 1;
    b.write();
    WindowBase* w = abrir("soc312");
    EXPECT_EQ(legenda(w, "topo"), "Relação de Sócios por Ordem Alfabética");
    clicar(w, "BtImg1");
    EXPECT_EQ(coluna(w, 1), (QStringList{"Abel", "Alice", "Ana", "Bruno"}));
    EXPECT_EQ(legenda(w, "Label9"), "4");
    // After the query the button already names the member of the first data row, without any click
    // in the grid.
    EXPECT_EQ(legenda(w, "Botao7"), "Ficha Sócio Nº" + grelha(w)->TextMatrix(1, 0));

    // A heading click sorts from that column; a click on a row does not.
    MSFlexGrid* g = grelha(w);
    clicarCabecalho(g, 0);
    const QStringList porNumero{"6", "7", "8", "9"};
    EXPECT_EQ(coluna(w, 0), porNumero);
    // Clicks row 2 in the name column; had it been taken for a heading click, the order would go
    // back to names.
    clicarCelula(g, 2, 1);
    EXPECT_EQ(coluna(w, 0), porNumero);

    // Type-ahead in the name column: a, a again, a third time stays, then b; á does nothing.
    clicarCabecalho(g, 1);
    // Puts the current row on Abel and the current column on the names, where the typing below
    // starts.
    clicarCelula(g, 1, 1);
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_EQ(g->TextMatrix(g->Row(), 1), "Abel");
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_EQ(g->TextMatrix(g->Row(), 1), "Alice");
    QTest::keyClick(g, Qt::Key_A);
    QTest::keyClick(g, Qt::Key_A);
    // After four presses the row is Ana, the last of the three names in a. A search that went
    // round would be back on Abel.
    EXPECT_EQ(g->TextMatrix(g->Row(), 1), "Ana");
    QTest::keyClick(g, Qt::Key_B);
    EXPECT_EQ(g->TextMatrix(g->Row(), 1), "Bruno");
    // Built by hand so that both the key code and the text carry the accented letter. The row
    // stays on Bruno: a typed á is not taken for a, although accented names are found under their
    // plain letter.
    QKeyEvent agudo(QEvent::KeyPress, Qt::Key_Aacute, Qt::NoModifier, QStringLiteral("á"));
    QApplication::sendEvent(g, &agudo);
    EXPECT_EQ(g->TextMatrix(g->Row(), 1), "Bruno");
    EXPECT_EQ(legenda(w, "Botao7"), "Ficha Sócio Nº" + g->TextMatrix(g->Row(), 0));

    // A double click reaches the member's sheet (no sheet design here: the user is told).
    clicarCelula(g, 2, 1, true);
    EXPECT_EQ(mensagens.texts(), QStringList{SociosFichas::SemModelo});
}

// Runs the query without touching its bounds, which must take in the empty name as well as those
// that begin with an accented letter.
TEST_F(Listagens, ByNameWithTheRangesItOpensWithListsAccentedNamesAmongTheirLetters)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    int numero = 0;
    // The members are numbered 1 to 11 in this order, from Zeca to Ângela, so a list left in
    // number order cannot match the expected one.
    for (const char* nome :
         {"Zeca", "Úrsula", "Álvaro", "Zé", "Alvaro", "Çarina", "", "Óscar", "alvaro", "Élio", "Ângela"})
        b.ficha(b.member(QString::fromUtf8(nome), QString::number(++numero))).Categoria = 1;
    b.write();
    WindowBase* w = abrir("soc312");
    clicar(w, "BtImg1");
    // Letters are compared first without case or accent, so Ângela follows the three alvaro
    // spellings and Zé comes before Zeca. Equal spellings are then set apart: small letter,
    // capital, accented. The empty name comes first.
    const QStringList emOrdem{"",     "alvaro", "Alvaro", "Álvaro", "Ângela", "Çarina",
                              "Élio", "Óscar",  "Úrsula", "Zé",     "Zeca"};
    EXPECT_EQ(coluna(w, 1), emOrdem);
    EXPECT_EQ(legenda(w, "Label9"), "11");
    // The heading's sort gives the same order.
    clicarCabecalho(grelha(w), 0);
    // The click on column 0 has just undone the query's order; without it, a name heading that did
    // nothing would pass too.
    clicarCabecalho(grelha(w), 1);
    EXPECT_EQ(coluna(w, 1), emOrdem);

    // Type-ahead lands on the first name of the letter as the grid shows them,
    // an accented one among its letter's.
    MSFlexGrid* g = grelha(w);
    clicarCelula(g, 1, 1);
    // The keys move the row both ways: from row 1 to Óscar in row 8, back to 7 and 6, on to 9 and
    // back to 2. The search therefore cannot be looking only below the current row.
    const std::pair<Qt::Key, const char*> teclas[] = {
        {Qt::Key_O, "Óscar"}, {Qt::Key_E, "Élio"}, {Qt::Key_C, "Çarina"}, {Qt::Key_U, "Úrsula"}, {Qt::Key_A, "alvaro"}};
    for (const auto& [tecla, nome] : teclas) {
        QTest::keyClick(g, tecla);
        EXPECT_EQ(g->TextMatrix(g->Row(), 1), QString::fromUtf8(nome));
    }
}

TEST_F(Listagens, FortyThreeMembersPreviewTwoPagesAndPrintToPdf)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    // Two digits with a leading zero make name order equal to number order, so Sócio 43 is the
    // last row and finding it shows that the listing was written to its end.
    for (int i = 1; i <= 43; ++i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i, 2, 10, QChar(u'0')))).Categoria = 1;
    b.write();
    WindowBase* w = abrir("soc312");
    clicar(w, "BtImg1");
    ASSERT_EQ(grelha(w)->Rows(), 44);
    clicar(w, "Botao2");
    // Writes the spool and shows the preview, which is where previsao() reads from.
    clicar(w, "Botao3");
    const QStringList t = previsao();
    EXPECT_TRUE(t.contains("Relação de Sócios por Ordem Alfabética"));
    EXPECT_TRUE(t.contains("NºSócio"));
    EXPECT_TRUE(t.contains("Sócio 43"));
    EXPECT_TRUE(t.contains("Página Nº 2 de 2"));
    // The preview's combo holds one entry for each of the two pages.
    EXPECT_EQ(static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"))->Combo1()->count(), 2);

    const QString pdf = folder.file("listagem.pdf");
    // Sends the window's own print command to a file by changing the shared printer, so the same
    // path runs as for paper.
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    clicar(w, "Botao4");
    // An empty name ends printing to the file, so a later print through the shared printer does
    // not write over it.
    currentPrinter().setOutputFileName({});
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess texto;
    // Needs pdftotext on the path; if it cannot start, waitForFinished() returns false and the
    // test stops there. The last argument sends the text to standard output.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* esperado : {"Relação de Sócios por Ordem Alfabética", "Nome do Sócio", "Sócio 01", "Sócio 43",
                                 "Página Nº 2 de 2"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(Controlo(*w, "Frame1")->isVisible());  // printing closes the print panel
}

TEST_F(Listagens, AFullDiskEndsThePrintWithAMessageAndNoSpool)
{
    DataFolderBuilder b;
    for (int i = 1; i <= 43; ++i)
        b.member(QStringLiteral("Sócio %1").arg(i));
    b.write();
    WindowBase* w = abrir("soc40115");
    // With this option the query lists all 43 members, enough to go past the size limit set below.
    Controlo<QRadioButton>(*w, "Option5")->setChecked(true);
    clicar(w, "Botao8");
    ASSERT_EQ(grelha(w)->Rows(), 44);
    clicar(w, "Botao2");
    {
        // Lives in its own block, so the limit covers the print alone and is gone before the
        // checks that follow.
        FileSizeLimit cheio(20000);
        // Where the limit could not be applied the print would succeed; this tells that case apart
        // from a wrong error path.
        ASSERT_TRUE(cheio.active());
        clicar(w, "Botao3");
    }
    // An ASSERT, since the next lines read the first message by index.
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    // Only the start is compared, which leaves the error number and its wording open.
    EXPECT_TRUE(mensagens.shown[0].text.startsWith("Erro Nº "));
    EXPECT_TRUE(previsao().isEmpty());
    EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty());
    EXPECT_TRUE(Controlo(*w, "Botao3")->isEnabled());
}

// Tries three windows with two exceptions each, six rounds in all. A round makes the print fail,
// checks that nothing is left behind, and prints again in the same window.
TEST_F(Listagens, APrintThatThrowsHalfWayIsToldAndGivesTheWindowBack)
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 12);
    for (int i = 1; i <= 43; ++i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i))).Categoria = 1;
    b.write();
    // The spool's first box cannot be written: an exception no reader expects.
    struct Falha {
        // A plain function pointer, which lambdas without captures convert to; it is handed as it
        // is to the write hook.
        void (*lancar)();
        const char* mensagem;
    };
    // Running out of memory has its own number, 7, while the runtime error is told as 51. The
    // whole message is compared, so the exception's own text "x" must not reach the user.
    const Falha falhas[] = {
        {[] { throw std::bad_alloc(); }, "Erro Nº 7 - Memória Insuficiente..."},
        {[] { throw std::runtime_error("x"); }, "Erro Nº 51 - Erro Interno..."},
    };
    const struct {
        const char* janela;
        const char* consultar;
    } janelas[] = {{"soc312", "BtImg1"}, {"soc40115", "Botao8"}, {"soc311", "BtImg1"}};
    for (const auto& j : janelas) {
        for (const Falha& f : falhas) {
            SCOPED_TRACE(std::string(j.janela) + " " + f.mensagem);
            // Messages pile up over the rounds, and the checks below expect only this round's.
            mensagens.shown.clear();
            WindowBase* w = abrir(j.janela);
            // Not every window has this option, so it is set only where it is found.
            if (auto* todos = Controlo<QRadioButton>(*w, "Option5"))
                todos->setChecked(true);
            clicar(w, j.consultar);
            ASSERT_EQ(grelha(w)->Rows(), 44);
            clicar(w, "Botao2");
            WriteFaults::setRecordWriteHook(f.lancar);
            clicar(w, "Botao3");
            // Taken off before the next ASSERT, which could otherwise leave the test with the hook
            // still set and break later prints.
            WriteFaults::setRecordWriteHook(nullptr);
            ASSERT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(f.mensagem)});
            EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
            // No wait panel left over the window, no spool left open, the print buttons usable.
            EXPECT_FALSE(Controlo(*w, "Aguarde")->isVisible());
            EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty());
            // The wait notice is a top-level window and not a control of the listing, so it is
            // looked for among the application's windows.
            for (QWidget* t : QApplication::topLevelWidgets())
                EXPECT_FALSE(qobject_cast<SeeEspera2*>(t) && t->isVisible());
            EXPECT_TRUE(previsao().isEmpty());
            // The same print again goes through.
            clicar(w, "Botao3");
            EXPECT_TRUE(previsao().contains("Sócio 43"));
            // The next round must open a new window, not one that still carries this round's
            // state.
            WindowRegistry::instance().unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(Listagens, MarkersCaptionsAndACancelledFontDialog)
{
    DataFolderBuilder b;
    // Admission order and number order disagree: Ana has number 5 and came in 2000, Rui has number
    // 3 and came in 2001. That puts Rui in row 2 and makes his the marked row.
    b.ficha(b.member("Ana", "5")).DataAdmissao = "01-01-2000";
    b.ficha(b.member("Rui", "3")).DataAdmissao = "01-01-2001";
    b.write();
    WindowBase* w = abrir("soc313");
    // No query has run yet, so there is no member whose sheet could be opened.
    EXPECT_FALSE(Controlo(*w, "Botao7")->isEnabled());
    clicar(w, "Botao8");
    EXPECT_EQ(coluna(w, 3), (QStringList{"3", "4"}));
    EXPECT_EQ(grelha(w)->gridModel()->foreColour(2, 2), 255u);  // Rui: a lower number admitted later
    // The caption written by the query has no space before the number, the one written by a row
    // click has one; both forms are kept.
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº5");
    clicarCelula(grelha(w), 2, 4);
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº 3");

    clicar(w, "Botao2");
    EXPECT_EQ(legenda(w, "Assinala"), "SIM");
    clicar(w, "Assinala");
    EXPECT_EQ(legenda(w, "Assinala"), "NÃO");
    clicar(w, "Botao3");
    // Marked "NÃO": nothing prints red.
    auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    ASSERT_TRUE(v && v->isVisible());
    for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
        EXPECT_NE(c.ForeColor, 255) << qPrintable(c.Texto);

    // Must be queued before the click: the font dialog runs its own event loop and the click does
    // not return until it closes. The timer fires inside that loop and cancels the dialog.
    QTimer::singleShot(0, [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFontDialog*>(t))
                d->reject();
    });
    clicar(w, "Letra");
    // Cancelling keeps the font name, the size and the bold flag, which the window holds as text
    // in a hidden label.
    EXPECT_EQ(legenda(w, "Letra"), "Arial");
    EXPECT_EQ(legenda(w, "TLetra"), "8");
    EXPECT_EQ(w->hiddenLabel("tBold")->caption(), "False");
}

TEST_F(Listagens, TheBalanceBoxAndTheHelpTextToggle)
{
    DataFolderBuilder b;
    b.member("Ana");
    b.write();
    WindowBase* w = abrir("soc315");
    clicar(w, "Botao11");
    EXPECT_EQ(legenda(w, "Botao11"), "Fechar Ajuda");
    EXPECT_TRUE(Controlo(*w, "Helip")->isVisible());
    clicar(w, "Botao11");
    EXPECT_EQ(legenda(w, "Botao11"), "Ajuda");
    clicar(w, "Botao8");
    clicar(w, "Botao2");
    // The box shows its state twice, as a caption and as Pressed(), and one click has to change
    // both.
    auto* saldo = Controlo<ChBx>(*w, "Assinala");
    EXPECT_TRUE(saldo->Pressed());
    clicar(w, "Assinala");
    EXPECT_EQ(legenda(w, "Assinala"), "Não");
    EXPECT_FALSE(saldo->Pressed());
    clicar(w, "Botao3");
    EXPECT_FALSE(previsao().contains("Saldo c/c"));
    // Shows that a preview really came up; without it the check above would also pass on an empty
    // list.
    EXPECT_TRUE(previsao().contains("Ana"));
}

// Notes the text of every wait notice as it is closed (it shows itself as it is
// made, before its text is written).
class AvisosVistos : public QObject {
public:
    // A filter on the application object sees the events of the windows in the main thread, so
    // notices are caught without knowing who makes them.
    AvisosVistos() { qApp->installEventFilter(this); }
    ~AvisosVistos() override { qApp->removeEventFilter(this); }
    QStringList textos;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The filter runs before the notice handles its own closing, so the label still holds the
        // last text shown.
        if (e->type() == QEvent::Close)
            if (auto* aviso = qobject_cast<SeeEspera2*>(o))
                textos << aviso->Label1()->text();
        // Lets the event go on; returning true would keep the notice from closing.
        return false;
    }
};

TEST_F(Listagens, TheListingByNumberReadsAndPrintsUnderTheSmallWaitNotice)
{
    DataFolderBuilder b;
    for (int i = 1; i <= 3; ++i)
        b.member(QStringLiteral("Sócio %1").arg(i));
    b.write();
    WindowBase* w = abrir("soc311");
    // Made after the window is open, so only the notices of the query and of the print are
    // counted, in that order.
    AvisosVistos avisos;
    clicar(w, "BtImg1");
    ASSERT_EQ(grelha(w)->Rows(), 4);
    clicar(w, "Botao2");
    clicar(w, "Botao3");
    EXPECT_TRUE(previsao().contains("Sócio 3"));
    EXPECT_EQ(avisos.textos,
              (QStringList{"Aguarde a Leitura dos dados necessários...", "Aguarde, a preparar a listagem!..."}));
    // Both notices are gone once their work is done.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<SeeEspera2*>(t) && t->isVisible());
}
