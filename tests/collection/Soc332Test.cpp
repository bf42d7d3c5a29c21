// The pending documents of all members and the detailed collection map as a
// user meets them: opened from the menu, queried, re-ordered, the paid mark by
// F12, and the reports previewed and printed.
#include "OCX/Quilla/Txt.h"
#include "app/Registration.h"
#include "collection/model/PendentesTodos.h"
#include "collection/windows/soc040812.h"
#include "collection/windows/soc332.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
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
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture with two members and four pending documents. Zeca (number 9) owes 6,00 and 4,00, which
// makes 10,00; Ana (number 12) owes 5,00 less a credit of 1,00, which makes 4,00; the list total
// is therefore 14,00. The helpers read the window held in w, so a test has to open one with abrir
// before it calls them.
struct Soc332Test : ::testing::Test {
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // currentPrinter() hands out a shared printer by reference, so the PDF format, file name
        // and A4 size set here also hold for what the windows print later. The tests read the
        // printed text back from mapa.pdf.
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(folder.file("mapa.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        b.category(1, QStringLiteral("Efectivo"), 60);
        zeca = b.member(QStringLiteral("Zeca Alves"), QStringLiteral("9"));
        b.ficha(zeca).Morada = QStringLiteral("Rua B, 2");
        b.ficha(zeca).Localidade = QStringLiteral("4000-001 PORTO");
        b.ficha(zeca).Telefone = QStringLiteral("220000000");
        ana = b.member(QStringLiteral("Ana Dias"), QStringLiteral("12"));
        // Ana has only a mobile number, so the telephone column of the detailed map has to fall
        // back on it.
        b.ficha(ana).Telemovel = QStringLiteral("910000000");
        // The February debit is entered before the January one, so a list in date order cannot owe
        // that order to the records. z1 and a1 keep the record numbers of the two debits that
        // later tests look up or damage.
        z1 = b.debit(zeca, "01-02-2025", 4.0);
        b.debit(zeca, "01-01-2025", 6.0);
        a1 = b.debit(ana, "01-01-2025", 5.0);
        // This credit lies directly behind Ana's debit, at record a1 + 1, which lets a test wipe
        // both with one replacement.
        b.credit(ana, "02-01-2025", 1.0);
        b.write();
    }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // Objects released with deleteLater wait for a deferred-delete event; delivering it here
        // destroys the windows now and not during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shared printer outlives this test, so it must not keep a path into the temporary
        // folder.
        currentPrinter().setOutputFileName(QString());
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    // Asks the registry each time and relies on getting the same window back: a level set through
    // one call has to be seen by the next.
    soc* principal() { return static_cast<soc*>(WindowRegistry::instance().load("soc")); }
    // Opens a window the way a user does, through its menu command. Returns null if the command is
    // absent, disabled or labelled differently, or if the window does not become visible, so one
    // ASSERT_TRUE in the test covers all these cases. It also sets w for the other helpers.
    WindowBase* abrir(const char* comando, const char* texto, const char* janela)
    {
        QAction* a = principal() ? principal()->comando(QString::fromLatin1(comando)) : nullptr;
        if (!a || a->text() != QString::fromUtf8(texto) || !a->isEnabled())
            return nullptr;
        a->trigger();
        w = WindowRegistry::instance().find(QString::fromLatin1(janela));
        if (w) {
            w->activateWindow();
            // Handles the pending show and activation events before visibility is judged and input
            // is sent.
            QCoreApplication::processEvents();
        }
        return w && w->isVisible() ? w : nullptr;
    }
    // Refuses to click what a user could not reach. A failed ASSERT_TRUE leaves only this helper,
    // not the calling test, so later lines of the test still run.
    void clicar(const char* nome, int indice = -1) const
    {
        QWidget* c = Controlo(*w, nome, indice);
        ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    QString legenda(const char* nome) const { return TextoMostrado(Controlo(*w, nome)); }
    MSFlexGrid* grelha() const { return Controlo<MSFlexGrid>(*w, "Grid1"); }
    // Row 0 is the heading, so entry i of the result belongs to grid row i + 1; a grid with only
    // its heading gives an empty list.
    QStringList coluna(int c) const
    {
        QStringList r;
        for (int i = 1; i < grelha()->Rows(); ++i)
            r << grelha()->TextMatrix(i, c);
        return r;
    }
    // Takes any row, the heading row 0 included. The key is sent to the grid with column 5
    // current, the column whose colour the tests look at afterwards.
    void f12(int linha) const
    {
        grelha()->setFocus();
        grelha()->setRow(linha);
        grelha()->setCol(5);
        QTest::keyClick(grelha(), Qt::Key_F12);
    }
    // Reads the texts of the report on preview. The preview window holds the name of the spool
    // file, so it must still be loaded when this is called.
    QStringList spool() const
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        // The ASSERT macros need a function returning void, so this one uses EXPECT and then tests
        // for null itself.
        EXPECT_TRUE(v && v->isVisible());
        QStringList textos;
        if (!v)
            return textos;
        // The spool is closed before it is read, so that text still held by the writer is in the
        // file.
        ImpreCxTxt::closeSpool();
        for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
            textos << c.Texto;
        return textos;
    }

    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // builder and outlasts it.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder mensagens;
    // Points to the window opened last. Unloading does not clear it, so it must not be used again
    // until abrir has set it anew.
    WindowBase* w = nullptr;
    int zeca = 0, ana = 0, z1 = 0, a1 = 0;
};

}  // namespace

TEST_F(Soc332Test, QueryInNumberOrderWithSubtotalsTotalsAndAverages)
{
    ASSERT_TRUE(abrir("mnu04032", "De todos os Sócios", "soc332"));
    EXPECT_FALSE(principal()->isEnabled()) << "the main window waits while it is open";
    EXPECT_TRUE(Controlo(*w, "FR1")->isVisible());
    EXPECT_EQ(legenda("Txt1"), "01-01-2016");
    EXPECT_EQ(legenda("Txt2"), "31-12-2026");
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo3")->currentText(), "00 - Secretaria");
    // The totals before any query in the regional form, as after it.
    EXPECT_EQ((QStringList{legenda("Tdeb"), legenda("Tcre"), legenda("Tsd")}), QStringList(3, "0,00"));
    clicar("Botao3");
    EXPECT_FALSE(Controlo(*w, "FR1")->isVisible());
    EXPECT_EQ(coluna(0), QStringList({"9", "9", "12", "12"}));
    EXPECT_EQ(coluna(2), QStringList({"01-01-2025", "01-02-2025", "01-01-2025", "02-01-2025"}));
    // A member's balance stands only on the last of that member's rows, and column 8 adds these
    // balances up on the same rows: 10,00, then 10,00 + 4,00 = 14,00.
    EXPECT_EQ(coluna(7), QStringList({"", "10,00", "", "4,00"}));
    EXPECT_EQ(coluna(8), QStringList({"", "10,00", "", "14,00"}));
    EXPECT_EQ(legenda("Tdeb"), "15,00");
    EXPECT_EQ(legenda("Tcre"), "1,00");
    EXPECT_EQ(legenda("Tsd"), "14,00");
    EXPECT_EQ(legenda("Nsoc"), "2");
    EXPECT_EQ(legenda("Ndocs"), "4");
    // The average per member: 14,00 over 2 members.
    EXPECT_EQ(legenda("Label18"), "7,00");
    EXPECT_EQ(legenda("Label8"), "2");
    // Bands per member: Zeca's rows A, Ana's B.
    EXPECT_EQ(grelha()->gridModel()->backColour(2, 0), quint32(PendentesTodos::BandaA));
    EXPECT_EQ(grelha()->gridModel()->backColour(3, 0), quint32(PendentesTodos::BandaB));

    // Alphabetical order keeps each member together and sums again.
    clicar("Botao7");
    Controlo<QRadioButton>(*w, "Option2")->click();
    EXPECT_EQ(coluna(0), QStringList({"12", "12", "9", "9"}));
    // Ana now comes first, so the running total is 4,00 at her last row and 4,00 + 10,00 = 14,00
    // at Zeca's; totals kept from the number order would read 14,00 and 10,00 here.
    EXPECT_EQ(coluna(8), QStringList({"", "4,00", "", "14,00"}));
    Controlo<QRadioButton>(*w, "Option1")->click();
    EXPECT_EQ(coluna(0), QStringList({"9", "9", "12", "12"}));

    // The preview counts its pages.
    clicar("Botao5");
    const QStringList textos = spool();
    EXPECT_TRUE(textos.contains("Relação de Documentos por Liquidar"));
    EXPECT_TRUE(textos.contains("Página nº 1 de 1"));
    EXPECT_TRUE(textos.contains("Cobrador.:00 - Secretaria")) << "both bounds show the one collector";
    WindowRegistry::instance().unload("VaCrv");

    clicar("Voltar");
    EXPECT_TRUE(principal()->isEnabled());
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
}

TEST_F(Soc332Test, F12MarksOneDocumentAtLevel9AndTheNextQueryShowsThePinkSum)
{
    ASSERT_TRUE(abrir("mnu04032", "De todos os Sócios", "soc332"));
    clicar("Botao3");
    // The whole file is kept for comparison, so a write to any record would show, not just one to
    // the marked document.
    const QByteArray antes = folder.bytes("sochis.db_");

    principal()->Nivel()->setCaption("1");
    // Not at level 9: a message, nothing written.
    f12(2);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_EQ(folder.bytes("sochis.db_"), antes);

    principal()->Nivel()->setCaption("9");
    f12(0);  // the heading row: nothing
    EXPECT_EQ(mensagens.texts().size(), 1);
    // Entry 1 of the column is grid row 2, the February debit, and column 13 holds its record
    // number. This makes sure that the next F12 hits the document z1.
    EXPECT_EQ(coluna(13)[1], QString::number(z1));
    f12(2);
    // The row turns red at once, without a new query, and stays in the grid, which is why the same
    // row can be tried a second time below.
    EXPECT_EQ(grelha()->gridModel()->backColour(2, 5), quint32(PendentesTodos::Vermelho));
    EXPECT_NE(folder.bytes("sochis.db_"), antes);
    // Marked already: refused, nothing written.
    const QByteArray marcado = folder.bytes("sochis.db_");
    f12(2);
    EXPECT_EQ(mensagens.texts().last(), "O documento já foi liquidado ou anulado entretanto. Nada foi alterado.");
    EXPECT_EQ(folder.bytes("sochis.db_"), marcado);

    clicar("Botao1");
    clicar("Botao3");
    // The marked 4,00 is no longer pending, so Zeca keeps one row of 6,00 while Ana's two rows are
    // unchanged.
    EXPECT_EQ(coluna(0), QStringList({"9", "12", "12"}));
    EXPECT_EQ(coluna(7), QStringList({"6,00", "", "4,00"}));
    EXPECT_EQ(grelha()->gridModel()->backColour(1, 8), quint32(PendentesTodos::Rosa))
        << "the account still holds the marked document";
    // Row 3 is Ana's last; none of her documents was marked, so her sum keeps its ordinary colour.
    EXPECT_NE(grelha()->gridModel()->backColour(3, 8), quint32(PendentesTodos::Rosa));
}

// A repeated key goes on to the next row with that letter; another key starts
// from the top again.
TEST_F(Soc332Test, ARepeatedTypeAheadKeyMovesOnInBothWindows)
{
    const struct {
        const char* comando;
        const char* texto;
        const char* janela;
    } janelas[] = {{"mnu04032", "De todos os Sócios", "soc332"},
                   {"mnu040812", "Discriminado doc. a doc.", "soc040812"}};
    for (const auto& j : janelas) {
        SCOPED_TRACE(j.janela);
        ASSERT_TRUE(abrir(j.comando, j.texto, j.janela));
        clicar("Botao3");
        ASSERT_EQ(coluna(0), QStringList({"9", "9", "12", "12"}));
        MSFlexGrid* g = grelha();
        g->setFocus();
        // The search looks at the current column, here the member numbers, so the digit typed is
        // compared with the start of "9" and "12".
        g->setCol(0);
        QList<int> linhas;
        for (const Qt::Key tecla : {Qt::Key_1, Qt::Key_1, Qt::Key_1, Qt::Key_9, Qt::Key_9}) {
            QTest::keyClick(g, tecla);
            linhas << g->Row();
        }
        // Key 1 goes to row 3, then row 4, and stays there as no later row begins with 1. Key 9 is
        // a new key, so it starts from the top with row 1 and then moves on to row 2.
        EXPECT_EQ(linhas, QList<int>({3, 4, 4, 1, 2}));
        // The main window is disabled while either list is open, so this one has to go before the
        // next is opened from the menu.
        WindowRegistry::instance().unload(QString::fromLatin1(j.janela));
    }
}

TEST_F(Soc332Test, TheDetailedMapOrdersAndItsPrintedText)
{
    ASSERT_TRUE(abrir("mnu040812", "Discriminado doc. a doc.", "soc040812"));
    EXPECT_FALSE(principal()->isEnabled());
    clicar("Botao3");
    // By internal code (Zeca first), date within.
    EXPECT_EQ(coluna(0), QStringList({"9", "9", "12", "12"}));
    // Unlike the other list, this map shows a balance on each row. Column 7 starts again with each
    // member (6,00, 10,00, then 5,00, 4,00), while column 8 runs on through the list: 10,00 + 5,00
    // = 15,00, less the credit of 1,00 = 14,00.
    EXPECT_EQ(coluna(7), QStringList({"6,00", "10,00", "5,00", "4,00"}));
    EXPECT_EQ(coluna(8), QStringList({"6,00", "10,00", "15,00", "14,00"}));
    EXPECT_EQ(coluna(17), QStringList({"220000000", "220000000", "910000000", "910000000"}));
    EXPECT_TRUE(grelha()->gridModel()->cellBold(2, 7)) << "each member's final balance";
    EXPECT_FALSE(grelha()->gridModel()->cellBold(1, 7));
    EXPECT_TRUE(grelha()->gridModel()->cellBold(1, 0));
    EXPECT_DOUBLE_EQ(grelha()->gridModel()->cellFontSize(1, 0), 10) << "the member column stands out";

    clicar("Botao7");
    Controlo<QRadioButton>(*w, "Option1", 1)->click();
    EXPECT_EQ(coluna(0), QStringList({"12", "12", "9", "9"}));
    // With Ana first the running column becomes 5,00, 4,00, then 4,00 + 6,00 = 10,00 and 10,00 +
    // 4,00 = 14,00.
    EXPECT_EQ(coluna(8), QStringList({"5,00", "4,00", "10,00", "14,00"}));
    Controlo<QRadioButton>(*w, "Option1", 2)->click();
    EXPECT_EQ(coluna(0), QStringList({"12", "12", "9", "9"})) << "blank locality before PORTO";
    Controlo<QRadioButton>(*w, "Option1", 0)->click();
    EXPECT_EQ(coluna(0), QStringList({"9", "9", "12", "12"}));

    clicar("Botao5");
    const QStringList textos = spool();
    // Street and locality are joined, and the postal code 4000-001 in front of PORTO is left out.
    EXPECT_TRUE(textos.contains("Rua B, 2 - PORTO"));
    EXPECT_TRUE(textos.contains("Página nº 1 de 1"));
    WindowRegistry::instance().unload("VaCrv");

    clicar("Botao4");
    EXPECT_FALSE(Controlo(*w, "Fr3")->isVisible());
    QProcess pdf;
    // Needs the pdftotext program on the machine; "-" sends the text to standard output. If it
    // cannot be started, waitForFinished returns false and the test stops there.
    pdf.start("pdftotext", {folder.file("mapa.pdf"), "-"});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("Mapa de Cobrança")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("€___________"));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
}

// Ana's two pending documents lost (their records zeroed): neither list can
// show her, so each names the movements and her number before its rows, in a
// real message box, and its printed report says it below the last row.
TEST_F(Soc332Test, BothListsNameTheLostDocumentsAndTheirMember)
{
    QByteArray razao = folder.bytes(QStringLiteral("sochis.db_"));
    constexpr int Movimento = 118;
    // Record n starts at byte (n - 1) * 118; with a1 = 3 the two records fill bytes 236 to 471.
    // The zeros are as long as what they replace, so the file keeps its size.
    razao.replace((a1 - 1) * Movimento, 2 * Movimento, QByteArray(2 * Movimento, '\0'));  // her debit and credit
    folder.writeBytes(QStringLiteral("sochis.db_"), razao);
    RealMessageBoxes caixas;
    const struct {
        const char *comando, *texto, *janela;
    } listas[] = {{"mnu04032", "De todos os Sócios", "soc332"}, {"mnu040812", "Discriminado doc. a doc.", "soc040812"}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l.janela);
        ASSERT_TRUE(abrir(l.comando, l.texto, l.janela));
        // Emptied for each window, so the count of one below means that this query alone raised
        // one box for both lost records.
        caixas.texts.clear();
        clicar("Botao3");
        EXPECT_EQ(coluna(0), QStringList({"9", "9"}));
        ASSERT_EQ(caixas.texts.size(), 1);
        const QString aviso = caixas.texts.first();
        EXPECT_TRUE(
            aviso.contains(QStringLiteral("os movimentos nº %1, %2 do ficheiro \"sochis.db_\"").arg(a1).arg(a1 + 1)))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("os sócios Nº 12:"))) << aviso.toStdString();
        clicar("Botao7");
        clicar("Botao5");
        // The report breaks the note into printed lines, so both sides are reduced to single
        // spaces before they are compared.
        EXPECT_TRUE(spool().join(u' ').simplified().contains(aviso.simplified()));
        WindowRegistry::instance().unload("VaCrv");
        clicar("Voltar");
    }
}

// Zeca's forty documents fill the first page nearly to its foot; Ana's are
// lost, and Rui's two damaged (a status, a member code): the note of what the
// list left out, seven lines, has no room below the last row, so it is
// printed whole on a page of its own, which every page line counts; on paper
// (a PDF of A4) none of it is cut off.
TEST_F(Soc332Test, TheNoteOfWhatWasLeftOutNeverRunsOffTheLastPage)
{
    // With the two from the set-up this makes forty documents, hence 41 grid rows with the
    // heading, as nothing of Ana's or Rui's is listed.
    for (int i = 0; i < 38; ++i)
        b.debit(zeca, "01-03-2025", 1.0);
    const int rui = b.member(QStringLiteral("Rui Sá"), QStringLiteral("13"));
    const int r1 = b.debit(rui, "01-01-2025", 3.0), r2 = b.debit(rui, "01-02-2025", 3.0);
    b.write();
    {
        // The inner block closes this file before the raw bytes are read and rewritten below;
        // otherwise the two edits could be missed.
        RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = f.read<MovimentoConta>(r1);
        m.Estado = 7;
        ASSERT_TRUE(f.write(r1, m));
        m = f.read<MovimentoConta>(r2);
        m.CodInt = 999;
        ASSERT_TRUE(f.write(r2, m));
    }
    QByteArray razao = folder.bytes(QStringLiteral("sochis.db_"));
    constexpr int Movimento = 118;
    razao.replace((a1 - 1) * Movimento, 2 * Movimento, QByteArray(2 * Movimento, '\0'));
    folder.writeBytes(QStringLiteral("sochis.db_"), razao);
    RealMessageBoxes caixas;
    ASSERT_TRUE(abrir("mnu04032", "De todos os Sócios", "soc332"));
    clicar("Botao3");
    EXPECT_EQ(grelha()->Rows(), 41);
    ASSERT_EQ(caixas.texts.size(), 1);
    const QString nota = caixas.texts.first().simplified();
    clicar("Botao7");
    clicar("Botao5");
    auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    ASSERT_TRUE(v && v->isVisible());
    ImpreCxTxt::closeSpool();
    QStringList linhas, paginas;
    int ultima = 0;
    for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption())) {
        // Keeps the highest page number of any text, so that a stray third page would be noticed
        // too. The explicit int lets Pagina have another integer type than ultima.
        ultima = std::max<int>(ultima, c.Pagina);
        if (c.Texto.startsWith(QStringLiteral("Página")))
            paginas << c.Texto;
        // Picks out the printed lines of the note. Short texts are passed over because a number or
        // a word from the list could occur in the note by chance.
        if (c.Texto.size() > 20 && nota.contains(c.Texto.simplified())) {
            linhas << c.Texto;
            EXPECT_LE(c.Baixo, 27.5) << c.Texto.toStdString();
            EXPECT_EQ(c.Pagina, 2) << c.Texto.toStdString();
        }
    }
    // Put together again, the lines must give the whole note, so a line lost, repeated or out of
    // order fails here, as would one too short for the filter above.
    EXPECT_EQ(linhas.join(u' ').simplified(), nota);
    // Page 1 already says "de 2", so the extra page must be counted before the first page line is
    // written.
    EXPECT_EQ(paginas, QStringList({"Página nº 1 de 2", "Página nº 2 de 2"}));
    EXPECT_EQ(ultima, 2);
    WindowRegistry::instance().unload("VaCrv");

    clicar("Botao4");
    QProcess pdf;
    pdf.start("pdftotext", {folder.file("mapa.pdf"), "-"});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput()).simplified();
    ASSERT_FALSE(linhas.isEmpty());
    // The last line of the note is the one most at risk at the foot of the page, so finding it in
    // the PDF shows that the paper holds the end of the note.
    EXPECT_TRUE(texto.contains(linhas.last().simplified())) << texto.toStdString();
}
