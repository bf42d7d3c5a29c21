// The header designer as a user meets it: opened from the main menu, items added
// with the buttons, moved and sized with the mouse, edited through the panels,
// saved, previewed, and the field list shown with F12.
#include "OCX/Kestrin/BtImg.h"
#include "OCX/Quilla/Txt.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "core/windows/CabDesigner.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tests/core/cabdesigner/Desenhos.h"
#include "tests/core/mainwindow/MainWindowSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NumerosMostrados.h"
#include "tests/support/RecordLayout.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <cmath>

namespace {

using namespace layout;
using namespace desenhos;

// The designer's colour and file dialogs are replaced by queues, so a test puts its reply in
// `cores` or `ficheiros` before the click that would open the dialog. An empty queue stands for a
// cancelled dialog. The data folder, the recorded `messages` and the `answer` given to them are
// inherited from the main window fixture.
class Janela : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CabDesigner::setDialogos({[this](QWidget*, quint32) -> std::optional<quint32> {
                                      if (cores.isEmpty())
                                          return std::nullopt;
                                      return cores.takeFirst();
                                  },
                                  nullptr,
                                  [this](QWidget*, const QString&, const QString& nome, const QStringList&) {
                                      // The proposed name is noted before the queue is looked at,
                                      // so a test can check what the designer offered even when
                                      // the dialog then counts as cancelled.
                                      nomesPropostos << nome;
                                      return ficheiros.isEmpty() ? QString() : ficheiros.takeFirst();
                                  }});
    }
    void TearDown() override
    {
        // The replacements capture this fixture, so they are taken out before it is destroyed;
        // otherwise a later designer would call into a dead object.
        CabDesigner::setDialogos({});
        ImpreCxTxt::closeSpool();
        MainWindowTest::TearDown();
    }

    // Waits until the window is exposed and active, because `tecla` sends keys to the focused
    // control and focus needs an active window. Called again while a designer is open, it names
    // another header to that same window, with whatever question that raises.
    CabDesigner* abrir(const QString& ficheiro = "soccab2.inf")
    {
        CabDesigner* w = CabDesigner::Abrir(ficheiro, "Definir Cabeçalho dos Recibos");
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static QWidget* c(CabDesigner* w, const char* nome) { return Controlo(*w, nome); }
    static QWidget* canvas(CabDesigner* w) { return w->findChild<QWidget*>("Picture2"); }
    static void clicar(CabDesigner* w, const char* nome)
    {
        QWidget* b = c(w, nome);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // Presses and moves but does not release, so a test can look at the boxes in mid-drag and then
    // release for itself. The move event is built by hand because it must say that no button
    // changed while the left one is held. Points are pixels inside `alvo`.
    static void arrastar(QWidget* alvo, QPoint de, QPoint ate)
    {
        QTest::mousePress(alvo, Qt::LeftButton, {}, de);
        QMouseEvent mover(QEvent::MouseMove, QPointF(ate), alvo->mapToGlobal(QPointF(ate)), Qt::NoButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(alvo, &mover);
    }
    // A key as the user presses it: to the control with the focus.
    static void tecla(CabDesigner* w, Qt::Key k)
    {
        QWidget* alvo = QApplication::focusWidget();
        // A focused widget outside this designer is passed over and the window gets the key
        // itself, so a focus left elsewhere cannot swallow it.
        QTest::keyClick(alvo && w->isAncestorOf(alvo) ? alvo : w, k);
    }
    static QString mostra(CabDesigner* w, const char* caixa) { return static_cast<Txt*>(c(w, caixa))->Texto(); }
    static void teclar(CabDesigner* w, const char* caixa, const QString& novo)
    {
        // The box is emptied with a key and filled key by key, so its own key handling runs:
        // typing "1.25" gives "1,25". Setting the text directly would pass that by.
        QLineEdit* e = static_cast<Txt*>(c(w, caixa))->box();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, novo);
    }
    static bool marcada(CabDesigner* w, const char* nome)
    {
        return static_cast<ControlBase*>(c(w, nome))->readMember("Pressed").toBool();
    }
    // Records are 472 bytes and counted from 1: record 1 is the document, and the items follow.
    // Record 2 starts at byte 472. Past the end of the file the result is empty, not an error.
    QByteArray r(const QString& nome, int n) const { return folder.bytes(nome).mid((n - 1) * 472, 472); }

    // Taken from the front, one for each dialog opened.
    QList<quint32> cores;
    QStringList ficheiros, nomesPropostos;
};

}  // namespace

TEST_F(Janela, BothMenuCommandsOpenTheDesignerOnTheirFiles)
{
    // Just the listings header exists, so the receipts command has to make soccab2.inf, and the
    // width of 19 seen later shows that the copy was loaded.
    folder.writeBytes("soccab.inf", desenho({med(3, 19), texto(0, 0, 4, 1, "Clube")}));
    soc* principal = start();
    QAction* recibos = principal->comando("mnu0242");
    ASSERT_TRUE(recibos && recibos->isEnabled());
    recibos->trigger();
    auto* w = qobject_cast<CabDesigner*>(loaded("CabDesigner"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(static_cast<ControlBase*>(c(w, "Lb6"))->readMember("Caption"), "Definir Cabeçalho dos Recibos");
    EXPECT_EQ(w->windowTitle(), "Definir Cabeçalho dos Recibos") << "the title bar names the receipts too";
    EXPECT_EQ(w->hiddenLabel("OpFile")->caption(), "soccab2.inf");
    EXPECT_EQ(folder.bytes("soccab2.inf"), folder.bytes("soccab.inf")) << "a missing receipts header starts as a copy";
    EXPECT_EQ(mostra(w, "Txt2"), "19");
    EXPECT_TRUE(principal->isEnabled()) << "the opener stays usable";

    principal->comando("mnu029")->trigger();
    EXPECT_EQ(loaded("CabDesigner"), w) << "one designer, given the new file and title";
    EXPECT_EQ(static_cast<ControlBase*>(c(w, "Lb6"))->readMember("Caption"),
              "Definições do Cabeçalho nas Listagens");
    EXPECT_EQ(w->windowTitle(), "Definições do Cabeçalho nas Listagens");
    EXPECT_EQ(w->hiddenLabel("OpFile")->caption(), "soccab.inf");
    // Nothing was changed in the design, so neither the copy nor the switch to the other file has
    // anything to ask.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Janela, ATextAndAPictureAreAddedSavedAndPreviewed)
{
    QImage azul(40, 40, QImage::Format_RGB32);
    // One solid colour lets a single pixel of the preview prove that the picture was drawn.
    azul.fill(Qt::blue);
    ASSERT_TRUE(azul.save(folder.file("emblema.bmp")));
    CabDesigner* w = abrir();
    EXPECT_EQ(mostra(w, "Txt1"), "5,4");
    EXPECT_EQ(static_cast<QComboBox*>(c(w, "Combo2"))->currentText(), "10");

    clicar(w, "Botao2");
    QWidget* tela = canvas(w);
    // The new text is at the corner and measures 1.72 by 0.45 cm, about 65 by 17 pixels at 37.8
    // pixels per cm. Pixel 20, 8 is therefore in its middle, away from the bands that resize.
    QTest::mouseClick(tela, Qt::LeftButton, {}, {20, 8});
    EXPECT_EQ(mostra(w, "Comp"), "1,72");
    EXPECT_TRUE(c(w, "FRA2")->isVisible());
    EXPECT_FALSE(c(w, "FRA1")->isVisible());
    teclar(w, "Topo", "1.25");  // the full stop types the decimal comma
    QTest::keyClick(static_cast<Txt*>(c(w, "Topo"))->box(), Qt::Key_A);
    EXPECT_EQ(mostra(w, "Topo"), "1,25") << "a letter is refused";

    auto* tipo = static_cast<QComboBox*>(c(w, "Combo1"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    // Stops here if the key did not change the kind, since the button would then add a second text
    // and the later checks would mislead.
    ASSERT_EQ(tipo->currentText(), "Imagem");
    clicar(w, "Botao2");
    ficheiros << folder.file("emblema.bmp");
    // The text now sits 1.25 cm down, about 47 pixels, so this point falls on the new picture
    // alone. The double click opens the file dialog, which takes the path queued above.
    QTest::mouseDClick(tela, Qt::LeftButton, {}, {20, 20});
    EXPECT_TRUE(nomesPropostos.contains(QString())) << "a new picture has no path";

    clicar(w, "Botao8");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], (Message{QMessageBox::Information, "O ficheiro soccab2.inf foi gravado com sucesso."}));
    // The document, the text and the picture, one record each, the items in the order they were
    // added.
    ASSERT_EQ(folder.bytes("soccab2.inf").size(), 3 * 472);
    EXPECT_EQ(r("soccab2.inf", 2).mid(362, 8), f64(1.25));
    // The full path was chosen, but a picture in the data folder is stored by its bare name.
    EXPECT_EQ(r("soccab2.inf", 3).mid(372, 11), "emblema.bmp");

    clicar(w, "Botao5");
    auto* previsao = qobject_cast<VaCrv*>(loaded("VaCrv"));
    ASSERT_TRUE(previsao);
    EXPECT_TRUE(previsao->isVisible());
    EXPECT_EQ(previsao->Combo1()->count(), 1);
    // The picture, 2.5 cm wide at the document's corner, drawn 0.3 cm right on the preview's page.
    EXPECT_EQ(previsao->P1().pixelColor(int(1.5 * 37.8), int(1.5 * 37.8)), QColor(Qt::blue));
    EXPECT_TRUE(w->isEnabled()) << "the designer stays usable beside its preview";

    clicar(w, "Botao1");
    // The closed window is deleted by a deferred event, which plain event processing may leave
    // waiting. Sending it here makes the next check see the window really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(loaded("CabDesigner"));
    EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty());
}

TEST_F(Janela, TheMouseMovesAndSizesItemsOnTheCanvas)
{
    CabDesigner* w = abrir();
    clicar(w, "Botao2");
    QWidget* tela = canvas(w);
    QTest::mouseClick(tela, Qt::LeftButton, {}, {20, 8});
    ASSERT_EQ(mostra(w, "Esq"), "0,00");

    // Pressed in the middle and dragged 38 pixels (570 twips) right: moved, the boxes not yet.
    arrastar(tela, {20, 8}, {58, 8});
    EXPECT_EQ(mostra(w, "Esq"), "0,00");
    QTest::mouseRelease(tela, Qt::LeftButton, {}, {58, 8});
    // 38 pixels are 570 twips, and 570 / 567 is 1.0053 cm, which the click rounds to 1,01.
    EXPECT_EQ(mostra(w, "Esq"), "1,01");

    // Pressed within 0.2 cm of the right edge (at 1.01 + 1.72 cm) and dragged: the width follows, rounded.
    const int direita = int((1.01 + 1.72) * 37.8) - 3;
    arrastar(tela, {direita, 8}, {direita + 40, 8});
    // The press is at pixel 100 and the drag ends at 140, which is 2100 twips or 3.70 cm. Less the
    // left edge at 1.01, that is 2.69. From an unrounded edge at 1.0053 it would read 2,70, so
    // this also shows that the click rounded the stored position.
    EXPECT_EQ(mostra(w, "Comp"), "2,69");
    QTest::mouseRelease(tela, Qt::LeftButton, {}, {direita + 40, 8});
    // A move with no button held just sets the pointer shape. The right edge is now at 3.70 cm,
    // about pixel 140, so 138 is inside its band, and 8 is still above the bottom band, whose
    // north-south shape would win.
    QMouseEvent passar(QEvent::MouseMove, QPointF(direita + 38, 8), tela->mapToGlobal(QPointF(direita + 38, 8)),
                       Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(tela, &passar);
    EXPECT_EQ(tela->cursor().shape(), Qt::SizeHorCursor);

    // The right button's menu sends the item to the back; Delete removes the selected item.
    clicar(w, "Botao2");
    // The first text now starts at about pixel 38, so this press reaches the second one, new at
    // the corner. The press alone selects it and brings up the menu.
    QTest::mousePress(tela, Qt::RightButton, {}, {5, 5});
    auto* menu = w->findChild<QMenu*>("Px");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Posicionamento");
    auto* tras = menu->findChild<QAction*>("Pxs1");
    ASSERT_TRUE(tras);
    EXPECT_EQ(tras->text(), "Enviar Para Tráz");
    tras->trigger();
    // Triggering the action from code does not close the popup, and an open popup would take the
    // key pressed below.
    menu->hide();
    auto* lista = w->findChild<MSFlexGrid*>("Grid1");
    // Row 0 is the heading and row 1 the item furthest back; column 1 holds the item's number. The
    // second text, number 1, has gone behind number 0.
    EXPECT_EQ(lista->TextMatrix(1, 1), "1");
    EXPECT_EQ(lista->TextMatrix(2, 1), "0");
    tecla(w, Qt::Key_Delete);
    // The heading and one item are left: the right press had selected number 1, so that is the one
    // deleted.
    EXPECT_EQ(lista->Rows(), 2);
    EXPECT_EQ(lista->TextMatrix(1, 1), "0");
}

TEST_F(Janela, PanelsEditTheSelectedItem)
{
    CabDesigner* w = abrir();
    clicar(w, "Botao2");
    QWidget* tela = canvas(w);
    QTest::mouseClick(tela, Qt::LeftButton, {}, {20, 8});

    clicar(w, "ChBx5");
    EXPECT_EQ(std::tuple(marcada(w, "ChBx4"), marcada(w, "ChBx5"), marcada(w, "ChBx6")),
              std::tuple(false, true, false));
    // The alignment stays centred although no box is ticked any more; the saved record is checked
    // for it below.
    clicar(w, "ChBx5");  // unticking changes nothing
    clicar(w, "ChBx10");
    cores << 0x0000FF;
    clicar(w, "Borda");
    EXPECT_EQ(static_cast<ControlBase*>(c(w, "Borda"))->readMember("Backcolor").toUInt(), 0x0000FFu);

    // In-place editing: a double click opens the editor over the text; a click on the canvas writes it.
    QTest::mouseDClick(tela, Qt::LeftButton, {}, {20, 8});
    auto* editor = static_cast<Txt*>(w->findChild<QWidget*>("Txt3"));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Texto(), "Escreva o Texto");
    editor->box()->selectAll();
    QTest::keyClicks(editor->box(), "Grupo Desportivo");
    QTest::keyClick(editor->box(), Qt::Key_Delete);  // a key for the editor, not a deletion of the item
    // An empty part of the canvas, which is about 325 by 204 pixels while the text covers 65 by 17
    // at its corner. Until this click the typed text is in the editor alone.
    QTest::mouseClick(tela, Qt::LeftButton, {}, {250, 150});
    EXPECT_FALSE(editor->isVisible());

    clicar(w, "Botao8");
    const QByteArray t = r("soccab2.inf", 2);
    EXPECT_EQ(t.mid(46, 16), "Grupo Desportivo");
    EXPECT_EQ(t.mid(18, 4), f32(2)) << "centred";
    EXPECT_EQ(t.mid(34, 4), f32(1)) << "framed";
    // The frame's colour, kept in the record as a floating-point number.
    EXPECT_EQ(t.mid(38, 8), f64(0x0000FF));

    // With a picture selected the text colour reaches only its swatch.
    auto* tipo = static_cast<QComboBox*>(c(w, "Combo1"));
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Down);
    clicar(w, "Botao2");
    QTest::mousePress(tela, Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(tela, Qt::LeftButton, {}, {5, 5});
    cores << 0x00FF00;
    clicar(w, "Letra");
    clicar(w, "Botao8");
    // This test never chose 0x800000: it is the colour the text already had, so the green picked
    // with the picture selected did not reach it.
    EXPECT_EQ(r("soccab2.inf", 2).mid(210, 8), f64(0x800000));
    EXPECT_EQ(static_cast<ControlBase*>(c(w, "Letra"))->readMember("Backcolor").toUInt(), 0x00FF00u);
}

TEST_F(Janela, F12ShowsTheSavedFileAndAnOpenerAfterAbrirSavesItsOwnFile)
{
    folder.writeBytes("soccab.inf", desenho({med(3, 19), texto(0, 0, 4, 1, "Clube")}));
    // One record and a width of 10, against two records and 19 in soccab.inf, so the counts and
    // numbers below tell which file is being shown.
    folder.writeBytes("soccab4.inf", desenho({med(2, 10)}));
    const QByteArray extracto = folder.bytes("soccab4.inf"), listagens = folder.bytes("soccab.inf");
    CabDesigner* w = abrir("soccab4.inf");
    ficheiros << folder.file("soccab.inf");
    clicar(w, "Abrir");
    // The dialog is offered the window's own file, whatever is picked in it afterwards.
    EXPECT_EQ(nomesPropostos.value(0), "soccab4.inf");
    EXPECT_EQ(mostra(w, "Txt2"), "19");

    tecla(w, Qt::Key_F12);
    auto* campos = w->findChild<MSFlexGrid*>("GridF");
    ASSERT_TRUE(campos->isVisible());
    EXPECT_EQ(campos->Cols(), 25);
    // A heading and one record. The design taken from soccab.inf, with its two records, would give
    // three rows.
    EXPECT_EQ(campos->Rows(), 2) << "the window's own file as last saved";
    EXPECT_EQ(campos->TextMatrix(0, 18), "Nreg");
    EXPECT_EQ(campos->TextMatrix(1, 14), "2");
    tecla(w, Qt::Key_F12);
    EXPECT_FALSE(campos->isVisible());

    // The design taken by "Abrir" is not saved: naming another header asks, and "Não" drops it.
    answer = QMessageBox::No;
    // The same window is given the new name, so `w` stays valid and the returned pointer is not
    // needed. soccab2.inf does not exist yet and is made from soccab.inf once the question is
    // answered.
    abrir("soccab2.inf");
    answer = QMessageBox::Ok;
    clicar(w, "Botao8");
    // Taking a design with "Abrir" does not change which file the window saves to, and the dropped
    // design reached neither the file it was taken from nor the window's former one.
    EXPECT_EQ(folder.bytes("soccab4.inf"), extracto);
    EXPECT_EQ(folder.bytes("soccab.inf"), listagens);
    EXPECT_EQ(r("soccab2.inf", 2).mid(46, 5), "Clube") << "a copy of the listing header, saved under its own name";
}

// The designer is not modal: an opener may name the other header while one is
// open with changes not saved. "Sim" saves them into their own file first,
// "Não" drops them, "Cancelar" keeps the open header under its own title.
TEST_F(Janela, AnotherHeaderNamedWhileOneHasUnsavedChangesIsAskedAbout)
{
    folder.writeBytes("soccab.inf", desenho({med(3, 19), texto(0, 0, 4, 1, "Listagens")}));
    folder.writeBytes("soccab2.inf", desenho({med(3, 19), texto(0, 0, 4, 1, "Recibos")}));
    const QByteArray listagens = folder.bytes("soccab.inf"), recibos = folder.bytes("soccab2.inf");
    const QString tituloListagens = "Definições do Cabeçalho nas Listagens";
    const struct {
        QMessageBox::StandardButton resposta;
        QString aberto;
        // How many records soccab2.inf has on disk afterwards: the document and its text make 2,
        // and the text added in the test makes 3 if it was saved.
        int registosRecibos;
    } casos[] = {{QMessageBox::Yes, "soccab.inf", 3},
                 {QMessageBox::No, "soccab.inf", 2},
                 {QMessageBox::Cancel, "soccab2.inf", 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(int(caso.resposta));
        // The "Sim" round leaves a third record behind, so every round starts by putting the
        // original bytes back.
        folder.writeBytes("soccab2.inf", recibos);
        CabDesigner* w = abrir();
        answer = QMessageBox::Ok;
        CabDesigner::Abrir("soccab2.inf", "Definir Cabeçalho dos Recibos");
        EXPECT_TRUE(messages.isEmpty()) << "the same header named again: nothing to ask";
        // Adding a text is the unsaved change that makes naming the other header raise the
        // question.
        clicar(w, "Botao2");
        messages.clear();
        answer = caso.resposta;
        CabDesigner::Abrir("soccab.inf", tituloListagens);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages[0].text, "O documento soccab2.inf tem alterações que não foram gravadas. Deseja gravá-las "
                                    "antes de abrir soccab.inf?");
        EXPECT_EQ(w->hiddenLabel("OpFile")->caption(), caso.aberto);
        // Title and file must change together: after "Cancelar" both are still those of the
        // receipts.
        const QString titulo = caso.aberto == "soccab.inf" ? tituloListagens : "Definir Cabeçalho dos Recibos";
        EXPECT_EQ(static_cast<ControlBase*>(c(w, "Lb6"))->readMember("Caption"), titulo);
        EXPECT_EQ(w->windowTitle(), titulo);
        EXPECT_EQ(folder.bytes("soccab2.inf").size(), caso.registosRecibos * 472);
        EXPECT_EQ(folder.bytes("soccab.inf"), listagens);
        // Closes the designer so the next round opens a new one; an open window would be reused
        // with the design of the last round. The messages are then cleared because the next round
        // expects none at its start.
        unloadAllBut({});
        messages.clear();
    }
}

// The designer makes nothing before the user has answered: a missing header
// named while the open one has unsaved changes is not made when the answer is
// "Cancelar". And "Abrir" refuses a file that is not a header, naming it,
// leaving the design on screen as it was.
TEST_F(Janela, AMissingHeaderIsMadeOnlyAfterTheAnswerAndAFileThatIsNoHeaderIsRefused)
{
    folder.writeBytes("soccab.inf", desenho({med(3, 19), texto(0, 0, 4, 1, "Listagens")}));
    folder.writeBytes("soccab4.inf", desenho({med(2, 10)}));
    CabDesigner* w = abrir("soccab4.inf");
    // Leaves the open header with an unsaved change, without which the next call would not ask.
    clicar(w, "Botao2");
    answer = QMessageBox::Cancel;
    CabDesigner::Abrir("soccab2.inf", "Definir Cabeçalho dos Recibos");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("O documento soccab4.inf tem alterações"))
        << messages[0].text.toStdString();
    EXPECT_EQ(w->hiddenLabel("OpFile")->caption(), "soccab4.inf");
    EXPECT_FALSE(QFileInfo::exists(folder.file("soccab2.inf"))) << "nothing made before the answer";

    // Both contents are longer than one 472-byte record, so being too short for a record cannot be
    // the reason they are refused.
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"a picture", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00") + QByteArray(3000, '\x7F')},
        {"a text", QByteArray(2000, 'x')},
    };
    // Inside the loop `c` is the case and hides the fixture's lookup of the same name; `clicar`
    // and `mostra` still find the controls.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        folder.writeBytes("outro.inf", c.bytes);
        messages.clear();
        answer = QMessageBox::Ok;
        ficheiros << folder.file("outro.inf");
        clicar(w, "Abrir");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains("outro.inf") && messages[0].text.contains("não é um cabeçalho"))
            << messages[0].text.toStdString();
        EXPECT_EQ(mostra(w, "Txt2"), "10") << "the design on screen as it was";
        EXPECT_EQ(w->hiddenLabel("OpFile")->caption(), "soccab4.inf");
    }
}

TEST_F(Janela, ASaveThatFailsSaysWhyAndKeepsTheOldDesign)
{
    folder.writeBytes("soccab2.inf", desenho({med(3, 19)}));
    const QByteArray antigo = folder.bytes("soccab2.inf");
    CabDesigner* w = abrir();
    clicar(w, "Botao2");
    {
        // The old file is one record of 472 bytes and the new design needs two, 944 bytes, so the
        // write fails inside the second record. The limit ends with the block, before the results
        // are read.
        FileSizeLimit discoCheio(600);
        clicar(w, "Botao8");
    }
    // The old bytes survive only if the save does not write straight over the file, which would
    // have left it cut short.
    EXPECT_EQ(folder.bytes("soccab2.inf"), antigo);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    // The design's file and the reason, not an error number to guess the file from.
    EXPECT_EQ(messages[0].text, QStringLiteral("Não foi possível gravar o ficheiro \"soccab2.inf\": o disco está cheio."));
}

TEST_F(Janela, ATestPageThatCannotBeWrittenShowsNothingAndLeavesNoSpool)
{
    folder.writeBytes("soccab2.inf", desenho({med(3, 19), texto(1, 0.5, 5, 1, "Clube"), texto(7, 0.5, 5, 1, "Sede"),
                                              texto(13, 0.5, 5, 1, "Lisboa")}));
    CabDesigner* w = abrir();
    const QDir temporaria(GerirFicheiros::PastaTemporaria());
    // Listed beforehand, so temporary files already in the folder do not count against this test.
    const QStringList antes = temporaria.entryList({"CRV*.tmp"}, QDir::Files);
    {
        // Room for the first box of the page only.
        FileSizeLimit discoCheio(CxTxt::length + 10);
        // The first box takes `CxTxt::length` bytes and leaves room for 10 more, so the page fails
        // at its second text, with a part of it already on disk.
        clicar(w, "Botao5");
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.startsWith("Erro Nº 61")) << messages[0].text.toStdString();
    EXPECT_FALSE(loaded("VaCrv"));
    EXPECT_EQ(temporaria.entryList({"CRV*.tmp"}, QDir::Files), antes) << "the half-written page is removed";
    EXPECT_TRUE(ImpreCxTxt::openSpoolPath().isEmpty());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(Janela, ResizingMovesTheBarsAndWidensTheCanvasFrameFromTheirDesignPlaces)
{
    CabDesigner* w = abrir();
    const QSize design = w->size();
    // `antes` and `esperado` follow this order by position; a name added or moved here must be
    // matched in both, and in the loops' count of 7.
    const char* nomes[] = {"LB2", "HS1", "VS1", "Botao1", "Botao3", "LB1", "fr1"};
    QList<QRect> antes;
    for (const char* n : nomes)
        antes << c(w, n)->geometry();
    w->resize(design + QSize(100, 50));
    // `adjusted` with its last two values makes a control grow, and `translated` moves it. With
    // 100 more across and 50 more down, the horizontal bar, for one, goes down 50 and widens by
    // 100.
    const QRect esperado[] = {antes[0].adjusted(0, 0, 100, 50), antes[1].translated(0, 50).adjusted(0, 0, 100, 0),
                              antes[2].translated(100, 0).adjusted(0, 0, 0, 50), antes[3].translated(100, 0),
                              antes[4].translated(0, 50), antes[5].translated(0, 50).adjusted(0, 0, 100, 0),
                              antes[6].adjusted(0, 0, 0, 50)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c(w, nomes[i])->geometry(), esperado[i]) << nomes[i];
    // Goes through a larger size and back: places worked out from the previous size instead of the
    // design's could drift, and the last loop would show it.
    w->resize(design + QSize(300, 200));
    w->resize(design);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c(w, nomes[i])->geometry(), antes[i]) << nomes[i] << " back in its place";
}

// A header design written with numbers that are none, infinite or absurd opens
// with one message naming it; no box, list or field-list cell (F12) reads "nan"
// or "inf" whichever item is chosen, and the save writes every number repaired.
TEST_F(Janela, ADamagedDesignOpensToldShowsNoNanOrInfAndIsSavedRepaired)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    // 1e300 is a finite number, so a check for infinity alone would let this width through.
    ItemCabecalho doc = med(3, 1e300);
    doc.DistVert = nan;
    doc.DistHor = -inf;
    ItemCabecalho clube = texto(0.5, 0.5, 4, 1, "Clube");
    clube.FontSize = nan;
    clube.Alinhamento = float(nan);
    ItemCabecalho lisboa = texto(10, 0.5, -3, 1, "Lisboa");
    lisboa.FontSize = 1e300;
    // Its left edge is no number, so the item has no place to be drawn at, yet it must be kept.
    ItemCabecalho perdido = texto(nan, 0.5, 4, 1, "Perdido");
    ItemCabecalho imagem = foto(0.2, 1.8, 2, 1);
    imagem.FontSize = -inf;
    folder.writeBytes("soccab2.inf", desenho({doc, clube, lisboa, perdido, imagem}));
    QString larguraNoAviso;
    // Records and answers messages as the tests expect, and also reads the width box while the
    // message is up. The designer may not be loaded at that moment, hence the test of the cast.
    MsgBox::setSink([this, &larguraNoAviso](QMessageBox::Icon icon, const QString& text, auto) {
        messages.push_back({icon, text});
        if (auto* d = qobject_cast<CabDesigner*>(loaded("CabDesigner")))
            larguraNoAviso = mostra(d, "Txt2");
        return answer;
    });

    CabDesigner* w = abrir();
    EXPECT_EQ(larguraNoAviso, "8,6") << "the message shows over the design it speaks of, at a new design's width";
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], (Message{QMessageBox::Warning,
                                    "O modelo \"soccab2.inf\" tinha medidas ou tamanhos de letra inválidos, que foram "
                                    "corrigidos. Confira o modelo antes de o gravar."}));
    // The repaired width is 8.6 cm, so the text starting at 10 is outside. The one with no left
    // edge was put at the corner and is not counted.
    EXPECT_EQ(messages[1], (Message{QMessageBox::Information,
                                    "1 objecto(s) deste modelo estão fora dos limites do documento. Foram mantidos e "
                                    "são gravados com ele: aumente a altura ou o comprimento do documento para os "
                                    "ver."}))
        << "Lisboa, 10 cm in";
    EXPECT_EQ(NaoNumerosMostrados(*w).join(" | ").toStdString(), "");
    // Points in cm turned into pixels at 37.8 per cm. The last is on the picture, which runs from
    // 0.2 to 2.2 cm across and from 1.8 to 2.8 down.
    const QPoint itens[] = {{int(2.5 * 37.8), 37}, {int(10.5 * 37.8), 37}, {int(1.2 * 37.8), int(2.3 * 37.8)}};
    for (const QPoint& p : itens) {
        QTest::mouseClick(canvas(w), Qt::LeftButton, {}, p);
        EXPECT_EQ(NaoNumerosMostrados(*w).join(" | ").toStdString(), "") << p.x() << "," << p.y();
    }
    EXPECT_EQ(mostra(w, "Esq"), "0,20") << "the picture is the one chosen last";

    tecla(w, Qt::Key_F12);  // the field list shows the file as it stands
    auto* campos = w->findChild<MSFlexGrid*>("GridF");
    ASSERT_TRUE(campos->isVisible());
    // The repair so far is in the open design alone. The list reads the file, where the value is
    // still damaged, and shows a word in place of "nan".
    EXPECT_EQ(campos->TextMatrix(1, 7), "inválido") << "the document's DistVert as stored";
    EXPECT_EQ(NaoNumerosMostrados(*w).join(" | ").toStdString(), "");
    tecla(w, Qt::Key_F12);

    clicar(w, "Botao8");
    EXPECT_EQ(messages.last(), (Message{QMessageBox::Information, "O ficheiro soccab2.inf foi gravado com sucesso."}));
    const QByteArray gravado = folder.bytes("soccab2.inf");
    ASSERT_EQ(gravado.size(), 5 * 472) << "every item kept, the one with no place at the document's corner";
    for (int n = 1; n <= 5; ++n) {
        const auto i = recordFromBytes<ItemCabecalho>(r("soccab2.inf", n));
        // Being finite is not enough, since 1e300 is finite too, so each number is also held to a
        // bound. The alignment is a float and is widened to go in the same list.
        for (double v : {double(i.Alinhamento), i.Left, i.top, i.Width, i.Height, i.DistVert, i.DistHor, i.FontSize})
            EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 2160) << "record " << n << ": " << v;
    }
}

// The background picture's path is stored whole or not at all: a letter the
// code page lacks, or a path longer than its field, is refused with the
// reason, and the design on disk stays as it was.
TEST_F(Janela, ABackgroundPathTheFileCannotHoldWholeIsRefusedAndNothingIsWritten)
{
    folder.writeBytes("soccab2.inf", desenho({med(3, 19)}));
    const QByteArray antigo = folder.bytes("soccab2.inf");
    CabDesigner* w = abrir();
    // The first path is short but has letters outside the code page. The second uses plain letters
    // and has 127 characters, so length is all that can be wrong with it.
    for (const QString& caminho : {QStringLiteral("C:\\Imagens\\Łódź.png"), "C:\\" + QString(120, u'x') + ".png"}) {
        messages.clear();
        clicar(w, "Botao2");
        ficheiros = {caminho};
        QTest::mouseDClick(static_cast<Txt*>(c(w, "Txt5"))->box(), Qt::LeftButton);
        // Runs whatever the double click left in the event queue before the box is read.
        QCoreApplication::processEvents();
        // The box takes the whole path as chosen; the refusal comes at the save.
        ASSERT_EQ(mostra(w, "Txt5"), caminho);
        clicar(w, "Botao8");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(messages[0].text.contains("Imagem de fundo: tem ")) << messages[0].text.toStdString();
        EXPECT_EQ(folder.bytes("soccab2.inf"), antigo);
    }
}
