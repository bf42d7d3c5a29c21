// The collectors window and the documents-received window as a user meets
// them: opened from the main window's menu, driven by mouse and keyboard,
// checked on screen, on disk and in the spools they hand to the preview.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/Cobrador.h"
#include "core/records/LedgerRecords.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The fixture gives each test its own data folder, a fixed date and a recorder for message boxes.
// A test writes its records with DataFolderBuilder before it opens a window, then clicks and types
// through the helpers and compares the controls, the files and the spool.
struct Janelas : ::testing::Test {
    Janelas()
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        // The windows fill their default dates from the clock, so the tests can expect fixed
        // texts: 09-07-2026 for today and 01-01-2026 for the start of the year.
        Clock::pin(QDateTime(QDate(2026, 7, 9), QTime(10, 0)));
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        // Printer output goes to a PDF inside the temporary folder. The paper size is fixed as
        // well, because the page counts the tests expect depend on it.
        p.setOutputFileName(folder.file("impresso.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
    }
    ~Janelas() override
    {
        // This body runs before the members are destroyed, so the windows are unloaded and the
        // spool closed while the folder still exists.
        WindowRegistry::instance().unloadAll();
        // Deletions posted with deleteLater wait for an event loop, and none is running here.
        // Delivering them by hand destroys the windows now and not during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    // The main window, then the command of that caption, as the user picks it.
    WindowBase* abrirPeloMenu(const QString& legenda)
    {
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
        QAction* comando = nullptr;
        // If two commands share the caption, the last one found is taken.
        for (QAction* a : principal->findChildren<QAction*>())
            if (a->text() == legenda)
                comando = a;
        // A missing or disabled command gives nullptr, which the tests catch with ASSERT_TRUE
        // before they use the window.
        if (!comando || !comando->isEnabled())
            return nullptr;
        comando->trigger();
        // The window just opened is taken to be the last in the registry's list. The tests that
        // need a certain window check its name afterwards.
        WindowBase* w = WindowRegistry::instance().find(WindowRegistry::instance().loaded().last());
        activar(w);
        return w;
    }
    static void activar(WindowBase* w)
    {
        // Keyboard focus reaches a box only in an active window, so checks such as hasFocus() and
        // corrections made on leaving a box depend on this wait.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }

    static void clicar(QWidget* w)
    {
        // A failed ASSERT leaves this helper but not the test that called it: the failure is
        // recorded and the test goes on without the click.
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static void clicar(const WindowBase* w, const char* nome) { clicar(Controlo(*w, nome)); }
    static QString legenda(const WindowBase* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString();
    }
    // Boxes of a control array are picked by index, as in caixa(w, "Txt1", 6); the default of -1
    // is for a box that stands alone.
    static Txt* caixa(const WindowBase* w, const char* nome, int i = -1) { return Controlo<Txt>(*w, nome, i); }
    static void escrever(Txt* c, const QString& texto)
    {
        c->box()->setFocus();
        // With the old text selected, the first key typed replaces it. An empty texto sends no
        // key, so this helper cannot clear a box.
        c->box()->selectAll();
        QTest::keyClicks(c->box(), texto);
    }
    static void duploClique(MSFlexGrid* g, int linha)
    {
        // Row 0 is the heading, so linha 1 is the first row of data. visualRect answers in
        // viewport coordinates, which is why the clicks go to the viewport and not to the grid
        // itself.
        const QPoint onde = g->visualRect(g->model()->index(linha, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, onde);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, onde);
    }
    static QStringList coluna(const MSFlexGrid* g, int c)
    {
        QStringList r;
        // Starts below the heading; a grid that holds nothing but its heading gives an empty list.
        for (int i = 1; i < g->Rows(); ++i)
            r << g->TextMatrix(i, c);
        return r;
    }
    // The spool the preview shows.
    static QList<CxTxt> previsao()
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        // A preview that was not loaded or is hidden gives an empty list, so a print that failed
        // to open it shows up as missing texts.
        if (!v || !v->isVisible())
            return {};
        // The spool is closed before it is read back, so that what was written to it is complete
        // on disk. The preview's Directorio label holds the path.
        ImpreCxTxt::closeSpool();
        return ImpreCxTxt::readSpool(v->Directorio()->caption());
    }
    static QStringList textos(const QList<CxTxt>& caixas, const QString& inicio)
    {
        QStringList r;
        // The match is on the start of the text, so "Página Nº" collects the number line of each
        // page, whatever follows it.
        for (const CxTxt& c : caixas)
            if (c.Texto.startsWith(inicio))
                r << c.Texto;
        return r;
    }

    // Declared before the recorder and built before the constructor's body, which already asks the
    // folder for the path of the PDF.
    TempDataFolder folder;
    MessageRecorder mensagens;
};

// Opens the file anew on each call, so a test sees what the window stored and not what it still
// shows. The collector's code is its record number.
Cobrador cobrador(int codigo) { return RecordFile(Cobrador::fileName, Cobrador::length).read<Cobrador>(codigo); }

}  // namespace

// Takes one window through adding, changing and deleting, in that order: each step relies on the
// rows the previous one left in the grid.
TEST_F(Janelas, CollectorsAreAddedChangedAndDeletedFromTheirWindow)
{
    DataFolderBuilder b;
    b.collector(1, "Rui Sousa").collector(2, "Ana Reis").collector(3, "Zé Apagado");
    // The deleted collector keeps record 3. It must be missing from the grid, and its number must
    // not be given to the next collector.
    b.collectorRecord(3).Estado = Cobrador::EstadoApagado;
    b.member("Sócio");
    b.write();
    WindowBase* w = abrirPeloMenu("Cobradores ou Locais de Cobrança");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->name(), "SocCob1");
    EXPECT_TRUE(w->isVisible());
    auto* grid = Controlo<MSFlexGrid>(*w, "Grid1");
    // The rows are ordered by name and not by code: Ana has code 2 and comes before Rui, who has
    // code 1.
    EXPECT_EQ(coluna(grid, 1), (QStringList{"Ana Reis", "Rui Sousa"}));
    EXPECT_EQ(legenda(w, "LB1"), "Faça duplo clique para alterar ou eliminar cobrador");
    EXPECT_FALSE(Controlo(*w, "Botao2")->isVisible());

    // A new collector: typed box by box, Enter moving on.
    clicar(w, "Botao3");
    EXPECT_EQ(legenda(w, "LB1"), "Inserir Novo Cobrador");
    EXPECT_FALSE(Controlo(*w, "FR1")->isVisible());
    escrever(caixa(w, "Txt1", 0), "Bruno Lima");
    QTest::keyClick(caixa(w, "Txt1", 0)->box(), Qt::Key_Return);
    EXPECT_TRUE(caixa(w, "Txt1", 1)->box()->hasFocus());
    QTest::keyClicks(caixa(w, "Txt1", 1)->box(), "Rua Nova");
    clicar(w, "Botao2");
    // After saving, the button says so and is disabled, so a second click cannot add the same
    // collector twice.
    EXPECT_EQ(legenda(w, "Botao2"), "Gravado");
    EXPECT_FALSE(Controlo(*w, "Botao2")->isEnabled());
    // Three records exist, counting the deleted one, so the new collector becomes number 4.
    EXPECT_EQ(cobrador(4).Nome, "Bruno Lima");
    EXPECT_EQ(cobrador(4).Morada, "Rua Nova");
    EXPECT_EQ(cobrador(4).CodCobrador, 4);

    // Changing one: the table shows it after it is filled again.
    clicar(w, "Botao4");
    EXPECT_EQ(coluna(grid, 1), (QStringList{"Ana Reis", "Bruno Lima", "Rui Sousa"}));
    // Row 3 is Rui, whose record is 1. The window has to find the record behind the row, since the
    // position in the grid says nothing about the code.
    duploClique(grid, 3);
    EXPECT_EQ(legenda(w, "LB1"), "Alterar ou Eliminar Cobrador");
    EXPECT_EQ(legenda(w, "Botao2"), "Gravar Alteração");
    EXPECT_EQ(caixa(w, "Txt1", 0)->Texto(), "Rui Sousa");
    escrever(caixa(w, "Txt1", 6), "912345678");
    clicar(w, "Botao2");
    EXPECT_EQ(cobrador(1).Telemovel, "912345678");
    // One box was edited, but the name must survive the saving of the record too.
    EXPECT_EQ(cobrador(1).Nome, "Rui Sousa");

    // Deleting one: its row goes, and nothing can be saved over it afterwards.
    clicar(w, "Botao4");
    // Row 1 is Ana, record 2.
    duploClique(grid, 1);
    clicar(w, "Botao5");
    // Deleting changes the state and leaves the name in place. The record stays in the file, so
    // the codes of the other collectors do not move.
    EXPECT_EQ(cobrador(2).Estado, Cobrador::EstadoApagado);
    EXPECT_EQ(cobrador(2).Nome, "Ana Reis");
    EXPECT_EQ(coluna(grid, 1), (QStringList{"Bruno Lima", "Rui Sousa"}));
    EXPECT_EQ(caixa(w, "Txt1", 0)->Texto(), "");
    EXPECT_FALSE(Controlo(*w, "Botao2")->isEnabled());
    EXPECT_FALSE(Controlo(*w, "Botao5")->isEnabled());
    // The whole file is compared before and after the click on the disabled button, so a write to
    // any record would be noticed.
    const QByteArray depois = folder.bytes("soccobra.db_");
    clicar(w, "Botao2");
    EXPECT_EQ(folder.bytes("soccobra.db_"), depois);
    // The whole sequence, deletion included, runs without a message box.
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

// The window holds collector 1 with an unsaved change while another process marks the same record
// deleted. Saving has to notice this and leave the other's record as it is.
TEST_F(Janelas, ACollectorDeletedElsewhereWhileOpenIsNotSavedBackToLife)
{
    DataFolderBuilder b;
    b.collector(1, "Rui Sousa").collector(2, "Ana Reis");
    b.member("Sócio");
    b.write();
    WindowBase* w = abrirPeloMenu("Cobradores ou Locais de Cobrança");
    ASSERT_TRUE(w);
    auto* grid = Controlo<MSFlexGrid>(*w, "Grid1");
    // Ana sorts first, so row 2 is Rui, record 1.
    duploClique(grid, 2);
    ASSERT_EQ(caixa(w, "Txt1", 0)->Texto(), "Rui Sousa");
    escrever(caixa(w, "Txt1", 6), "912345678");
    QProcess outro;
    // A separate process does the deletion, so the window can learn of it only through the file
    // and not through shared memory.
    outro.start(QStringLiteral(OTHER_WORKSTATION), {folder.path(), QStringLiteral("apagar-cobrador"), "1"});
    ASSERT_TRUE(outro.waitForFinished(30000));
    ASSERT_EQ(outro.exitCode(), 0) << outro.readAllStandardOutput().toStdString();
    // Taken after the other process has ended: this is the state that must survive the attempt to
    // save.
    const QByteArray deles = folder.bytes("soccobra.db_");

    // The answer is queued before the click, because the question is asked while the click is
    // still being handled.
    mensagens.answers = {QMessageBox::No};
    clicar(w, "Botao2");
    EXPECT_EQ(mensagens.texts(), QStringList{"Entretanto, outro posto de trabalho alterou este cobrador.\nNada foi "
                                             "gravado.\nDeseja ler o cobrador como ficou gravado? As alterações "
                                             "feitas aqui perdem-se."});
    EXPECT_EQ(folder.bytes("soccobra.db_"), deles);
    EXPECT_EQ(cobrador(1).Estado, Cobrador::EstadoApagado);
    // Answering No neither saves nor reads the record again; the save button stays enabled.
    EXPECT_TRUE(Controlo(*w, "Botao2")->isEnabled());
}

TEST_F(Janelas, DeletingTheOnlyCollectorLeavesTheHeadingAlone)
{
    DataFolderBuilder b;
    b.collector(1, "Único");
    b.write();
    WindowBase* w = WindowRegistry::instance().show("SocCob1");
    auto* grid = Controlo<MSFlexGrid>(*w, "Grid1");
    duploClique(grid, 1);
    EXPECT_EQ(caixa(w, "Txt1", 0)->Texto(), "Único");
    clicar(w, "Botao5");
    // One row is the heading by itself: removing the last collector must not take the heading with
    // it or leave an empty row behind.
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(caixa(w, "Txt1", 0)->Texto(), "");
}

TEST_F(Janelas, TheCompleteCollectorListingIsPreviewed)
{
    DataFolderBuilder b;
    // With 43 collectors the listing runs on to a second page. The numbers are padded to two
    // digits, so that sorting by name gives the same order as sorting by code.
    for (int i = 1; i <= 43; ++i)
        b.collector(i, QStringLiteral("Cobrador %1").arg(i, 2, 10, QLatin1Char('0')));
    b.write();
    WindowBase* w = WindowRegistry::instance().show("SocCob1");
    clicar(w, "Botao6");
    EXPECT_TRUE(Controlo(*w, "FrPrint2")->isVisible());
    clicar(Controlo(*w, "Option3"));
    clicar(w, "Botao12");
    const QList<CxTxt> caixas = previsao();
    // The first page already names the total of two, so the page count must be known by the time
    // that line is written to the spool.
    EXPECT_EQ(textos(caixas, "Página Nº"), (QStringList{"Página Nº1 de 2", "Página Nº2 de 2"}));
    EXPECT_EQ(textos(caixas, "Telemóvel").size(), 2);  // the complete listing's headings, on both pages
    EXPECT_TRUE(Controlo(*w, "FrPrint2")->isVisible());  // the preview leaves the panel open
    clicar(w, "Botao13");
    EXPECT_FALSE(Controlo(*w, "FrPrint2")->isVisible());
}

namespace {

// Ana pays two quotas; Bruno his joining fee; a payment of last year stays out.
void pastaRecebimentos()
{
    DataFolderBuilder b;
    b.category(1, "Efectivo", 60).category(2, "Juvenil", 30);
    b.collector(1, "Rui");
    const int ana = b.member("Ana Silva"), bruno = b.member("Bruno Sá");
    b.assignCollector(bruno, 1);
    // Movements are numbered in the order of these calls: the old debit is 1, its payment 2, Q1
    // and Q2 are 3 and 4, Ana's payment 5, the joining fee 6 and Bruno's payment 7. A later test
    // wipes record 5, so a call added in between would make it hit another movement.
    const int velha = b.debit(ana, "01-12-2025", 9);
    b.payment(ana, "10-12-2025", {velha});
    const int q1 = b.debit(ana, "01-01-2026", 10, 1, "Q1"), q2 = b.debit(ana, "01-02-2026", 10, 1, "Q2");
    b.payment(ana, "01-02-2026", {q1, q2});
    const int joia = b.debit(bruno, "05-01-2026", 20, 2, "J1");
    b.payment(bruno, "10-01-2026", {joia}, 32);
    b.write();
}

}  // namespace

// Follows one query through its four views: the bounds, the list, the summary and the two
// previews. The expected numbers come from the movements in pastaRecebimentos.
TEST_F(Janelas, TheDocumentsReceivedAreQueriedSummarisedAndPreviewed)
{
    pastaRecebimentos();
    WindowBase* w = abrirPeloMenu("Documentos Recebidos");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->name(), "SOC37");
    EXPECT_TRUE(Controlo(*w, "Frame1")->isVisible());
    // There is nothing to print before a query; the same button is checked again once the list is
    // filled.
    EXPECT_FALSE(Controlo(*w, "Imprimir")->isEnabled());
    const auto combo = [w](const char* nome) { return Controlo<QComboBox>(*w, nome); };
    // The bounds open at their widest, from the first category and collector to the last, so the
    // query below finds both members without a change.
    EXPECT_EQ(combo("Combo7")->currentText(), "01 - Efectivo");
    EXPECT_EQ(combo("Combo8")->currentText(), "02 - Juvenil");
    EXPECT_EQ(combo("Combo5")->currentText(), "00 - Secretaria");
    EXPECT_EQ(combo("Combo6")->currentText(), "01 - Rui");
    EXPECT_EQ(combo("Combo1")->currentText(), "31-Numerário");
    EXPECT_EQ(combo("Combo4")->currentText(), "30-");
    EXPECT_EQ(caixa(w, "Desde1")->Texto(), "01-01-2026");
    EXPECT_EQ(caixa(w, "Ate1")->Texto(), "09-07-2026");
    EXPECT_EQ(caixa(w, "Desde2")->Texto(), "01-01-2011");
    EXPECT_EQ(caixa(w, "Ate2")->Texto(), "31-12-2026");
    EXPECT_EQ(caixa(w, "Socio2")->Texto(), "2");

    clicar(w, "BtImg1");
    auto* grid = Controlo<MSFlexGrid>(*w, "Grid1");
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(Controlo(*w, "Frame1")->isVisible());
    // Each payment lists its documents and ends in a row without a document number: Q1 and Q2 for
    // Ana, J1 for Bruno. The payment of December 2025 lies before the lower bound.
    EXPECT_EQ(coluna(grid, 9), (QStringList{"Q1", "Q2", "", "J1", ""}));
    // Days from the document to its payment: Q1 from 01-01 to 01-02 is 31, Q2 was paid on its own
    // date and gives 0, J1 from 05-01 to 10-01 is 5.
    EXPECT_EQ(coluna(grid, 11), (QStringList{"31", "0", "", "5", ""}));
    // Two payments of 20,00 make 40,00, and their three documents of 10, 10 and 20 add up to the
    // same.
    EXPECT_EQ(QStringList({legenda(w, "T1"), legenda(w, "T2"), legenda(w, "T3"), legenda(w, "T4"), legenda(w, "T5")}),
              QStringList({"2", "40,00", "3", "40,00", "20,00"}));
    // The document columns of every second row, in the colour of their payment.
    grid->setRow(2);
    // The column is set once and has to stay at 8 when the row changes to 4 below.
    grid->setCol(8);
    EXPECT_EQ(grid->CellBackColor(), 16443094u);
    grid->setRow(4);
    EXPECT_EQ(grid->CellBackColor(), 14545136u);
    EXPECT_TRUE(Controlo(*w, "Imprimir")->isEnabled());

    clicar(w, "Resumo");
    EXPECT_TRUE(Controlo(*w, "Frame2")->isVisible());
    auto* grid2 = Controlo<MSFlexGrid>(*w, "Grid2");
    EXPECT_EQ(grid2->TextMatrix(1, 0), "Quota");
    // The two quotas of 10 are added under one description.
    EXPECT_EQ(grid2->TextMatrix(1, 1), "20,00");
    EXPECT_EQ(grid2->TextMatrix(11, 2), "Numerário");
    // Ana's 20,00 alone; Bruno's payment was written with kind 32 and must not be counted here.
    EXPECT_EQ(grid2->TextMatrix(11, 3), "20,00");
    EXPECT_EQ(QStringList({legenda(w, "Label19"), legenda(w, "Label20"), legenda(w, "Label21")}),
              QStringList({"40,00", "0,00", "40,00"}));
    clicar(w, "Imprime");
    QList<CxTxt> resumo = previsao();
    EXPECT_EQ(textos(resumo, "Resumo por descrições").size(), 1);
    EXPECT_EQ(textos(resumo, "Página nº 1 de 1").size(), 1);
    clicar(w, "Volta");
    EXPECT_FALSE(Controlo(*w, "Frame2")->isVisible());

    // A bound changed after the query does not reach the subtitles.
    escrever(caixa(w, "Desde1"), "01-06-2026");
    clicar(w, "Imprimir");
    EXPECT_TRUE(Controlo(*w, "FrImp1")->isVisible());
    auto* chbx1 = Controlo<ChBx>(*w, "ChBx1");
    EXPECT_TRUE(chbx1->Pressed());
    // The two boxes exclude each other: pressing the second releases the first and chooses the
    // other print.
    clicar(w, "ChBx2");
    EXPECT_FALSE(chbx1->Pressed());
    clicar(w, "Botao5");
    const QList<CxTxt> documentos = previsao();
    EXPECT_EQ(textos(documentos, "Página nº 1 de 1").size(), 1);
    // The subtitle still shows 01-01-2026, the bound the list was made with, although the box now
    // says 01-06-2026. The space at the front belongs to the printed text.
    EXPECT_EQ(textos(documentos, " Valores recebidos desde, 01-01-2026 até 09-07-2026").size(), 1);
    EXPECT_EQ(textos(documentos, "40,00 €").size(), 1);
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(Janelas, WithoutMemberCategoriesTheQuerySaysWhyItListsNothing)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana Silva");
    // The debit is created first, as an argument of the payment that settles it. A payment dated
    // within the default bounds therefore exists, and the missing categories alone explain the
    // empty list.
    b.payment(ana, "01-02-2026", {b.debit(ana, "01-01-2026", 10)});
    b.write();
    WindowBase* w = abrirPeloMenu("Documentos Recebidos");
    ASSERT_TRUE(w);
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo7")->count(), 0);
    clicar(w, "BtImg1");
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Não há categorias de sócio definidas. Os pagamentos são escolhidos pela categoria do "
                          "sócio, por isso sem categorias a consulta não encontra nenhum documento recebido."});
    EXPECT_EQ(Controlo<MSFlexGrid>(*w, "Grid1")->Rows(), 1);
    EXPECT_TRUE(Controlo(*w, "Frame1")->isVisible()) << "the query panel stays to be used again";
}

TEST_F(Janelas, DateBoxesAreCorrectedWhenTheUserLeavesThem)
{
    pastaRecebimentos();
    WindowBase* w = WindowRegistry::instance().show("SOC37");
    activar(w);
    const struct {
        const char* caixa;
        const char* escrito;
        // Text that is no date falls back to what the box showed on opening, while a short date
        // such as 3-4-2020 is kept and padded to 03-04-2020.
        const char* fica;
    } casos[] = {
        {"Desde1", "99", "01-01-2026"}, {"Ate1", "amanha", "09-07-2026"}, {"Desde2", "3-4-2020", "03-04-2020"}};
    for (const auto& c : casos) {
        escrever(caixa(w, c.caixa), c.escrito);
        // The correction happens when the box loses focus, so focus moves to another box before
        // the text is read.
        caixa(w, "Socio1")->box()->setFocus();
        EXPECT_EQ(caixa(w, c.caixa)->Texto(), c.fica) << c.caixa;
    }
}

TEST_F(Janelas, LeavingDuringAQueryEndsItAndThenTheWindow)
{
    pastaRecebimentos();
    WindowBase* w = WindowRegistry::instance().show("SOC37");
    // Becomes null when the window is destroyed, which lets the test ask whether it still exists
    // without touching freed memory.
    QPointer<WindowBase> janela(w);
    // Clicked while the query lets events run.
    QTimer::singleShot(0, w, [w] {
        // The query button is pressed a second time while the first query is running, and then the
        // window is left. Neither may disturb the query in progress.
        clicar(w, "BtImg1");
        clicar(w, "Voltar");
    });
    // Returns after the query has ended. The timer had to be set before, since it fires from the
    // events handled inside this click.
    clicar(w, "BtImg1");
    EXPECT_TRUE(janela);  // still there until the query has ended
    QCoreApplication::processEvents();
    // processEvents() by itself does not carry out a deleteLater posted outside an event loop, so
    // the deletion is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
}

// Ana's payment of February lost (its record zeroed): the window names it
// before the list, and each of its three prints (the summary, the payments,
// the payments with their documents) says the same under its last row.
TEST_F(Janelas, EveryPrintOfTheDocumentsReceivedSaysWhatTheScreenToldItLeftOut)
{
    pastaRecebimentos();
    QByteArray razao = folder.bytes(MovimentoConta::fileName);
    // Records count from 1, so 4 * length is the start of record 5. The zeros have the length of a
    // whole record, which keeps the later movements in their places.
    razao.replace(4 * MovimentoConta::length, MovimentoConta::length, QByteArray(MovimentoConta::length, '\0'));
    folder.writeBytes(MovimentoConta::fileName, razao);
    WindowBase* w = abrirPeloMenu("Documentos Recebidos");
    ASSERT_TRUE(w);
    clicar(w, "BtImg1");
    ASSERT_EQ(mensagens.shown.size(), 1);
    // simplified() turns line breaks and runs of spaces into single spaces. The same is done to
    // the printed text, so the two match even though they are broken into lines differently.
    const QString nota = mensagens.shown[0].text.simplified();
    EXPECT_TRUE(nota.contains("os movimentos nº 5 do ficheiro \"sochis.db_\"")) << nota.toStdString();
    const auto impresso = [] {
        QStringList t;
        // The note may be spread over several text boxes of the spool, so they are joined in order
        // before the search.
        for (const CxTxt& c : previsao())
            t << c.Texto;
        return t.join(u' ').simplified();
    };
    clicar(w, "Resumo");
    clicar(w, "Imprime");
    EXPECT_TRUE(impresso().contains(nota)) << "the summary: " << impresso().toStdString();
    clicar(w, "Volta");
    clicar(w, "Imprimir");
    clicar(w, "Botao5");
    EXPECT_TRUE(impresso().contains(nota)) << "the payments: " << impresso().toStdString();
    clicar(w, "ChBx2");
    // The print panel is still open after the first preview, so the second print needs no new
    // click on Imprimir.
    clicar(w, "Botao5");
    EXPECT_TRUE(impresso().contains(nota)) << "with their documents: " << impresso().toStdString();
    // Still the one message from the query: printing repeats the note on paper and not on screen.
    EXPECT_EQ(mensagens.shown.size(), 1);
}
