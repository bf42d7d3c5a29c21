// The balance sheet and the general collection map as a user meets them:
// opened from the main window's menu, queried through the panel, sorted by a
// heading click, and printed to the preview; the balance statistics counted,
// charted and printed.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "app/Registration.h"
#include "collection/model/Balancete.h"
#include "collection/model/EstatisticaSaldos.h"
#include "collection/model/SociosBalancete.h"
#include "collection/windows/Soc35.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/progress/SeeEspera.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/WriteFaults.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

namespace {

// One text of the printed spool, copied out of the library's record so that a test can still read
// it after the preview window has been unloaded.
struct Caixa {
    QString texto;
    int pagina;
    double topo;
};

// Shared by both windows' tests under three names. A test fills `b`, calls `b.write()`, then
// `abrir`, which sets `w`; the helpers below dereference `w` without checking it, so `abrir` must
// have succeeded first. The usual round after that is teclar or escolher, consultar, then linha,
// coluna or legenda for the screen and previsao for the paper.
struct SaldosTest : ::testing::Test {
    // Google Test runs this once for each suite name, and SaldosTest, BalanceteTest, MapaTest and
    // Balancete3 are separate suites on the same code. In a full run the five registrars are
    // therefore called again on the one registry instance, so registering twice must stay
    // harmless.
    static void SetUpTestSuite()
    {
        for (auto registar : {Dunmar_Register, Kestrin_Register, Orbela_Register, Quilla_Register, Vindal_Register})
            registar(ControlRegistry::instance());
    }
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        // The expected dates hang on this pinned day: the balance sheet proposes 31-12-2026 as its
        // cut-off and heads its columns with 2026, while the map proposes 15-03-2026 itself.
        // Moving the pin changes expectations throughout.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        b.category(1, QStringLiteral("Efectivo"), 60);
        b.category(2, QStringLiteral("Juvenil"), 30);
        b.collector(2, QStringLiteral("Sede Norte"));
    }
    // Runs before the fixture's members are destroyed, so the windows go while the data folder
    // still exists. The deferred deletions are delivered by hand because no event loop is running
    // to do it, and the clock is released last so that closing windows still see the pinned day.
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    // The window opened from its menu command, as the user does.
    WindowBase* abrir(const char* comando, const char* janela)
    {
        auto* principal = static_cast<soc*>(WindowRegistry::instance().load("soc"));
        QAction* c = principal ? principal->comando(QString::fromLatin1(comando)) : nullptr;
        // A command that is missing, hidden or disabled gives nullptr, so a test's
        // `ASSERT_TRUE(abrir(...))` also proves that the user can reach the window from the menu.
        // `w` is left as it was in that case.
        if (!c || !c->isVisible() || !c->isEnabled())
            return nullptr;
        c->trigger();
        w = WindowRegistry::instance().find(QString::fromLatin1(janela));
        if (w) {
            w->activateWindow();
            // Focus changes are only delivered in an active window, and several tests depend on a
            // box or list noticing that it was left. This is an EXPECT because the ASSERT macros
            // cannot be used in a function that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            QCoreApplication::processEvents();
        }
        return w;
    }
    // Sends a real mouse click to the control's centre, after checking that a user could click it.
    // The index picks one element of a control array, as legenda does with ("NVC", 2). A failed
    // ASSERT leaves this helper only: the calling test goes on.
    void clicar(const char* nome, int indice = -1) const
    {
        QWidget* c = Controlo(*w, nome, indice);
        ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    QString legenda(const char* nome, int indice = -1) const
    {
        return Controlo<ControlBase>(*w, nome, indice)->readMember("Caption").toString();
    }
    // The query panel opened ("Nova Consulta") when it is closed.
    void painel() const
    {
        if (!Controlo(*w, "Frame1")->isVisible())
            clicar("Botao2");
    }
    // The panel is opened first because a box in a hidden frame cannot take the focus. Selecting
    // everything makes the typed text replace the old. The focus stays in the box afterwards, so
    // whatever the window does on leaving it happens only at the next focus change.
    void teclar(const char* caixa, const QString& texto) const
    {
        painel();
        Txt* c = Controlo<Txt>(*w, caixa);
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), texto);
    }
    void escolher(const char* combo, const QString& texto) const
    {
        auto* c = Controlo<QComboBox>(*w, combo);
        const int i = c->findText(texto);
        // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) would
        // silently clear the choice, so the test stops here instead. Setting the index does not
        // move the focus: a test about leaving the list has to move it itself.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    MSFlexGrid* grelha() const { return Controlo<MSFlexGrid>(*w, "Grid1"); }
    // A click on heading row `linha` over column `coluna`, where the user sees it.
    void clicarCabecalho(int linha, int coluna) const
    {
        MSFlexGrid* g = grelha();
        // Starts 4 pixels inside the first row and adds the heights of the rows above the wanted
        // one. RowHeight divided by 15 gives the pixels, so for row 1 the click lands 4 pixels
        // below the end of row 0.
        int y = g->contentsRect().top() + 4;
        for (int r = 0; r < linha; ++r)
            y += int(g->RowHeight(r) / 15);
        // columnViewportPosition counts from the viewport's edge while childAt below counts from
        // the grid's, hence the viewport's own x. The extra 10 pixels put the click inside the
        // column and off its border.
        const QPoint p(g->columnViewportPosition(coluna) + g->viewport()->x() + 10, y);
        // The event must go to the child widget that really lies under the point, with the point
        // translated to its coordinates. childAt gives null where there is no child, such as a
        // column scrolled out of the grid.
        QWidget* sob = g->childAt(p);
        ASSERT_TRUE(sob);
        QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(g, p));
        QCoreApplication::processEvents();
    }
    // Soc35 has two heading rows and the map one. That is why an empty result shows as Rows() == 2
    // in the first and 1 in the second, and forty members as 42 and 41.
    int primeira() const { return w->objectName() == u"Soc35" ? 2 : 1; }
    // Finds a row by the member number shown in column 0, not by the internal code that `b.member`
    // returns. An absent member gives an empty list, so comparing the whole list fails cleanly,
    // but indexing into it needs the row to exist. Callers use `mid(2)` to drop number and name
    // and keep the amounts.
    QStringList linha(int numero) const
    {
        QStringList l;
        for (int r = primeira(); r < grelha()->Rows(); ++r)
            if (grelha()->TextMatrix(r, 0) == QString::number(numero)) {
                for (int c = 0; c < grelha()->Cols(); ++c)
                    l << grelha()->TextMatrix(r, c);
                return l;
            }
        return l;
    }
    // Keeps the order on screen, so a comparison with it checks both which members are listed and
    // how they are sorted.
    QStringList coluna(int c) const
    {
        QStringList l;
        for (int r = primeira(); r < grelha()->Rows(); ++r)
            l << grelha()->TextMatrix(r, c);
        return l;
    }
    // Works with the panel open or closed. The query closes the panel again, so a test that next
    // clicks something inside it must call painel() first; teclar already does.
    void consultar()
    {
        painel();
        clicar("Botao5");
    }
    // The boxes the preview was given.
    QList<Caixa> previsao(const char* botao = "Botao9")
    {
        // The print button sits in a frame that Botao4 opens. It is clicked only when the frame is
        // hidden, so a test may have opened it beforehand, for instance to choose the sort order.
        if (!Controlo(*w, "Frame2")->isVisible())
            clicar("Botao4");
        clicar(botao);
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        EXPECT_TRUE(v && v->isVisible());
        QList<Caixa> l;
        if (!v)
            return l;
        // The spool is closed before it is read back, and the path comes from a label of the
        // preview window, so the reading must also come before the unload below.
        ImpreCxTxt::closeSpool();
        // Stored texts lose their trailing blanks.
        for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
            l.append({c.Texto, c.Pagina, c.Topo});
        v->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return l;
    }
    static QStringList textos(const QList<Caixa>& l, int pagina)
    {
        QStringList t;
        for (const Caixa& c : l)
            if (c.pagina == pagina)
                t << c.texto;
        return t;
    }
    // The highest page number found, and 0 for an empty spool. An expected 1 therefore also proves
    // that something was printed.
    static int paginas(const QList<Caixa>& l)
    {
        int p = 0;
        for (const Caixa& c : l)
            p = std::max<int>(p, c.pagina);
        return p;
    }

    // Declared first, so it is built before the builder and the recorder and destroyed after both
    // of them.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder mensagens;
    WindowBase* w = nullptr;
};

using BalanceteTest = SaldosTest;

// Three members with movements around the cut-off day, one without, one cancelled.
struct Balancete3 : BalanceteTest {
    void SetUp() override
    {
        // The base set-up must come first: it creates the categories and the collector used below.
        BalanceteTest::SetUp();
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("10"));
        rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("20"));
        zeca = b.member(QStringLiteral("Zeca Lopes"), QStringLiteral("30"));
        const int anulado = b.member(QStringLiteral("Carlos Anulado"), QStringLiteral("40"));
        // Rui alone gets a collector. Members without an assignment count under "00 - Secretaria",
        // which the collector filter tests rely on.
        b.assignCollector(rui, 2);
        b.ficha(zeca).Categoria = 2;
        b.debit(ana, "01-06-2025", 20.0);
        b.debit(ana, "01-02-2026", 10.0);
        b.credit(ana, "15-03-2026", 4.0);   // on the cut-off day
        b.debit(ana, "16-03-2026", 100.0);  // the day after
        b.annul(b.debit(ana, "10-01-2026", 50.0));
        b.debit(rui, "01-01-2025", 5.0);
        b.credit(rui, "02-02-2026", 5.0);  // settled: no general balance, but year columns
        // This debit makes the cancellation visible in the sums: were the cancelled member
        // counted, the general debits would be 42,00 and not 35,00.
        b.debit(anulado, "01-01-2026", 7.0);
        b.cancel(anulado);
        b.write();
    }
    // Internal codes, used to attach movements to a member. The numbers 10, 20 and 30 given as
    // text are what the grid shows and what the user types.
    int ana = 0, rui = 0, zeca = 0;
};

}  // namespace

TEST_F(Balancete3, TheCutOffDayCountsTheYearIsTodaysAndAnnulledMovementsNever)
{
    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    EXPECT_TRUE(Controlo(*w, "Frame1")->isVisible());
    EXPECT_EQ(Controlo<Txt>(*w, "DataB")->Texto(), QStringLiteral("31-12-2026"));
    // The proposed upper number is 30 although a member 40 exists, because that one is cancelled.
    EXPECT_EQ(Controlo<Txt>(*w, "Socio2")->Texto(), QStringLiteral("30"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo1")->currentText(), QStringLiteral("01 - Efectivo"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->currentText(), QStringLiteral("02 - Juvenil"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo3")->currentText(), QStringLiteral("00 - Secretaria"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo4")->currentText(), QStringLiteral("02 - Sede Norte"));
    EXPECT_EQ(grelha()->TextMatrix(0, 2), QStringLiteral("Movimentos do Ano 2026"));
    EXPECT_EQ(grelha()->TextMatrix(1, 7), QStringLiteral("Saldo C/c"));
    // The totals before any query in the regional form, as after it.
    EXPECT_EQ((QStringList{legenda("TdebT"), legenda("TCreT"), legenda("TSaldT")}), QStringList(3, "0,00"));

    teclar("DataB", QStringLiteral("15-03-2026"));
    consultar();
    EXPECT_FALSE(Controlo(*w, "Frame1")->isVisible());
    EXPECT_EQ(coluna(0), (QStringList{"10", "20", "30"}));  // the cancelled member never
    // Columns 2 to 4 are the year's debits, credits and balance, 5 to 7 the general ones. Ana's
    // year has 10 of debit and 4 of credit, giving 6; the 20 of June 2025 enters the general side
    // alone, giving 30 - 4 = 26. The annulled 50 and the 100 dated a day after the cut-off appear
    // nowhere.
    EXPECT_EQ(linha(10), (QStringList{"10", "Ana Silva", "10,00", "4,00", "6,00", "30,00", "4,00", "26,00"}));
    EXPECT_EQ(linha(20), (QStringList{"20", "Rui Sá", "0,00", "5,00", "-5,00", "5,00", "5,00", "0,00"}));
    EXPECT_EQ(linha(30), (QStringList{"30", "Zeca Lopes", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    // The totals below the grid are those of the general columns: 30 + 5 debits, 4 + 5 credits,
    // and 26 + 0 as the balance.
    EXPECT_EQ(legenda("TdebT"), QStringLiteral("35,00"));
    EXPECT_EQ(legenda("TCreT"), QStringLiteral("9,00"));
    EXPECT_EQ(legenda("TSaldT"), QStringLiteral("26,00"));

    // The day before: the credit of the cut-off day is out. An earlier year: the year columns are 0.
    teclar("DataB", QStringLiteral("14-03-2026"));
    consultar();
    EXPECT_EQ(linha(10).mid(2), (QStringList{"10,00", "0,00", "10,00", "30,00", "0,00", "30,00"}));
    teclar("DataB", QStringLiteral("31-12-2025"));
    consultar();
    // The year columns belong to the pinned 2026 and not to the year of the cut-off. If they
    // followed the cut-off, Ana's 20,00 of June 2025 would appear in them too.
    EXPECT_EQ(linha(10).mid(2), (QStringList{"0,00", "0,00", "0,00", "20,00", "0,00", "20,00"}));
    EXPECT_EQ(linha(20).mid(2), (QStringList{"0,00", "0,00", "0,00", "5,00", "0,00", "5,00"}));

    // A cut-off that is no date becomes today's date when left.
    teclar("DataB", QStringLiteral("99-99"));
    // Typing alone corrects nothing: the date is checked when the box loses the focus, so the
    // focus is moved and the events are processed before the text is read again. The correction is
    // silent, as the empty message list confirms.
    Controlo<Txt>(*w, "Socio1")->box()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Controlo<Txt>(*w, "DataB")->Texto(), QStringLiteral("15-03-2026"));
    EXPECT_TRUE(mensagens.texts().isEmpty());

    // "Voltar" unloads the window, its focused box included.
    Controlo<Txt>(*w, "DataB")->box()->setFocus();
    clicar("Botao1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::instance().find("Soc35"), nullptr);
}

TEST_F(Balancete3, OnlyWithABalanceAndOneCollectorAndTheCategorySwap)
{
    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    teclar("DataB", QStringLiteral("15-03-2026"));
    // "c/saldo": Rui's debits equal his credits (his year columns are not zero), Zeca has nothing.
    clicar("Check1");
    consultar();
    EXPECT_EQ(coluna(0), QStringList{"10"});
    // Collector 0: the members without an assignment.
    painel();
    // The click is a toggle: this second one clears "c/saldo" again, so that the collector is the
    // only filter left. The panel had been closed by the query.
    clicar("Check1");
    escolher("Combo4", QStringLiteral("00 - Secretaria"));
    consultar();
    EXPECT_EQ(coluna(0), (QStringList{"10", "30"}));
    escolher("Combo3", QStringLiteral("02 - Sede Norte"));
    escolher("Combo4", QStringLiteral("02 - Sede Norte"));
    consultar();
    EXPECT_EQ(coluna(0), QStringList{"20"});

    // A "from" category after the "to" one: swapped when the list is left.
    escolher("Combo3", QStringLiteral("00 - Secretaria"));
    clicar("Botao2");
    escolher("Combo1", QStringLiteral("02 - Juvenil"));
    escolher("Combo2", QStringLiteral("01 - Efectivo"));
    // The choices above were made by program and moved no focus. Entering the list and leaving it
    // is what sets off the swap.
    Controlo<QComboBox>(*w, "Combo1")->setFocus();
    Controlo<Txt>(*w, "Socio1")->box()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo1")->currentText(), QStringLiteral("01 - Efectivo"));
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->currentText(), QStringLiteral("02 - Juvenil"));
    clicar("Botao5");
    EXPECT_EQ(coluna(0), (QStringList{"10", "20", "30"}));

    // "Ordem Alfabética", then a click on the second heading row of "Saldo C/c" (general).
    clicar("Botao4");
    Controlo<QRadioButton>(*w, "Option2")->click();
    EXPECT_EQ(coluna(1), (QStringList{"Ana Silva", "Rui Sá", "Zeca Lopes"}));
    clicarCabecalho(1, 7);
    // Ascending by general balance: Rui and Zeca stand at 0,00 and Ana at 26,00. The two equal
    // rows keep the order they had by name.
    EXPECT_EQ(coluna(0), (QStringList{"20", "30", "10"}));
}

TEST_F(BalanceteTest, NoMemberPrintsOnePageWithZeroTotalsAndTheCounterMissingListsNobody)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    b.debit(ana, "01-01-2026", 12.5);
    b.write();
    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    teclar("Socio1", QStringLiteral("900"));
    teclar("Socio2", QStringLiteral("999"));
    consultar();
    EXPECT_EQ(grelha()->Rows(), 2);
    const QList<Caixa> l = previsao();
    EXPECT_EQ(paginas(l), 1);
    const QStringList t = textos(l, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Balancete de Sócios em 31-12-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral(" T O T A I S")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página nº1 de 1")));
    // One zero for each of the six amount columns, so the totals line is printed in full even with
    // no rows above it.
    EXPECT_EQ(t.count(QStringLiteral("0,00 €")), 6);

    // No internal-code counter: the members are not numbered, the sheet is empty.
    QFile::remove(folder.file(ContadorCodInt::fileName));
    teclar("Socio1", QStringLiteral("1"));
    consultar();
    EXPECT_EQ(grelha()->Rows(), 2);
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// The last row decides the paging. With 39 rows the totals still fit on the page; with 40 all the
// rows stay on page one, their sums are carried over, and page two holds the totals without
// members. A collector line costs one row, so then the fortieth member itself moves to page two.
TEST_F(BalanceteTest, FortyRowsCarryToASecondPageThirtyNineDoNotAndTheCollectorLineTakesARow)
{
    for (int i = 1; i <= 40; ++i) {
        // The names are padded to two digits while the member numbers are not.
        // QStringList::contains compares whole strings, so "Sócio 40" matches that name alone.
        const int m = b.member(QStringLiteral("Sócio %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i));
        b.debit(m, "01-01-2026", 1.0);
    }
    b.write();
    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    consultar();
    ASSERT_EQ(grelha()->Rows(), 42);
    QList<Caixa> l = previsao();
    EXPECT_EQ(paginas(l), 2);
    QStringList p1 = textos(l, 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("A transportar")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Página nº1 de 2")));
    EXPECT_EQ(p1.count(QStringLiteral("40,00 €")), 4);  // year and general debits and balances carried
    QStringList p2 = textos(l, 2);
    EXPECT_TRUE(p2.contains(QStringLiteral(" T O T A I S")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Página nº2 de 2")));
    EXPECT_FALSE(p2.contains(QStringLiteral("Sócio 40")));

    // 39 rows: one page, and the page line says so.
    clicar("Botao8");
    teclar("Socio2", QStringLiteral("39"));
    consultar();
    l = previsao();
    EXPECT_EQ(paginas(l), 1);
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral("Página nº1 de 1")));
    EXPECT_FALSE(textos(l, 1).contains(QStringLiteral("A transportar")));

    // One collector in both lists: a collector line on every page, 39 rows a page.
    clicar("Botao8");
    teclar("Socio2", QStringLiteral("40"));
    // The first collector list still stands at 00, so both now name the same one, which is what
    // brings the collector line. No member here has an assignment, so all forty remain listed.
    escolher("Combo4", QStringLiteral("00 - Secretaria"));
    consultar();
    l = previsao();
    EXPECT_EQ(paginas(l), 2);
    p1 = textos(l, 1);
    p2 = textos(l, 2);
    EXPECT_TRUE(p1.contains(QStringLiteral("Cobrador: Secretaria")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Cobrador: Secretaria")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Sócio 39")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Sócio 40")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Sócio 40")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Página nº1 de 2")));
}

TEST(EstatisticaSaldos, RangesScaleAndLabels)
{
    using namespace EstatisticaSaldos;
    // A range includes its lower limit and excludes its upper one: 4.99 is in range 1 and 5 in
    // range 2. Zero and negative balances share range 0, and from 1000 upwards everything falls in
    // range 16.
    const struct {
        double v;
        int escalao;
    } casos[] = {{-3, 0},   {0, 0},       {0.01, 1}, {4.99, 1}, {5, 2},       {9.99, 2},  {10, 3},  {99.99, 11},
                 {100, 12}, {249.99, 12}, {250, 13}, {750, 15}, {999.99, 15}, {1000, 16}, {1e9, 16}};
    for (const auto& c : casos)
        EXPECT_EQ(Escalao(c.v), c.escalao) << c.v;
    EXPECT_EQ(Frases()[2], QStringLiteral("5 a 10"));
    EXPECT_EQ(Frases()[16], QStringLiteral("> 1000"));
    // The axis label is the upper end of the range with the same index: range 2 is "5 a 10" and
    // its label €10, range 12 starts at 100 and its label is €250. The open last range is labelled
    // €1250.
    EXPECT_EQ(RotuloEixo(0), QStringLiteral("€ 0.00"));
    EXPECT_EQ(RotuloEixo(1), QStringLiteral("€ 5.00"));
    EXPECT_EQ(RotuloEixo(2), QStringLiteral("€10"));
    EXPECT_EQ(RotuloEixo(11), QStringLiteral("€100"));
    EXPECT_EQ(RotuloEixo(12), QStringLiteral("€250"));
    EXPECT_EQ(RotuloEixo(16), QStringLiteral("€1250"));
    // The top of the scale is the next hundred strictly above the largest count, so 99 gives 100
    // but 100 already gives 200, and a chart of zeros still has a scale.
    EXPECT_EQ(Topo(0), 100);
    EXPECT_EQ(Topo(99), 100);
    EXPECT_EQ(Topo(100), 200);
    // The top of the scale stands at height 5: a count of 100 on a scale to 200 reaches 2.5, and
    // the label at height 7 on a scale to 100 is 100 * 7 / 5 = 140.
    EXPECT_DOUBLE_EQ(AlturaBarra(100, Topo(100)), 2.5);
    EXPECT_EQ(RotuloEscala(100, 7), 140);
    EXPECT_EQ(RotuloEscala(100, 8), 160);
    EXPECT_EQ(RotuloEscala(200, 0.5), 20);
}

TEST_F(BalanceteTest, StatisticsCountTheRowsChartThemAndWriteMissingBarPictures)
{
    // A zero adds no movement and a negative balance is posted as a credit. All are dated 2025,
    // before the pinned year, so the five members fall in range 0 of the year counts while the
    // general counts spread out.
    const double saldos[] = {5, 0, -3, 1000, 12.5};
    for (int i = 0; i < 5; ++i) {
        const int m = b.member(QStringLiteral("Sócio %1").arg(i + 1), QString::number(i + 1));
        if (saldos[i] > 0)
            b.debit(m, "01-01-2025", saldos[i]);
        else if (saldos[i] < 0)
            b.credit(m, "01-01-2025", -saldos[i]);
    }
    b.write();
    // The user's own green picture (a print reads its pictures first: it must be one).
    QImage propria(4, 4, QImage::Format_RGB32);
    propria.fill(QColor(0, 160, 0));
    ASSERT_TRUE(propria.save(folder.file("verde.jpg"), "JPG"));
    // Taken before the statistics are opened, to compare byte by byte afterwards: a missing
    // picture may be created, but an existing one must not be rewritten.
    const QByteArray daUtilizadora = folder.bytes("verde.jpg");
    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    consultar();
    clicar("Botao3");
    EXPECT_TRUE(Controlo(*w, "FrameEst")->isVisible());
    EXPECT_EQ(w->hiddenLabel("Label15")->caption(), QStringLiteral("2"));
    const EstatisticaSaldos::Contagens c = static_cast<Soc35*>(w)->contagens();
    // General: 5 → "5 a 10", 0 and -3 → "0", 1000 → "> 1000", 12.5 → "10 a 20". Year: all "0".
    EXPECT_EQ(legenda("NVC", 0), QStringLiteral("2"));
    EXPECT_EQ(legenda("NVC", 2), QStringLiteral("1"));
    EXPECT_EQ(legenda("NVC", 3), QStringLiteral("1"));
    EXPECT_EQ(legenda("NVC", 16), QStringLiteral("1"));
    EXPECT_EQ(legenda("NVA", 0), QStringLiteral("5"));
    // The maximum is taken over both sets of counts: the 5 comes from the year side, the general
    // side reaching only 2.
    EXPECT_EQ(c.maximo(), 5);
    // The missing bar pictures were written; the user's own stayed.
    EXPECT_TRUE(QFile::exists(folder.file("dourado.jpg")));
    EXPECT_TRUE(QFile::exists(folder.file("vermelho.jpg")));
    EXPECT_EQ(folder.bytes("verde.jpg"), daUtilizadora);
    // The chart was drawn onto the panel's picture: gold and green bars on white.
    const QImage grafico = Controlo<ProgressPicture>(*w, "Picture3")->image();
    grafico.save(folder.file("grafico.png"));
    // The copy above goes into the test's own data folder. Setting this variable to a path keeps
    // another one there for looking at the chart by eye.
    if (qEnvironmentVariableIsSet("LEDORA_GRAFICO"))
        grafico.save(qEnvironmentVariable("LEDORA_GRAFICO"));
    int coloridos = 0;
    for (int y = 0; y < grafico.height(); y += 2)
        for (int x = 0; x < grafico.width(); x += 2) {
            const QColor p = grafico.pixelColor(x, y);
            // White, black and grey have saturation 0, so background, axes and plain text do not
            // count and only coloured bars do. Every second pixel in each direction is enough for
            // that.
            coloridos += p.saturation() > 80;
        }
    EXPECT_GT(coloridos, 10);

    // A deleted gold picture is written again by the next chart.
    QFile::remove(folder.file("dourado.jpg"));
    clicar("Botao12");
    clicar("Botao3");
    EXPECT_TRUE(QFile::exists(folder.file("dourado.jpg")));

    // The report: one page with the table, its totals and the chart.
    clicar("Botao13");
    auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    ASSERT_TRUE(v && v->isVisible());
    ImpreCxTxt::closeSpool();
    QStringList t;
    for (const CxTxt& x : ImpreCxTxt::readSpool(v->Directorio()->caption())) {
        EXPECT_EQ(x.Pagina, 1);
        t << x.Texto;
    }
    EXPECT_TRUE(t.contains(QStringLiteral("Estatística do Nº de Sócios por Escalões de Saldo c/c")));
    EXPECT_TRUE(t.contains(QStringLiteral("Nº total de Sócios:")));
    // The largest count is 5, so the scale goes to 100, and at height 8 its label is 100 * 8 / 5 =
    // 160.
    EXPECT_TRUE(t.contains(QStringLiteral("160")));  // the printed axis goes to 8 cm
    EXPECT_EQ(t.count(QStringLiteral("5")), 3);      // the year count of "0" and both totals
}

using MapaTest = SaldosTest;

TEST_F(MapaTest, ZeroBalancesOutANegativeOneLowersTheCarriedTotalAndTheHeadingSorts)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    const int rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("2"));
    const int bia = b.member(QStringLiteral("Bia Costa"), QStringLiteral("3"));
    const int ze = b.member(QStringLiteral("Zé Neves"), QStringLiteral("4"));
    b.debit(ana, "01-01-2026", 10.0);
    b.debit(rui, "01-01-2026", 5.0);
    b.credit(rui, "02-01-2026", 5.0);
    b.credit(bia, "03-01-2026", 3.0);
    b.debit(ze, "16-03-2026", 8.0);  // after the cut-off
    b.annul(b.debit(ze, "01-03-2026", 9.0));
    b.write();
    ASSERT_TRUE(abrir("mnu040811", "Soc040811"));
    EXPECT_EQ(Controlo<Txt>(*w, "DataB")->Texto(), QStringLiteral("15-03-2026"));
    EXPECT_EQ(grelha()->TextMatrix(0, 2), QStringLiteral("Valor a Cobrar"));
    consultar();
    // Rui's 5,00 is fully paid, and Zé has nothing left once the annulled 9,00 and the debit after
    // the cut-off are out, so both disappear. Bia stays because a negative balance is not zero.
    EXPECT_EQ(coluna(0), (QStringList{"1", "3"}));
    EXPECT_EQ(linha(1), (QStringList{"1", "Ana Silva", "10,00", "___________________", "______________",
                                     "___/___/______", "€________,____"}));
    EXPECT_EQ(linha(3)[2], QStringLiteral("-3,00"));
    EXPECT_EQ(legenda("TdebT"), QStringLiteral("10,00"));
    EXPECT_EQ(legenda("TCreT"), QStringLiteral("3,00"));
    // The three totals are the positive balances, the negative ones without their sign, and the
    // difference: 10 - 3 = 7.
    EXPECT_EQ(legenda("TSaldT"), QStringLiteral("7,00"));

    // The map has a single heading row, so the amount heading is clicked in row 0, where the
    // balance sheet needed row 1.
    clicarCabecalho(0, 2);
    EXPECT_EQ(coluna(0), (QStringList{"3", "1"}));
    clicar("Botao4");
    Controlo<QRadioButton>(*w, "Option2")->click();
    EXPECT_EQ(coluna(1), (QStringList{"Ana Silva", "Bia Costa"}));

    const QList<Caixa> l = previsao();
    EXPECT_EQ(paginas(l), 1);
    const QStringList t = textos(l, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Mapa de Cobrança em 15-03-2026")));
    EXPECT_TRUE(t.contains(QStringLiteral(" Valor por Receber")));
    EXPECT_TRUE(t.contains(QStringLiteral("7,00 €")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Recebido")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página nº1 de 1")));
}

// Carla's 5,00 was posted sound and damaged since: what she owes cannot be
// known, and the sum without it (7,50) is no figure to collect. The map gives
// her no row and no part in its totals, on screen and on paper, and its one
// message names her; the balance sheet lists her with no figure and names her.
TEST_F(MapaTest, AMemberWhoseBalanceCannotBeKnownHasNoFigureAndIsNamed)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    const int carla = b.member(QStringLiteral("Carla Paga"), QStringLiteral("2"));
    const int ze = b.member(QStringLiteral("Zé Neves"), QStringLiteral("3"));
    b.debit(ana, "01-01-2026", 10.0);
    b.debit(carla, "01-01-2026", 7.5);
    const int estragado = b.debit(carla, "01-02-2026", 5.0);
    b.debit(ze, "01-01-2026", 3.0);
    b.write();
    // Damages the record in the ledger file, so it has to come after `b.write()` has put it there.
    ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
    LogCapture log{"ledora.codes"};

    ASSERT_TRUE(abrir("mnu040811", "Soc040811"));
    consultar();
    EXPECT_EQ(coluna(0), (QStringList{"1", "3"}));
    // 10 + 3 from Ana and Zé. Counting Carla's remaining sound debit would have given 20,50.
    EXPECT_EQ(legenda("TdebT"), QStringLiteral("13,00"));
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts()[0].startsWith(QStringLiteral("Ficaram de fora do mapa, sem valor a cobrar, os "
                                                               "sócios Nº 2: o seu saldo não pode ser conhecido")))
        << mensagens.texts()[0].toStdString();
    const QStringList t = textos(previsao(), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("Carla Paga")));
    EXPECT_FALSE(t.contains(QStringLiteral("7,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("13,00 €"))) << t.join(u'|').toStdString();
    w->unload();

    // The recorder keeps its messages across windows. Emptying it lets the second window be
    // checked for exactly its own one.
    mensagens.shown.clear();
    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    consultar();
    EXPECT_EQ(linha(2).mid(2), QStringList(6, ValorDanificado));
    EXPECT_EQ(mensagens.texts(),
              QStringList{Saldos::MensagemLote({"2"}, QStringLiteral("dos totais, sem saldo na sua linha,"))});
}

// Each kind of damage a ledger may hold, a member each: Bia's quota has lost
// its amount, Carlos's debit its status, Duarte's its date, and Eva's its
// member code (her totals still count it). The balance sheet lists them with
// no figure in any column, names them in one real message (with the movement
// that names nobody), and its totals are Ana's and Rui's sums as the ledger
// holds them, read apart; the statistics leave them out and name them, and
// the printed totals are the sound rows'.
TEST_F(BalanceteTest, EachKindOfDamageLeavesItsMemberWithoutAFigureNamedAndOutOfTheTotals)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    int estragados[4] = {};
    const char* nomes[4] = {"Bia Costa", "Carlos Reis", "Duarte Luz", "Eva Lima"};
    // Index i belongs to member number i + 2 throughout this test, with Ana as 1 and Rui as 6.
    for (int i = 0; i < 4; ++i)
        estragados[i] = b.member(QString::fromUtf8(nomes[i]), QString::number(i + 2));
    const int rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("6"));
    b.debit(ana, "01-06-2025", 20.0);
    b.debit(ana, "01-02-2026", 10.0);
    b.credit(ana, "15-02-2026", 4.0);
    b.payment(rui, "10-01-2026", {b.debit(rui, "01-01-2026", 7.5)});
    b.debit(rui, "01-02-2026", 12.5);
    int registos[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Each damaged member also has this sound debit, so the totals show whether the whole
        // member is left out or just the damaged movement.
        b.debit(estragados[i], "01-01-2026", 5.0);
        registos[i] = b.debit(estragados[i], "01-02-2026", 15.0);
    }
    b.write();
    {
        // The scope closes the file before it is opened again for the sums and by the window. Each
        // record is read whole, changed in one field and written back, so the other fields keep
        // their values.
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        const std::function<void(MovimentoConta&)> estragar[4] = {
            [](MovimentoConta& m) { m.Debito = std::numeric_limits<double>::quiet_NaN(); },
            [](MovimentoConta& m) { m.Estado = std::numeric_limits<float>::quiet_NaN(); },
            [](MovimentoConta& m) { m.Data = QStringLiteral("31-02-2026"); },
            [](MovimentoConta& m) { m.CodInt = std::numeric_limits<double>::quiet_NaN(); },
        };
        for (int i = 0; i < 4; ++i) {
            MovimentoConta m = razao.read<MovimentoConta>(registos[i]);
            estragar[i](m);
            ASSERT_TRUE(razao.write(registos[i], m));
        }
    }
    // Ana's and Rui's sums read apart from the ledger, in cents.
    qint64 debitos = 0, creditos = 0;
    {
        const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        for (qint64 n = 1; n <= razao.recordCount(); ++n) {
            const MovimentoConta m = razao.read<MovimentoConta>(n);
            // A NaN equals nothing, so Eva's damaged movement matches neither code, and the other
            // damaged ones belong to other members. Each amount is rounded to whole cents before
            // adding, so the expected sums carry no binary fractions.
            if ((m.CodInt == ana || m.CodInt == rui) && m.Estado == MovimentoConta::EstadoValido) {
                debitos += qRound64(m.Debito * 100);
                creditos += qRound64(m.Credito * 100);
            }
        }
    }
    // Checks the test's own data first: 20 + 10 for Ana and 7,50 + 12,50 for Rui make 50,00. A
    // wrong figure further on is then the window's.
    ASSERT_EQ(debitos, 5000);
    const auto dinheiro = [](qint64 centimos) { return Regional::formatNumber(centimos / 100.0, u"0.00"); };

    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    QStringList ditos;
    {
        const RealMessageBoxes caixas;
        consultar();
        ditos = caixas.texts;
    }
    EXPECT_EQ(coluna(0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(linha(i + 2).mid(2), QStringList(6, ValorDanificado)) << nomes[i];
    EXPECT_EQ(linha(1).mid(2), (QStringList{"10,00", "4,00", "6,00", "30,00", "4,00", "26,00"}));
    EXPECT_EQ((QStringList{legenda("TdebT"), legenda("TCreT"), legenda("TSaldT")}),
              (QStringList{dinheiro(debitos), dinheiro(creditos), dinheiro(debitos - creditos)}));
    ASSERT_EQ(ditos.size(), 1);
    // Eva's movement has lost its code, so the message can point to it only by its record number
    // in the ledger. She is still named among the members below it.
    EXPECT_TRUE(ditos[0].startsWith(
        QStringLiteral("O movimento nº %1 do diário não indica nenhum sócio do ficheiro de sócios").arg(registos[3])))
        << ditos[0].toStdString();
    EXPECT_TRUE(ditos[0].contains(
        QStringLiteral("Ficaram de fora dos totais, sem saldo na sua linha, os sócios Nº 2, 3, 4, 5: o seu saldo não "
                       "pode ser conhecido")))
        << ditos[0].toStdString();

    // The statistics count the two sound members only, and name the others.
    {
        const RealMessageBoxes caixas;
        clicar("Botao3");
        ditos = caixas.texts;
    }
    EXPECT_EQ(ditos, QStringList{Saldos::MensagemLote({"2", "3", "4", "5"}, QStringLiteral("da estatística"))});
    const EstatisticaSaldos::Contagens c = static_cast<Soc35*>(w)->contagens();
    // Ana and Rui, one count each whatever range they fall in. A damaged member counted as zero
    // would raise the sum.
    EXPECT_EQ(std::accumulate(c.geral.begin(), c.geral.end(), 0), 2);
    EXPECT_EQ(std::accumulate(c.ano.begin(), c.ano.end(), 0), 2);
    clicar("Botao12");

    // On paper, the rows as the grid shows them and the sound rows' totals.
    const QStringList t = textos(previsao(), 1);
    // Four damaged members with six amount columns each.
    EXPECT_EQ(t.count(ValorDanificado), 24);
    EXPECT_TRUE(t.contains(MoedaCentimos(debitos))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(MoedaCentimos(debitos - creditos))) << t.join(u'|').toStdString();
}

// Twelve quotas of 2,10 paid three at a time: the ledger's binary fractions
// do not add up exactly, and a member who owes nothing is still no debtor.
TEST_F(SaldosTest, TwelveQuotasPaidInFourPaymentsLeaveAMemberAtZero)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
    const int rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("2"));
    std::vector<int> quotas;
    // 2.1 has no exact binary form, so twelve of them added singly and four sums of three need not
    // agree to the last bit. In cents both are 25,20.
    for (int m = 1; m <= 12; ++m)
        quotas.push_back(b.debit(ana, QStringLiteral("01-%1-2025").arg(m, 2, 10, QChar(u'0')), 2.1));
    for (int p = 0; p < 4; ++p)
        b.payment(ana, QStringLiteral("20-12-2025"), {quotas.begin() + 3 * p, quotas.begin() + 3 * p + 3});
    b.debit(rui, "01-01-2026", 5.0);
    b.write();

    ASSERT_TRUE(abrir("mnu040811", "Soc040811"));
    consultar();
    // A comparison of the raw sums with zero could leave Ana on the map owing a tiny fraction;
    // listing only member 2 shows that she is taken as settled.
    EXPECT_EQ(coluna(0), QStringList{"2"});
    EXPECT_EQ(legenda("TSaldT"), QStringLiteral("5,00"));
    w->unload();

    ASSERT_TRUE(abrir("mnu0407", "Soc35"));
    consultar();
    EXPECT_EQ(linha(1), (QStringList{"1", "Ana Silva", "0,00", "0,00", "0,00", "25,20", "25,20", "0,00"}));
    painel();
    clicar("Check1");  // "Listar apenas sócios c/saldo"
    consultar();
    EXPECT_EQ(coluna(0), QStringList{"2"});
    EXPECT_EQ((QStringList{legenda("TdebT"), legenda("TCreT"), legenda("TSaldT")}),
              (QStringList{"5,00", "0,00", "5,00"}));
}

TEST_F(MapaTest, FortyRowsLeaveTheClosingLineAloneOnPageTwoAndAnEmptyMapPrintsOnePage)
{
    for (int i = 1; i <= 40; ++i)
        b.debit(b.member(QStringLiteral("Sócio %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i)), "01-01-2026",
                2.0);
    b.write();
    ASSERT_TRUE(abrir("mnu040811", "Soc040811"));
    consultar();
    ASSERT_EQ(grelha()->Rows(), 41);
    QList<Caixa> l = previsao();
    EXPECT_EQ(paginas(l), 2);
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral("A transportar")));
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral("80,00 €")));
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral("Página nº1 de 2")));
    const QStringList p2 = textos(l, 2);
    EXPECT_TRUE(p2.contains(QStringLiteral("Nome do Sócio")));
    EXPECT_TRUE(p2.contains(QStringLiteral(" Valor por Receber")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Página nº2 de 2")));
    // The blank after the word matters: it matches the members' names and leaves alone the heading
    // "Nome do Sócio", which ends in the same word.
    for (const QString& x : p2)
        EXPECT_FALSE(x.startsWith(QStringLiteral("Sócio "))) << x.toStdString();

    clicar("Botao8");
    teclar("Socio1", QStringLiteral("500"));
    teclar("Socio2", QStringLiteral("600"));
    consultar();
    // Just the heading row. The printed map must still have its closing line, at 0,00 €, and count
    // itself as one page.
    EXPECT_EQ(grelha()->Rows(), 1);
    l = previsao();
    EXPECT_EQ(paginas(l), 1);
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral(" Valor por Receber")));
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral("0,00 €")));
    EXPECT_TRUE(textos(l, 1).contains(QStringLiteral("Página nº1 de 1")));
}

TEST_F(MapaTest, ASpoolThatCannotBeWrittenIsToldAndNeitherPreviewedNorPrinted)
{
    b.debit(b.member(QStringLiteral("Ana Silva"), QStringLiteral("1")), "01-01-2026", 10.0);
    b.write();
    for (const auto& [comando, janela] : {std::pair{"mnu0407", "Soc35"}, std::pair{"mnu040811", "Soc040811"}}) {
        ASSERT_TRUE(abrir(comando, janela));
        consultar();
        clicar("Botao4");
        {
            // The fault lives only in this block, around the print click, so the query and the
            // opening of the print frame before it write normally, as does the second pass of the
            // loop.
            WriteFaults falha(1);
            clicar("Botao9");
        }
        ASSERT_EQ(mensagens.texts().size(), 1) << janela;
        EXPECT_TRUE(mensagens.texts()[0].startsWith(QStringLiteral("Erro Nº "))) << mensagens.texts()[0].toStdString();
        const auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        // Holds both when the preview was never created and when it exists but stayed hidden.
        EXPECT_FALSE(v && v->isVisible());
        EXPECT_FALSE(Controlo(*w, "MG1")->isVisible());
        // Each pass expects exactly one message, so the first window's must not be left for the
        // second.
        mensagens.shown.clear();
        w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(SociosBalancete, AmountsWrittenAsTheGeneralFormatterWritesThem)
{
    // Values where two formatters tend to part: small negatives and -0.0, which may or may not
    // keep a sign; halves such as 1.005 and 2.675, which binary stores slightly off; 999.995,
    // where rounding can gain a thousands separator; and 1e16, beyond the range where a double
    // holds each whole number.
    const double casos[] = {0,         -0.0,      0.004, -0.004, 0.005,        1.005, 2.675,      -2.675,          12.5,
                            -3,        999.995,   1000,  1234.5, -1234567.891, 0.125, 1e12 + 0.5, 123456789012.34, 1e16,
                            0.1 + 0.2, 99.999999, -0.005};
    for (const double v : casos)
        EXPECT_EQ(SociosBalancete::Valor(v), Regional::formatNumber(v, u"###,##0.00")) << v;
}
