// The member notes and the notes by date as a user meets them: opened from the
// main menu, the member chosen by number, notes typed, saved, changed,
// deleted and annulled with the mouse and the keyboard, and checked on the
// screen, in the messages and on disk.
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/PushButton.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/NotaSocio.h"
#include "core/server/Servidor.h"
#include "core/startup/Arranque.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "platform/color/OleColor.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/DataFolderBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Drives the real windows over a data folder seeded with eight notes, then checks the grids, the
// captured messages and the records on disk. SetUp writes the folder before abrir starts the main
// window, and the tests name notes by their seeding order. A test sets answer before the click
// that raises a question and then reads what was asked from messages. Helpers act through mouse
// and key events on named controls, while nota and notas read the file afresh, so the screen and
// the disk are checked apart.
class JanelasNotas : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The pinned day decides what the windows offer by themselves: 14-12-2026 for a new note
        // and 01-12-2026 to 31-12-2026 for the agenda.
        Clock::pin(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));  // a Monday
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("101"));
        rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("7"));
        b.ficha(ana).Morada = QStringLiteral("Rua das Flores 1");
        b.ficha(ana).Localidade = QStringLiteral("1000-001 Lisboa");
        b.ficha(ana).Telefone = QStringLiteral("210000001");
        // The seeding order gives the record numbers at the right, which the tests use as nota(5)
        // or "2", so a note put in between shifts them. The dates are out of order on purpose of
        // the sorting checks: Ana's live notes by date are 1, 5, 6, 2. Note 3 shares its day with
        // 4 and 6 but is annulled, and note 8 lies outside December.
        b.noteText(ana, QStringLiteral("01-12-2026"), QStringLiteral("primeira"))                              // 1
            .noteText(ana, QStringLiteral("31-12-2026"), QStringLiteral("última"))                             // 2
            .noteText(ana, QStringLiteral("14-12-2026"), QStringLiteral("anulada"), NotaSocio::EstadoAnulada)  // 3
            .noteText(rui, QStringLiteral("14-12-2026"), QStringLiteral("do Rui hoje"))                        // 4
            .noteText(ana, QStringLiteral("07-12-2026"), QStringLiteral("segunda passada"))                    // 5
            .noteText(ana, QStringLiteral("14-12-2026"), QStringLiteral("da Ana hoje"))                        // 6
            .noteText(rui, QStringLiteral("15-12-2026"), QStringLiteral("terça"))                              // 7
            .noteText(rui, QStringLiteral("02-11-2026"), QStringLiteral("mês passado"));                       // 8
        // Nothing set in the builder after this reaches the windows, so a new seed belongs above
        // it.
        b.write();
    }
    void TearDown() override
    {
        // Done while the base fixture still stands, and for the tests that print nothing too.
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }

    // Starts the main window and opens a window through its menu command, which must be enabled
    // and visible as for a user. The EXPECTs do not stop the test, so a caller that goes on to use
    // the window checks the pointer itself where it matters.
    WindowBase* abrir(const char* comando, const char* janela)
    {
        soc* principal = start();
        QAction* a = principal->comando(QString::fromLatin1(comando));
        EXPECT_TRUE(a && a->isEnabled() && a->isVisible());
        a->trigger();
        QCoreApplication::processEvents();
        WindowBase* w = loaded(QString::fromLatin1(janela));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static QWidget* c(WindowBase* w, const char* nome) { return Controlo(*w, QString::fromLatin1(nome)); }
    // Clicks the middle of a control after making sure a user could. A failed ASSERT leaves this
    // helper alone: the test carries on, with the failure recorded.
    static void clicar(WindowBase* w, const char* nome)
    {
        QWidget* b = c(w, nome);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nome;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // Sends each character as the text of a press and a release, so "ú", "Ω" or "€" need no key
    // code. The events go straight to the widget and land at its cursor, replacing a selection if
    // there is one.
    static void escrever(QWidget* w, const QString& texto)
    {
        for (QChar ch : texto) {
            QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &prima);
            QApplication::sendEvent(w, &solta);
        }
    }
    // The cast is unchecked: nome must be the name of a Txt control.
    static QLineEdit* caixa(WindowBase* w, const char* nome) { return static_cast<Txt*>(c(w, nome))->box(); }
    // Empties the box before typing, so the result is exactly texto whatever stood there. No
    // Return is sent; a box that acts on Return needs that key from the caller.
    static void teclar(WindowBase* w, const char* nome, const QString& texto)
    {
        QLineEdit* e = caixa(w, nome);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        escrever(e, texto);
    }
    static QString legenda(WindowBase* w, const char* nome) { return static_cast<CaptionBase*>(c(w, nome))->Caption(); }
    static MSFlexGrid* grelha(WindowBase* w, const char* nome) { return w->findChild<MSFlexGrid*>(nome); }
    // Starts below the fixed rows, so index 0 of the result is the first note and not the heading.
    static QStringList coluna(MSFlexGrid* g, int col)
    {
        QStringList t;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            t << g->TextMatrix(r, col);
        return t;
    }
    // A click on a cell where the user sees it.
    static void clicarCelula(MSFlexGrid* g, int row, int col)
    {
        // Pending layout and list changes are handled first, and the cell is scrolled into view,
        // because a cell out of sight has no place in the viewport to click.
        QCoreApplication::processEvents();
        g->scrollTo(g->model()->index(row, col));
        const QRect r = g->visualRect(g->model()->index(row, col));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Gives the first grid row with that text, or -1. The row counts the heading, so it can go
    // directly to clicarCelula or TextMatrix. The record number to search for is in column 2 of
    // the member's grid and in column 0 of the agenda.
    static int linhaCom(MSFlexGrid* g, int col, const QString& texto)
    {
        for (int r = 0; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == texto)
                return r;
        return -1;
    }
    // Opens the file at each call, so it shows what was really written and not what a window
    // holds. Records count from 1.
    static NotaSocio nota(int n) { return RecordFile(NotaSocio::fileName, NotaSocio::length).read<NotaSocio>(n); }
    // Annulled notes keep their records and are counted: the seeds give 8, although one of them is
    // annulled.
    static qint64 notas() { return RecordFile(NotaSocio::fileName, NotaSocio::length).recordCount(); }

    // Chooses the member by number and confirms, as the user does.
    void escolher(WindowBase* w, const QString& numero)
    {
        teclar(w, "CodSocio", numero);
        // Return looks the member up and fills in the name; only the button after it closes the
        // choice and lists the notes.
        QTest::keyClick(caixa(w, "CodSocio"), Qt::Key_Return);
        clicar(w, "BtImg1");
    }

    // Another workstation on this folder: a process of its own, which changes
    // the notes file under the lock as this program does.
    void outroPosto(const QStringList& pedido)
    {
        QProcess p;
        // The folder goes first and the request after it, as in "anular-nota" "5".
        p.start(QStringLiteral(OTHER_WORKSTATION), QStringList{folder.path()} + pedido);
        // Waiting for the end means the other process's change is on disk when this helper
        // returns, so the caller's next click meets it.
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }

    DataFolderBuilder b;
    // The internal numbers that the builder hands out, stored as CodInt in a note. They are not
    // the member numbers "101" and "7" that the user types.
    int ana = 0, rui = 0;
};

}  // namespace

TEST_F(JanelasNotas, AMembersNotesAreListedWrittenChangedAndDeleted)
{
    WindowBase* w = abrir("mnu0131", "SocNt1");
    ASSERT_TRUE(w);
    EXPECT_TRUE(c(w, "Frame1")->isVisible());
    teclar(w, "CodSocio", QStringLiteral("101"));
    QTest::keyClick(caixa(w, "CodSocio"), Qt::Key_Return);
    // The data appear on Return, before the choice is confirmed.
    EXPECT_EQ(caixa(w, "NomeSim")->text(), "Ana Silva");
    EXPECT_EQ(caixa(w, "MoradaSim")->text(), "Rua das Flores 1");
    clicar(w, "BtImg1");
    EXPECT_FALSE(c(w, "Frame1")->isVisible());
    MSFlexGrid* g = grelha(w, "grid2");
    // Newest first; the annulled note and Rui's are not the member's notes.
    EXPECT_EQ(coluna(g, 1), (QStringList{"31-12-2026", "14-12-2026", "07-12-2026", "01-12-2026"}));
    // The weekdays follow the dates: 31-12-2026 is a Thursday, 14-12 and 07-12 are Mondays and
    // 01-12 is a Tuesday.
    EXPECT_EQ(coluna(g, 0), (QStringList{"Qui", "Seg", "Seg", "Ter"}));
    EXPECT_EQ(static_cast<QLabel*>(c(w, "Nome"))->text(), "Ana Silva");

    // A new note: the prompt is selected, typing replaces it.
    auto* texto = static_cast<QTextEdit*>(c(w, "Text1"));
    EXPECT_EQ(texto->toPlainText(), "Escreva aqui a nota a registar ao sócio");
    EXPECT_EQ(caixa(w, "Data")->text(), "14-12-2026");
    teclar(w, "Data", QStringLiteral("20-12-2026"));
    texto->setFocus();
    escrever(texto, QStringLiteral("Ligar ao sócio"));
    // A line break typed in the text must reach the file as CR LF, as checked below.
    QTest::keyClick(texto, Qt::Key_Return);
    escrever(texto, QStringLiteral("às 10h"));
    clicar(w, "Gravar");
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
    EXPECT_EQ(legenda(w, "Gravar"), "Gravado");
    // With the button disabled, a second click cannot append the same note again.
    EXPECT_FALSE(c(w, "Gravar")->isEnabled());
    // Eight seeds and one append: the new note is record 9 and its NumReg says the same.
    ASSERT_EQ(notas(), 9);
    NotaSocio n = nota(9);
    EXPECT_EQ(n.NumReg, 9);
    EXPECT_EQ(n.CodInt, ana);
    EXPECT_EQ(n.DataNota, "20-12-2026");
    // The field has a fixed length and is filled up with spaces, hence the trim.
    EXPECT_EQ(n.TextoNota.trimmed(), "Ligar ao sócio\r\nàs 10h");
    EXPECT_EQ(n.Estado, 0);
    // After a save the list is oldest first.
    EXPECT_EQ(coluna(g, 1), (QStringList{"01-12-2026", "07-12-2026", "14-12-2026", "20-12-2026", "31-12-2026"}));

    // Choosing a line shows its note; a change rewrites it in place and replaces its line.
    clicarCelula(g, linhaCom(g, 2, QStringLiteral("5")), 1);
    EXPECT_EQ(texto->toPlainText(), "segunda passada");
    EXPECT_EQ(legenda(w, "Gravar"), "Gravar Nota");
    teclar(w, "Data", QStringLiteral("08-12-2026"));
    texto->selectAll();
    texto->setFocus();
    escrever(texto, QStringLiteral("mudada"));
    clicar(w, "Gravar");
    // Still 9 records: the change went to record 5 and not to a new one.
    EXPECT_EQ(notas(), 9);
    EXPECT_EQ(nota(5).DataNota, "08-12-2026");
    EXPECT_EQ(nota(5).TextoNota.trimmed(), "mudada");
    EXPECT_EQ(coluna(g, 1), (QStringList{"01-12-2026", "08-12-2026", "14-12-2026", "20-12-2026", "31-12-2026"}));
    // Index 1 is the changed note: 07-12-2026 was a Monday, 08-12-2026 is a Tuesday.
    EXPECT_EQ(coluna(g, 0)[1], "Ter");

    // Deleting asks; "Não" keeps the note, "Sim" annuls it and nothing else.
    clicarCelula(g, linhaCom(g, 2, QStringLiteral("2")), 1);
    answer = QMessageBox::No;
    clicar(w, "Apagar");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Deseja eliminar a nota actual?");
    EXPECT_EQ(nota(2).Estado, 0);
    answer = QMessageBox::Yes;
    // Taken after the "Não" and just before the "Sim", to compare the whole record.
    const NotaSocio antes = nota(2);
    clicar(w, "Apagar");
    NotaSocio depois = nota(2);
    EXPECT_EQ(depois.Estado, 1);
    // With Estado put back in the copy, equality of the records proves that no other field
    // changed.
    depois.Estado = 0;
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(coluna(g, 1), (QStringList{"01-12-2026", "08-12-2026", "14-12-2026", "20-12-2026"}));
}

TEST_F(JanelasNotas, ASaveWithoutAMemberOrWithTheLockHeldWritesNothing)
{
    WindowBase* w = abrir("mnu0131", "SocNt1");
    clicar(w, "Gravar");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Ainda não definiu a quem registar a nota."}}));
    EXPECT_EQ(notas(), 8);

    messages.clear();
    escolher(w, QStringLiteral("7"));
    escrever(static_cast<QTextEdit*>(c(w, "Text1")), QStringLiteral("nova"));
    // The lock is taken after the member is chosen, so that the save is the step that meets it,
    // and freed right after the click.
    ASSERT_TRUE(Servidor::ReservarServidor());  // another workstation holds the lock
    clicar(w, "Gravar");
    Servidor::LibertarServidor();
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Warning, Servidor::TextoOcupado}}));
    EXPECT_EQ(notas(), 8);
    // The refused save leaves the button as it was, so the user can try again with the note still
    // open.
    EXPECT_EQ(legenda(w, "Gravar"), "Gravar Nota");
    EXPECT_TRUE(c(w, "Gravar")->isEnabled());
}

TEST_F(JanelasNotas, ANoteTheFilesCannotHoldIsAskedAboutBeforeAnythingIsWritten)
{
    WindowBase* w = abrir("mnu0131", "SocNt1");
    escolher(w, QStringLiteral("101"));
    auto* texto = static_cast<QTextEdit*>(c(w, "Text1"));
    texto->setFocus();
    escrever(texto, QStringLiteral("Reunião Ω – “sala” €"));
    // Makes sure the characters got into the editor, so that a "?" found later comes from the save
    // and not from the typing.
    ASSERT_EQ(texto->toPlainText(), "Reunião Ω – “sala” €");
    answer = QMessageBox::No;
    clicar(w, "Gravar");
    ASSERT_EQ(messages.size(), 1);
    // Only Ω is listed: the dash, the curly quotes and the euro sign exist in Windows-1252 and are
    // kept.
    EXPECT_EQ(messages[0].text,
              "Alguns textos não podem ser gravados como foram escritos.\n"
              "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\nΩ\nEm: Nota\n"
              "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos.");
    EXPECT_EQ(notas(), 8);
    EXPECT_EQ(legenda(w, "Gravar"), "Gravar Nota");
    answer = QMessageBox::Yes;
    clicar(w, "Gravar");
    ASSERT_EQ(notas(), 9);
    // The accepted save replaces the one character and leaves the others as typed.
    EXPECT_EQ(nota(9).TextoNota.trimmed(), "Reunião ? – “sala” €");
    EXPECT_EQ(legenda(w, "Gravar"), "Gravado");
}

TEST_F(JanelasNotas, TheAgendaListsTheMonthByDayWithItsWeekdaysAndAnnulsAtLevel9)
{
    WindowBase* w = abrir("mnu0132", "SocNota1");
    ASSERT_TRUE(w);
    EXPECT_FALSE(loaded("soc")->isEnabled());
    EXPECT_EQ(caixa(w, "Desde")->text(), "01-12-2026");
    EXPECT_EQ(caixa(w, "Ate")->text(), "31-12-2026");
    MSFlexGrid* g = grelha(w, "Grid1");
    // Six of the eight seeds: note 3 is annulled and note 8 is from November.
    EXPECT_EQ(coluna(g, 4),
              (QStringList{"01-12-2026", "07-12-2026", "14-12-2026", "14-12-2026", "15-12-2026", "31-12-2026"}));
    // On 14-12-2026 member 7 comes before 101, so the numbers are compared as numbers; as text
    // "101" would come first.
    EXPECT_EQ(coluna(g, 10), (QStringList{"101", "101", "7", "101", "7", "101"}));  // by day, then member number
    // Two notes of a day and consecutive Mondays show the name once; every row keeps its colour.
    EXPECT_EQ(coluna(g, 3), (QStringList{"Terça-feira", "Segunda-feira", "", "", "Terça-feira", "Quinta-feira"}));
    const quint32 segunda = OleColor::fromRgb(255, 255, 192);
    // Rows 2 to 4 are the Mondays 07-12, 14-12 and 14-12. Rows 3 and 4 show no name but must still
    // be coloured.
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(g->gridModel()->backColour(r, 3), segunda) << r;
    EXPECT_EQ(g->gridModel()->backColour(5, 3), OleColor::fromRgb(192, 255, 192));
    // Row 0 is the heading, 01-12 is row 1 and 07-12 row 2.
    EXPECT_EQ(g->Row(), 3);  // today's first note
    clicarCelula(g, 3, 5);
    EXPECT_EQ(static_cast<QTextEdit*>(c(w, "Text1"))->toPlainText(), "do Rui hoje");

    // Below level 9 annulling is refused.
    static_cast<soc*>(loaded("soc"))->Nivel()->setCaption(QStringLiteral("1"));
    clicar(w, "Anular");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(nota(4).Estado, 0);
    // At level 9 it asks, and the Delete key annuls too.
    static_cast<soc*>(loaded("soc"))->Nivel()->setCaption(QStringLiteral("9"));
    messages.clear();
    answer = QMessageBox::Yes;
    clicar(w, "Anular");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Question, "Deseja anular a nota actual?"}}));
    EXPECT_EQ(nota(4).Estado, 1);
    // Note 6 is the one left on that day.
    EXPECT_EQ(coluna(g, 4).count(QStringLiteral("14-12-2026")), 1);
    // The list lost a line, so the row is searched for again and not taken from the earlier order.
    clicarCelula(g, linhaCom(g, 0, QStringLiteral("6")), 5);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(nota(6).Estado, 1);
    // Notes 3, 4 and 6, the day's only ones, are now all annulled.
    EXPECT_FALSE(Arranque::HaNotas(QDate(2026, 12, 14)));

    // A query of another range; an invalid "Até" lists nothing.
    clicar(w, "Encerrar");
    teclar(w, "Desde", QStringLiteral("01-11-2026"));
    teclar(w, "Ate", QStringLiteral("30-11-2026"));
    clicar(w, "Confirmar");
    EXPECT_EQ(coluna(g, 6), (QStringList{""}));  // Rui has no address
    EXPECT_EQ(coluna(g, 4), (QStringList{"02-11-2026"}));
    clicar(w, "Encerrar");
    teclar(w, "Ate", QStringLiteral("99"));
    clicar(w, "Confirmar");
    // Only the heading row is left.
    EXPECT_EQ(g->Rows(), 1);

    clicar(w, "Voltar");
    EXPECT_TRUE(loaded("soc")->isEnabled());
}

TEST_F(JanelasNotas, ASaveFromTheAgendaRefreshesItWithTodaysNotes)
{
    WindowBase* w = abrir("mnu0132", "SocNota1");
    clicar(w, "Inserir");
    WindowBase* nt = loaded("SocNt1");
    ASSERT_TRUE(nt && nt->isVisible());
    EXPECT_FALSE(w->isEnabled());
    QCoreApplication::processEvents();
    escolher(nt, QStringLiteral("7"));
    escrever(static_cast<QTextEdit*>(c(nt, "Text1")), QStringLiteral("hoje mesmo"));
    clicar(nt, "Gravar");
    clicar(nt, "Voltar");
    EXPECT_TRUE(w->isEnabled());
    MSFlexGrid* g = grelha(w, "Grid1");
    // After the save the agenda shows today alone and no longer the whole month it opened with.
    EXPECT_EQ(coluna(g, 4), (QStringList{"14-12-2026", "14-12-2026", "14-12-2026"}));
    // Rui's 4 and 9 come first as member 7, then Ana's 6 as member 101.
    EXPECT_EQ(coluna(g, 0), (QStringList{"4", "9", "6"}));
}

TEST_F(JanelasNotas, SeveralNotesWithNoneInRangePrintOneFooterPage)
{
    WindowBase* w = abrir("mnu0132", "SocNota1");
    clicar(w, "Imprimir");
    EXPECT_EQ(caixa(w, "Txt1")->text(), "14-12-2026");
    QTest::mouseClick(c(w, "Option1"), Qt::LeftButton);
    EXPECT_TRUE(c(w, "Txt1")->isVisible());
    teclar(w, "Txt1", QStringLiteral("01-01-2020"));
    teclar(w, "Txt2", QStringLiteral("02-01-2020"));
    clicar(w, "Botao2");
    auto* v = static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Combo1()->count(), 1);
    // The preview window holds the path of its spool file in a caption; reading that file gives
    // the boxes to be printed.
    const QList<CxTxt> caixas = ImpreCxTxt::readSpool(v->Directorio()->caption());
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].Texto, "Página Nº 1");

    // Today's two notes, each with its head.
    w->hiddenLabel(QStringLiteral("Label3"))->setCaption(QStringLiteral("0"));
    teclar(w, "Txt1", QStringLiteral("14-12-2026"));
    teclar(w, "Txt2", QStringLiteral("14-12-2026"));
    clicar(w, "Botao2");
    // Looked up again, because the second printing may have opened another preview window.
    v = static_cast<VaCrv*>(loaded(QStringLiteral("VaCrv")));
    QStringList textos;
    for (const CxTxt& x : ImpreCxTxt::readSpool(v->Directorio()->caption()))
        textos << x.Texto;
    // Notes 4 and 6. Note 3 has the same date but is annulled and must not be printed.
    EXPECT_EQ(textos.count(QStringLiteral("NOTA:")), 2);
    EXPECT_TRUE(textos.contains(QStringLiteral("do Rui hoje")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Nome.........: Ana Silva")));
}

TEST_F(JanelasNotas, ClosingTheMemberNotesWindowAnyWayGivesTheAgendaBack)
{
    WindowBase* w = abrir("mnu0132", "SocNota1");
    clicar(w, "Inserir");
    WindowBase* nt = loaded("SocNt1");
    ASSERT_TRUE(nt);
    EXPECT_FALSE(w->isEnabled());
    nt->close();  // the window's own close button
    EXPECT_TRUE(w->isEnabled());
    // Without a save the agenda keeps its month.
    EXPECT_EQ(grelha(w, "Grid1")->Rows(), 7);
}

TEST_F(JanelasNotas, ANoteAnnulledOrChangedElsewhereAfterItWasOpenedIsNotOverwritten)
{
    WindowBase* w = abrir("mnu0131", "SocNt1");
    escolher(w, QStringLiteral("101"));
    MSFlexGrid* g = grelha(w, "grid2");
    auto* texto = static_cast<QTextEdit*>(c(w, "Text1"));
    // Opens note n from the list and replaces its text without saving. The other workstation must
    // act after this and before the click on "Gravar", or there is no conflict to detect.
    const auto editar = [&](const char* n, const QString& novo) {
        clicarCelula(g, linhaCom(g, 2, QString::fromLatin1(n)), 1);
        texto->selectAll();
        texto->setFocus();
        escrever(texto, novo);
    };

    // Annulled at the other workstation while open here: the annulment wins.
    editar("5", QStringLiteral("mudada aqui"));
    outroPosto({QStringLiteral("anular-nota"), QStringLiteral("5")});
    // Read after the other process annulled it, so equality after the click shows that this window
    // wrote nothing.
    const NotaSocio anulada = nota(5);
    clicar(w, "Gravar");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Warning, "Entretanto, outro posto de trabalho anulou esta "
                                                               "nota.\nA anulação mantém-se: nada foi gravado."}}));
    EXPECT_EQ(nota(5), anulada);
    EXPECT_EQ(linhaCom(g, 2, QStringLiteral("5")), -1);
    // Note 5 was the only one on 07-12-2026, so that day no longer has notes.
    EXPECT_FALSE(Arranque::HaNotas(QDate(2026, 12, 7)));

    // Rewritten there: nothing written here; "Não" keeps the user's text on
    // screen, "Sim" shows the note as the other workstation left it, which
    // then saves normally.
    const std::pair<QMessageBox::StandardButton, QString> casos[] = {
        {QMessageBox::No, QStringLiteral("primeira versão do outro posto")},
        {QMessageBox::Yes, QStringLiteral("segunda versão do outro posto")}};
    // Each pass opens note 2 again, which takes the note as it then stands, so the second conflict
    // comes from the second rewrite alone.
    for (const auto& [resposta, deles] : casos) {
        messages.clear();
        editar("2", QStringLiteral("a minha versão"));
        outroPosto({QStringLiteral("gravar-nota"), QStringLiteral("2"), QString::number(ana),
                    QStringLiteral("30-12-2026"), deles});
        answer = resposta;
        clicar(w, "Gravar");
        EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Question,
                                             "Entretanto, outro posto de trabalho alterou esta nota.\nNada foi "
                                             "gravado.\nDeseja ler a nota como ficou gravada? As alterações feitas "
                                             "aqui perdem-se."}}));
        EXPECT_EQ(nota(2).TextoNota.trimmed(), deles);
        // After "Não" the editor and the file differ: the user's text is on screen, the other one
        // on disk.
        EXPECT_EQ(texto->toPlainText(), resposta == QMessageBox::No ? QStringLiteral("a minha versão") : deles);
    }
    // The last pass answered "Sim", so the date came over with the text, in the box and in the
    // list.
    EXPECT_EQ(caixa(w, "Data")->text(), "30-12-2026");
    EXPECT_EQ(g->TextMatrix(linhaCom(g, 2, QStringLiteral("2")), 1), "30-12-2026");
    messages.clear();
    texto->setFocus();
    // Moves the cursor to the end, so the typing adds to the text that was read.
    QTest::keyClick(texto, Qt::Key_End, Qt::ControlModifier);
    escrever(texto, QStringLiteral(" e a minha"));
    clicar(w, "Gravar");
    // No question this time: reading the note again made the other workstation's version the one
    // this save is compared with.
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
    EXPECT_EQ(nota(2).TextoNota.trimmed(), "segunda versão do outro posto e a minha");
}
