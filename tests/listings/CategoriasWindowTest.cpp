// The listings by category, nationality, marital status, age, identity card and
// sex as a user meets them: opened by name as the menu opens them, queried by
// clicking "Consultar", their statistics panel opened, previewed, printed and
// closed, their rows banded, their page count and their prints read back.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Orbela/Lb.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlRegistry.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "listings/model/ListagensCategorias.h"
#include "listings/windows/RelacaoSocios.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UserPath.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace UserPath;

namespace {

// Each test gets its own data folder and message recorder, while the window registry, the clock,
// the spool and the printer are reached through static calls and outlive the test. TearDown
// therefore resets the first three by hand, and imprimirPdf clears the printer's file name itself.
struct ListagensPorValor : ::testing::Test {
    TempDataFolder folder;
    MessageRecorder mensagens;

    // Runs once for the whole suite, because the registry is a single shared instance. The preview
    // window is registered next to the listings since the tests find it by name to read its spool.
    static void SetUpTestSuite()
    {
        VaCrv::Registar(WindowRegistry::instance());
        RelacaoSocios::Registar(WindowRegistry::instance());
    }
    // Ages and card validity are measured against this day, so the expected values in the tests
    // hold only with it. Born on 11-03-2016 gives 9 years, born on 10-03-2016 gives 10.
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        // GoogleTest destroys the fixture's members after TearDown, so the windows go while the
        // temporary folder still exists. The deferred deletes are asked for by type on the next
        // line, which delivers them at once without returning to an event loop. The clock is
        // released last, when no window is left to read it.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    static RelacaoSocios* abrir(const char* nome)
    {
        // A window of another class, or none at all, comes back as null from the cast and is
        // reported by the expectation below. That has to be an EXPECT, since an ASSERT can stand
        // only in a function returning void.
        auto* w = qobject_cast<RelacaoSocios*>(WindowRegistry::instance().show(nome));
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        return w;
    }
    static void clicar(QWidget* w, const char* nome)
    {
        click(control(w, QString::fromLatin1(nome)));
        // The events a click queues are handled here, so the next expectation sees their result.
        QCoreApplication::processEvents();
    }
    // The listing itself is in "Grid1", the default; the statistics are asked for as "Grid2".
    static MSFlexGrid* grelha(QWidget* w, const char* nome = "Grid1") { return control<MSFlexGrid>(w, nome); }
    static QStringList coluna(MSFlexGrid* g, int c)
    {
        QStringList t;
        // Row 0 holds the headings, so the first text of the list belongs to grid row 1. A grid
        // with nothing but its headings gives an empty list.
        for (int r = 1; r < g->Rows(); ++r)
            t << g->TextMatrix(r, c);
        return t;
    }
    static QStringList itens(QWidget* w, const char* nome)
    {
        QStringList t;
        auto* c = control<QComboBox>(w, QString::fromLatin1(nome));
        // A combo box that isn't found leaves the list empty instead of being dereferenced.
        for (int i = 0; c && i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }
    static QString previsaoSpool()
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        // The preview shows the path of its spool file as a caption, and that is how the test
        // learns which file to read. With the preview closed or hidden the path is empty.
        return v && v->isVisible() ? v->Directorio()->caption() : QString();
    }
    // Sends the shared printer to a PDF in the test's folder, clicks the given print button, and
    // returns the text of the PDF with its layout kept. It needs the pdftotext program on the
    // path; if that can't start, waitForFinished returns false and the expectation fails.
    QString imprimirPdf(QWidget* botao, const char* nome)
    {
        const QString pdf = folder.file(QString::fromLatin1(nome));
        currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        currentPrinter().setOutputFileName(pdf);
        click(botao);
        QCoreApplication::processEvents();
        // The printer is shared, so the file name is cleared before anything else can print into
        // the same PDF.
        currentPrinter().setOutputFileName({});
        QProcess texto;
        texto.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(texto.waitForFinished(30000));
        return QString::fromUtf8(texto.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(ListagensPorValor, CategoriesBandTheirGroupsAndTheStatisticsChartLastsUntilTheWindowCloses)
{
    DataFolderBuilder b;
    b.category(1, "A", 10).category(2, "B", 10).category(3, "C", 10);
    // The members take the categories in turn, so the stored order is mixed and the query has to
    // group them: A and B get two members each and C gets one.
    const int categorias[] = {1, 2, 3, 1, 2};
    for (int i = 0; i < 5; ++i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i + 1))).Categoria = qint16(categorias[i]);
    b.write();
    RelacaoSocios* w = abrir("soc314");
    EXPECT_EQ(shown(control(w, "topo")), "Relação de Sócios por Categoria");
    EXPECT_EQ(itens(w, "Combo1"), (QStringList{"A", "B", "C"}));
    // The second combo box opens on the last category, so the range covers all three without being
    // touched.
    EXPECT_EQ(control<QComboBox>(w, "Combo2")->currentText(), "C");
    EXPECT_EQ(shown(control(w, "Socio2")), "5");
    EXPECT_FALSE(control(w, "Botao2")->isEnabled());

    clicar(w, "Botao8");
    MSFlexGrid* g = grelha(w);
    // An ASSERT, because the colours below are read by row number: A is in rows 1 and 2, B in rows
    // 3 and 4, C in row 5.
    ASSERT_EQ(coluna(g, 0), (QStringList{"A", "A", "B", "B", "C"}));
    EXPECT_EQ(shown(control(w, "Numtot")), "5");
    // The second category is striped; the first and third keep the grid's background.
    GridModel* m = g->gridModel();
    EXPECT_EQ(m->backColour(3, 0), ListagensCategorias::CorFaixa);
    // Inside a striped group the band isn't on every row: row 3 has it and row 4 has a plain
    // colour set.
    EXPECT_EQ(m->backColour(4, 4), 16777215u);
    EXPECT_NE(m->backColour(1, 0), ListagensCategorias::CorFaixa);
    EXPECT_NE(m->backColour(5, 0), ListagensCategorias::CorFaixa);

    // The statistics, counted at opening, by count.
    clicar(w, "Botao11");
    ASSERT_TRUE(control(w, "Estatistica")->isVisible());
    MSFlexGrid* g2 = grelha(w, "Grid2");
    EXPECT_EQ(coluna(g2, 0), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(coluna(g2, 1), (QStringList{"2", "2", "1"}));
    // The path is copied now because it is compared three times: with the picture box in the
    // preview, with the window's own path after printing, and with the disk once the window has
    // closed.
    const QString grafico = w->FicheiroGrafico();
    ASSERT_TRUE(QFileInfo::exists(grafico));
    EXPECT_FALSE(control<QLabel>(w, "Picture1")->pixmap().isNull());
    EXPECT_EQ(shown(control(w, "Botao14")), "Voltar");

    // Preview, then print: one chart picture for both.
    clicar(w, "Botao12");
    const QList<CxTxt> caixas = ImpreCxTxt::readSpool(previsaoSpool());
    // A box that draws a picture carries the file's path in Tipo, so the chart is found by path
    // and not by text.
    const auto comTipo = std::find_if(caixas.begin(), caixas.end(), [&](const CxTxt& c) { return c.Tipo == grafico; });
    EXPECT_NE(comTipo, caixas.end());
    EXPECT_TRUE(std::any_of(caixas.begin(), caixas.end(),
                            [](const CxTxt& c) { return c.Texto == u"Estatística de Sócios por Categoria"; }));
    const QString impresso = imprimirPdf(control(w, "Botao13"), "estatistica.pdf");
    EXPECT_TRUE(impresso.contains("Estatística de Sócios por Categoria"));
    EXPECT_TRUE(impresso.contains("NºSócios"));
    EXPECT_EQ(w->FicheiroGrafico(), grafico);
    EXPECT_TRUE(QFileInfo::exists(grafico));

    clicar(w, "Botao14");
    EXPECT_FALSE(control(w, "Estatistica")->isVisible());
    clicar(w, "Botao1");
    // Closing only schedules the deletion, so it is forced here before looking at the disk. The
    // check that follows uses the copied path and needs nothing from the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(grafico));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST_F(ListagensPorValor, AgesSortAsTextCountInBandsAndCountPagesByRange)
{
    DataFolderBuilder b;
    // On 10-03-2026 these give 9, 10, 10, 35 and 101 years. The first misses its tenth birthday by
    // one day, the second reaches it on that very day, and the fourth has its birthday only in
    // June.
    const char* nascimentos[] = {"11-03-2016", "10-03-2016", "01-01-2016", "01-06-1990", "01-01-1925"};
    for (int i = 0; i < 5; ++i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i + 1))).DataNascimento = QString::fromLatin1(nascimentos[i]);
    b.write();
    RelacaoSocios* w = abrir("soc3192");
    EXPECT_EQ(itens(w, "Combo1").size(), 102);  // 0 to 101
    EXPECT_EQ(itens(w, "Combo7"), (QStringList{"Data Nascimento", "Nº telefone", "Nº telemóvel"}));
    clicar(w, "Botao8");
    MSFlexGrid* g = grelha(w);
    // The query orders the ages as numbers, with 9 ahead of 10. The heading click below gives
    // another order, so the two can be told apart.
    EXPECT_EQ(coluna(g, 0), (QStringList{"9", "10", "10", "35", "101"}));
    // A heading click on "Idade" compares texts: "10" before "9".
    const QPoint p(g->columnViewportPosition(0) + g->viewport()->x() + 10, g->contentsRect().top() + 4);
    // The point lies in the heading row, 4 pixels below the top and 10 pixels into the column. The
    // click goes to whichever child widget is there, as a real one would, with the point mapped to
    // that child's coordinates.
    QWidget* sob = g->childAt(p);
    ASSERT_TRUE(sob);
    QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(g, p));
    QCoreApplication::processEvents();
    EXPECT_EQ(coluna(g, 0), (QStringList{"10", "10", "101", "35", "9"}));

    clicar(w, "Botao11");
    MSFlexGrid* g2 = grelha(w, "Grid2");
    // A band includes its lower limit, so the two members aged 10 count in "10 a 20 anos" and only
    // the 9 in "0 a 10 anos". Bands with nobody in them, such as 20 to 30, get no row, and the
    // total closes the list.
    EXPECT_EQ(coluna(g2, 0), (QStringList{"0 a 10 anos", "10 a 20 anos", "30 a 40 anos", "+ 100 anos", "Total"}));
    EXPECT_EQ(coluna(g2, 1), (QStringList{"1", "2", "1", "1", "5"}));
    // No sex is chosen here, so the sentence ends in a blank. The comparison with the printed text
    // further down trims it for that reason.
    EXPECT_EQ(control<QLabel>(w, "Label20")->text(), "Sócios com idade de 0 anos aos 101 anos, do sexo ");
    clicar(w, "Botao12");
    QStringList textos;
    for (const CxTxt& c : ImpreCxTxt::readSpool(previsaoSpool()))
        textos << c.Texto;
    EXPECT_TRUE(textos.contains("Com a Idade de:"));
    EXPECT_TRUE(textos.contains("Total"));
    EXPECT_TRUE(textos.contains(control<QLabel>(w, "Label20")->text().trimmed()));
    clicar(w, "Botao14");

    // The print panel counts the rows and the ages chosen; leaving the number range counts the range.
    clicar(w, "Botao2");
    // Opening the print panel brings back the order by age, undoing the text order left by the
    // heading click.
    EXPECT_EQ(coluna(g, 0), (QStringList{"9", "10", "10", "35", "101"}));
    // 106 / 42 is about 2.5, and a page begun counts as a whole one.
    EXPECT_EQ(shown(control(w, "Npag2")), "3");  // (5 + 101) / 42
    // Qt gives a widget the focus only in the active window. Without this the box would never be
    // entered or left, and the pages wouldn't be counted again.
    QApplication::setActiveWindow(w);
    // Setting the text alone isn't what the test relies on: the focus goes into the box and out
    // again, and that leaving brings the new count. From member 3 on, the few numbers left fit on
    // one page.
    control<Txt>(w, "Socio1")->writeTexto("3");
    control(w, "Socio1")->setFocus();
    QCoreApplication::processEvents();
    control(w, "Socio2")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(control(w, "Npag2")), "1");
}

TEST_F(ListagensPorValor, IdentityCardsExpiredShowInRed)
{
    DataFolderBuilder b;
    const char* validades[] = {"10-03-2026", "09-03-2026", "", "31-02-2030"};
    for (int i = 0; i < 4; ++i) {
        // The numbers run down from 10 to 7 while the records are written, so the listing has to
        // sort them. As texts "10" would come before "7", which makes the expected order prove a
        // numeric sort.
        FichaSocio& f = b.ficha(b.member(QStringLiteral("Sócio %1").arg(i + 1), QString::number(10 - i)));
        f.DataValidadeBI = QString::fromLatin1(validades[i]);
        f.DataNascimento = "01-01-1980";
    }
    b.write();
    RelacaoSocios* w = abrir("soc3192BI");
    EXPECT_EQ(findControl(w, "Botao7"), nullptr);
    // Typed by the user and left: a number shows whole, anything else goes back to the text on entry.
    Txt* de = control<Txt>(w, "Socio1");
    Txt* ate = control<Txt>(w, "Socio2");
    QApplication::setActiveWindow(w);
    const struct {
        Txt* campo;
        const char* escrito;
        const char* fica;
    } casos[] = {{ate, "12.4", "12"}, {ate, "-", "12"}, {de, "2.5", "3"}, {de, "", "3"}, {de, "x1", "1"}};
    for (const auto& c : casos) {
        c.campo->box()->setFocus();
        QCoreApplication::processEvents();
        c.campo->box()->selectAll();
        // The selected text is deleted with its own key press, because typing the empty string
        // presses no key and would leave the old number in place.
        QTest::keyClick(c.campo->box(), Qt::Key_Backspace);
        QTest::keyClicks(c.campo->box(), QString::fromLatin1(c.escrito));
        (c.campo == de ? ate : de)->box()->setFocus();
        // Handles the change of focus, so the text is read after the box has been left.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.campo->Texto(), QString::fromLatin1(c.fica)) << "typed " << c.escrito;
    }
    // The cases left the range at 1 to 12; it is put back to 1 to 10, the highest member number in
    // the data.
    ate->writeTexto("10");
    de->writeTexto("1");
    clicar(w, "Botao8");
    MSFlexGrid* g = grelha(w);
    ASSERT_EQ(coluna(g, 0), (QStringList{"7", "8", "9", "10"}));  // by member number
    // A real date is shown with the year first, while 31 February, which no calendar has, stays as
    // it was typed.
    EXPECT_EQ(coluna(g, 6), (QStringList{"31-02-2030", "", "2026-03-09", "2026-03-10"}));
    GridModel* m = g->gridModel();
    EXPECT_EQ(m->foreColour(1, 6), 255u);  // no date: shown as stored, red
    EXPECT_EQ(m->foreColour(2, 6), 255u);  // blank: red and empty
    EXPECT_EQ(m->foreColour(3, 6), 255u);  // until yesterday
    EXPECT_NE(m->foreColour(4, 6), 255u);  // until today
    // The column beside the date keeps its colour, and so does the whole last row.
    EXPECT_NE(m->foreColour(4, 5), 255u);
}

TEST_F(ListagensPorValor, NationalitiesPrintTheirSearchAndGroupHeaders)
{
    DataFolderBuilder b;
    const char* nacionalidades[] = {"Portuguesa", "Francesa", "", "Portuguesa"};
    for (int i = 0; i < 4; ++i)
        b.ficha(b.member(QStringLiteral("Sócio %1").arg(i + 1))).Nacionalidade = QString::fromLatin1(nacionalidades[i]);
    b.write();
    RelacaoSocios* w = abrir("soc317");
    // The list holds each nationality once, in text order, so the empty one comes first.
    EXPECT_EQ(itens(w, "Combo1"), (QStringList{"", "Francesa", "Portuguesa"}));
    // The statistics go by count: "Portuguesa" has two members, and the two nationalities with one
    // each follow in text order. They are filled before any query is made.
    EXPECT_EQ(coluna(grelha(w, "Grid2"), 0), (QStringList{"Portuguesa", "", "Francesa"}));
    clicar(w, "Botao8");
    EXPECT_EQ(coluna(grelha(w), 0), (QStringList{"", "Francesa", "Portuguesa", "Portuguesa"}));
    clicar(w, "Botao2");
    const QString impresso = imprimirPdf(control(w, "Botao4"), "nacionalidade.pdf");
    EXPECT_TRUE(impresso.contains("Relação de Sócios por Nacionalidade"));
    EXPECT_TRUE(impresso.contains("Pesquisa efectuada desde a nacionalidade:"));
    EXPECT_TRUE(impresso.contains("Até ao Sócio Nº 4"));
    EXPECT_TRUE(impresso.contains("Sócios com Nacionalidade Francesa"));
    EXPECT_TRUE(impresso.contains("Sócios com Nacionalidade Portuguesa"));
    EXPECT_EQ(impresso.count("Sócios com Nacionalidade"), 2);  // the empty key, first, gets no header
    // The balance column is printed here without being asked for; in the marital status window it
    // is off at first.
    EXPECT_TRUE(impresso.contains("Saldo c/c"));
}

TEST_F(ListagensPorValor, SexesBandEachGroupAndCountPagesOfFortyTwo)
{
    // The same window is opened with 41 members and then with none. 41 is just enough to pass one
    // page of 42 once the other terms of the estimate are added.
    for (const int socios : {41, 0}) {
        DataFolderBuilder b;
        // Odd numbers are "Masculino" and even ones "feminino", which gives 21 and 20 members.
        // Grouped in the grid, "feminino" takes rows 1 to 20 and "Masculino" starts at row 21.
        for (int i = 1; i <= socios; ++i)
            b.ficha(b.member(QStringLiteral("Sócio %1").arg(i))).Sexo = i % 2 ? "Masculino" : "feminino";
        b.write();
        RelacaoSocios* w = abrir("Soc314MFs");
        // "feminino" is counted under the fixed item "Feminino".
        EXPECT_EQ(itens(w, "Combo1"), (QStringList{"Empresa", "Feminino", "Masculino", "Outro"}));
        clicar(w, "Botao8");
        MSFlexGrid* g = grelha(w);
        EXPECT_EQ(g->Rows(), socios + 1);
        if (socios) {
            EXPECT_EQ(g->TextMatrix(1, 0), "feminino");
            EXPECT_EQ(g->TextMatrix(1, 6), "0");  // no birth date
            EXPECT_EQ(g->gridModel()->backColour(1, 0), ListagensCategorias::CorFaixa);
            EXPECT_EQ(g->gridModel()->backColour(2, 0), 16777215u);
            EXPECT_NE(g->gridModel()->backColour(21, 0), ListagensCategorias::CorFaixa);  // the second group is left
            // By count again: 21 "Masculino", 20 "Feminino", then the two fixed values nobody has,
            // which keep their rows with 0.
            EXPECT_EQ(coluna(grelha(w, "Grid2"), 1), (QStringList{"21", "20", "0", "0"}));
            clicar(w, "Botao2");
            // 43 / 42 is just over one, so a second page is counted.
            EXPECT_EQ(shown(control(w, "Npag2")), "2");  // (41 + 1 + 1) / 42
        } else {
            // Nobody listed: "Imprimir" stays disabled; the statistics still show the four values.
            EXPECT_FALSE(control(w, "Botao2")->isEnabled());
            EXPECT_EQ(coluna(grelha(w, "Grid2"), 1), (QStringList{"0", "0", "0", "0"}));
        }
        // The next pass writes other data, so the window is unloaded here and opened afresh over
        // it.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ListagensPorValor, MaritalStatusesStartWithoutTheBalanceAndShowTheChartFromItsFile)
{
    DataFolderBuilder b;
    b.ficha(b.member("Ana")).EstadoCivil = "Casada";
    b.ficha(b.member("Rui")).EstadoCivil = "solteiro";
    b.write();
    RelacaoSocios* w = abrir("soc3191");
    // The values are listed as stored, with their own capitals.
    EXPECT_EQ(itens(w, "Combo2"), (QStringList{"Casada", "solteiro"}));
    // The chart is already drawn and on disk when the window opens, before the statistics panel is
    // asked for.
    EXPECT_FALSE(control<QLabel>(w, "Picture1")->pixmap().isNull());
    EXPECT_TRUE(QFileInfo::exists(w->FicheiroGrafico()));
    clicar(w, "Botao8");
    clicar(w, "Botao2");
    // "Não" means the balance isn't marked for printing, which is why "Saldo c/c" must be missing
    // from the preview below.
    EXPECT_EQ(shown(control(w, "Assinala")), "Não");
    EXPECT_EQ(shown(control(w, "Npag2")), "1");  // (2 + 1) / 42
    clicar(w, "Botao3");
    QStringList textos;
    for (const CxTxt& c : ImpreCxTxt::readSpool(previsaoSpool()))
        textos << c.Texto;
    EXPECT_TRUE(textos.contains("Relação de Sócios Casada"));
    EXPECT_FALSE(textos.contains("Saldo c/c"));
    EXPECT_TRUE(textos.contains("Página Nº 1 de 1"));
}

TEST_F(ListagensPorValor, FiveOfThemGiveTheMainWindowItsInputBackAsTheyClose)
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Sócio 1"));
    b.write();
    WindowRegistry& registo = WindowRegistry::instance();
    // A bare window registered under the name "soc" is enough here: the listings have to reach the
    // main window by that name, and only its enabled state is looked at.
    registo.add(QStringLiteral("soc"), [] { return new WindowBase(QStringLiteral("soc"), {}, {1000, 1000}); });
    // The first pair spells out its type and the others take it from there. "soc314" is the one
    // window that must leave the main window as it found it.
    for (const auto& [janela, devolve] : {std::pair{"soc314", false},
                                          {"soc317", true},
                                          {"soc3191", true},
                                          {"soc3192", true},
                                          {"soc3192BI", true},
                                          {"Soc314MFs", true}}) {
        WindowBase* principal = registo.load(QStringLiteral("soc"));
        ASSERT_TRUE(principal);
        // Disabled again for each listing, since the one before may have enabled it.
        principal->setEnabled(false);
        clicar(abrir(janela), "Botao1");
        EXPECT_EQ(principal->isEnabled(), devolve) << janela;
    }
}
