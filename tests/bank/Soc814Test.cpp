// The PS2 export window as its user meets it: opened by name as the menu opens
// it, the association's panel filled in, the members chosen, the list sorted by
// a title click, the PS2 file exported and the debit list previewed, printed
// to a PDF and refused on a full disk.
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "OCX/frame/ControlRegistry.h"
#include "bank/model/DefinicoesPS2.h"
#include "bank/model/ListaDebitos.h"
#include "bank/windows/Soc814.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/Saldos.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "platform/widgets/printer/Impressora.h"
#include "tests/bank/DebitosExemplo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the export window with simulated mouse clicks and key presses, then checks what the user
// would see, the messages, and the bytes of the files. A test first writes its data into the
// folder, then opens the window with abrir(), fills the first panel and runs the selection with
// seleccionar(), and only then sorts, exports or prints. The save dialog hook, the window
// registry, the clock and the print spool are shared by the whole process, so TearDown() puts each
// of them back between tests. The helpers find controls by name, so a renamed control shows up as
// a failed lookup at run time.
struct JanelaPS2 : ::testing::Test {
    // Members are destroyed in reverse order and after TearDown(), so the folder outlives the
    // recorder and the windows that TearDown() unloads.
    TempDataFolder folder;
    MessageRecorder mensagens;

    // Runs once for the suite. VaCrv has to be registered as well because the preview is looked up
    // in the registry by that name.
    static void SetUpTestSuite()
    {
        VaCrv::Registar(WindowRegistry::instance());
        Soc814::Registar(WindowRegistry::instance());
    }
    // Dates the window takes from today become fixed: Txt13 must read 10-03-2026 and the example
    // reference MAR2026.
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    void TearDown() override
    {
        // The tests install lambdas that capture a local path by reference. The hook is static, so
        // leaving one installed would keep a reference to a variable that no longer exists.
        Soc814::setDialogoGravar({});
        WindowRegistry::instance().unloadAll();
        // A deleteLater() waits for an event loop, and none is running between tests. Delivering
        // the deferred deletions here ends the old windows before the next test opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    Soc814* abrir()
    {
        auto* w = qobject_cast<Soc814*>(WindowRegistry::instance().show(QStringLiteral("Soc814")));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. The
        // null test comes first, so a failed lookup never reaches the wait.
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    static void clicar(QWidget* w, const QString& nome, int indice = -1)
    {
        QWidget* b = Controlo(*w, nome, indice);
        ASSERT_TRUE(b) << qPrintable(nome);
        // A click counts only where a user could make one. A failed ASSERT leaves this helper but
        // not the calling test, which goes on with its next line.
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << qPrintable(nome);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        // Lets the work posted by the click finish, so the caller can check the result at once.
        QCoreApplication::processEvents();
    }
    static Txt* caixa(QWidget* w, const char* nome) { return Controlo<Txt>(*w, QString::fromLatin1(nome)); }
    static void escrever(QWidget* w, const char* nome, const QString& texto)
    {
        Txt* t = caixa(w, nome);
        // Taking the focus also makes the previously focused box lose it, which is what triggers
        // that box's checks and padding. The typed box keeps the focus afterwards.
        t->box()->setFocus();
        // With the old text selected, the first key replaces it, so the text is not appended to
        // what the window had filled in.
        t->box()->selectAll();
        QTest::keyClicks(t->box(), texto);
    }
    static QString legenda(QWidget* w, const char* nome)
    {
        return Controlo<ControlBase>(*w, QString::fromLatin1(nome))->readMember("Caption").toString();
    }
    static MSFlexGrid* grelha(QWidget* w) { return Controlo<MSFlexGrid>(*w, QStringLiteral("Grid1")); }
    static QStringList coluna(QWidget* w, int c)
    {
        QStringList t;
        // Row 0 holds the titles and is counted by Rows(), so five listed members give Rows() = 6
        // and a result of five texts.
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            t << grelha(w)->TextMatrix(r, c);
        return t;
    }
    static void clicarTitulo(MSFlexGrid* g, int coluna)
    {
        // The column position is relative to the viewport, so the viewport's own offset is added
        // to get grid coordinates. The point lies 10 pixels into the column and 4 below the top
        // edge, inside the title row.
        const QPoint p(g->columnViewportPosition(coluna) + g->viewport()->x() + 10, g->contentsRect().top() + 4);
        // The click must go to the child widget that lies under the point, and its position is
        // converted to that child's coordinates.
        QWidget* sob = g->childAt(p);
        ASSERT_TRUE(sob);
        QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(g, p));
        QCoreApplication::processEvents();
    }
    // The example association with `n` members "Sócio 1".. of Banco Azul, each owing i euros.
    static void sociosComDebito(int n)
    {
        DataFolderBuilder b;
        // The five members of the example come first, so the full list has 5 + n rows and the
        // added members follow them.
        DebitosExemplo::construir(b);
        for (int i = 1; i <= n; ++i) {
            const int c = b.member(QStringLiteral("Sócio %1").arg(i));
            b.bankData(c, QStringLiteral("Banco Azul"), DebitosExemplo::NibB);
            b.debit(c, QStringLiteral("01-03-2026"), i);
        }
        // Comes last, when every added member, bank record and debit is already in the builder.
        b.write();
    }
    // The panel FR1 confirmed with the reference, then the selection run.
    void seleccionar(QWidget* w, bool apenasAceites)
    {
        // Without a reference the first panel refuses to close, and Fr2 with the selection options
        // would not appear.
        escrever(w, "Txt7", QStringLiteral("ABR2026"));
        clicar(w, "BtImg1");
        ASSERT_TRUE(Controlo(*w, "Fr2")->isVisible());
        // The click toggles the box. In its initial state the refused members are left out: the
        // example then lists 3 rows, and 5 after the click.
        if (!apenasAceites)
            clicar(w, "ChBx1");
        clicar(w, "BtImg4");
    }
    // The green or red of the icon shown in a row's state cell.
    static QColor icone(MSFlexGrid* g, int linha)
    {
        const QImage i = g->gridModel()->cellPicture(linha, 4).toImage();
        // A missing picture gives an invalid colour with red and green both 0, so neither
        // comparison with a margin of 60 can pass by accident.
        return i.isNull() ? QColor() : i.pixelColor(i.width() / 2 - 1, i.height() / 2 + 1);
    }
    static QStringList previsao()
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        QStringList t;
        // An empty result covers a preview that was never opened as well as one that is hidden.
        // The path of the spool to read is taken from the preview's own label.
        if (v && v->isVisible())
            for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
                t << c.Texto;
        return t;
    }
};

TEST_F(JanelaPS2, TheSelectionIsListedWithReasonsIconsAndTotalsAndSortedByATitleClick)
{
    DataFolderBuilder b;
    DebitosExemplo::construir(b);
    Soc814* w = abrir();
    ASSERT_TRUE(Controlo(*w, "FR1")->isVisible());
    EXPECT_EQ(caixa(w, "Txt1")->Texto(), "0035");
    EXPECT_EQ(caixa(w, "Txt11")->Texto(), "012345");
    EXPECT_EQ(caixa(w, "Txt6")->Texto(), "01-04-2026");
    EXPECT_EQ(caixa(w, "Txt13")->Texto(), "10-03-2026");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo1")->currentText(), "61-Quota");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo1")->count(), 31);
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->currentText(), "Banco Azul");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo3")->currentText(), "Banco Verde");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo5")->currentText(), "01 - Efectivo");
    EXPECT_EQ(caixa(w, "Txt9")->Texto(), "5");

    // No reference: the example names this month, and the panel stays.
    clicar(w, "BtImg1");
    EXPECT_EQ(mensagens.texts(), QStringList{"Indique a referência da operação. Ex. MAR2026"});
    EXPECT_TRUE(Controlo(*w, "FR1")->isVisible());
    // Emptied so that the later check for no messages speaks only of the selection, the sort and
    // the export.
    mensagens.shown.clear();

    seleccionar(w, false);
    EXPECT_EQ(DefinicoesPS2::Ler().CodEntidadeCredora, "012345");
    EXPECT_FALSE(Controlo(*w, "Fr2")->isVisible());
    MSFlexGrid* g = grelha(w);
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "2", "3", "4", "5"}));
    // Accepted rows show the bank here, refused rows the reason for the refusal.
    EXPECT_EQ(coluna(w, 5),
              (QStringList{"Banco Azul", "Banco Azul", "Banco Verde", "NIB inválido", "Valor C/c fora do Intervalo"}));
    EXPECT_EQ(coluna(w, 8), (QStringList{"12,50 €", "100,00 €", "0,01 €", "0,00 €", "150,00 €"}));
    // Only accepted rows add to the running total: 12,50, then + 100,00 = 112,50, then + 0,01 =
    // 112,51. The two refused rows stay blank, although one of them shows an amount of 150,00.
    EXPECT_EQ(coluna(w, 9), (QStringList{"12,50 €", "112,50 €", "112,51 €", "", ""}));
    EXPECT_EQ(coluna(w, 10), (QStringList{"1", "1", "1", "2", "2"}));
    EXPECT_EQ(coluna(w, 6)[0], "10000000113");
    EXPECT_EQ(coluna(w, 7)[0], "ABR2026N0001");
    for (int r = 1; r <= 5; ++r) {
        const QColor c = icone(g, r);
        if (r <= 3)
            EXPECT_GT(c.green(), c.red() + 60) << "row " << r;
        else
            EXPECT_GT(c.red(), c.green() + 60) << "row " << r;
    }
    EXPECT_EQ(legenda(w, "Label15"), "3");
    EXPECT_EQ(legenda(w, "Label16"), "112,51");

    // By name: the running totals follow the new order, the total stays.
    clicarTitulo(g, 2);
    EXPECT_EQ(coluna(w, 2), (QStringList{"Ana Lopes", "Bruno Dias", "Carla Sousa", "Duarte Reis", "Rui Costa"}));
    // The accepted amounts now come as 100,00, 0,01 and 12,50, giving 100,00, 100,01 and 112,51.
    // The refused rows fall in the middle and are passed over, so the last row still reaches the
    // full total.
    EXPECT_EQ(coluna(w, 9), (QStringList{"100,00 €", "100,01 €", "", "", "112,51 €"}));
    EXPECT_GT(icone(g, 3).red(), icone(g, 3).green() + 60);  // the icon moved with Carla's row
    EXPECT_EQ(legenda(w, "Label16"), "112,51");
    // linhas() must follow the sorted grid, and the exported file is compared below with the
    // by-name version, so all three share one order.
    ASSERT_EQ(w->linhas().size(), 5u);
    EXPECT_EQ(w->linhas()[0].Nome, "Ana Lopes");

    // The export writes the accepted rows in this order.
    const QString ficheiro = folder.file(QStringLiteral("Soc_deb.ps2"));
    // Stands in for the file dialog, which would otherwise wait for a user. An empty string
    // returned from it means cancelled.
    Soc814::setDialogoGravar([&](QWidget*) { return ficheiro; });
    clicar(w, "BtImg6");
    EXPECT_EQ(folder.bytes(QStringLiteral("Soc_deb.ps2")), DebitosExemplo::PorNome);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));

    // A cancelled dialog writes nothing.
    QFile::remove(ficheiro);
    Soc814::setDialogoGravar([](QWidget*) { return QString(); });
    clicar(w, "BtImg6");
    EXPECT_FALSE(QFile::exists(ficheiro));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// Bruno's 100,00 debit damaged where it lies: his balance cannot be known, so
// the selection names him before anything is written and the file leaves him
// out; the others are as before.
TEST_F(JanelaPS2, AMemberWhoseBalanceCannotBeKnownIsNamedAndNotSent)
{
    DataFolderBuilder b;
    DebitosExemplo::construir(b);
    // The damage is done before the window opens, so the selection meets it on its first reading.
    // Each movement of member 2 is spoiled, and a failure to spoil one stops the test.
    for (const qint64 n : ValoresDanificados::MovimentosDe(2))
        ASSERT_TRUE(ValoresDanificados::Movimento(n));
    Soc814* w = abrir();
    seleccionar(w, false);
    EXPECT_EQ(mensagens.texts(),
              QStringList{Saldos::MensagemLote({QStringLiteral("2")}, QStringLiteral("da selecção e do ficheiro"))});
    mensagens.shown.clear();
    // Unlike a refused member, who stays listed with a reason, member 2 has no row at all. What
    // remains to debit is 12,50 + 0,01 = 12,51.
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "3", "4", "5"}));
    EXPECT_EQ(legenda(w, "Label15"), "2");
    EXPECT_EQ(legenda(w, "Label16"), "12,51");
    const QString ficheiro = folder.file(QStringLiteral("Soc_deb.ps2"));
    Soc814::setDialogoGravar([&](QWidget*) { return ficheiro; });
    clicar(w, "BtImg6");
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
    // One PS22 record is written for each debit sent, so two records match the count shown in
    // Label15.
    EXPECT_EQ(folder.bytes(QStringLiteral("Soc_deb.ps2")).count("PS22"), 2);
}

TEST_F(JanelaPS2, TheAssociationFieldsKeepTheirLengthsAndTheReferenceItsCharacters)
{
    DataFolderBuilder b;
    DebitosExemplo::construir(b);
    Soc814* w = abrir();
    // Enter moves from the bank code to the branch.
    caixa(w, "Txt1")->box()->setFocus();
    QTest::keyClick(caixa(w, "Txt1")->box(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The focus sits on the edit box inside the control, so the test asks whether the control
    // contains the focused widget.
    EXPECT_TRUE(caixa(w, "Txt2")->isAncestorOf(QApplication::focusWidget()));

    // A branch of five digits: the focus comes back to it.
    escrever(w, "Txt2", QStringLiteral("12345"));
    caixa(w, "Txt5")->box()->setFocus();
    // Runs the event loop briefly, so the check sees where the focus finally settles and not a
    // passing state.
    QTest::qWait(20);
    EXPECT_TRUE(caixa(w, "Txt2")->isAncestorOf(QApplication::focusWidget()));
    escrever(w, "Txt2", QStringLiteral("234"));

    // Leaving the account recomputes the check digits of bank, branch and account.
    escrever(w, "Txt3", QStringLiteral("123456789"));
    caixa(w, "Txt5")->box()->setFocus();
    QTest::qWait(20);
    // Both fields were typed short and are filled with zeros on the left: 234 to four digits,
    // 123456789 to eleven.
    EXPECT_EQ(caixa(w, "Txt2")->Texto(), "0234");
    EXPECT_EQ(caixa(w, "Txt3")->Texto(), "00123456789");
    // 98 - (0035 0234 00123456789 00 mod 97), worked out by hand.
    EXPECT_EQ(caixa(w, "Txt4")->Texto(), "88");

    // Past "z" becomes "z", with a word; the 11th character is told but kept.
    escrever(w, "Txt7", QStringLiteral("ABR"));
    QKeyEvent agudo(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    // The press event carries the character as its text, so the replacement made while typing is
    // what gets tested: ABR followed by é must read ABRz.
    QApplication::sendEvent(caixa(w, "Txt7")->box(), &agudo);
    EXPECT_EQ(caixa(w, "Txt7")->Texto(), "ABRz");
    EXPECT_EQ(mensagens.texts(), QStringList{"Só pode utilizar caracters de 0-9, A-z"});
    mensagens.shown.clear();
    escrever(w, "Txt7", QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(caixa(w, "Txt7")->Texto(), "ABCDEFGHIJKL");
    // Twelve characters are typed, two past the limit, yet the message is expected once and not
    // again for the twelfth.
    EXPECT_EQ(mensagens.texts(), QStringList{"Só pode utilizar 10 caracteres"});
}

TEST_F(JanelaPS2, TheDebitListIsPreviewedAndPrintedToAPdfOverTwoPages)
{
    sociosComDebito(30);
    Soc814* w = abrir();
    seleccionar(w, false);
    // One title row, the 5 members of the example and the 30 added ones.
    ASSERT_EQ(grelha(w)->Rows(), 36);
    clicar(w, "BtImg7");
    ASSERT_TRUE(Controlo(*w, "Frame1")->isVisible());
    EXPECT_EQ(legenda(w, "Impre"), currentPrinter().printerName());
    Controlo<QRadioButton>(*w, "Option1", 0)->setChecked(true);
    clicar(w, "Botao3");
    const QStringList t = previsao();
    EXPECT_TRUE(t.contains("A transportar"));
    EXPECT_TRUE(t.contains("Total a Debitar"));
    EXPECT_TRUE(t.contains("Página Nº 2 de 2"));
    EXPECT_EQ(static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"))->Portrait()->caption(), "1");
    // Previewing must leave the print panel open, since Botao4 is clicked on it next and clicar()
    // demands a visible button.
    EXPECT_TRUE(Controlo(*w, "Frame1")->isVisible());
    EXPECT_TRUE(QFileInfo::exists(folder.file("pic_OK.bmp")));
    EXPECT_TRUE(QFileInfo::exists(folder.file("pic_No.bmp")));

    const QString pdf = folder.file("debitos.pdf");
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    clicar(w, "Botao4");
    // The printer object is shared, so the file name is cleared at once and later printing does
    // not go to this PDF.
    currentPrinter().setOutputFileName({});
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess texto;
    // Needs the pdftotext tool on the machine: the final "-" sends the text to standard output. If
    // it cannot start, the wait returns false and the test stops.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    // The last text is a NIB in groups of 4, 4, 11 and 2 digits. Its check digits follow the rule
    // used in the fields test: the remainder is 55, and 98 - 55 gives 43.
    for (const char* esperado : {"Relação da transferência bancária a realizar dia 01-04-2026", "A transportar",
                                 "Total a Debitar", "Página Nº 2 de 2", "0010 0000 12345678901 43"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(Controlo(*w, "Frame1")->isVisible());  // printing closes the print panel
    EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
}

TEST_F(JanelaPS2, AListThatCannotBeSpooledIsToldAndNothingIsShown)
{
    sociosComDebito(40);
    Soc814* w = abrir();
    seleccionar(w, true);
    clicar(w, "BtImg7");
    {
        // The limit lives only for this block, so it covers the one click that writes the list and
        // is gone before the results are examined.
        FileSizeLimit cheio(20000);
        // If the limit could not be set, the list would be written normally and the test would
        // prove nothing.
        ASSERT_TRUE(cheio.active());
        clicar(w, "Botao3");
    }
    ASSERT_EQ(mensagens.shown.size(), 1);
    EXPECT_EQ(mensagens.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(mensagens.shown[0].text.startsWith("Não foi possível preparar a listagem"))
        << qPrintable(mensagens.shown[0].text);
    EXPECT_TRUE(previsao().isEmpty());
    EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty());
}

TEST_F(JanelaPS2, TheFontChosenOnThePrintPanelIsTheListsAndACancelKeepsIt)
{
    sociosComDebito(3);
    Soc814* w = abrir();
    seleccionar(w, true);
    clicar(w, "BtImg7");
    // The dialogue opens on what the panel shows, and answers with `escolha` (none: cancelled).
    const auto escolher = [&](const char* letra, std::optional<QFont> escolha) {
        QFont aberta;
        // Set before the click because the modal dialog keeps clicar() from returning. The timer
        // fires inside the dialog's own event loop, notes the font it opened with and closes it,
        // so capturing the locals by reference is sound.
        QTimer::singleShot(0, [&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFontDialog*>(t)) {
                    aberta = d->currentFont();
                    if (escolha) {
                        d->setCurrentFont(*escolha);
                        d->accept();
                    } else {
                        d->reject();
                    }
                }
        });
        clicar(w, letra);
        return aberta;
    };
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPointSize(10);
    serif.setBold(true);
    EXPECT_EQ(legenda(w, "Letra"), "Arial");
    EXPECT_EQ(escolher("Letra", serif).pointSize(), 8);
    // This cancelled call does two jobs: the font it opens with shows that the first choice was
    // kept, and the labels checked afterwards show that cancelling changed nothing.
    const QFont aberta = escolher("TLetra", std::nullopt);
    EXPECT_EQ(aberta.family(), "Liberation Serif");
    EXPECT_EQ(aberta.pointSize(), 10);
    EXPECT_TRUE(aberta.bold());
    EXPECT_EQ(legenda(w, "Letra"), "Liberation Serif");
    EXPECT_EQ(legenda(w, "TLetra"), "10");
    EXPECT_EQ(w->hiddenLabel("tBold")->caption(), "True");
    EXPECT_EQ(w->hiddenLabel("tItalic")->caption(), "False");

    clicar(w, "Botao3");
    auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    ASSERT_TRUE(v && v->isVisible());
    // Without this flag, a list in which the member's line is missing would pass, because the
    // checks in the loop would never run.
    bool linhaDoSocio = false;
    for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
        if (c.Texto == u"Sócio 2") {
            linhaDoSocio = true;
            EXPECT_EQ(c.FontName, "Liberation Serif");
            EXPECT_EQ(c.FontSize, 10);
            // The spool stores the styles as numbers: -1 for the bold that was chosen, 0 for the
            // italic that was not.
            EXPECT_EQ(c.FontBold, -1);
            EXPECT_EQ(c.FontItalic, 0);
        }
    EXPECT_TRUE(linhaDoSocio);
}

}  // namespace

// The amounts of the selection typed as a Portuguese user types them: entered
// by Tab, typed key by key, left by Tab, then "Continuar"; the export carries
// them or nothing is selected.
TEST_F(JanelaPS2, TheFixedAmountAndTheBalanceRangeAreTakenAsTyped)
{
    sociosComDebito(3);
    struct Caso {
        const char* minimo;
        const char* fixo;
        qint64 centimos;       // every accepted debit
        const char* mensagem;  // or the refusal
    };
    // A point is read in two ways: 7.5 gives 750 cents, while 1.000, with three digits after the
    // point, gives 100000. A comma is not treated so: 5,005 is refused for its third decimal.
    const Caso casos[] = {
        {"0,01", "5,00", 500, nullptr},
        {"0.01", "7.5", 750, nullptr},         // the keypad's point is the decimal one
        {"-10,00", "1.000", 100000, nullptr},  // a negative balance bounds the range; a thousand as shown
        {"0,01", "2,5,0", 0, "O valor indicado em \"Debitar a todos apenas o valor de\" (2,5,0) não é um número."},
        {"0,01", "5,005", 0,
         "O valor indicado em \"Debitar a todos apenas o valor de\" (5,005) tem mais de duas casas decimais."},
        {"0,01", "-5", 0, "O valor indicado em \"Debitar a todos apenas o valor de\" (-5) não pode ser negativo."},
        {"0,001", "5", 0, "O valor indicado em \"Saldos entre\" (0,001) tem mais de duas casas decimais."},
    };
    Soc814* w = abrir();
    escrever(w, "Txt7", QStringLiteral("ABR2026"));
    clicar(w, "BtImg1");
    const QString ficheiro = folder.file(QStringLiteral("Soc_deb.ps2"));
    Soc814::setDialogoGravar([&](QWidget*) { return ficheiro; });
    // Enters the box by Tab from the control before it, so the tab order is tested too. Nothing
    // selects the old text here: entering by Tab has to do that, or the previous case's amount
    // would mix with the new one. The closing Tab makes the box handle its text before the next
    // click.
    const auto teclarDepois = [&](const char* antes, const char* nome, const char* teclas) {
        Controlo(*w, QString::fromLatin1(antes))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QLineEdit* box = caixa(w, nome)->box();
        ASSERT_TRUE(box->hasFocus()) << nome;
        QTest::keyClicks(box, QString::fromLatin1(teclas));
        QTest::keyClick(box, Qt::Key_Tab);
    };
    for (const Caso& c : casos) {
        mensagens.shown.clear();
        // An accepted case closes this panel, a refused one leaves it open. Only after an accepted
        // case is a new transaction started, and the reference is not typed again, so it must have
        // survived.
        if (!Controlo(*w, "Fr2")->isVisible()) {
            clicar(w, "BtImg3");  // "Nova Transação"
            clicar(w, "BtImg1");
        }
        ASSERT_TRUE(Controlo(*w, "Fr2")->isVisible()) << c.fixo;
        teclarDepois("Combo5", "Txt12", c.minimo);
        teclarDepois("Txt14", "Txt10", c.fixo);
        clicar(w, "BtImg4");
        if (c.mensagem) {
            EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.fixo;
            EXPECT_TRUE(Controlo(*w, "Fr2")->isVisible());
            // A refused amount selects nothing, so there is no export to compare.
            continue;
        }
        EXPECT_TRUE(mensagens.texts().isEmpty()) << qPrintable(mensagens.texts().join('\n'));
        // Makes sure the bytes read below come from this case's export and not from an earlier
        // one.
        QFile::remove(ficheiro);
        clicar(w, "BtImg6");
        const QByteArray bytes = folder.bytes(QStringLiteral("Soc_deb.ps2"));
        QStringList valores;
        // The amount takes 13 characters starting 30 after the PS22 mark, in cents with leading
        // zeros: 5,00 is 0000000000500.
        for (qsizetype at = bytes.indexOf("PS22"); at >= 0; at = bytes.indexOf("PS22", at + 1))
            valores << QString::fromLatin1(bytes.mid(at + 30, 13));
        const QString esperado = QStringLiteral("%1").arg(c.centimos, 13, 10, QChar(u'0'));
        // Guards the next comparison, which would hold for an empty file as two empty lists are
        // equal.
        EXPECT_GE(valores.size(), 3) << c.fixo;  // every accepted member, the example's among them
        EXPECT_EQ(valores.join(u' ').toStdString(), QStringList(valores.size(), esperado).join(u' ').toStdString())
            << c.fixo;
    }
}

// The association's NIB and the creditor code, with which the bank takes the
// file and the return is checked, missing (no settings file: zeros shown),
// or the creditor code left blank: the export says so once, naming the
// setting, and writes no file.
TEST_F(JanelaPS2, NoFileIsExportedWithoutTheAssociationsNibAndCreditorCode)
{
    const struct {
        const char* nome;
        bool semFicheiro;  // else the creditor code blank
        QStringList ditos;
    } casos[] = {
        {"no settings file", true, {"(\"N.I.B. da Colectividade\")", "código da entidade credora", "Soc814.db_"}},
        {"the creditor code blank", false, {"código da entidade credora", "Soc814.db_"}},
    };
    const RealMessageBoxes caixas;  // closed as the user closes them
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DataFolderBuilder b;
        // Builds the example afresh for each case, so the second one does not depend on the
        // settings file removed by the first.
        DebitosExemplo::construir(b);
        if (c.semFicheiro) {
            for (const QString& n : QDir(folder.path()).entryList(QDir::Files)) {
                // Compared without regard to case, so the file is found even where the file system
                // distinguishes capitals and its name is written differently.
                if (n.compare(DefinicoesPS2::fileName, Qt::CaseInsensitive) == 0) {
                    ASSERT_TRUE(QFile::remove(folder.file(n)));
                }
            }
        } else {
            // Only the creditor code is cleared and the rest is saved as read. The NIB is still
            // there, which is why the message must not mention it.
            DefinicoesPS2 d = DefinicoesPS2::Ler();
            d.CodEntidadeCredora.clear();
            ASSERT_TRUE(d.Gravar());
        }
        Soc814* w = abrir();
        seleccionar(w, true);
        // Three accepted rows are ready to send, so an empty selection cannot be the reason that
        // no file is written.
        ASSERT_EQ(w->linhas().size(), 3u);
        const QString ficheiro = folder.file(QStringLiteral("Soc_deb.ps2"));
        Soc814::setDialogoGravar([&](QWidget*) { return ficheiro; });
        // The list of texts grows over both cases. Taking only what follows this position leaves
        // the messages of this one export.
        const qsizetype antes = caixas.texts.size();
        clicar(w, "BtImg6");
        const QStringList ditos = caixas.texts.mid(antes);
        ASSERT_EQ(ditos.size(), 1) << qPrintable(ditos.join('\n'));
        for (const QString& dito : c.ditos)
            EXPECT_TRUE(ditos.front().contains(dito)) << qPrintable(dito + u'|' + ditos.front());
        if (!c.semFicheiro) {
            EXPECT_FALSE(ditos.front().contains(QStringLiteral("\"N.I.B. da Colectividade\"")));
        }
        EXPECT_FALSE(QFile::exists(ficheiro));
        // TearDown() runs only after both cases, so the window is unloaded here for the next case
        // to open a new one on its own settings.
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
