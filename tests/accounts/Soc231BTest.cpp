/*
 * Drives the payment window through its own controls, from the list of members with a balance to
 * the saved payment and the printed receipt, and checks both the screen and the files. The fixture
 * writes a small set of accounts under a pinned clock and only then loads the window. The usual
 * path is a row of Grid2, Botao2, ticks in GridDoc1, Continuar, then Gravar, which adds a row to
 * GridPago and, when a receipt was issued, shows Frame6. Tests of damaged data spoil the files
 * before the step that reads them, and reload the window where its member list depends on them.
 */
#include "OCX/Dunmar/DarkLabel.h"
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "OCX/frame/ControlRegistry.h"
#include "accounts/model/ContasCorrentes.h"
#include "accounts/model/LedgerCheck.h"
#include "accounts/model/TotaisRefeitos.h"
#include "accounts/windows/Soc231B.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "core/server/Servidor.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TempDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The member search as the payment window meets it: the caller names itself
// in Objecto and writes a query; the search hands the member the test chose
// to the caller's Apresenta.
class PesqStandIn : public WindowBase {
public:
    // Reacts to three of its labels only. A query written to one of them is answered at once,
    // inside the caller's own assignment, so a test can check the outcome straight after the key
    // or click.
    PesqStandIn() : WindowBase(QStringLiteral("Pesq"), QStringLiteral("Pesquisa"), QSizeF(3000, 2000))
    {
        for (const char* n : {"VerData", "Objecto", "Cod", "Nome", "Mora", "Loca"})
            addHiddenLabel(QString::fromLatin1(n));
        for (const char* n : {"Nome", "Mora", "Loca"})
            connect(hiddenLabel(QString::fromLatin1(n)), &HiddenLabel::changed, this, [this, n](const QString& q) {
                // An empty caption is not a query. Without this test the clearing at the end of
                // the handler could start another search.
                if (q.isEmpty())
                    return;
                const QString objecto = hiddenLabel(QStringLiteral("Objecto"))->caption();
                queries << QStringLiteral("%1=%2 for %3").arg(QString::fromLatin1(n), q, objecto);
                // The query is recorded even if no window of that name is loaded; in that case the
                // answer is simply dropped.
                if (WindowBase* caller = WindowRegistry::instance().find(objecto))
                    caller->hiddenLabel(QStringLiteral("Apresenta"))->setCaption(QString::number(chosen));
                // Left empty so that the same text can be written again later as a new query.
                hiddenLabel(QString::fromLatin1(n))->setCaption({});
            });
    }
    // Static because the registry creates the window and the test holds no pointer to it. The
    // values outlive a single test, so a test that relies on them sets chosen and clears queries
    // first.
    static inline int chosen = 0;
    static inline QStringList queries;
};

// Ana owes 5,00 over three documents (a debit and a credit of 10,00 among
// them); Rui owes 12,50 and is found by his first extra field "BI123". Eva is
// cancelled, Zé has no number above 0 and Lia owes nothing: none is listed.
class Soc231BTest : public ::testing::Test {
protected:
    // The order matters: the accounts are written first, then Rui's extra fields, and the window
    // is loaded last, because it fills its member list from these files while loading.
    void SetUp() override
    {
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
        // Counting goes on from 40. Lia's payment below takes 041/A2026, so the first number the
        // window can propose is 042/A2026.
        b.receiptNumbering(40, QStringLiteral("/A"), true);
        // Members get record numbers in the order they are created: Ana 1, Rui 2, Eva 3, Zé 4 and
        // Lia 5. Tests use 3 and 5 directly, so a new member belongs at the end.
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
        rui = b.member(QStringLiteral("Rui Conceição"), QStringLiteral("12"));
        const int eva = b.member(QStringLiteral("Eva Anulada"), QStringLiteral("13"));
        const int ze = b.member(QStringLiteral("Zé Sem Número"), QStringLiteral("0"));
        const int lia = b.member(QStringLiteral("Lia Em Dia"), QStringLiteral("14"));
        b.cancel(eva);
        // The record numbers of Ana's three documents are kept, since tests find their rows in the
        // grid by them.
        q1 = b.debit(ana, QStringLiteral("01-01-2026"), 5.0, 1, QStringLiteral("Q1"));
        d10 = b.debit(ana, QStringLiteral("01-02-2026"), 10.0, 4, QStringLiteral("ACT"));
        c10 = b.credit(ana, QStringLiteral("05-02-2026"), 10.0, 22);
        b.debit(rui, QStringLiteral("01-02-2026"), 12.5);
        b.debit(eva, QStringLiteral("01-02-2026"), 8.0);
        b.debit(ze, QStringLiteral("01-02-2026"), 8.0);
        b.payment(lia, QStringLiteral("02-02-2026"), {b.debit(lia, QStringLiteral("01-02-2026"), 8.0)});
        b.write();
        SubFichaSocio extra;
        extra.Campo[0] = QStringLiteral("BI123");
        ASSERT_TRUE(RecordFile(SubFichaSocio::fileName, SubFichaSocio::length).write(rui, extra));

        WindowRegistry& registry = WindowRegistry::instance();
        Soc231B::Registar(registry);
        VaCrv::Registar(registry);
        registry.add(QStringLiteral("Pesq"), [] { return new PesqStandIn; });
        w = static_cast<Soc231B*>(registry.load(QStringLiteral("Soc231B")));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null window.
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
    }

    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // Runs the deletions that were put off with deleteLater. No event loop is running here to
        // do it, and the windows must be gone before the data folder is destroyed with the
        // fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::unpin();
    }

    // An index of -1 means a control that is not part of an array. A name that is not found fails
    // the test but still returns null, so the caller's next use of it would crash.
    template <class T = QWidget> T* control(const char* name, int index = -1) const
    {
        T* c = Controlo<T>(*w, QString::fromLatin1(name), index);
        EXPECT_TRUE(c) << name;
        return c;
    }
    MSFlexGrid* grid(const char* name) const { return control<MSFlexGrid>(name); }
    QString caption(const char* name) const
    {
        return control<ControlBase>(name)->readMember(QStringLiteral("Caption")).toString();
    }
    // Requires the button to be enabled, because a click on a disabled one would be swallowed
    // without a word and the test would fail somewhere later. The ASSERT leaves only this helper;
    // the test itself goes on.
    void click(const char* button, int index = -1) const
    {
        QWidget* pressed = control(button, index);
        ASSERT_TRUE(pressed->isEnabled()) << button;
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    // Empties the box, then sends real key strokes to the inner editor, so the window's key
    // handling runs as for a user. The last key picks the action: Return looks for the member
    // number, F10 for an extra field.
    void type(const char* box, const QString& text, Qt::Key then = Qt::Key_Return) const
    {
        Txt* t = control<Txt>(box);
        t->writeTexto({});
        QTest::keyClicks(t->box(), text);
        QTest::keyClick(t->box(), then);
    }
    // Clicks the centre of the cell on the viewport, where the grid receives its mouse events. A
    // cell without a rectangle on the screen fails here instead of sending the click elsewhere.
    void clickCell(MSFlexGrid* g, int row, int col) const
    {
        const QRect cell = g->visualRect(g->gridModel()->index(row, col));
        ASSERT_TRUE(cell.isValid()) << row << "," << col;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Starts at row 1, as row 0 holds the headings. It returns -1 if the text is not there, and
    // callers pass that on unchecked unless they test it first.
    int rowOf(MSFlexGrid* g, int col, const QString& text) const
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text)
                return r;
        return -1;
    }

    // Declared ahead of the builder so that it exists before the builder is made and is destroyed
    // after it.
    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder messages;
    Soc231B* w = nullptr;
    int ana = 0, rui = 0, q1 = 0, d10 = 0, c10 = 0;
};

}  // namespace

TEST_F(Soc231BTest, FindsTheMemberByNumberByExtraFieldAndHandedOver)
{
    MSFlexGrid* members = grid("Grid2");
    // The heading, Ana and Rui.
    ASSERT_EQ(members->Rows(), 3);
    EXPECT_EQ(members->TextMatrix(1, 1), QStringLiteral("Ana Silva"));
    EXPECT_EQ(members->TextMatrix(1, 6), QStringLiteral("5,00"));
    EXPECT_EQ(members->TextMatrix(2, 1), QStringLiteral("Rui Conceição"));
    EXPECT_TRUE(control("Frame1")->isVisible());

    type("Nsoc", QStringLiteral("abc"));  // letters: nothing
    EXPECT_EQ(members->Row(), 1);
    type("Nsoc", QStringLiteral("12"));
    EXPECT_EQ(members->Row(), 2);
    EXPECT_EQ(control<Txt>("Nome")->Texto(), QStringLiteral("Rui Conceição"));
    // Back to Ana's row, so that the next search has to move the selection by itself.
    members->setRow(1);
    // The search by extra field ignores case: "bi123" finds "BI123", and the box then shows Rui's
    // member number instead of what was typed.
    type("Nsoc", QStringLiteral("bi123"), Qt::Key_F10);
    EXPECT_EQ(control<Txt>("Nsoc")->Texto(), QStringLiteral("12"));
    EXPECT_EQ(members->Row(), 2);
    EXPECT_TRUE(messages.shown.isEmpty());

    // Three ways of not finding a member, each with its own message: an unknown number, an unknown
    // extra field, and a record handed over that is not in the list. They are checked together
    // below, in this order.
    type("Nsoc", QStringLiteral("99"));
    type("Nsoc", QStringLiteral("zzz"), Qt::Key_F10);
    w->Apresenta()->setCaption(QString::number(3));  // cancelled: not listed
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Sócio sem documentos em dívida"));
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Sócio não encontrado no sistema"));
    EXPECT_EQ(messages.shown[1].icon, QMessageBox::NoIcon);
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("O sócio não tem documentos por pagar."));
    EXPECT_EQ(messages.shown[2].icon, QMessageBox::Information);

    // Enter in the grid chooses the member: his open documents by date.
    members->setFocus();
    members->setRow(1);
    QTest::keyClick(members, Qt::Key_Return);
    EXPECT_FALSE(control("Frame1")->isVisible());
    EXPECT_TRUE(control("Frame4")->isVisible());
    EXPECT_EQ(caption("Nsocio"), QStringLiteral("7"));
    EXPECT_EQ(caption("NomeSocio"), QStringLiteral("Ana Silva"));
    MSFlexGrid* docs = grid("GridDoc1");
    // The heading and three documents, by date: the quota of 01-01, the debit of 01-02 and the
    // credit of 05-02. The credit is shown as a negative amount because it lowers what is to be
    // paid.
    ASSERT_EQ(docs->Rows(), 4);
    EXPECT_EQ(docs->TextMatrix(1, 2), QStringLiteral("01-01-2026"));
    EXPECT_EQ(docs->TextMatrix(1, 4), QStringLiteral("Q1"));
    EXPECT_EQ(docs->TextMatrix(3, 5), QStringLiteral("-10,00"));

    // A member handed over after Continuar starts a selection of his own.
    clickCell(docs, 1, 5);
    click("Continuar");
    EXPECT_EQ(grid("Grid1")->Rows(), 2);
    w->Apresenta()->setCaption(QString::number(rui));
    EXPECT_EQ(caption("NomeSocio"), QStringLiteral("Rui Conceição"));
    // Only the heading is left. Were the earlier choice kept, Ana's document would be sitting
    // among those to be paid by Rui.
    EXPECT_EQ(grid("Grid1")->Rows(), 1);
    ASSERT_EQ(docs->Rows(), 2);
    EXPECT_EQ(docs->TextMatrix(1, 5), QStringLiteral("12,50"));

    // The search hands members over, by name and by a search button, the same one twice too.
    click("Anterior");
    PesqStandIn::chosen = ana;
    PesqStandIn::queries.clear();
    type("Nome", QStringLiteral("Ana"));
    EXPECT_EQ(caption("NomeSocio"), QStringLiteral("Ana Silva"));
    click("Anterior");
    control<Txt>("Localidade")->writeTexto(QStringLiteral("Lisboa"));
    click("BtImg5", 2);
    EXPECT_EQ(PesqStandIn::queries,
              (QStringList{QStringLiteral("Nome=Ana for Soc231B"), QStringLiteral("Loca=Lisboa for Soc231B")}));
    // Both searches hand over the same record number. The window must accept it the second time
    // too, although the value equals the last one it received.
    EXPECT_EQ(caption("NomeSocio"), QStringLiteral("Ana Silva"));
    EXPECT_TRUE(control("Frame4")->isVisible());
    // Still the three messages from the failed searches: nothing after them raised another.
    EXPECT_EQ(messages.shown.size(), 3);
}

TEST_F(Soc231BTest, TicksMakeTheTotalAndTheSaveListsThePayment)
{
    MSFlexGrid* members = grid("Grid2");
    // Column 4 of this grid holds the member's record number, which is not the number shown to the
    // user: Ana is record 1 and member 7.
    members->setRow(rowOf(members, 4, QString::number(ana)));
    click("Botao2");
    MSFlexGrid* docs = grid("GridDoc1");
    // Column 0 holds the record number of the document, so the rows are found whatever order the
    // grid puts them in.
    const int debit = rowOf(docs, 0, QString::number(d10)), credit = rowOf(docs, 0, QString::number(c10)),
              quota = rowOf(docs, 0, QString::number(q1));
    // Before the first tick the total is a bare "0". Once something has been ticked it is
    // formatted, so going back to nothing gives "0,00".
    EXPECT_EQ(caption("Total"), QStringLiteral("0"));

    clickCell(docs, debit, 2);  // the date does not tick
    EXPECT_EQ(caption("Total"), QStringLiteral("0"));
    clickCell(docs, debit, 5);
    EXPECT_EQ(caption("Total"), QStringLiteral("10,00"));
    // Column 11 holds the tick itself, "1" or "0".
    EXPECT_EQ(docs->TextMatrix(debit, 11), QStringLiteral("1"));
    clickCell(docs, quota, 3);
    clickCell(docs, quota, 10);  // ticked twice: as before
    EXPECT_EQ(caption("Total"), QStringLiteral("10,00"));
    // The credit counts against the debit: 10,00 - 10,00 = 0,00.
    clickCell(docs, credit, 4);
    EXPECT_EQ(caption("Total"), QStringLiteral("0,00"));

    // A debit and a credit of 10,00: a settlement of 0 without receipt.
    click("Continuar");
    EXPECT_FALSE(control("Frame4")->isVisible());
    EXPECT_EQ(control<Txt>("ValorPag")->Texto(), QStringLiteral("0,00"));
    EXPECT_EQ(control<Txt>("NdocPag")->Texto(), QStringLiteral("Acerto c/c"));
    EXPECT_EQ(grid("Grid1")->Rows(), 3);
    EXPECT_EQ(control<QComboBox>("DocPag")->currentText(), QStringLiteral("31-Numerário"));
    EXPECT_EQ(control<Txt>("DataPag")->Texto(), QStringLiteral("15-03-2026"));
    click("Gravar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // Disabled after a save, so a second click cannot post the same payment again.
    EXPECT_FALSE(control("Gravar")->isEnabled());
    // The receipt question stays hidden because a settlement issues no receipt.
    EXPECT_FALSE(control("Frame6")->isVisible());
    MSFlexGrid* paid = grid("GridPago");
    ASSERT_EQ(paid->Rows(), 2);
    EXPECT_EQ(paid->TextMatrix(1, 3), QStringLiteral("Ana Silva"));
    EXPECT_EQ(paid->TextMatrix(1, 6), QStringLiteral("Acerto c/c"));
    EXPECT_EQ(paid->TextMatrix(1, 7), QStringLiteral("0,00"));

    // Then the quota, with a cheque number typed over the receipt number.
    click("Outro");
    EXPECT_TRUE(control("Frame1")->isVisible());
    // Ana's row is still the current one, so she need not be chosen again. The settled debit and
    // credit are gone and only her quota remains.
    click("Botao2");
    ASSERT_EQ(docs->Rows(), 2);
    clickCell(docs, 1, 10);
    click("Continuar");
    // Still 042: the settlement of 0 took no number from the sequence.
    EXPECT_EQ(control<Txt>("NdocPag")->Texto(), QStringLiteral("042/A2026"));
    control<QComboBox>("DocPag")->setCurrentIndex(1);
    type("NdocPag", QStringLiteral("CH-555"));
    EXPECT_EQ(w->focusWidget(), control("Gravar"));
    click("Gravar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(paid->Rows(), 3);
    EXPECT_EQ(paid->TextMatrix(2, 5), QStringLiteral("32-Cheque"));
    EXPECT_EQ(paid->TextMatrix(2, 6), QStringLiteral("CH-555"));
    EXPECT_EQ(paid->TextMatrix(2, 7), QStringLiteral("5,00"));
    EXPECT_TRUE(control("Frame6")->isVisible());
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    // The typed cheque number replaces the receipt number in the payment only. The receipt keeps
    // its own, held apart in this hidden label, and is printed with it.
    EXPECT_EQ(w->hiddenLabel(QStringLiteral("NdocPag2"))->caption(), QStringLiteral("042/A2026"));
    const MovimentoConta payment =
        RecordFile(MovimentoConta::fileName, 118).read<MovimentoConta>(paid->TextMatrix(2, 0).toLongLong());
    EXPECT_EQ(payment.NumDoc, QStringLiteral("CH-555"));
    EXPECT_EQ(payment.CodDescricao, 32);
    EXPECT_EQ(payment.Credito, 5.0);
    // Run after both saves, so the settlement and the paid quota must together leave the ledger
    // files in agreement.
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    click("Nao");
    EXPECT_FALSE(control("Frame6")->isVisible());
}

TEST_F(Soc231BTest, RefusedSaveKeepsTheSelection)
{
    grid("Grid2")->setRow(rowOf(grid("Grid2"), 4, QString::number(rui)));
    click("Botao2");
    clickCell(grid("GridDoc1"), 1, 5);
    click("Continuar");
    ASSERT_TRUE(Servidor::ReservarServidor());  // another workstation holds the lock
    click("Gravar");
    // Released before the first assertion, so a failure below cannot leave the lock taken for the
    // tests that follow.
    Servidor::LibertarServidor();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("O servidor está ocupado. Tente mais tarde."));
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    // The refused save leaves the window ready for another try: the button is enabled, the chosen
    // document is still in Grid1 and nothing has been added to the paid list.
    EXPECT_TRUE(control("Gravar")->isEnabled());
    EXPECT_FALSE(control("Frame6")->isVisible());
    EXPECT_EQ(grid("GridPago")->Rows(), 1);
    EXPECT_EQ(grid("Grid1")->Rows(), 2);

    // Saved without choosing anything again. The message count stays at 1, so the second try
    // raises no message.
    click("Gravar");  // the lock is free again
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(grid("GridPago")->Rows(), 2);
    EXPECT_TRUE(control("Frame6")->isVisible());

    // A negative total does not continue.
    click("Outro");
    grid("Grid2")->setRow(rowOf(grid("Grid2"), 4, QString::number(ana)));
    click("Botao2");
    // The credit alone makes a total of -10,00. A total of exactly 0 is accepted in the test
    // above, so only an amount below zero is refused.
    clickCell(grid("GridDoc1"), rowOf(grid("GridDoc1"), 0, QString::number(c10)), 5);
    click("Continuar");
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("O total a receber não pode ser negativo."));
    EXPECT_TRUE(control("Frame4")->isVisible());
}

// Another workstation, a real second process, issues the receipt number the
// window proposed: the save stores and shows the number it issued.
TEST_F(Soc231BTest, TheSaveShowsTheReceiptNumberIssuedNotTheOneProposed)
{
    grid("Grid2")->setRow(rowOf(grid("Grid2"), 4, QString::number(rui)));
    click("Botao2");
    clickCell(grid("GridDoc1"), 1, 5);
    click("Continuar");
    EXPECT_EQ(control<Txt>("NdocPag")->Texto(), QStringLiteral("042/A2026"));
    // Writes out pending output before the fork, so the child does not start with a copy of it in
    // its buffers.
    fflush(nullptr);
    const pid_t outra = fork();
    // _exit ends the child without destructors or exit handlers, so it cannot remove the data
    // folder that the parent is still using. The status is 0 if the child was given 042 and 3 for
    // any other number.
    if (outra == 0)
        _exit(ContasCorrentes::EmitirNumeroRecibo(2026) == QStringLiteral("042/A2026") ? 0 : 3);
    int estado = 0;
    // Waiting here makes sure the other process has taken its number before the save below asks
    // for one.
    waitpid(outra, &estado, 0);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    click("Gravar");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The proposed 042 was only a forecast, and the number is fixed during the save. The new one
    // must appear in the hidden label, the document box, the paid list and the stored payment
    // alike.
    EXPECT_EQ(w->hiddenLabel(QStringLiteral("NdocPag2"))->caption(), QStringLiteral("043/A2026"));
    EXPECT_EQ(control<Txt>("NdocPag")->Texto(), QStringLiteral("043/A2026"));
    MSFlexGrid* paid = grid("GridPago");
    ASSERT_EQ(paid->Rows(), 2);
    EXPECT_EQ(paid->TextMatrix(1, 6), QStringLiteral("043/A2026"));
    EXPECT_EQ(
        RecordFile(MovimentoConta::fileName, 118).read<MovimentoConta>(paid->TextMatrix(1, 0).toLongLong()).NumDoc,
        QStringLiteral("043/A2026"));
}

TEST_F(Soc231BTest, ReceiptPreviewedInTwoOrThreeCopies)
{
    grid("Grid2")->setRow(rowOf(grid("Grid2"), 4, QString::number(rui)));
    click("Botao2");
    clickCell(grid("GridDoc1"), 1, 10);
    click("Continuar");
    type("NdocPag", QStringLiteral("CH-9"));
    click("Gravar");
    ASSERT_TRUE(control("Frame6")->isVisible());
    // Returns the texts of the previewed pages, with the sentence of the first copy added as the
    // last element. It then unloads the preview, so the next round has to open a new one.
    const auto previewed = [] {
        auto* preview = static_cast<VaCrv*>(WindowRegistry::instance().find(QStringLiteral("VaCrv")));
        EXPECT_TRUE(preview && preview->isVisible());
        QStringList textos;
        // The expectation above does not stop the code, and ASSERT cannot be used in a function
        // that returns a value, so a missing preview is caught here.
        if (!preview)
            return textos;
        EXPECT_EQ(preview->Info()->readMember(QStringLiteral("Caption")).toString(), QStringLiteral("Imprirmir Recibo"));
        ImpreCxTxt::closeSpool();
        QString frase;  // the first copy's
        for (const CxTxt& c : ImpreCxTxt::readSpool(preview->Directorio()->caption())) {
            if (!c.Texto.isEmpty())
                textos << c.Texto;
            // The sentence is spread over several boxes. They are told apart by their type, and
            // the limit on Topo keeps out the same sentence in the copies further down.
            if (c.Tipo == u"Ndiminui" && c.Topo < 9.7)
                frase += c.Texto;
        }
        WindowRegistry::instance().unload(QStringLiteral("VaCrv"));
        return textos << frase;
    };
    const struct {
        const char* opcao;
        QStringList copias;
    } casos[] = {{"Option1", {"( Original )", "( Duplicado )"}},
                 {"Option2", {"( Original )", "( Duplicado )", "( Contabilidade )"}}};
    for (const auto& c : casos) {
        control<QRadioButton>(c.opcao)->setChecked(true);
        click("Botao3");
        const QStringList textos = previewed();
        EXPECT_EQ(textos.filter(QStringLiteral("( ")), c.copias);
        // Each copy carries the receipt number 042/A2026, not the "CH-9" typed as the payment's
        // document.
        EXPECT_EQ(textos.filter(QStringLiteral("Recibo Nº 042/A2026")).size(), c.copias.size());
        EXPECT_EQ(textos.filter(QStringLiteral("Total Recebido")).size(), c.copias.size());
        // The spool keeps each line without its trailing blanks.
        const QString frase = QString(textos.last()).remove(u' ');
        // The member number 12 is printed with three digits, as 012. Rui has no tax number, so
        // nothing stands between "nº" and the comma.
        EXPECT_TRUE(frase.startsWith(QStringLiteral("RecebemosdoSócionº012,RuiConceição,Contribuintenº,aquantiade12,50€")))
            << frase.toStdString();
        EXPECT_TRUE(frase.endsWith(QStringLiteral("emNumerárioNºCH-9,parapagamentodosdocumentosabaixodiscriminados:")));
        // The question stays open after a preview, which is what allows the second round with the
        // other option.
        EXPECT_TRUE(control("Frame6")->isVisible());
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// Ana's quota Q1 was posted sound and damaged since. "Pagar" on it says why it
// cannot be paid, in a real message box closed with Enter, and ticks nothing.
TEST_F(Soc231BTest, PayingADamagedDocumentSaysWhyAndTicksNothing)
{
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(q1);
    // Not a number stands for the damage: it compares unequal even to itself, so a check such as
    // "greater than zero" would not single it out.
    m.Debito = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(razao.write(q1, m));
    // Closed before the member is chosen. The window is already loaded, but it reads his documents
    // only at Botao2, so it meets the damaged amount there.
    razao.close();
    MSFlexGrid* members = grid("Grid2");
    members->setRow(rowOf(members, 4, QString::number(ana)));
    click("Botao2");
    MSFlexGrid* docs = grid("GridDoc1");
    const int quota = rowOf(docs, 0, QString::number(q1));
    ASSERT_GE(quota, 1);
    EXPECT_EQ(docs->TextMatrix(quota, 5), QStringLiteral("danificado"));

    QStringList ditos;
    {
        // The real boxes are in force only inside this block, so the texts are copied out before
        // it ends.
        const RealMessageBoxes caixas;  // the real box, as the user meets it
        clickCell(docs, quota, 10);
        ditos = caixas.texts;
    }
    ASSERT_EQ(ditos.size(), 1);
    EXPECT_EQ(ditos[0],
              QStringLiteral("O valor deste documento (registo nº %1 do diário) está danificado: não pode ser "
                             "pago.\nCorrija-o no Extracto de Conta (\"Alterar Registo\") ou anule-o.")
                  .arg(q1));
    EXPECT_EQ(docs->TextMatrix(quota, 11), QStringLiteral("0"));
    EXPECT_EQ(caption("Total"), QStringLiteral("0"));
    // The sound documents are still paid as before.
    clickCell(docs, rowOf(docs, 0, QString::number(d10)), 10);
    EXPECT_EQ(caption("Total"), QStringLiteral("10,00"));
}

// Ana's totals damaged since they were written: her payment leaves them equal
// to her movements, and the window says so once, in a real box closed by Enter.
TEST_F(Soc231BTest, PaymentOnDamagedTotalsSaysTheyWereRebuilt)
{
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente t = contas.read<ContaCorrente>(ana);
    // Only the stored sum is spoilt. Ana's movements stay sound, so the right total can still be
    // worked out from them.
    t.TotalDebitos = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(contas.write(ana, t));
    contas.close();

    const RealMessageBoxes boxes;
    MSFlexGrid* members = grid("Grid2");
    members->setRow(rowOf(members, 4, QString::number(ana)));
    click("Botao2");
    MSFlexGrid* docs = grid("GridDoc1");
    clickCell(docs, rowOf(docs, 0, QString::number(q1)), 10);
    click("Continuar");
    click("Gravar");
    EXPECT_EQ(boxes.texts, QStringList{TotaisRefeitos::Aviso});  // shown modal within the save
    EXPECT_EQ(grid("GridPago")->Rows(), 2);
    EXPECT_TRUE(control("Frame6")->isVisible());  // the receipt question follows
    const ContaCorrente depois = RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(ana);
    // The debits are 5 + 10 = 15. The credits are the earlier 10 plus the 5 just paid, also 15.
    EXPECT_EQ((std::pair{depois.TotalDebitos, depois.TotalCreditos}), (std::pair{15.0, 15.0}));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // The next payment finds them sound and says nothing more.
    click("Nao");
    click("Outro");
    click("Botao2");
    clickCell(docs, rowOf(docs, 0, QString::number(d10)), 10);
    clickCell(docs, rowOf(docs, 0, QString::number(c10)), 10);
    click("Continuar");
    click("Gravar");
    // Gives a box that might open late the time to do so. Without the wait, a second notice could
    // be missed by the count below.
    QTest::qWait(100);
    EXPECT_EQ(boxes.texts, QStringList{TotaisRefeitos::Aviso});
    EXPECT_EQ(grid("GridPago")->Rows(), 3);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

// The account totals cut after Ana's record: Rui and Lia, past its end, have
// movements, so their balance cannot be known. They are listed so, never left
// out, and typing Rui's number finds him.
TEST_F(Soc231BTest, MembersPastTheEndOfTheTotalsAreListedAsUnknown)
{
    // The list is filled when the window loads, so the one opened by SetUp must be fully gone
    // before the file is cut and the window loaded again.
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Keeps exactly one record, which is Ana's because she is member 1.
    folder.writeBytes(ContaCorrente::fileName, folder.bytes(ContaCorrente::fileName).left(ContaCorrente::length));
    w = static_cast<Soc231B*>(WindowRegistry::instance().load(QStringLiteral("Soc231B")));
    ASSERT_TRUE(w);
    MSFlexGrid* members = grid("Grid2");
    // The heading, Ana, Lia and Rui. Lia now appears although she owes nothing, since that can no
    // longer be told. Eva and Zé are past the end too but stay out, being cancelled and without a
    // number.
    ASSERT_EQ(members->Rows(), 4);
    QStringList linhas;
    for (int r = 1; r < members->Rows(); ++r)
        linhas << members->TextMatrix(r, 1) + u'|' + members->TextMatrix(r, 6);
    EXPECT_EQ(linhas,
              (QStringList{"Ana Silva|5,00", "Lia Em Dia|" + ValorDanificado, "Rui Conceição|" + ValorDanificado}));
    type("Nsoc", QStringLiteral("12"));
    EXPECT_EQ(members->TextMatrix(members->Row(), 1), QStringLiteral("Rui Conceição"));
    // Other messages are allowed here. The one ruled out is the claim that Rui has no open
    // documents, which nobody can know from the cut file.
    for (const auto& m : messages.shown)
        EXPECT_NE(m.text, QStringLiteral("Sócio sem documentos em dívida"));
}

TEST_F(Soc231BTest, AMemberRecordCutIsToldByNumberAndNotListed)
{
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Lia's record, the last, cut: it is named by its number, nothing of it shown.
    folder.writeBytes(FichaSocio::fileName, folder.bytes(FichaSocio::fileName).chopped(100));
    w = static_cast<Soc231B*>(WindowRegistry::instance().load(QStringLiteral("Soc231B")));
    ASSERT_TRUE(w);
    MSFlexGrid* members = grid("Grid2");
    QStringList nomes;
    for (int r = 1; r < members->Rows(); ++r)
        nomes << members->TextMatrix(r, 1);
    // The same names as with a whole file, since Lia owes nothing. That she could not be read
    // shows only in the message.
    EXPECT_EQ(nomes, (QStringList{"Ana Silva", "Rui Conceição"}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Ficou de fora da lista de sócios com saldo o registo nº 5 do ficheiro \"socsave.dbf\": "
                             "está cortado a meio (o ficheiro não termina num registo inteiro), e o sócio que "
                             "guardava não pode ser mostrado. Reponha uma cópia de segurança do ficheiro."));
}

// Rui's totals sound but their PrimReg and UltReg zeroed: his documents are
// where nothing finds them. Choosing him says why, not an empty panel alone.
TEST_F(Soc231BTest, AMemberWhoseDocumentChainIsLostIsToldWhy)
{
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente t = contas.read<ContaCorrente>(rui);
    // The totals stay as they are, so Rui keeps his balance and his row in the member list. Only
    // the way from his account to his movements is lost.
    t.PrimReg = t.UltReg = 0;
    ASSERT_TRUE(contas.write(rui, t));
    contas.close();

    const RealMessageBoxes boxes;
    MSFlexGrid* members = grid("Grid2");
    members->setRow(rowOf(members, 4, QString::number(rui)));
    click("Botao2");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(
        QStringLiteral("Saldo desconhecido: os totais da conta não indicam onde estão os movimentos do sócio")))
        << boxes.texts[0].toStdString();
    // Just the heading: no document is shown, and the message above is what tells this apart from
    // a member who owes nothing.
    EXPECT_EQ(grid("GridDoc1")->Rows(), 1);
}
