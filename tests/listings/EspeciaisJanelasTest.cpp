// The special listing windows as a user meets them: opened by name as the
// menu opens them, queried from their panel, sorted by the heading, printed to
// the preview; the bank heading following the chosen bank; and the cancelled
// members' readmission, with a number typed that an active member holds.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Marvo/Botao.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/ObservacoesSocio.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "listings/model/SociosAnulados.h"
#include "listings/windows/ListagemEspecial.h"
#include "listings/windows/SocCrit.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct JanelasEspeciais : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;

    // The control families and the windows go into two shared registries, once for the whole
    // suite. The preview is among them because previsao() looks it up by name.
    static void SetUpTestSuite()
    {
        ControlRegistry& r = ControlRegistry::instance();
        Dunmar_Register(r);
        Kestrin_Register(r);
        Marvo_Register(r);
        Orbela_Register(r);
        Quilla_Register(r);
        Vindal_Register(r);
        VaCrv::Registar(WindowRegistry::instance());
        ListagemEspecial::Registar(WindowRegistry::instance());
        SocCrit::Registar(WindowRegistry::instance());
    }
    // The birthday window lists the members of this day, and the cancelled members' window opens
    // with a date in this year.
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        // The windows are unloaded and their deferred deletes delivered while the data folder is
        // still there, as the fixture's members are destroyed only after TearDown. The spool and
        // the clock are released after the windows that use them.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    WindowBase* abrir(const char* nome)
    {
        WindowBase* w = WindowRegistry::instance().show(nome);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        // A second round handles what the first one queued.
        QCoreApplication::processEvents();
        return w;
    }
    static void clicar(WindowBase* w, const QString& nome)
    {
        QWidget* b = Controlo(*w, nome);
        ASSERT_TRUE(b) << qPrintable(nome);
        // A user can't press a hidden or disabled button, so such a click fails the test here. The
        // ASSERT leaves only this helper, though, and the calling test goes on.
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << qPrintable(nome);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    static QString legenda(WindowBase* w, const QString& nome)
    {
        // The displayed text is looked for by kind of control: a text box first, then a label,
        // then the "Caption" member of any other control. The last step has no check for null, so
        // the name must belong to a control of the window.
        if (auto* t = Controlo<Txt>(*w, nome))
            return t->Texto();
        if (auto* l = Controlo<QLabel>(*w, nome))
            return l->text();
        return Controlo<ControlBase>(*w, nome)->readMember("Caption").toString();
    }
    static void escrever(WindowBase* w, const QString& nome, const QString& texto)
    {
        auto* t = Controlo<Txt>(*w, nome);
        ASSERT_TRUE(t) << qPrintable(nome);
        auto* e = t->findChild<QLineEdit*>();
        ASSERT_TRUE(e);
        e->setFocus();
        // With everything selected, the typed text replaces the old one. An empty text would press
        // no key and leave the old one standing. The focus stays in the box, so a caller that
        // needs the box to be left must move it on.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    static MSFlexGrid* grelha(WindowBase* w) { return Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1")); }
    static QStringList coluna(WindowBase* w, int c)
    {
        QStringList t;
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            t << grelha(w)->TextMatrix(r, c);
        return t;
    }
    // Clicks 4 pixels below the top of the grid, in the heading row, 10 pixels into the given
    // column. The widget found at that point receives the click, in its own coordinates.
    static void cabecalho(MSFlexGrid* g, int coluna)
    {
        const QPoint p(g->columnViewportPosition(coluna) + g->viewport()->x() + 10, g->contentsRect().top() + 4);
        QWidget* sob = g->childAt(p);
        ASSERT_TRUE(sob);
        QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(g, p));
        QCoreApplication::processEvents();
    }
    // The texts come in the order of the spool, so comparing two positions tells which was printed
    // first. With no preview on screen the list is empty.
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

TEST_F(JanelasEspeciais, EveryWindowOpensWithItsTitleAndQueryPanel)
{
    DataFolderBuilder b;
    b.member("Ana");
    b.write();
    // The name of the title control and of the query panel changes from window to window. The two
    // bank titles end in "Banco " with nothing after it, because the only member here has no bank
    // data.
    const struct {
        const char* janela;
        const char* barra;
        const char* titulo;
        const char* painel;
    } casos[] = {
        {"Soc40117", "La1", "Relação de Sócios com Louvores e Distinções", "FrCons"},
        {"Soc40118", "La1", "Relação de Sócios com Cargos Exercidos", "FrCons"},
        {"Soc40119", "La1", "Relação de Sócios Castigados", "FrCons"},
        {"Soc40120", "La1", "Relação de Sócios c/ outras Observações", "FrCons"},
        {"Soc92", "LB1", "Relação de Sócios Anulados", "Fr3"},
        {"soc512bka", "topo", "Sócios que efectuam Pgtº por Transferência Bancária", "FCons"},
        {"soc312bk", "topo", "Sócios que pagam pelo Banco ", "FCons"},
        {"soc312bw", "topo", "Sócios que pagam pelo Banco ", "FCons"},
    };
    for (const auto& c : casos) {
        WindowBase* w = abrir(c.janela);
        ASSERT_TRUE(w) << c.janela;
        EXPECT_EQ(legenda(w, c.barra), QString::fromUtf8(c.titulo)) << c.janela;
        EXPECT_TRUE(Controlo(*w, QString::fromLatin1(c.painel))->isVisible()) << c.janela;
        // Nothing is listed before a query: the one row is the headings.
        EXPECT_EQ(grelha(w)->Rows(), 1) << c.janela;
        // Each window is gone before the next one opens, so a name is never looked up among
        // leftovers.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(JanelasEspeciais, ObservationWindowQueriesSortsOnThePressedHeadingAndPreviews)
{
    DataFolderBuilder b;
    // The variables keep record numbers, not names: ana is the record of "Zé", number 1, and rui
    // that of "Abel", number 2. Order by number and order by name are therefore opposite, and a
    // sort shows.
    const int ana = b.member("Zé", "1");
    const int rui = b.member("Abel", "2");
    b.write();
    {
        // The record file lives only in this block, so it is closed before the window reads the
        // observations.
        RecordFile f(ObservacoesSocio::fileName, ObservacoesSocio::length);
        ObservacoesSocio o;
        o.Cargos = "Presidente da Direcção";
        ASSERT_TRUE(f.write(ana, o));
        // A text of 200 letters without a blank must make its row higher, which the RowHeight
        // check on row 2 looks for.
        o.Cargos = QString(200, u'v');
        ASSERT_TRUE(f.write(rui, o));
    }
    WindowBase* w = abrir("Soc40118");
    EXPECT_EQ(legenda(w, "Txt2"), "2");
    clicar(w, "BtImg3");
    EXPECT_FALSE(Controlo(*w, "FrCons")->isVisible());
    // The query lists by member number, so "Zé" comes first until the heading is pressed.
    EXPECT_EQ(coluna(w, 0), (QStringList{"1", "2"}));
    EXPECT_GT(grelha(w)->RowHeight(2), 1140);
    // Pressing the "Sócio" heading sorts on it alone.
    cabecalho(grelha(w), 1);
    EXPECT_EQ(coluna(w, 0), (QStringList{"2", "1"}));

    clicar(w, "BtImg5");
    ASSERT_TRUE(Controlo(*w, "FrPrint")->isVisible());
    clicar(w, "BtImg8");
    const QStringList p = previsao();
    EXPECT_TRUE(p.contains("Relação de Sócios Com Cargos Exercidos"));
    // The grid's order holds: Abel's block first.
    EXPECT_LT(p.indexOf("Nome.........: Abel"), p.indexOf("Nome.........: Zé"));
    EXPECT_TRUE(p.contains("Presidente da Direcção"));
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(JanelasEspeciais, BankWindowHeadingFollowsTheBankAndThePrintIsByNumber)
{
    DataFolderBuilder b;
    // Names and numbers run against each other: Ana is number 2 and Rui number 1. The sorts on
    // screen and the order on paper can then be told apart.
    const int ana = b.member("Ana", "2");
    const int rui = b.member("Rui", "1");
    b.bankData(ana, "Caixa Geral", "003500000000012345678");
    b.bankData(rui, "Banco Norte", "001000000000033333344");
    b.situationText(0, "Cobrado");
    b.write();
    WindowBase* w = abrir("soc312bk");
    auto* bancos = Controlo<QComboBox>(*w, "Combo1");
    // The banks are in alphabetical order and the first is chosen at opening. The word "Banco"
    // isn't doubled when the bank's own name starts with it.
    EXPECT_EQ(legenda(w, "topo"), "Sócios que pagam pelo Banco Norte");
    bancos->setCurrentIndex(1);
    // The article changes with the name: "pelo Banco" but "pela Caixa".
    EXPECT_EQ(legenda(w, "topo"), "Sócios que pagam pela Caixa Geral");
    // Printing stays off until a query has listed somebody.
    EXPECT_FALSE(Controlo(*w, "Botao2")->isEnabled());
    clicar(w, "Botao9");
    EXPECT_EQ(coluna(w, 0), (QStringList{"2"}));
    EXPECT_EQ(legenda(w, "Label4"), "1");
    // The button's caption carries the number of the member listed, here Ana's 2.
    EXPECT_EQ(legenda(w, "Botao7"), "Ficha Sócio Nº2");
    clicar(w, "Botao2");
    clicar(w, "Botao3");
    const QStringList p = previsao();
    EXPECT_TRUE(p.contains("Sócios que pagam pela Caixa Geral"));
    EXPECT_TRUE(p.contains("Página Nº 1 de 1"));
    EXPECT_NE(legenda(w, "Nbytes"), "0");

    // The whole-bank window sorts by a heading click from that column on.
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = abrir("soc512bka");
    clicar(w, "Botao9");
    EXPECT_EQ(coluna(w, 0), (QStringList{"1", "2"}));
    cabecalho(grelha(w), 3);
    // "Banco Norte" is Rui's bank, so this sort leaves him first; the click on the name heading
    // then puts Ana first.
    EXPECT_EQ(coluna(w, 3), (QStringList{"Banco Norte", "Caixa Geral"}));
    cabecalho(grelha(w), 1);
    EXPECT_EQ(coluna(w, 1), (QStringList{"Ana", "Rui"}));
    // The print follows the member numbers whatever the sort.
    clicar(w, "Botao2");
    clicar(w, "Botao3");
    const QStringList q = previsao();
    // Ana is first on screen but Rui, number 1, is first on paper. The observation windows differ
    // in this: they print in the grid's order.
    EXPECT_LT(q.indexOf("Rui"), q.indexOf("Ana"));
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(JanelasEspeciais, CancelledMemberIsReadmittedAndATakenNumberIsReplaced)
{
    DataFolderBuilder b;
    b.cancellationReason(1, "Mudou de terra");
    // Five active members hold the numbers 1 to 5, so Ana's old 3 is taken while Rui's 9 is still
    // free.
    for (int i = 1; i <= 5; ++i)
        b.member(QStringLiteral("Activo %1").arg(i));
    const int ana = b.member("Ana", "3");
    const int rui = b.member("Rui", "9");
    b.cancel(ana).cancel(rui);
    b.ficha(ana).DataAdmissao = b.ficha(rui).DataAdmissao = "01-01-2010";
    // The 1 is the reason's number, the same one given the text "Mudou de terra" above.
    b.cancellation(ana, 1, "01-02-2026");
    b.cancellation(rui, 1, "02-02-2026");
    b.write();

    WindowBase* w = abrir("Soc92");
    // The period opens on the first day of the pinned year, so both cancellations, made in
    // February 2026, fall inside it without any typing.
    EXPECT_EQ(legenda(w, "Txt2"), "01-01-2026");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo4")->currentText(), "Mudou de terra");
    clicar(w, "BtImg4");
    ASSERT_EQ(coluna(w, 1), (QStringList{"3", "9"}));
    EXPECT_EQ(legenda(w, "Label9"), "Nº de Sócios Anulados.:2");

    // Ana's 3 belongs to an active member: 6 is proposed; typing 2 is refused too.
    grelha(w)->setRow(1);
    clicar(w, "Botao2");
    ASSERT_TRUE(Controlo(*w, "Frame1")->isVisible());
    EXPECT_EQ(legenda(w, "Txt1"), "Ana");
    EXPECT_EQ(legenda(w, "Nsocio"), "6");
    escrever(w, "Nsocio", "2");
    // Moving the focus to the button without pressing it makes the box check its number. The
    // refusal shows the message and puts the proposed 6 back.
    Controlo(*w, "Botao7")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.texts(), (QStringList{"O nº de sócio escolhido já está atribuido..."}));
    EXPECT_EQ(legenda(w, "Nsocio"), "6");
    clicar(w, "Botao7");
    // The readmitted member leaves the list and the count drops to one.
    EXPECT_EQ(coluna(w, 1), (QStringList{"9"}));
    EXPECT_EQ(legenda(w, "Label9"), "Nº de Sócios Anulados.:1");
    // Read back from the file by record number, to prove that the readmission was stored and not
    // just shown. The number is trimmed before comparing, and it is the new 6, not the old 3.
    const FichaSocio f = RecordFile(FichaSocio::fileName, FichaSocio::length).read<FichaSocio>(ana);
    EXPECT_EQ(f.Estado, 0);
    EXPECT_EQ(f.NumSocio.trimmed(), "6");

    // The last one by a double click, under his own number: the grid empties and the button goes off.
    QTest::mouseDClick(grelha(w)->viewport(), Qt::LeftButton, {},
                       grelha(w)->visualRect(grelha(w)->gridModel()->index(1, 1)).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(Controlo(*w, "Frame1")->isVisible());
    // No active member holds 9, so Rui is offered the number he had.
    EXPECT_EQ(legenda(w, "Nsocio"), "9");
    clicar(w, "Botao7");
    EXPECT_EQ(grelha(w)->Rows(), 1);
    EXPECT_FALSE(Controlo(*w, "Botao2")->isEnabled());
    // Still the single message from the refused number: neither readmission added one.
    EXPECT_EQ(mensagens.shown.size(), 1);
}

TEST_F(JanelasEspeciais, ReasonsEditorSavesOncePerOpeningAndKeepsTheTextsWhenTheDiskIsFull)
{
    WindowBase* w = abrir("SocCrit");
    w->activateWindow();
    // The arrow keys are followed through the focus widget, and there is one only while the window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // No reasons file has been written in this test, so all ten boxes open empty.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Controlo<Txt>(*w, "Txt1", i)->Texto(), "");
    auto* primeira = Controlo<Txt>(*w, "Txt1", 0)->findChild<QLineEdit*>();
    primeira->setFocus();
    QTest::keyClicks(primeira, "Falecimento");
    // Down moves to the next box, Up in the first box stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // The focus sits in the line edit inside the control, so the test asks whether the control
    // contains it.
    EXPECT_TRUE(Controlo(*w, "Txt1", 0)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(Controlo(*w, "Txt1", 1)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "Mudou de terra");

    {
        // The complete file takes 320 bytes, so a limit of 100 makes the save fail partway. The
        // limit ends with this block, and the second save below runs without it.
        FileSizeLimit cheio(100);
        ASSERT_TRUE(cheio.active());
        clicar(w, "Botao2");
    }
    ASSERT_EQ(mensagens.shown.size(), 1);
    // After the failed save there may be no file or an empty one, but never a part of the texts.
    EXPECT_FALSE(QFileInfo::exists(folder.file("soc_crit.dbf")) && QFileInfo(folder.file("soc_crit.dbf")).size() > 0);
    EXPECT_EQ(Controlo<Txt>(*w, "Txt1", 1)->Texto(), "Mudou de terra");
    // The failure left the button enabled, so the same texts can be saved again without retyping.
    // Only a successful save turns it off and changes its caption.
    clicar(w, "Botao2");
    EXPECT_EQ(legenda(w, "Botao2"), "Gravado");
    EXPECT_FALSE(Controlo(*w, "Botao2")->isEnabled());
    EXPECT_EQ(folder.bytes("soc_crit.dbf").size(), 320);
    // Counted from 0, so index 1 is the second box.
    EXPECT_EQ(SociosAnulados::LerCriterios()[1], "Mudou de terra");
    clicar(w, "Botao1");
    EXPECT_FALSE(WindowRegistry::instance().find("SocCrit"));
}

TEST_F(JanelasEspeciais, BirthdayWindowListsTodayCountsTheMonthsAndClearsTheAlertOnClose)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana", "1");
    const int rui = b.member("Rui", "2");
    const int eva = b.member("Eva", "3");
    // Ana turns 46 on the pinned day, Rui was born on it, and Eva's birthday is in December, so
    // she is counted in the months but not listed today.
    b.ficha(ana).DataNascimento = "10-03-1980";
    b.ficha(rui).DataNascimento = "10-03-2026";
    b.ficha(eva).DataNascimento = "01-12-1990";
    b.write();
    // The ten windows open from their menu commands, the birthday one last.
    Registration::RegistarJanelas(WindowRegistry::instance());
    ListagemEspecial::Registar(WindowRegistry::instance());
    SocCrit::Registar(WindowRegistry::instance());
    auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
    ASSERT_TRUE(principal);
    // Two members have their birthday on the pinned day, so the alert is already set when the main
    // window loads.
    EXPECT_TRUE(principal->FazAnos);
    // Ten commands for nine windows, as "soc512bka" is reached by two of them.
    const struct {
        const char* comando;
        const char* janela;
    } comandos[] = {{"mnu040117", "Soc40117"},  {"mnu040118", "Soc40118"}, {"mnu040119", "Soc40119"},
                    {"mnu040120", "Soc40120"},  {"mnu089", "Soc92"},       {"mnu0294", "SocCrit"},
                    {"mnu040114", "soc512bka"}, {"mnu311", "soc512bka"},   {"mnu312", "soc312bk"},
                    {"mnu313", "soc312bw"}};
    for (const auto& c : comandos) {
        // The command is triggered directly, so the test depends on its name and not on its place
        // in the menu.
        QAction* a = principal->comando(QString::fromLatin1(c.comando));
        ASSERT_TRUE(a) << c.comando;
        a->trigger();
        QCoreApplication::processEvents();
        WindowBase* w = WindowRegistry::instance().find(QString::fromLatin1(c.janela));
        ASSERT_TRUE(w) << c.janela;
        EXPECT_TRUE(qobject_cast<ListagemEspecial*>(w) || qobject_cast<SocCrit*>(w)) << c.janela;
        EXPECT_TRUE(w->isVisible()) << c.janela;
        // Soc92 and SocCrit keep the main window disabled until they close.
        EXPECT_EQ(principal->isEnabled(), QByteArray(c.janela) != "Soc92" && QByteArray(c.janela) != "SocCrit");
        // The close button has two names: "BtImg1" in the four observation windows, "Botao1" in
        // the others. The prefix test is case-sensitive, so "soc512bka" matches "soc" and
        // "Soc40117" doesn't.
        clicar(w, QByteArray(c.janela) == "SocCrit" || QByteArray(c.janela).startsWith("soc") ||
                          QByteArray(c.janela) == "Soc92"
                      ? "Botao1"
                      : "BtImg1");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(principal->isEnabled()) << c.janela;
    }

    principal->comando("mnu040112")->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    WindowBase* w = WindowRegistry::instance().find("SocAniv");
    ASSERT_TRUE(w);
    EXPECT_EQ(legenda(w, "Txt1"), "10-03-2026");
    EXPECT_EQ(legenda(w, "Socio2"), "3");
    EXPECT_FALSE(Controlo(*w, "Botao2")->isEnabled());
    auto* ln = qobject_cast<ListagemEspecial*>(w);
    ASSERT_TRUE(ln);
    const QString grafico = ln->FicheiroGrafico();
    EXPECT_TRUE(QFileInfo::exists(grafico));
    // The chart is a temporary picture and must not be left among the user's data. Its path is
    // kept to check at the end that closing the window removed it.
    EXPECT_FALSE(grafico.startsWith(folder.path()));
    clicar(w, "Botao8");
    EXPECT_EQ(coluna(w, 4), (QStringList{"Ana", "Rui"}));
    // 2026 - 1980 = 46, and a member born today counts as 0 years old.
    EXPECT_EQ(coluna(w, 1), (QStringList{"46 anos", "0 anos"}));
    EXPECT_EQ(legenda(w, "Numtot"), "2");
    // The statistics panel: the twelve months counted at load.
    clicar(w, "Botao11");
    auto* g2 = Controlo<MSFlexGrid>(*w, "Grid2");
    ASSERT_TRUE(g2->isVisible());
    // Row 0 is the heading, so a row's number is the month's: row 3 is March, with Ana and Rui,
    // and row 12 is December, with Eva.
    EXPECT_EQ(g2->TextMatrix(3, 0), "Março");
    EXPECT_EQ(g2->TextMatrix(3, 1), "2");
    EXPECT_EQ(g2->TextMatrix(12, 1), "1");
    clicar(w, "Botao12");
    EXPECT_TRUE(previsao().contains("Estatística de Sócios por Mês de Aniversário"));
    clicar(w, "Botao14");
    // The print panel estimates the pages; the preview shows one group line for the shared day.
    clicar(w, "Botao2");
    EXPECT_EQ(legenda(w, "Npag2"), "1");
    clicar(w, "Botao3");
    const QStringList p = previsao();
    // Ana and Rui share the day, so its heading is printed once for both.
    EXPECT_EQ(p.count("Dia.: 10-03-2026"), 1);
    EXPECT_TRUE(p.contains("Página Nº 1 de 1"));

    // Shown by hand, so that closing the birthday window has something to hide.
    principal->Shape2()->show();
    clicar(w, "Botao1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(principal->FazAnos);
    EXPECT_FALSE(principal->Shape2()->isVisible());
    EXPECT_FALSE(QFileInfo::exists(grafico));
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

// A long observation is read on screen in its rows, the member's three lines
// one above another; printed, no line of it leaves the box from 4 to 18 cm, not
// even a single word wider than a line.
TEST_F(JanelasEspeciais, LongObservationsWrapOnScreenAndStayInsideTheirPrintedBox)
{
    DataFolderBuilder b;
    const int ana = b.member("Ana Maria Faria", "1");
    b.ficha(ana).Morada = "Rua do Souto 12";
    b.ficha(ana).Localidade = "4700-325 Braga";
    b.write();
    QString texto;
    // Stops at 39 words and 380 characters: ten words of 9 characters with their blank, then 29 of
    // 10. The 120 letters added below bring the text to 500.
    for (int i = 0; texto.size() < 380; ++i)
        texto += QStringLiteral("palavra%1 ").arg(i);
    texto += QString(120, u'W');  // one word wider than a printed line
    {
        RecordFile f(ObservacoesSocio::fileName, ObservacoesSocio::length);
        ObservacoesSocio o;
        o.OutrasObservacoes = texto;
        ASSERT_TRUE(f.write(ana, o));
    }
    WindowBase* w = abrir("Soc40120");
    clicar(w, "BtImg3");
    MSFlexGrid* g = grelha(w);
    ASSERT_EQ(g->Rows(), 2);
    // Only what is in view gets into the picture taken below, so the observation cell is brought
    // into sight first.
    g->scrollTo(g->gridModel()->index(1, 2));
    QCoreApplication::processEvents();

    // Rows of ink in a cell, each a band of pixel rows with something drawn on them.
    const QImage ecra = g->viewport()->grab().toImage();
    // Counts the lines of text in a cell from its pixels. The cell is shrunk a little to keep its
    // borders out, and the corner pixel that remains is taken as the background.
    const auto linhasDeTexto = [&](int coluna) {
        const QRect cell = g->visualRect(g->gridModel()->index(1, coluna)).adjusted(4, 2, -4, -2);
        const QRgb fundo = ecra.pixel(cell.topLeft());
        int bandas = 0;
        bool antes = false;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            bool tinta = false;
            for (int x = cell.left(); x <= cell.right() && !tinta; ++x)
                tinta = ecra.pixel(x, y) != fundo;
            // A band counts only where ink follows a row without any. Rows that go blank, ink,
            // ink, blank, ink give 2.
            bandas += tinta && !antes;
            antes = tinta;
        }
        return bandas;
    };
    EXPECT_EQ(linhasDeTexto(1), 3) << "name, address and locality";
    EXPECT_GE(linhasDeTexto(2), 5) << "the observation wrapped within its row";

    // Printed on paper (a PDF here): every word of the text between 4 and 18 cm.
    const QString pdf = folder.file("observacoes.pdf");
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    // The page size is fixed because the positions below are measured on the finished page.
    currentPrinter().setPageSize(QPageSize(QPageSize::A4));
    clicar(w, "BtImg5");
    clicar(w, "BtImg6");
    currentPrinter().setOutputFileName({});
    QProcess bbox;
    // With -bbox, pdftotext gives each word with its rectangle in points instead of plain text.
    bbox.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(bbox.waitForFinished(30000));
    const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
    // The captures are the left edge, the right edge and the word itself; the vertical positions
    // are matched but not kept.
    const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    // The page is laid out from the printer's printable area, as on paper.
    const double cm = 72 / 2.54;
    // The PDF measures from the edge of the paper and the box from the printable area, so the left
    // margin is taken off each position. At 72 points to 2.54 cm, 4 cm is about 113 points and 18
    // cm about 510.
    const double origem = currentPrinter().pageLayout().paintRect(QPageLayout::Point).left();
    int vistas = 0;
    double maisADireita = 0;
    for (auto m = palavra.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch p = m.next();
        // Only the words of the observation are measured; the rest of the page has places of its
        // own. The long run of W may come out in several pieces, each starting with the same
        // letters.
        if (!p.captured(3).startsWith(u"palavra") && !p.captured(3).startsWith(u"WWW"))
            continue;
        ++vistas;
        EXPECT_GE(p.captured(1).toDouble() - origem, 4 * cm) << qPrintable(p.captured(3));
        // The left edge is checked word by word, but for the right only the furthest one is kept,
        // so a failure names the worst case in centimetres.
        maisADireita = std::max(maisADireita, p.captured(2).toDouble() - origem);
    }
    // Guards against a pass with nothing measured: the text has 39 numbered words, so more than 30
    // must have been found.
    EXPECT_GT(vistas, 30);
    EXPECT_LE(maisADireita, 18 * cm) << "the furthest right a word of the text reaches: " << maisADireita / cm << " cm";
}
