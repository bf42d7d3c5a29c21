// The statistics windows as a user meets them: opened by name as the menu
// opens them, driven by clicks and keys, read from their grids, captions and
// pictures, and the spools they hand to the preview.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/CaptionControl.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "statistics/windows/Registo.h"
#include "tests/statistics/StatisticsSupport.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The members outlive TearDown and go in reverse order, so the windows are unloaded while the data
// folder and the pinned day still exist. Each test gets its own folder, but the window registry is
// shared.
struct Janelas : ::testing::Test {
    statstest::DiaFixo hoje;
    TempDataFolder folder;
    MessageRecorder mensagens;

    // The registry is one instance for the whole program, so the window names are registered once
    // and not before each test.
    static void SetUpTestSuite()
    {
        VaCrv::Registar(WindowRegistry::instance());
        Estatisticas::RegistarJanelas(WindowRegistry::instance());
    }

    void SetUp() override
    {
        // The figures in the tests come from these movements. Debits: 40 and 20 in 2023, 60 and 30
        // in 2026, together 150. Payments: 40 in 2023 and 60 in 2026, together 100, which leaves
        // 50. They are numbered in the order they are added, so Ana's first debit is movement 1
        // and its payment movement 2.
        DataFolderBuilder b;
        const int ana = b.member("Ana"), eva = b.member("Eva");
        const int q = b.debit(ana, "01-02-2023", 40.0);
        b.payment(ana, "15-03-2023", {q}, 33);
        b.debit(eva, "15-03-2023", 20.0, 5);
        const int q2 = b.debit(eva, "01-02-2026", 60.0);
        b.payment(eva, "10-02-2026", {q2});
        b.debit(ana, "01-03-2026", 30.0);
        // Admissions in 2010, 2011 and 2012; with Ana's below, 2010 has two and the three years
        // four.
        for (int i = 0; i < 3; ++i)
            b.ficha(b.member("S")).DataAdmissao = QStringLiteral("01-01-20%1").arg(10 + i);
        b.ficha(ana).DataAdmissao = "01-01-2010";
        b.write();
    }

    // Deleting a window is only posted as an event, and no event loop runs here to deliver it, so
    // it is sent by hand. The spool is closed last, when no window can be using it.
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
    }

    // Loads, shows and waits until the window is on screen, since clicks and pictures need it laid
    // out. The cast is unchecked: W must be the real class of the named window.
    template <class W = WindowBase> W* abrir(const char* nome)
    {
        WindowBase* w = WindowRegistry::instance().load(nome);
        WindowRegistry::instance().show(nome);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        return static_cast<W*>(w);
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but goes on with its
    // next line.
    static void clicar(WindowBase* w, const char* nome)
    {
        QWidget* b = Controlo(*w, nome);
        ASSERT_TRUE(b) << nome;
        ASSERT_TRUE(b->isEnabled()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QCoreApplication::processEvents();
    }
    // Labels are read directly, other controls through their "Caption" member. An index of -1
    // stands for a control that is not part of an array.
    static QString texto(WindowBase* w, const char* nome, int indice = -1)
    {
        if (auto* l = Controlo<QLabel>(*w, nome, indice))
            return l->text();
        return Controlo<ControlBase>(*w, nome, indice)->readMember("Caption").toString();
    }
    // Sets the member directly, without focus or key events; the year box of soc396 is the one
    // tested with real keys.
    static void escrever(WindowBase* w, const char* nome, const QString& t)
    {
        Controlo<ControlBase>(*w, nome)->writeMember("Texto", t);
    }
    // The spool the preview shows, read back.
    static QStringList previsao()
    {
        // An empty list also means that no preview is open, which is how a test checks that
        // nothing was previewed.
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        if (!v || !v->isVisible())
            return {};
        QStringList t;
        for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
            t << c.Texto;
        return t;
    }
    static void fecharPrevisao()
    {
        // Needs an open preview, as the pointer is used without a check. The posted deletion is
        // delivered at once, so that the next print starts without the old window.
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        v->Voltar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST_F(Janelas, Soc367QueryAndReport)
{
    WindowBase* w = abrir("soc367");
    EXPECT_TRUE(Controlo(*w, "FR1")->isVisible());
    // The range offered runs from the first of January to the pinned day.
    EXPECT_EQ(Controlo<ControlBase>(*w, "Txt1")->readMember("Texto"), "01-01-2026");
    EXPECT_EQ(Controlo<ControlBase>(*w, "Txt2")->readMember("Texto"), "15-06-2026");
    auto* grelha = Controlo<MSFlexGrid>(*w, "Grid1");
    EXPECT_EQ(grelha->TextMatrix(1, 2), "0,00");

    // Moves the start back so that the range takes in every movement of the fixture.
    escrever(w, "Txt1", "01-01-2023");
    clicar(w, "Botao4");
    EXPECT_FALSE(Controlo(*w, "FR1")->isVisible());
    // 40 + 60 + 30, the debits given no description code of their own; Eva's 20 with code 5 stands
    // in row 5.
    EXPECT_EQ(grelha->TextMatrix(1, 2), "130,00");
    EXPECT_EQ(grelha->TextMatrix(5, 2), "20,00");
    // Codes above 20 continue in the right half of the grid: the payment's 33 is row 33 - 20 = 13,
    // with its amount in column 6.
    EXPECT_EQ(grelha->TextMatrix(13, 6), "40,00");
    // The balance: debits of 150 less payments of 100.
    EXPECT_EQ(grelha->TextMatrix(23, 6), "50,00");
    EXPECT_EQ(grelha->gridModel()->backColour(21, 2), 0xFAE6D6u);

    clicar(w, "Botao3");
    const QStringList relatorio = previsao();
    EXPECT_TRUE(relatorio.contains("Resumo de Movimentos por Descrição"));
    EXPECT_TRUE(relatorio.contains("Desde 01-01-2023 até 15-06-2026"));
    EXPECT_TRUE(relatorio.contains("130,00"));
    fecharPrevisao();

    // Botao2 brings the date panel back and Botao5 closes it again without a query.
    clicar(w, "Botao2");
    EXPECT_TRUE(Controlo(*w, "FR1")->isVisible());
    clicar(w, "Botao5");
    EXPECT_FALSE(Controlo(*w, "FR1")->isVisible());
    clicar(w, "Botao1");
    // Without this the closed window would still wait for its deletion when the registry is asked
    // for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(WindowRegistry::instance().find("soc367"));
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

// The ledger or the member file there but unreadable (a folder in its place):
// the query shows no figure, not even the last one's, and a real box names
// the file.
TEST_F(Janelas, Soc367WithAFileThatCannotBeReadShowsNoFigure)
{
    for (const QString& ficheiro : {QStringLiteral("sochis.db_"), QStringLiteral("socsave.dbf")}) {
        // Kept to put the file back afterwards, since the second pass starts with a query that
        // must succeed.
        const QByteArray guardado = folder.bytes(ficheiro);
        WindowBase* w = abrir("soc367");
        auto* grelha = Controlo<MSFlexGrid>(*w, "Grid1");
        escrever(w, "Txt1", "01-01-2023");
        clicar(w, "Botao4");
        // There must be figures in the grid first; otherwise the empty cells below would not show
        // that the failed query cleared them.
        ASSERT_EQ(grelha->TextMatrix(1, 2), "130,00");
        ASSERT_TRUE(QFile::remove(folder.file(ficheiro)));
        // A folder of the same name makes the path exist while it cannot be opened as a file,
        // which is a different case from a missing file.
        ASSERT_TRUE(QDir(folder.path()).mkdir(ficheiro));
        clicar(w, "Botao2");
        {
            // Lives for just this click, so that the one box counted is the failed query's.
            RealMessageBoxes caixas;
            clicar(w, "Botao4");
            ASSERT_EQ(caixas.texts.size(), 1) << ficheiro.toStdString();
            EXPECT_TRUE(caixas.texts[0].contains(ficheiro)) << caixas.texts[0].toStdString();
        }
        for (int r = 1; r < grelha->Rows(); ++r)
            for (const int k : {2, 3, 6, 7})
                EXPECT_EQ(grelha->TextMatrix(r, k), QString()) << ficheiro.toStdString() << " " << r << "," << k;
        ASSERT_TRUE(QDir(folder.file(ficheiro)).removeRecursively());
        folder.writeBytes(ficheiro, guardado);
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Janelas, Soc367aTwiceTheSameAndTheCreditTwin)
{
    WindowBase* w = abrir("soc367a");
    auto* grelha = Controlo<MSFlexGrid>(*w, "Grid1");
    // Before a query the totals stand in the last row, 21; afterwards the number of rows depends
    // on what was found, so it is read from the grid.
    EXPECT_EQ(grelha->Rows(), 22);
    // The totals caption stands to the right, against the figures, before and after a query.
    const auto aDireita = [grelha](int linha) {
        return grelha->gridModel()->index(linha, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
    };
    EXPECT_TRUE(aDireita(21));
    escrever(w, "Txt1", "01-01-2023");
    // Two ranges are asked for here, and both must start in 2023 to reach the older debit and its
    // payment.
    escrever(w, "Txt3", "01-01-2023");
    clicar(w, "Botao4");
    const auto primeira = grelha->gridModel()->rows();
    EXPECT_EQ(grelha->TextMatrix(1, 2), "130,00");
    EXPECT_EQ(grelha->TextMatrix(1, 4), "100,00");
    // One of the three debits is unpaid, and 1 / 3 is 33%. The share is by number of records: by
    // amount, 30 of 130 would be 23%.
    EXPECT_EQ(grelha->TextMatrix(1, 8), "33%");
    EXPECT_EQ(grelha->TextMatrix(primeira - 1, 1), "T O T A I S   ");
    EXPECT_TRUE(aDireita(primeira - 1));
    clicar(w, "Botao2");
    clicar(w, "Botao4");
    // A second query replaces the rows; if it added to them, the count and the percentage would
    // change.
    EXPECT_EQ(grelha->Rows(), primeira);
    EXPECT_EQ(grelha->TextMatrix(1, 8), "33%");
    clicar(w, "Botao3");
    EXPECT_TRUE(previsao().contains("130,00 €"));
    fecharPrevisao();

    WindowBase* b = abrir("soc367B");
    EXPECT_EQ(texto(b, "LB1"), "Estatística de créditos descontados e por descontar");
    clicar(b, "Botao4");
    EXPECT_EQ(Controlo<MSFlexGrid>(*b, "Grid1")->Rows(), 4);
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(Janelas, Soc369TableChartAndDrag)
{
    WindowBase* w = abrir("soc369");
    // The captions count from 1 and the amounts from 0, so an7 and index 6 are both 2023, and
    // index 9 is 2026.
    EXPECT_EQ(texto(w, "an1"), "<=2017");
    EXPECT_EQ(texto(w, "an7"), "2023");
    // 40 + 20, the two debits of 2023; the 150,00 below adds the 90 of 2026.
    EXPECT_EQ(texto(w, "vd", 6), "60,00");
    EXPECT_EQ(texto(w, "sd", 6), "40,00");
    EXPECT_EQ(texto(w, "vdt"), "150,00");
    EXPECT_EQ(texto(w, "pd", 9), "60,00");

    clicar(w, "Botao1");
    EXPECT_EQ(previsao().value(0), "Tabela de Movimentos dos Últimos 10 Anos nas C/c dos Sócios");
    EXPECT_TRUE(previsao().contains("50,00 €"));  // "Soma" of the last row: 20 + 30
    fecharPrevisao();

    clicar(w, "Botao2");
    EXPECT_EQ(texto(w, "Botao2"), "Ocultar Gráfico");
    // The hidden label holds the path of the chart's spool while there is one.
    const QString spool = w->hiddenLabel("Label8")->caption();
    EXPECT_TRUE(QFile::exists(spool));
    EXPECT_TRUE(QFile::exists(folder.file("verde.jpg")));
    // The 2026 debit bar (series 1 of column 9, 90 cm high on a top of 90): 1.5 + 2 + 13.5 cm from
    // the left, 0.3 cm further on a picture; a third of the way up from the baseline at 15 cm.
    auto* caixa = Controlo<ProgressPicture>(*w, "Picture1");
    // Centimetres to pixels at 96 to the inch, cut to a whole pixel: 12 cm is 453.
    const auto px = [](double cm) { return int(cm / 2.54 * 96); };
    const QColor barra = caixa->image().pixelColor(px(1.5 + 2 + 13.5 + 0.3 + 0.25), px(12));
    // The bar is filled with a JPEG texture, so no exact colour can be expected; green must lead
    // the other two channels by more than 40.
    EXPECT_GT(barra.green(), barra.red() + 40) << barra.name().toStdString();
    EXPECT_GT(barra.green(), barra.blue() + 40) << barra.name().toStdString();

    const QPoint antes = caixa->pos();
    // Sent straight to the picture and handled before the call returns; the button state is part
    // of the event, so no press is needed.
    const auto mover = [&](QPoint p, Qt::MouseButtons botoes) {
        QMouseEvent e(QEvent::MouseMove, p, caixa->mapToGlobal(p), Qt::NoButton, botoes, Qt::NoModifier);
        QApplication::sendEvent(caixa, &e);
    };
    // With no button held the picture stays, but this point is where the drag is measured from:
    // (230, 280) less (200, 300) moves it by 30 and -20.
    mover({200, 300}, Qt::NoButton);
    mover({230, 280}, Qt::LeftButton);
    EXPECT_EQ(caixa->pos(), antes + QPoint(30, -20));
    // Only the left button drags.
    mover({260, 300}, Qt::RightButton);
    EXPECT_EQ(caixa->pos(), antes + QPoint(30, -20));

    clicar(w, "Botao2");
    // Hiding the chart removes its spool and empties the label, so no stale path is left to print.
    EXPECT_FALSE(QFile::exists(spool));
    EXPECT_EQ(w->hiddenLabel("Label8")->caption(), "");

    // "Imprimir Gráfico" twice from the table, closing the preview in between: a new chart each time.
    clicar(w, "Botao3");
    // Remembered before the second print, which must compose a new spool under another name.
    const QString primeiro = w->hiddenLabel("Label8")->caption();
    EXPECT_TRUE(previsao().contains("Gráfico de Movimentos nas C/c Sócios"));
    fecharPrevisao();
    clicar(w, "Botao3");
    EXPECT_NE(w->hiddenLabel("Label8")->caption(), primeiro);
    EXPECT_TRUE(QFile::exists(w->hiddenLabel("Label8")->caption()));
    fecharPrevisao();
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

// A date that is no date is asked about, naming the file and the movement:
// ignored, the movement is left out and named before the figures; "Abortar"
// leaves no figure to show, chart or print.
TEST_F(Janelas, Soc369AsksAbortRetryIgnoreForAnUnreadableDate)
{
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(1);
    m.Data = "00-00-0000";
    ASSERT_TRUE(razao.write(1, m));
    // Closed before the window opens the same ledger.
    razao.close();
    for (const QMessageBox::StandardButton escolha : {QMessageBox::Ignore, QMessageBox::Abort}) {
        SCOPED_TRACE(escolha);
        mensagens.shown.clear();
        // Set before the window opens, because soc369 runs its query while loading and would ask
        // with no answer ready.
        mensagens.answers = {escolha};
        WindowBase* w = abrir("soc369");
        ASSERT_GE(mensagens.shown.size(), 1);
        EXPECT_EQ(mensagens.shown[0].buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        EXPECT_TRUE(mensagens.shown[0].text.startsWith("Erro Nº 13")) << mensagens.shown[0].text.toStdString();
        EXPECT_TRUE(mensagens.shown[0].text.contains("O movimento nº 1 do ficheiro \"sochis.db_\" tem a data "
                                                     "«00-00-0000»"))
            << mensagens.shown[0].text.toStdString();
        const bool abortado = escolha == QMessageBox::Abort;
        if (abortado) {
            EXPECT_EQ(mensagens.shown.size(), 1);
            EXPECT_EQ(texto(w, "vd", 6), "");
            EXPECT_EQ(texto(w, "vdt"), "");
        } else {
            // The question first, then the notice of what was left out.
            ASSERT_EQ(mensagens.shown.size(), 2);
            EXPECT_TRUE(mensagens.shown[1].text.startsWith("Ficaram fora destes valores os movimentos nº 1 do"))
                << mensagens.shown[1].text.toStdString();
            // 60 less the 40 of the movement left out.
            EXPECT_EQ(texto(w, "vd", 6), "20,00");
        }
        // With the figures abandoned the three buttons for printing and charting are disabled, but
        // the way out stays open.
        for (const char* b : {"Botao1", "Botao2", "Botao3"})
            EXPECT_EQ(Controlo(*w, b)->isEnabled(), !abortado) << b;
        EXPECT_TRUE(Controlo(*w, "Voltar")->isEnabled());
        // The next pass needs a new window, as only opening it runs the query again.
        WindowRegistry::instance().unload("soc369");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Janelas, Soc396YearBoxTableAndChart)
{
    WindowBase* w = abrir("soc396");
    // The year box is a composite control; the keys must go to the line edit inside it.
    auto* ano = Controlo(*w, "Ano")->findChild<QLineEdit*>();
    ASSERT_TRUE(ano);
    EXPECT_EQ(ano->text(), "2026");
    EXPECT_FALSE(Controlo(*w, "Botao6")->isEnabled());
    // Three steps down from 2026 reach 2023, and the letters typed after them are refused.
    QTest::keyClick(ano, Qt::Key_Down);
    QTest::keyClick(ano, Qt::Key_Down);
    QTest::keyClick(ano, Qt::Key_Down);
    QTest::keyClicks(ano, "ab");
    EXPECT_EQ(ano->text(), "2023");
    clicar(w, "Ok");
    EXPECT_EQ(texto(w, "Label23"), "Tabela de Movimentos do Ano 2023");
    // The months count from 0: index 1 is February with the 40, index 2 is March with the 20 and
    // the payment of 40.
    EXPECT_EQ(texto(w, "vd", 1), "40,00");
    EXPECT_EQ(texto(w, "vd", 2), "20,00");
    EXPECT_EQ(texto(w, "sd", 2), "40,00");
    // The balance carried to the end of March: 40 + 20 - 40.
    EXPECT_EQ(texto(w, "ac", 2), "20,00");
    EXPECT_EQ(texto(w, "vdt"), "60,00");

    clicar(w, "Botao5");
    // Botao6 was disabled above and becomes available once the chart is shown.
    EXPECT_TRUE(Controlo(*w, "Botao6")->isEnabled());
    EXPECT_TRUE(QFile::exists(w->hiddenLabel("Label19")->caption()));
    clicar(w, "Botao4");
    EXPECT_EQ(previsao().value(0), "Gráfico de Movimentos do Ano 2023");
    fecharPrevisao();
    // Read before closing, since the label goes with its window; closing must also delete the
    // spool.
    const QString spool = w->hiddenLabel("Label19")->caption();
    clicar(w, "Voltar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(spool));
}

TEST_F(Janelas, Soc392TableChartAndPrintPanel)
{
    WindowBase* w = abrir("soc392");
    auto* grelha = Controlo<MSFlexGrid>(*w, "Grid1");
    // The heading and the three years with admissions, 2010 to 2012. The first year has two new
    // members, and the running total ends at four.
    ASSERT_EQ(grelha->Rows(), 4);
    EXPECT_EQ(QStringList({grelha->TextMatrix(1, 0), grelha->TextMatrix(1, 1), grelha->TextMatrix(3, 3)}),
              QStringList({"2010", "2", "4"}));
    // This window composes its chart on opening, so the spool exists before any click.
    const QString spool = w->hiddenLabel("Label3")->caption();
    EXPECT_TRUE(QFile::exists(spool));
    // The first column's label, 2.3 to 3.8 cm across and 10 to 10.5 cm down, in the fixed-text colours.
    EXPECT_NE(Controlo<ProgressPicture>(*w, "Picture1")->image().pixel(115, 387), qRgb(255, 255, 255));

    clicar(w, "Botao1");
    EXPECT_TRUE(Controlo(*w, "FRAMEPRINT")->isVisible());
    EXPECT_EQ(texto(w, "Botao6"), "Imprimir Tabela de Evolução de Sócios ao Longo dos Últimos Anos");
    // Botao8 prints what the panel has selected: the table at first, the chart once Botao2 is
    // clicked. The panel stays open after a print until Botao9 closes it.
    clicar(w, "Botao8");
    EXPECT_TRUE(previsao().contains("Página Nº1 de 1"));
    fecharPrevisao();
    EXPECT_TRUE(Controlo(*w, "FRAMEPRINT")->isVisible());
    clicar(w, "Botao2");
    clicar(w, "Botao8");
    EXPECT_TRUE(previsao().contains("Gráfico da Evolução do Número de Sócios"));
    fecharPrevisao();
    clicar(w, "Botao9");
    EXPECT_FALSE(Controlo(*w, "FRAMEPRINT")->isVisible());

    const int antes = Controlo(*w, "LB1")->x();
    // The second option moves LB1 to the left; only the direction is checked, not the distance.
    QTest::mouseClick(Controlo(*w, "Option2"), Qt::LeftButton);
    EXPECT_LT(Controlo(*w, "LB1")->x(), antes);
    clicar(w, "Botao3");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(spool));
    EXPECT_TRUE(mensagens.shown.isEmpty());
}

TEST_F(Janelas, ASpoolThatCannotBeWrittenIsToldAndNotPreviewed)
{
    WindowBase* w = abrir("soc367");
    clicar(w, "Botao5");
    {
        // The limit ends with the block, so it applies to composing this one spool and not to the
        // checks after it.
        FileSizeLimit discoCheio(2000);  // a few boxes at most
        ASSERT_TRUE(discoCheio.active());
        clicar(w, "Botao3");
    }
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(mensagens.shown[0].text.startsWith("Não foi possível compor a impressão: Erro Nº "))
        << mensagens.shown[0].text.toStdString();
    // No preview was opened, and the line below checks that no partly written spool stays in the
    // temporary folder.
    EXPECT_TRUE(previsao().isEmpty());
    EXPECT_TRUE(QDir(GerirFicheiros::PastaTemporaria()).entryList({"CRV*"}, QDir::Files).isEmpty());
}

// Ana's payment of 2023 lost (its record zeroed): each statistic names it
// before its figures, and its printed table says the same under its last row,
// whole: a print never states the short figures as whole.
TEST_F(Janelas, EveryPrintedStatisticSaysWhatItsWindowToldItLeftOut)
{
    QByteArray razao = folder.bytes(QStringLiteral("sochis.db_"));
    constexpr int Movimento = 118;
    // Records count from 1, so movement 2 starts at byte 1 * 118. The zeros have the length of one
    // record, which keeps the later movements in their places.
    razao.replace(1 * Movimento, Movimento, QByteArray(Movimento, '\0'));  // movement 2, her payment
    folder.writeBytes(QStringLiteral("sochis.db_"), razao);
    // For each window: how to bring up its figures, and the buttons that print them. soc369 needs
    // no query step, because it has already run it on opening.
    const struct {
        const char* janela;
        std::function<void(WindowBase*)> consultar;
        std::vector<const char*> imprimir;
    } casos[] = {
        {"soc367",
         [](WindowBase* w) {
             escrever(w, "Txt1", "01-01-2023");
             clicar(w, "Botao4");
         },
         {"Botao3"}},
        {"soc367a",
         [](WindowBase* w) {
             escrever(w, "Txt1", "01-01-2023");
             escrever(w, "Txt3", "01-01-2023");
             clicar(w, "Botao4");
         },
         {"Botao3"}},
        {"soc369", [](WindowBase*) {}, {"Botao1", "Botao3"}},  // the table and the chart
        {"soc396", [](WindowBase* w) { clicar(w, "Ok"); }, {"Botao4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        // Cleared before opening, since soc369 gives its notice while it opens.
        mensagens.shown.clear();
        WindowBase* w = abrir(c.janela);
        c.consultar(w);
        ASSERT_EQ(mensagens.shown.size(), 1);
        // Line breaks and repeated spaces are reduced to single spaces here and in the printed
        // text, so a note that is broken across lines or boxes still matches as a whole.
        const QString nota = mensagens.shown[0].text.simplified();
        EXPECT_TRUE(nota.startsWith("Ficaram fora destes valores os movimentos nº 2 do")) << nota.toStdString();
        for (const char* imprimir : c.imprimir) {
            clicar(w, imprimir);
            const QString impresso = previsao().join(u' ').simplified();
            EXPECT_TRUE(impresso.contains(nota)) << imprimir << ": " << impresso.toStdString();
            fecharPrevisao();
        }
        // The next window starts without this one, and its notice is the only message counted.
        WindowRegistry::instance().unload(c.janela);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
