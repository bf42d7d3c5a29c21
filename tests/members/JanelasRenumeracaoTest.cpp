// The three commands of "Utilitários" that rewrite the member file, as a user
// meets them: opened from the main menu, typed into, clicked, and checked on
// the screen, in the messages and on disk.
#include "OCX/Quilla/Txt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/server/Servidor.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "platform/text/Cp1252.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/members/RenumberingSupport.h"
#include "tests/support/DataFolderBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace renumbering;

namespace {

// Fixture that drives the windows as a user would: membros() fills the data folder, abrir() starts
// the main window and triggers a menu command, and the static helpers type, click and read
// controls by name. The folder has to be written before abrir() is called, since that is what
// starts the program.
class Janelas : public MainWindowTest {
protected:
    void TearDown() override
    {
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }

    // The members, by number, admitted in the years given; the last ones are cancelled.
    void membros(const QStringList& numeros, const QStringList& anulados = {}, const QList<int>& anos = {})
    {
        DataFolderBuilder b;
        // Cancelled members are appended last, so they take the highest record numbers: with five
        // active numbers and "400" cancelled, 400 is record 6.
        for (const QString& n : numeros + anulados) {
            const int c = b.member("Sócio " + n, n);
            // The code is 1-based and `anos` 0-based, hence c - 1; a member without a year in the
            // list is admitted in 2000.
            b.ficha(c).DataAdmissao = QStringLiteral("01-01-%1").arg(anos.value(c - 1, 2000));
            if (anulados.contains(n))
                b.cancel(c);
        }
        b.write();
        // Taken after write() and before a window opens, so it is the state that a refused command
        // must leave and that a backup must hold.
        antes = folder.bytes("socsave.dbf");
    }

    // Opens a window with its menu command, as the user does.
    WindowBase* abrir(const char* comando, const char* janela)
    {
        soc* principal = start();
        QAction* a = principal->comando(comando);
        EXPECT_TRUE(a && a->isEnabled() && a->isVisible());
        a->trigger();
        WindowBase* w = loaded(janela);
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    static QWidget* c(WindowBase* w, const char* nome) { return Controlo(*w, nome); }
    static void clicar(WindowBase* w, const char* nome)
    {
        QWidget* b = c(w, nome);
        // ASSERT_TRUE returns from this helper alone, so the calling test goes on after a click
        // that could not be made.
        ASSERT_TRUE(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    static void teclar(WindowBase* w, const char* caixa, const QString& texto)
    {
        QLineEdit* e = static_cast<Txt*>(c(w, caixa))->box();
        e->setFocus();
        // The old text is erased by key rather than set, and each character then goes in as its
        // own key press, so the box's own filtering runs: "2x" typed into `menos` leaves "2".
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (QChar ch : texto) {  // accented letters too, as a keyboard types them
            // The character travels in the event's text, which is what QLineEdit inserts; a
            // decomposed "é" arrives as two presses, "e" and then its accent.
            QKeyEvent prima(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &prima);
            QApplication::sendEvent(e, &solta);
        }
    }
    static QString legenda(WindowBase* w, const char* nome)
    {
        return static_cast<ControlBase*>(c(w, nome))->readMember("Caption").toString();
    }
    static bool activo(WindowBase* w, const char* nome) { return c(w, nome)->isEnabled(); }
    static MSFlexGrid* grelha(WindowBase* w) { return w->findChild<MSFlexGrid*>("Grid1"); }
    static QStringList coluna(WindowBase* w, int col)
    {
        QStringList t;
        for (int r = 1; r < grelha(w)->Rows(); ++r)
            t << grelha(w)->TextMatrix(r, col);
        return t;
    }
    // A click on the header cell of a column, where the user sees it.
    static void clicarCabecalho(WindowBase* w, int col)
    {
        MSFlexGrid* g = grelha(w);
        // Pending layout and resize events are handled first, or the column positions read below
        // could be stale.
        QCoreApplication::processEvents();
        // The header lies outside the viewport, so the viewport only helps with x: if it starts at
        // 2 and the column is at 200 and 80 wide, x is 2 + 200 + 40 = 242. y is 4 pixels under the
        // grid's inner top edge.
        const QPoint p(g->viewport()->geometry().left() + g->columnViewportPosition(col) + g->columnWidth(col) / 2,
                       g->contentsRect().top() + 4);
        // The click goes to the child under the point, in that child's own coordinates, because a
        // test click sent to the grid itself would not be passed down to it.
        QWidget* sob = g->childAt(p);
        ASSERT_TRUE(sob);
        QTest::mouseClick(sob, Qt::LeftButton, {}, sob->mapFrom(g, p));
    }

    QByteArray antes;
};

}  // namespace

// The range 100 to 1000, both ends included, goes down by 2: 100, 500, 1000 and the cancelled 400
// become 98, 498, 998 and 398, while 99 and 1001 stay outside. That makes 4 changes and no clash,
// since 98 was free.
TEST_F(Janelas, RenumberingByOffsetMovesTheRangeAndSaysHowMany)
{
    membros({"1000", "100", "99", "1001", "500"}, {"400"});
    WindowBase* w = abrir("mnu085", "soc84");
    EXPECT_EQ(w->windowTitle(), "Alterar Números de Sócio");
    EXPECT_FALSE(soc::instance()->isEnabled()) << "the main window waits";
    EXPECT_EQ(static_cast<Txt*>(c(w, "socio1"))->Texto(), "1");
    EXPECT_EQ(static_cast<Txt*>(c(w, "socio2"))->Texto(), "1001");
    EXPECT_EQ(static_cast<Txt*>(c(w, "menos"))->Texto(), "1");
    // The order is by value; as text, "100" and "1000" would come before "500", and "99" last. The
    // cancelled 400 is not listed.
    EXPECT_EQ(coluna(w, 0), (QStringList{"99", "100", "500", "1000", "1001"}));
    EXPECT_EQ(coluna(w, 1).first(), "Sócio 99");

    teclar(w, "socio1", "100");
    teclar(w, "socio2", "1000");
    teclar(w, "menos", "2x");  // the letter is not taken
    EXPECT_EQ(static_cast<Txt*>(c(w, "menos"))->Texto(), "2");
    clicar(w, "Gravar");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(static_cast<QLabel*>(c(w, "feito"))->text(), "4") << "the cancelled 400 too";
    EXPECT_EQ(legenda(w, "Gravar"), "Concluido");
    EXPECT_FALSE(activo(w, "Gravar"));
    EXPECT_TRUE(activo(w, "Voltar"));
    EXPECT_EQ(coluna(w, 0), (QStringList{"98", "99", "498", "998", "1001"}));
    // 98 and 99 fill rows 1 and 2, so 498 in row 3 is the first number not below 100.
    EXPECT_EQ(grelha(w)->Row(), 3) << "the first number from the range's start";
    EXPECT_EQ(numSocio(folder.bytes("socsave.dbf"), 6), padded("398", 10));
    EXPECT_EQ(backups(folder).values(), QList<QByteArray>{antes});

    clicar(w, "socio1");  // a new run
    EXPECT_EQ(legenda(w, "Gravar"), "Gravar");
    EXPECT_TRUE(activo(w, "Gravar"));
    EXPECT_EQ(static_cast<QLabel*>(c(w, "feito"))->text(), "0");

    clicar(w, "Voltar");
    // Qt carries out deferred deletes from the event loop, which the test is not running here, so
    // they are delivered by hand before asking whether the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(loaded("soc84"));
    EXPECT_TRUE(soc::instance()->isEnabled());
}

// Less 2, member 100 would take 98, which belongs to a member outside the range, so the whole run
// is refused.
TEST_F(Janelas, RenumberingByOffsetRefusesACollisionAndABusyLockWithoutConcluding)
{
    membros({"98", "100", "200"});
    WindowBase* w = abrir("mnu085", "soc84");
    teclar(w, "socio1", "100");
    teclar(w, "socio2", "200");
    teclar(w, "menos", "2");
    clicar(w, "Gravar");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.contains("nº 100 ficaria com o nº 98")) << messages[0].text.toStdString();
    EXPECT_EQ(legenda(w, "Gravar"), "Gravar");
    EXPECT_TRUE(activo(w, "Gravar"));

    messages.clear();
    // Less 1 gives 99 and 199, both free, so the lock is the one thing left to stop this run.
    teclar(w, "menos", "1");
    ASSERT_TRUE(Servidor::ReservarServidor());  // another workstation holds the lock
    clicar(w, "Gravar");
    Servidor::LibertarServidor();
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::Warning, Servidor::TextoOcupado}}));
    EXPECT_EQ(legenda(w, "Gravar"), "Gravar") << "nothing was done: no \"Concluido\"";
    EXPECT_EQ(static_cast<QLabel*>(c(w, "feito"))->text(), "0");
    // Checked once for both refusals: neither the clash nor the lock may leave a changed file or a
    // backup.
    EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
    EXPECT_TRUE(backups(folder).isEmpty());
}

// Records 1 to 4 hold the numbers 12, 3, 7 and the cancelled 5, admitted in 2001, 2003, 2002 and,
// by default, 2000. Column 1 shows the proposed number and column 2 the present one. Sorting by
// the date heading hands out the new numbers again from the top, while the print order just moves
// the rows.
TEST_F(Janelas, AutomaticRenumberingProposesSavesAndPreviews)
{
    membros({"12", "3", "7"}, {"5"}, {2001, 2003, 2002});
    WindowBase* w = abrir("mnu086", "Soc841");
    EXPECT_EQ(w->windowTitle(), "Actualizar Números de Sócio Automáticamente");
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(coluna(w, 2), (QStringList{"3", "7", "12"}));
    EXPECT_EQ(grelha(w)->TextMatrix(0, 5), "Data Admissão");
    for (int col : {0, 3, 6, 7})
        EXPECT_EQ(grelha(w)->ColWidth(col), 0) << col;

    clicarCabecalho(w, 5);  // by admission date
    EXPECT_EQ(coluna(w, 2), (QStringList{"12", "7", "3"}));
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "2", "3"}));
    clicarCabecalho(w, 4);  // the name: nothing
    EXPECT_EQ(coluna(w, 2), (QStringList{"12", "7", "3"}));

    clicar(w, "Imprimir");
    EXPECT_TRUE(c(w, "FrImp")->isVisible());
    auto* alfabetica = Controlo<QRadioButton>(*w, "Option1", 1);
    // Clicked near the left edge because a radio button answers over its indicator and label, and
    // the middle of a wide one can miss both.
    QTest::mouseClick(alfabetica, Qt::LeftButton, {}, QPoint(5, alfabetica->height() / 2));
    EXPECT_EQ(coluna(w, 4), (QStringList{"Sócio 12", "Sócio 3", "Sócio 7"}));
    EXPECT_EQ(coluna(w, 1), (QStringList{"1", "3", "2"})) << "the print order keeps the new numbers";
    clicar(w, "VerAntes");
    auto* previsao = qobject_cast<VaCrv*>(loaded("VaCrv"));
    ASSERT_TRUE(previsao && previsao->isVisible());
    EXPECT_EQ(previsao->Info()->readMember("Caption"), "Renumeração de Sócios Automática");
    EXPECT_EQ(previsao->Combo1()->count(), 1);
    EXPECT_EQ(previsao->Combo1()->currentText(), "1");
    EXPECT_TRUE(c(w, "FrImp")->isVisible()) << "the print panel stays open";
    previsao->Voltar();
    clicar(w, "Cancelar");
    EXPECT_FALSE(c(w, "FrImp")->isVisible());

    clicar(w, "Gravar");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(activo(w, "Gravar")) << "one save per opening";
    EXPECT_FALSE(c(w, "FrProg")->isVisible());
    const QByteArray depois = folder.bytes("socsave.dbf");
    // The save uses the numbers proposed by admission date, not the print order: record 1 goes
    // from 12 to 1, record 2 keeps 3 and record 3 goes from 7 to 2.
    EXPECT_EQ(numSocio(depois, 1), padded("1", 10));
    EXPECT_EQ(numSocio(depois, 2), padded("3", 10));
    EXPECT_EQ(numSocio(depois, 3), padded("2", 10));
    EXPECT_EQ(numSocio(depois, 4), padded("5", 10)) << "the cancelled member keeps its number";
    EXPECT_EQ(backups(folder).values(), QList<QByteArray>{antes});
    EXPECT_EQ(coluna(w, 2), (QStringList{"12", "3", "7"})) << "the list is not read again";
}

// The names are turned to capitals first, the cancelled member's included, so the later searches
// run on "SÓCIO 1" to "SÓCIO 3". That is why "sócio" replaces nothing and "SÓCIO" replaces three.
TEST_F(Janelas, TextMaintenanceConvertsAndReplacesWithTheirCounts)
{
    membros({"1", "2"}, {"3"});
    WindowBase* w = abrir("mnu087", "Soc85");
    EXPECT_EQ(w->windowTitle(), "Alterar Palavras na Base de Dados");
    auto* combo1 = Controlo<QComboBox>(*w, "Combo1");
    EXPECT_EQ(combo1->currentText(), "Tudo para Maiúsculas");
    EXPECT_FALSE(combo1->isEditable()) << "only its three entries";
    EXPECT_EQ(Controlo<QComboBox>(*w, "Combo2")->currentText(), "Nome dos Sócios");

    clicar(w, "BtImg1");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Foram alteradas 3 fichas"}}));
    EXPECT_EQ(legenda(w, "BtImg1"), "Concluido");
    EXPECT_FALSE(activo(w, "BtImg1"));
    EXPECT_EQ(nome(folder.bytes("socsave.dbf"), 3), padded(Cp1252::encode(QStringLiteral("SÓCIO 3")), 100));

    messages.clear();
    teclar(w, "Txt1", "sócio");
    teclar(w, "Txt2", "Membro");
    clicar(w, "BtImg3");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Foram encontradas e substituídas 0 ocorrências."}}))
        << "found in another letter case, but nothing changes";
    messages.clear();
    teclar(w, "Txt1", "SÓCIO");
    clicar(w, "BtImg3");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Foram encontradas e substituídas 3 ocorrências."}}));
    EXPECT_EQ(nome(folder.bytes("socsave.dbf"), 1), padded("Membro 1", 100));
    // Three runs but two backups: the search that replaced nothing made none.
    EXPECT_EQ(backups(folder).size(), 2);
}

// The text to find typed with its accent as a separate mark finds the letter.
TEST_F(Janelas, TextMaintenanceFindsALetterTypedWithItsAccentApart)
{
    DataFolderBuilder b;
    b.member("José Silva", "1");
    b.member("Maria José", "2");
    b.member("Rui Costa", "3");
    b.write();
    WindowBase* w = abrir("mnu087", "Soc85");
    // Form D splits "José" into five characters, the last a combining accent, while the file holds
    // é as one byte; the two match only if the typed text is composed before the search.
    teclar(w, "Txt1", QStringLiteral("José").normalized(QString::NormalizationForm_D));
    teclar(w, "Txt2", QStringLiteral("Zé"));
    clicar(w, "BtImg3");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Foram encontradas e substituídas 2 ocorrências."}}));
    EXPECT_EQ(nome(folder.bytes("socsave.dbf"), 2), padded(Cp1252::encode(QStringLiteral("Maria Zé")), 100));
}

TEST_F(Janelas, TextMaintenanceAsksBeforeAReplacementLosesLettersOrCutsNames)
{
    DataFolderBuilder b;
    b.member("Ana Silva", "1");
    // 92 + 6 = 98 characters fit the name's 100. Replacing "Silva" with the 12 characters of
    // "Sŵlva Santos" gives 92 + 1 + 12 = 105, so the last five are cut.
    b.member(QString(92, u'x') + " Silva", "2");
    b.member("Rui Costa", "3");
    b.write();
    antes = folder.bytes("socsave.dbf");
    WindowBase* w = abrir("mnu087", "Soc85");
    teclar(w, "Txt1", "Silva");
    teclar(w, "Txt2", QStringLiteral("Sŵlva Santos"));
    const Message pergunta{
        QMessageBox::Warning,
        QStringLiteral("Alguns textos não podem ser gravados como foram escritos.\n"
                       "\nEstes caracteres não podem ser guardados nos ficheiros e ficarão como \"?\":\nŵ\n"
                       "Em: Nome dos Sócios\n"
                       "\nEstes textos são mais compridos do que o campo e serão cortados:\n"
                       "Nome dos Sócios: 1 ficha ficaria com mais de 100 caracteres\n"
                       "\nSerão alteradas 2 fichas.\n"
                       "\nGravar assim? Escolha \"Não\" para voltar e corrigir os textos.")};

    answer = QMessageBox::No;  // nothing is written
    clicar(w, "BtImg3");
    EXPECT_EQ(messages, QList<Message>{pergunta});
    EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
    EXPECT_TRUE(backups(folder).isEmpty());

    messages.clear();
    answer = QMessageBox::Yes;  // written as told
    clicar(w, "BtImg3");
    EXPECT_EQ(messages,
              (QList<Message>{pergunta, {QMessageBox::NoIcon, "Foram encontradas e substituídas 2 ocorrências."}}));
    const QByteArray depois = folder.bytes("socsave.dbf");
    EXPECT_EQ(nome(depois, 1), padded("Ana S?lva Santos", 100));
    EXPECT_EQ(nome(depois, 2), QByteArray(92, 'x') + " S?lva S");
    EXPECT_EQ(nome(depois, 3), nome(antes, 3));

    // A replacement that fits and that the file holds asks nothing.
    messages.clear();
    teclar(w, "Txt1", "Costa");
    teclar(w, "Txt2", QStringLiteral("Cóstã"));
    clicar(w, "BtImg3");
    EXPECT_EQ(messages, (QList<Message>{{QMessageBox::NoIcon, "Foram encontradas e substituídas 1 ocorrências."}}));
    EXPECT_EQ(nome(folder.bytes("socsave.dbf"), 3), padded(Cp1252::encode(QStringLiteral("Rui Cóstã")), 100));
}
