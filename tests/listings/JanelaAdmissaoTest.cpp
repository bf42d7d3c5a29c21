// The listing by admission date as its user meets it: the two range dates kept
// valid as the user leaves them, and a query of 100,000 members shown in the
// grid, scrolled to its end and walked by keyboard, the member-sheet button
// following the current row.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "listings/windows/RelacaoSocios.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct JanelaAdmissao : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;

    static void SetUpTestSuite()
    {
        VaCrv::Registar(WindowRegistry::instance());
        RelacaoSocios::Registar(WindowRegistry::instance());
    }
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    WindowBase* abrir()
    {
        WindowBase* w = WindowRegistry::instance().show("soc313");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
        return w;
    }
    static void clicar(WindowBase* w, const char* nome)
    {
        QWidget* b = Controlo(*w, QString::fromLatin1(nome));
        ASSERT_TRUE(b) << nome;
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    static QString legenda(WindowBase* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, QString::fromLatin1(nome))->readMember("Caption").toString();
    }
    // The row lies whole within the grid's visible rows.
    static bool visivel(MSFlexGrid* g, int linha)
    {
        const int y = g->rowViewportPosition(linha);
        return y >= 0 && y + g->rowHeight(linha) <= g->viewport()->height();
    }
    static void tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(w, k, m);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(JanelaAdmissao, TheRangeDatesAreKeptValidWhenTheUserLeavesThem)
{
    DataFolderBuilder b;
    b.ficha(b.member("Ana", "1")).DataAdmissao = "01-02-2020";
    b.write();
    WindowBase* w = abrir();
    Txt* desde = Controlo<Txt>(*w, QStringLiteral("Desde"));
    Txt* ate = Controlo<Txt>(*w, QStringLiteral("Ate"));
    ASSERT_TRUE(desde && ate);
    EXPECT_EQ(desde->Texto(), "01-01-1900");
    EXPECT_EQ(ate->Texto(), "10-03-2026");

    // Typed, then left for the other box: the text as the user typed it, or the box's fallback.
    const struct {
        Txt* campo;
        const char* escrito;
        const char* fica;
    } casos[] = {
        {desde, "1-2-2020", "01-02-2020"},   {desde, "", "01-01-1900"},       {desde, "31-02-2020", "01-01-1900"},
        {ate, "31-02-2020", "10-03-2026"},   {ate, "5-3-2021", "05-03-2021"}, {ate, "", "10-03-2026"},
        {desde, "29-02-2024", "29-02-2024"},
    };
    for (const auto& c : casos) {
        Txt* outro = c.campo == desde ? ate : desde;
        c.campo->box()->setFocus();
        QCoreApplication::processEvents();
        c.campo->box()->selectAll();
        tecla(c.campo->box(), Qt::Key_Backspace);
        QTest::keyClicks(c.campo->box(), QString::fromLatin1(c.escrito));
        EXPECT_EQ(c.campo->Texto(), QString::fromLatin1(c.escrito)) << "typed " << c.escrito;
        outro->box()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(c.campo->Texto(), QString::fromLatin1(c.fica)) << "typed " << c.escrito;
    }

    // The range the boxes now hold is the one the query uses: 2020's admission lies outside it.
    clicar(w, "Botao8");
    EXPECT_EQ(legenda(w, "Numtot"), "0");
}

TEST_F(JanelaAdmissao, AHundredThousandMembersAreShownScrolledAndWalkedByKeyboard)
{
    // Four members a day from 01-01-1950, numbered in their order of admission
    // but written to the file from the last admitted to the first.
    constexpr int Total = 100000;
    const double inicio = Regional::dayNumber(QDate(1950, 1, 1));
    DataFolderBuilder b;
    for (int i = Total; i >= 1; --i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i), QString::number(i))).DataAdmissao =
            Regional::formatDate(Regional::dateFromDayNumber(inicio + (i - 1) / 4));
    b.write();

    WindowBase* w = abrir();
    auto* g = Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1"));
    ASSERT_TRUE(g);
    clicar(w, "Option3");
    QElapsedTimer relogio;
    relogio.start();
    clicar(w, "Botao8");
    const qint64 ms = relogio.elapsed();
    ASSERT_EQ(g->Rows(), Total + 1);
    EXPECT_EQ(legenda(w, "Numtot"), QString::number(Total));
    EXPECT_TRUE(g->isVisible());
    // Generous: on a loaded machine a query of this size took well under this.
    EXPECT_LT(ms, 20000);

    const QString ultimaData = Regional::formatDate(Regional::dateFromDayNumber(inicio + (Total - 1) / 4));
    EXPECT_EQ(g->TextMatrix(1, 1), "01-01-1950");
    EXPECT_EQ(g->TextMatrix(1, 2), "1");
    EXPECT_EQ(g->TextMatrix(Total, 1), ultimaData);
    EXPECT_EQ(g->TextMatrix(Total, 2), QString::number(Total));
    EXPECT_EQ(g->TextMatrix(Total, 3), QString::number(Total));  // numbered in order: the correct number is its own
    for (const int r : {1, 2, 50000, Total})
        EXPECT_NE(g->gridModel()->foreColour(r, 2), 255u) << r;  // none out of order
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº1");

    // The user walks it by keyboard: to the end, a page up, a row down, to the start.
    g->setFocus();
    QCoreApplication::processEvents();
    tecla(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº 2");
    tecla(g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), Total);
    EXPECT_EQ(g->verticalScrollBar()->value(), g->verticalScrollBar()->maximum());
    EXPECT_TRUE(visivel(g, Total));
    EXPECT_FALSE(visivel(g, 1));
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº " + QString::number(Total));
    tecla(g, Qt::Key_PageUp);
    const int acima = g->Row();
    EXPECT_LT(acima, Total);
    EXPECT_GT(acima, Total - 100);
    EXPECT_TRUE(visivel(g, acima));
    tecla(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), acima + 1);
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº " + g->TextMatrix(acima + 1, 2));
    tecla(g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(visivel(g, 1));
    EXPECT_EQ(legenda(w, "Botao7"), "Ver Ficha Sócio Nº 1");
}
