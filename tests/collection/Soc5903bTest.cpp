// The batch payment requests as a user meets them: opened from the menu and
// its shortcut image, members selected by filters, added and removed by hand,
// the letters previewed, and the e-mail messages handed to the e-mail window.
#include "OCX/Quilla/Txt.h"
#include "OCX/Vindal/ChBx.h"
#include "OCX/frame/ControlBase.h"
#include "app/Registration.h"
#include "collection/windows/Soc5903b.h"
#include "core/headers/EscritorDesenho.h"
#include "core/headers/ItemCabecalho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/fs/WriteFaults.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDataFolder.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a letterhead drawing with one text item, CABECALHO. That word then appears in the spool
// once for each letter printed with a letterhead, which lets the tests count letters and find
// their pages.
void cabecalho()
{
    ItemCabecalho med;
    med.Tipo = "MED";
    ItemCabecalho texto;
    texto.Tipo = "TEXTO";
    texto.Texto = "CABECALHO";
    texto.FontName = "Liberation Sans";
    texto.FontSize = 12;
    texto.Left = 1;
    texto.top = 0.2;
    texto.Width = 10;
    texto.Height = 1;
    EscritorDesenho<ItemCabecalho> w;
    // atribuir is given the fields to store, so this first entry carries only its type;
    // acrescentar then closes the entry and the next one begins.
    w.atribuir(med, &ItemCabecalho::Tipo);
    w.acrescentar();
    w.atribuir(texto, &ItemCabecalho::Tipo, &ItemCabecalho::Texto, &ItemCabecalho::FontName, &ItemCabecalho::FontSize,
               &ItemCabecalho::Left, &ItemCabecalho::top, &ItemCabecalho::Width, &ItemCabecalho::Height);
    w.acrescentar();
    // gravar gives a value that counts as true when it fails, hence ASSERT_FALSE.
    ASSERT_FALSE(w.gravar("soccab3.inf"));
}

// Fixture with eight members, numbered 1 to 8, each made for a different case of the selection:
// balances of 10, 20, 1000, -5, 0, 7, 3 and 3, with and without an e-mail address, one with a
// collector, one cancelled and one whose only document is dated after today.
struct Soc5903bTest : ::testing::Test {
    void SetUp() override
    {
        Registration::RegistarJanelas(WindowRegistry::instance());
        // Today is also the cut-off date that the print panel proposes, so the pinned day decides
        // which documents get a letter.
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        b.category(1, QStringLiteral("Efectivo"), 60);
        b.collector(2, QStringLiteral("Sede Norte"));
        ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("1"));
        b.email(ana, QStringLiteral("ana@exemplo.pt"));
        b.debit(ana, "01-01-2026", 10.0);
        bruno = b.member(QStringLiteral("Bruno Reis"), QStringLiteral("2"));
        // Has an at sign but is not accepted as an address, so Bruno is counted among those
        // without e-mail and still gets a letter.
        b.email(bruno, QStringLiteral("a@b"));
        b.assignCollector(bruno, 2);
        b.debit(bruno, "01-02-2026", 20.0);
        carla = b.member(QStringLiteral("Carla Sousa"), QStringLiteral("3"));
        // Just above the proposed upper limit of 999,99, so Carla enters only through a wider
        // range or by hand.
        b.debit(carla, "01-02-2026", 1000.0);
        duarte = b.member(QStringLiteral("Duarte Lima"), QStringLiteral("4"));
        b.credit(duarte, "01-02-2026", 5.0);
        eva = b.member(QStringLiteral("Eva Cruz"), QStringLiteral("5"));
        // The debit is made first and its record number handed to the payment, which settles it in
        // full and leaves Eva with a zero balance.
        b.payment(eva, "02-02-2026", {b.debit(eva, "01-02-2026", 5.0)});
        filipe = b.member(QStringLiteral("Filipe Mota"), QStringLiteral("6"));
        b.debit(filipe, "01-04-2026", 7.0);  // after today: no letter at today's cut-off
        gil = b.member(QStringLiteral("Gil Saiu"), QStringLiteral("7"));
        // The identity card number is the way to find Gil, whom the lookup by member number
        // refuses once he is cancelled.
        b.ficha(gil).NumBI = QStringLiteral("BI777");
        b.cancel(gil);
        b.debit(gil, "01-01-2026", 3.0);
        helena = b.member(QStringLiteral("Helena Paz"), QStringLiteral("8"));
        b.debit(helena, "01-01-2026", 3.0);
        b.write();
        cabecalho();
    }
    void TearDown() override
    {
        WindowRegistry::instance().unloadAll();
        // Runs the deletions still waiting in the event queue, so that no window of this test
        // lives on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpreCxTxt::closeSpool();
        Clock::unpin();
    }

    soc* principal() { return static_cast<soc*>(WindowRegistry::instance().load("soc")); }
    // Opens the window from the menu and keeps it in w. The result is null if the command is
    // absent, disabled or labelled differently, or if the window is of another type or not
    // visible.
    Soc5903b* abrir()
    {
        QAction* comando = principal() ? principal()->comando(QStringLiteral("mnu0408")) : nullptr;
        if (!comando || comando->text() != QStringLiteral("Pedidos de Liquidação") || !comando->isEnabled())
            return nullptr;
        comando->trigger();
        w = qobject_cast<Soc5903b*>(WindowRegistry::instance().find("Soc5903b"));
        return w && w->isVisible() ? w : nullptr;
    }
    void clicar(const char* nome, int indice = -1) const
    {
        QWidget* c = Controlo(*w, nome, indice);
        ASSERT_TRUE(c && c->isVisible() && c->isEnabled()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    }
    // Selects the old content first, so the text typed replaces it. Return starts the lookup or
    // removal tied to the box; with enter false the value just stays in the box until a button
    // uses it.
    void teclar(const char* caixa, const QString& texto, bool enter = true) const
    {
        Txt* c = Controlo<Txt>(*w, caixa);
        c->box()->setFocus();
        c->box()->selectAll();
        QTest::keyClicks(c->box(), texto);
        if (enter)
            QTest::keyClick(c->box(), Qt::Key_Return);
    }
    QString legenda(const char* nome) const { return TextoMostrado(Controlo(*w, nome)); }
    // Member numbers in the order of the list, without the heading in row 0; an added member
    // therefore shows up at the end.
    QStringList numeros() const
    {
        QStringList r;
        for (int i = 1; i < w->Grid2()->Rows(); ++i)
            r << w->Grid2()->TextMatrix(i, 1);
        return r;
    }
    // Title and the two counters, as the user reads them.
    QString estado() const { return legenda("Label3") + " / " + legenda("Label47") + " / " + legenda("Label46"); }
    // Uses click() and not a mouse event, so it also works on a button whose panel is closed,
    // which clicar would refuse.
    void opcao(const char* nome, int indice = -1) const { Controlo<QRadioButton>(*w, nome, indice)->click(); }
    // The selection panel is up after loading and goes away with each selection, so Botao5 is
    // pressed only when the panel has to be brought back.
    void seleccionar() const
    {
        if (!Controlo(*w, "Frame3")->isVisible())
            clicar("Botao5");
        clicar("Botao8");
    }
    // Puts the page number before each text, as in "2:Helena Paz", so that a test can check on
    // which page a letter falls. The preview window must still be loaded, as it holds the name of
    // the spool file.
    QStringList spool() const
    {
        auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
        EXPECT_TRUE(v && v->isVisible());
        QStringList textos;
        if (!v)
            return textos;
        ImpreCxTxt::closeSpool();
        for (const CxTxt& c : ImpreCxTxt::readSpool(v->Directorio()->caption()))
            textos << QStringLiteral("%1:%2").arg(c.Pagina).arg(c.Texto);
        return textos;
    }

    TempDataFolder folder;
    DataFolderBuilder b;
    MessageRecorder mensagens;
    Soc5903b* w = nullptr;
    // Internal codes returned by the builder, not the member numbers "1" to "8" that the user
    // types and sees.
    int ana = 0, bruno = 0, carla = 0, duarte = 0, eva = 0, filipe = 0, gil = 0, helena = 0;
};

}  // namespace

TEST_F(Soc5903bTest, OpensFromItsMenuCommandAndFromShortcutImage7)
{
    principal()->Nivel()->setCaption("1");
    ASSERT_TRUE(abrir());
    EXPECT_TRUE(Controlo(*w, "Frame3")->isVisible()) << "the selection panel is up at load";
    EXPECT_EQ(legenda("Label3"), "Relação de Sócios Seleccionados");
    EXPECT_FALSE(Controlo(*w, "Botao3")->isVisible()) << "the settings only at level 9";
    EXPECT_TRUE(principal()->isEnabled()) << "modeless, the main window stays enabled";
    // Unloads the main window as well, so the shortcut is tried on a newly loaded one. The old w
    // is stale from here until it is looked up again below.
    WindowRegistry::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    soc* p = principal();
    QWidget* atalho = Controlo(*p, "Bot", 7);  // the shortcut image
    ASSERT_TRUE(atalho);
    QTest::mouseClick(atalho, Qt::LeftButton, {}, atalho->rect().center());
    w = qobject_cast<Soc5903b*>(WindowRegistry::instance().find("Soc5903b"));
    ASSERT_TRUE(w && w->isVisible());
}

TEST_F(Soc5903bTest, FiltersSelectOwingMembersAndEachSelectionReplacesTheList)
{
    ASSERT_TRUE(abrir());
    EXPECT_EQ(legenda("Txt3"), "0,01");
    EXPECT_EQ(legenda("Txt4"), "999,99");
    seleccionar();
    // In credit, above 999,99, settled to 0 and cancelled: out.
    EXPECT_EQ(numeros(), QStringList({"1", "2", "6", "8"}));
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (4) / 1 / 3") << "\"a@b\" is no address";
    EXPECT_FALSE(Controlo(*w, "Frame3")->isVisible());

    const struct {
        const char* opcao;
        QStringList esperados;
        QString estado;
    } casos[] = {
        {"Option2", {"1"}, "Relação de Sócios Seleccionados (1) / 1 / 0"},
        {"Option3", {"6", "8"}, "Relação de Sócios Seleccionados (2) / 0 / 2"},  // "a@b" under neither
        {"Option4", {"1", "2", "6", "8"}, "Relação de Sócios Seleccionados (4) / 1 / 3"},
    };
    // Each round clears what the last one listed. Option4, which does not filter by e-mail, comes
    // last and so leaves that filter off for the steps that follow.
    for (const auto& c : casos) {
        clicar("Botao5");
        opcao(c.opcao);
        clicar("Botao8");
        EXPECT_EQ(numeros(), c.esperados) << c.opcao;
        EXPECT_EQ(estado(), c.estado) << c.opcao;
    }

    // "00 - Secretaria" alone: the members without a collector.
    clicar("Botao5");
    Controlo<QComboBox>(*w, "Combo4")->setCurrentIndex(0);
    clicar("Botao8");
    // Bruno is the one who drops out, as he is assigned to collector 2.
    EXPECT_EQ(numeros(), QStringList({"1", "6", "8"}));

    // A wide balance range takes credit and large debts, never a zero balance.
    clicar("Botao5");
    Controlo<QComboBox>(*w, "Combo4")->setCurrentIndex(1);
    teclar("Txt3", "-10", false);
    teclar("Txt4", "2000", false);
    clicar("Botao8");
    // From -10 to 2000 the range now takes Duarte at -5 and Carla at 1000. Eva's zero lies inside
    // it too but is still left out, and so is Gil, who is cancelled.
    EXPECT_EQ(numeros(), QStringList({"1", "2", "3", "4", "6", "8"}));

    // A member added by hand is gone after the next selection.
    clicar("Botao5");
    teclar("Txt3", "0.01", false);
    teclar("Txt4", "999.99", false);
    EXPECT_EQ(legenda("Txt4"), "999.99");  // as typed: the keypad's point is read as the decimal one
    clicar("Botao8");
    // Return looks Carla up, and the button then adds her at the end of the list. Her 1000 is
    // above the limit of 999,99, which binds the selection but not adding by hand; having no
    // address, she raises the second counter from 3 to 4.
    teclar("Nsoc", "3");
    clicar("BtImg6", 1);
    EXPECT_EQ(numeros(), QStringList({"1", "2", "6", "8", "3"}));
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (5) / 1 / 4");
    seleccionar();
    EXPECT_EQ(numeros(), QStringList({"1", "2", "6", "8"}));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
}

TEST_F(Soc5903bTest, TheAddingPanelLookupsConfirmingTwiceAndRemovals)
{
    ASSERT_TRUE(abrir());
    clicar("Botao6");
    teclar("Nsoc", "99");
    EXPECT_EQ(mensagens.texts().last(), "Nº de Sócio não atribuido.");
    teclar("Nsoc", "7");
    EXPECT_EQ(mensagens.texts().last(), "Nº de Sócio não atribuido.") << "by number: active members only";
    teclar("Txt16", "BI777");
    EXPECT_EQ(legenda("Nome"), "Gil Saiu") << "by identity card: cancelled members too";
    // Cdint carries the internal code of the member found by a lookup; it is a different label
    // from CodInt, which takes a code in from the member search.
    EXPECT_EQ(w->hiddenLabel("Cdint")->caption(), QString::number(gil));
    teclar("Txt17", "000");
    EXPECT_EQ(mensagens.texts().last(), "Nº de Contribuinte não atribuido.");

    teclar("Nsoc", "5");
    clicar("BtImg6", 1);
    EXPECT_EQ(mensagens.texts().last(), "O sócio não tem documentos em atraso.");
    // Only the heading is left: the refused member did not get into the list.
    EXPECT_EQ(w->Grid2()->Rows(), 1);

    // Duarte's balance is -5, so having a pending document is enough here, whereas Eva with none
    // was refused.
    teclar("Nsoc", "4");
    clicar("BtImg6", 1);
    EXPECT_EQ(numeros(), QStringList({"4"})) << "a member in credit is added by hand";
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (1) / 0 / 1");
    EXPECT_EQ(legenda("Nome"), "") << "the panel is emptied, the number stays";
    EXPECT_EQ(legenda("Nsoc"), "4");
    // One animation for the one member really added; Eva's refusal started none.
    EXPECT_EQ(w->animacoes(), 1);

    // Confirming him again: asked, Yes, and refused.
    const qsizetype antes = mensagens.texts().size();
    clicar("BtImg6", 1);
    ASSERT_EQ(mensagens.texts().size(), antes + 2);
    EXPECT_EQ(mensagens.texts()[antes], "O sócio já foi seleccionado...\nDeseja adicionar novamente?");
    EXPECT_EQ(mensagens.texts()[antes + 1], "Sócio já adicionado.");
    EXPECT_EQ(numeros(), QStringList({"4"}));

    // Handed in by the member search through CodInt.
    w->hiddenLabel("CodInt")->setCaption(QString::number(ana));
    // Setting the caption is enough to add Ana, with no button pressed.
    EXPECT_EQ(numeros(), QStringList({"4", "1"}));
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (2) / 1 / 1");
    // Put back to 0 once the code has been used, so the same member can be handed in again as a
    // change.
    EXPECT_EQ(w->hiddenLabel("CodInt")->caption(), "0");

    // Removals by number: a number not listed, then down to none.
    teclar("Txt1", "99");
    EXPECT_EQ(mensagens.texts().last(), "Nº de Sócio Não encontrado ou já removido da selecção...");
    teclar("Txt1", "1");
    EXPECT_EQ(numeros(), QStringList({"4"}));
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (1) / 0 / 1");
    teclar("Txt1", "4");
    EXPECT_EQ(w->Grid2()->Rows(), 1);
    // With nobody left the title loses its count in brackets and does not show (0).
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados / 0 / 0");
}

TEST_F(Soc5903bTest, PrintResetsTheOrderAndLettersSkipMembersWithEmailOrWithoutDocuments)
{
    ASSERT_TRUE(abrir());
    seleccionar();
    // The print panel is still closed here, so this goes through opcao; it gives the button below
    // an order to reset.
    opcao("Option1", 1);
    clicar("Botao2");  // only reached from the print panel's order; the button resets it
    EXPECT_TRUE(Controlo<QRadioButton>(*w, "Option1", 0)->isChecked());
    EXPECT_EQ(numeros(), QStringList({"1", "2", "6", "8"}));
    clicar("Botao9");
    opcao("Option1", 1);
    EXPECT_EQ(numeros(), QStringList({"1", "2", "6", "8"})) << "names happen to sort alike";
    clicar("Botao2");
    EXPECT_TRUE(Controlo<QRadioButton>(*w, "Option1", 0)->isChecked());
    EXPECT_EQ(legenda("Txt12"), "15-03-2026");
    Controlo<ChBx>(*w, "cabecalho")->writePressed(true);

    // Ana has an address and Check4 is ticked; Filipe's documents come after the cut-off.
    clicar("Botao10");
    // Bruno and Helena are left: Ana is to be reached by e-mail, and Filipe's only document is
    // dated 01-04-2026, after the cut-off of 15-03-2026.
    QStringList textos = spool();
    EXPECT_TRUE(textos.contains("1:Bruno Reis")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("2:Helena Paz"));
    EXPECT_FALSE(textos.join('|').contains("Ana Silva"));
    EXPECT_FALSE(textos.join('|').contains("Filipe Mota"));
    // One letterhead for each letter, so two letters in all.
    EXPECT_EQ(textos.filter("CABECALHO").size(), 2);
    // Closed before the next print, so the second reading cannot pick up this preview.
    WindowRegistry::instance().unload("VaCrv");

    // Without Check4: three letters, each from a new page with its letterhead.
    Controlo<ChBx>(*w, "Check4")->writePressed(false);
    clicar("Botao10");
    textos = spool();
    // Ana joins because her address no longer keeps her out, while Filipe stays out on account of
    // the date. The prefixes show one letterhead on each of the three pages.
    EXPECT_EQ(textos.filter("CABECALHO"), QStringList({"1:CABECALHO", "2:CABECALHO", "3:CABECALHO"}));
    EXPECT_TRUE(textos.contains("1:Ana Silva"));
    EXPECT_TRUE(textos.contains("2:Bruno Reis"));
    EXPECT_TRUE(textos.contains("3:Helena Paz"));
    auto* v = static_cast<VaCrv*>(WindowRegistry::instance().find("VaCrv"));
    EXPECT_EQ(TextoMostrado(v->Info()), "Pedido de Liquidação");
    // One entry for each of the three pages.
    EXPECT_EQ(v->Combo1()->count(), 3);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join('|').toStdString();
}

TEST_F(Soc5903bTest, ASpoolThatCannotBeWrittenShowsAMessageAndNothingIsPrinted)
{
    ASSERT_TRUE(abrir());
    seleccionar();
    clicar("Botao2");
    {
        // Writing fails only while this object lives; the block ends it before the results are
        // checked.
        WriteFaults falha(1);
        clicar("Botao10");
    }
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts()[0].startsWith("Não foi possível preparar os pedidos de liquidação."));
    const auto* v = WindowRegistry::instance().find("VaCrv");
    // The preview window may not be loaded at all or may be loaded but hidden; both count as not
    // shown.
    EXPECT_FALSE(v && v->isVisible());
}

TEST_F(Soc5903bTest, EmailMessagesHandedToTheEmailWindowOncePerMember)
{
    ASSERT_TRUE(abrir());
    seleccionar();
    clicar("BtImg10");
    // The limit date starts out empty, and the first try below goes ahead without filling it in.
    EXPECT_EQ(legenda("Txt20"), "00-00-0000");
    EXPECT_EQ(legenda("Txt21"), "Pedido de Liquidação de Documentos");
    // No date: no document qualifies.
    clicar("BtImg2");
    WindowBase* mail = WindowRegistry::instance().find("socMail");
    ASSERT_TRUE(mail && mail->isVisible());
    auto* lista = Controlo<MSFlexGrid>(*mail, "Grid1");
    // The e-mail window opens all the same, with just the heading in its list.
    EXPECT_EQ(lista->Rows(), 1);
    EXPECT_EQ(mail->hiddenLabel("PLiq")->caption(), "1");

    // Ana's document is dated on the limit: in. Bruno's "a@b" is no address.
    clicar("BtImg10");
    teclar("Txt20", "01-01-2026", false);
    clicar("BtImg2");
    // The window stayed open, so the same list pointer is still good. This has to be an ASSERT,
    // since the next lines read row 1.
    ASSERT_EQ(lista->Rows(), 2);
    EXPECT_EQ(lista->TextMatrix(1, 0), "1");
    EXPECT_EQ(lista->TextMatrix(1, 1), "Ana Silva");
    EXPECT_EQ(lista->TextMatrix(1, 2), "ana@exemplo.pt");
    // The internal code goes along with the number and name shown to the user.
    EXPECT_EQ(lista->TextMatrix(1, 3), QString::number(ana));
    EXPECT_TRUE(lista->TextMatrix(1, 5).contains("Ana Silva<br><br>"));
    EXPECT_TRUE(lista->TextMatrix(1, 5).contains("charset=utf-8"));
    EXPECT_EQ(TextoMostrado(Controlo(*mail, "Numtot")), "1");
    EXPECT_EQ(TextoMostrado(Controlo(*mail, "txtSubject")), "Pedido de Liquidação de Documentos");
    const QStringList anexos = TextoMostrado(Controlo(*mail, "txtAttach")).split(';');
    // The attachments are one text separated by semicolons, with the logo first.
    ASSERT_EQ(anexos.size(), 3);
    EXPECT_TRUE(anexos[0].endsWith("logo.jpg"));
    EXPECT_FALSE(Controlo(*w, "Fr5")->isVisible());

    // A second "Continuar" queues nobody twice.
    clicar("BtImg10");
    clicar("BtImg2");
    // Ana is already in the list from the pass before, so neither the rows nor the total grow.
    EXPECT_EQ(lista->Rows(), 2);
    EXPECT_EQ(TextoMostrado(Controlo(*mail, "Numtot")), "1");
}

// In the list of the batch: "o" twice goes from Óscar on to Osvaldo.
TEST_F(Soc5903bTest, ARepeatedTypeAheadKeyMovesOnInTheList)
{
    b.debit(b.member(QStringLiteral("Óscar Neves"), QStringLiteral("9")), "01-01-2026", 2.0);
    b.debit(b.member(QStringLiteral("Osvaldo Reis"), QStringLiteral("10")), "01-01-2026", 2.0);
    // The set-up has already written the folder, so the two new members need a second write before
    // the window reads it.
    b.write();
    ASSERT_TRUE(abrir());
    seleccionar();
    ASSERT_EQ(numeros(), QStringList({"1", "2", "6", "8", "9", "10"}));
    MSFlexGrid* g = w->Grid2();
    g->setFocus();
    g->setRow(1);
    // Column 2 holds the names, and the type-ahead looks in the current column.
    g->setCol(2);
    QList<int> linhas;
    for (const Qt::Key tecla : {Qt::Key_O, Qt::Key_O, Qt::Key_O, Qt::Key_A}) {
        QTest::keyClick(g, tecla);
        linhas << g->Row();
    }
    // The rows are Ana, Bruno, Filipe, Helena, Óscar and Osvaldo. O finds Óscar in row 5, so the
    // accent is ignored, then Osvaldo in row 6, and stays there as none follows; A is a new key
    // and goes back to row 1.
    EXPECT_EQ(linhas, QList<int>({5, 6, 6, 1}));
}

TEST_F(Soc5903bTest, DeleteKeyRemovesTheCurrentRowAndANumberBoxPutsBackItsValue)
{
    ASSERT_TRUE(abrir());
    // A member number that is no number goes back to the value of the load.
    teclar("Socio2", "", false);
    Controlo<Txt>(*w, "Socio1")->box()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(legenda("Socio2"), "8");
    clicar("Botao8");
    ASSERT_EQ(numeros(), QStringList({"1", "2", "6", "8"}));

    MSFlexGrid* g = w->Grid2();
    g->setFocus();
    // Row 0 of the model is the heading, so index (2, 1) is the number of the second member,
    // Bruno. visualRect answers in viewport coordinates, which is why the click goes to the
    // viewport and not to the grid.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 1)).center());
    EXPECT_EQ(legenda("Txt1"), "2") << "entering a row names it for removal";
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(numeros(), QStringList({"1", "6", "8"}));
    // Bruno leaves the count of those without an address, 3 to 2; Ana's count of 1 is untouched.
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (3) / 1 / 2");
    g->setRow(1);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados (2) / 0 / 2");
    // No row is chosen again before these two: after each removal the grid has a current row of
    // its own, and Delete works on that one until only the heading is left.
    QTest::keyClick(g, Qt::Key_Delete);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(estado(), "Relação de Sócios Seleccionados / 0 / 0");
}
