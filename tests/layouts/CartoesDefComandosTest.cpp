// The layout designer's commands without a screen: the keys (Del with mixed
// selections, F3, Shift, Ctrl+V), restacking from the positioning menu with the
// fields grid kept in the stacking order, the in-place editor, the picture
// file of an "Outra Imagem", the item panel (geometry boxes, swatches,
// replacements, inserts, delete), the text format panel's rules and the fields
// grid. Every design starts from a file the test writes, so the captions and
// places are known.
#include "layouts/model/CartoesDefModelo.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using B = CartoesDefModelo::Botao;
using M = CartoesDefModelo;
// Twips in a centimetre, rounded. Item places are in centimetres but a press on an item is given
// in twips: half of a 2 cm wide text is 567.
constexpr double Tw = 567;

// Texts and pictures are numbered separately, so T(0) and F(0) are two different items.
RefItem T(int n) { return {u'T', n}; }
RefItem F(int n) { return {u'F', n}; }

// The record that stands first in a design file and describes the page. Several tests rely on its
// 8.6 by 5.4 cm to place an item on or beyond the page.
ItemModelo documento()
{
    ItemModelo m;
    m.Tipo = "MED";
    m.Height = 5.4;
    m.Width = 8.6;
    m.NcardH = 2;
    m.NcardV = 5;
    m.Backcolor = 0xFFFFFF;
    return m;
}

// A visible text of 2 by 0.5 cm in Arial 10. The tests check against these defaults, so a change
// of size, font or Tag here also changes what they must expect.
ItemModelo texto(const QString& t, double left, double top, quint32 fundo = 0xFFFFFF, quint32 letra = 0)
{
    ItemModelo i;
    i.Tipo = "TEXTO";
    i.Texto = t;
    i.Left = left;
    i.top = top;
    i.Width = 2;
    i.Height = 0.5;
    i.FontName = "Arial";
    i.FontSize = 10;
    i.Tag = "3";
    i.Visible = -1;
    i.Backcolor = fundo;
    i.ForeColor = letra;
    return i;
}

// A picture record of 1.5 by 2 cm. The tag decides its kind: "F2" is an "Outra Imagem", which asks
// for a file on a double click, while "F0" does not.
ItemModelo foto(const QString& tag, double left, double top)
{
    ItemModelo i;
    i.Tipo = "FOTO";
    i.Tag = tag;
    i.Left = left;
    i.top = top;
    i.Width = 1.5;
    i.Height = 2;
    i.Visible = -1;
    return i;
}

// One designer on a data folder of its own, with the user's answers scripted.
struct Bancada {
    // Must stay declared before m: members are built in declaration order and m takes its path
    // from this folder. Destruction runs the other way, so the folder outlives the model.
    TempDataFolder pasta;
    M m{pasta.path()};
    // Record what the model asked and announced, in order, for the tests to compare.
    QStringList avisos, perguntas;
    // Scripted answers, used up from the front. An empty list answers with an empty string, which
    // is how a cancelled question looks.
    QStringList respostas;
    // Scripted picks for the colour dialog. A nullopt entry, or an empty list, stands for a
    // cancelled dialog.
    QList<std::optional<quint32>> cores;
    // The colour each dialog was opened with, one entry for each time it was shown.
    QList<quint32> coresIniciais;

    Bancada()
    {
        // The three callbacks are the question, the notice and the colour dialog. They capture
        // this, so a Bancada has to stay at its address for as long as m may call them.
        m.setPerguntas({[this](const QString& p, const QString&, const QString&) {
                            perguntas << p;
                            return respostas.isEmpty() ? QString() : respostas.takeFirst();
                        },
                        [this](const QString& t) { avisos << t; },
                        [this](quint32 inicial) {
                            coresIniciais << inicial;
                            return cores.isEmpty() ? std::nullopt : cores.takeFirst();
                        }});
    }

    // Texts 0 "nome" (0.5, 0.5), 1 "NOME" (0.5, 1.5), 2 "o nome" (3, 0.5), 3 "Sócio" (3, 1.5);
    // pictures 0 (5, 0.5) and 1 (5, 3), both "Outra Imagem".
    void abrir(QList<ItemModelo> itens = {})
    {
        // The file order is also the stacking order, lowest first, and each kind is numbered by
        // its place in it. The default design therefore starts as T0, T1, F0, T2, T3, F1, and the
        // expected lists below are worked out from that.
        if (itens.isEmpty())
            itens = {texto("nome", 0.5, 0.5), texto("NOME", 0.5, 1.5), foto("F2", 5, 0.5),
                     texto("o nome", 3, 0.5), texto("Sócio", 3, 1.5),  foto("F2", 5, 3)};
        itens.prepend(documento());
        // A true result counts as a failed write here. ASSERT leaves abrir alone and not the
        // calling test, which would go on with whatever the model holds.
        ASSERT_FALSE(ModelosDesenho::GravarModelo("SocCrd1.inf", itens));
        m.mudarOpFile("SocCrd1.inf");
        m.Carregar();  // also when the window had its first file already
    }
    // Presses the middle of the item and then clicks it. The point is measured from the item's own
    // corner, so the default text gets (567, 141.75) wherever it lies on the page.
    void clicar(RefItem r)
    {
        const LugarCm l = m.lugar(r);
        m.premir(r, B::Esquerdo, QPointF(l.Width / 2 * Tw, l.Height / 2 * Tw));
        m.clicar(r);
    }
    // Adds the item to the group: repeated calls build up List1 for texts and List2 for pictures,
    // in the order clicked. Shift mode stays on afterwards until another key ends it.
    void shiftClicar(RefItem r)
    {
        m.teclaAbaixo(16, 1);  // Shift alone: Shift mode
        m.clicar(r);
    }
    // The rows of the fields grid from top to bottom, written like "T0" or "F1", so that they can
    // be compared directly with ecra().
    QStringList grelha() const
    {
        QStringList r;
        for (const LinhaCampos& g : m.grelha())
            r << QString(g.tipo) + QString::number(g.n);
        return r;
    }
    // The items as the screen stacks them, lowest first: sending an item to the front puts it at
    // the end of this list.
    QStringList ecra() const
    {
        QStringList r;
        for (const RefItem& i : m.ordemEcra())
            r << QString(i.tipo) + QString::number(i.n);
        return r;
    }
    // The number shown in each row of the grid. After a restack or a copy the tests expect 1, 2, 3
    // and so on, without gaps.
    QStringList numeros() const
    {
        QStringList r;
        for (const LinhaCampos& g : m.grelha())
            r << g.obj;
        return r;
    }
    // A deleted text keeps its index and just stops being visible, so n stays valid after a
    // delete.
    const ItemTexto& x(int n) const { return m.textos()[n].x; }
};

// Gives a test its own bench, whose members it uses by bare name. Tests that run a table build a
// local Bancada for each case instead, so nothing selected or scripted in one case reaches the
// next.
struct CartoesDefComandosTest : ::testing::Test, Bancada {};

// ---------------------------------------------------------------- keys

TEST_F(CartoesDefComandosTest, DelRemovesTheCurrentItemOrTheListedGroupAndNothingWhileTheKeyIsAnotherControls)
{
    const struct {
        const char* caso;
        std::function<void(Bancada&)> antes;
        // True when the key was typed in one of the window's text boxes. Del then belongs to that
        // box and must not touch the design.
        bool doControlo;
        QStringList restam;
    } casos[] = {
        {"a click on a text", [](auto& t) { t.clicar(T(1)); }, false, {"T0", "F0", "T2", "T3", "F1"}},
        {"a press on a picture", [](auto& t) { t.clicar(F(1)); }, false, {"T0", "T1", "F0", "T2", "T3"}},
        {"a click on the empty page",
         [](auto& t) {
             t.clicar(T(1));
             // The point is in centimetres, on the page but outside the default items: the lower
             // picture, for one, ends at (6.5, 5). The press, release and click together clear the
             // selection, so Del finds nothing to remove.
             t.m.premirPagina(B::Esquerdo, {8, 5});
             t.m.soltarPagina(B::Esquerdo, {8, 5});
             t.m.clicarPagina();
         },
         false,
         {"T0", "T1", "F0", "T2", "T3", "F1"}},
        {"three texts and one picture listed",
         [](auto& t) {
             // With a mixed list the three texts go and the single listed picture stays, so F1 is
             // still expected.
             for (RefItem r : {T(0), T(2), T(3), F(1)})
                 t.shiftClicar(r);
         },
         false,
         {"T1", "F0", "F1"}},
        {"two pictures and one text listed",
         [](auto& t) {
             // The mirror case: both pictures go and the single listed text stays.
             for (RefItem r : {F(0), F(1), T(3)})
                 t.shiftClicar(r);
         },
         false,
         {"T0", "T1", "T2", "T3"}},
        {"the editor open", [](auto& t) { t.m.duploClique(T(1)); }, false, {"T0", "T1", "F0", "T2", "T3", "F1"}},
        {"Del typed in a text box", [](auto& t) { t.clicar(T(1)); }, true, {"T0", "T1", "F0", "T2", "T3", "F1"}},
        {"the fields grid focused",
         [](auto& t) {
             // The text is current when the grid takes the focus. The page's Del must then leave
             // it alone, since the grid has a delete of its own in teclaGrelha.
             t.clicar(T(1));
             t.m.focoGrelha(true);
         },
         false,
         {"T0", "T1", "F0", "T2", "T3", "F1"}},
    };
    for (const auto& c : casos) {
        Bancada t;
        t.abrir();
        c.antes(t);
        t.m.teclaAbaixo(M::TeclaDel, 0, c.doControlo);
        EXPECT_EQ(t.grelha(), c.restam) << c.caso;
        // A delete has to reach both the grid and the stacking order. Comparing the two catches a
        // change that updates one of them.
        EXPECT_EQ(t.ecra(), t.grelha()) << c.caso;
        // Whatever happened, Del ends the Shift mode; a group delete empties both lists.
        EXPECT_FALSE(t.m.modoShift()) << c.caso;
    }
    // A deleted item leaves the page, and the lists.
    Bancada t;
    t.abrir();
    for (RefItem r : {T(0), T(2), F(0)})
        t.shiftClicar(r);
    t.m.teclaAbaixo(M::TeclaDel, 0);
    // The two listed texts are gone, while the one listed picture survives.
    EXPECT_FALSE(t.x(0).Visible);
    EXPECT_TRUE(t.m.fotos()[0].Visible);
    EXPECT_TRUE(t.m.List1().isEmpty());
    EXPECT_TRUE(t.m.List2().isEmpty());
}

TEST_F(CartoesDefComandosTest, F3MovesEveryItemDownByTheAnswerInCentimetres)
{
    const struct {
        const char* resposta;
        double passo;
    } casos[] = {{"1,5", 1.5}, {"-0,5", -0.5}, {"0", 0}, {"", 0}, {"dois", 0}, {"1,5cm", 0}};
    // The answer takes a decimal comma and an optional minus sign. Anything that is not wholly a
    // number counts as 0, so "1,5cm" moves nothing instead of 1.5.
    for (const auto& c : casos) {
        Bancada t;
        t.abrir();
        // Saving clears the unsaved flag, so the check of alterado() below sees the effect of F3
        // alone.
        ASSERT_EQ(t.m.Gravar([] { return true; }).estado, M::Gravacao::Gravado);
        // The outline is compared with where it was, because it has to travel with its text. For
        // "1,5" the text goes from 1.5 to 3 cm and the outline moves by the same 1.5.
        const double moldura = t.x(1).moldura.Top;
        t.respostas = {QString::fromUtf8(c.resposta)};
        t.m.teclaAbaixo(M::TeclaF3, 0);
        EXPECT_EQ(t.perguntas, QStringList{M::PerguntaDescer});
        EXPECT_DOUBLE_EQ(t.x(1).lugar.Top, 1.5 + c.passo) << c.resposta;
        EXPECT_DOUBLE_EQ(t.x(1).moldura.Top, moldura + c.passo) << c.resposta;
        EXPECT_DOUBLE_EQ(t.m.fotos()[1].lugar.Top, 3 + c.passo) << c.resposta;
        EXPECT_DOUBLE_EQ(t.x(3).lugar.Left, 3) << c.resposta;
        // A step of 0 changes nothing, so it must not mark the design as changed either.
        EXPECT_EQ(t.m.alterado(), c.passo != 0) << c.resposta;
    }
}

TEST_F(CartoesDefComandosTest, CtrlVCopiesTwoOrMoreListedTextsBehindEverythingAndTheGridFollows)
{
    abrir();
    // Fewer than two texts listed: nothing, no message.
    shiftClicar(T(0));
    // Two pictures do not make up for the missing second text: with one text listed not even the
    // pictures are copied.
    shiftClicar(F(0));
    shiftClicar(F(1));
    m.teclaAbaixo(M::TeclaV, 2);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(grelha().size(), 6);

    // The second text makes the same key work. The earlier items are still listed, so the copy
    // takes texts 0 and 3 and pictures 0 and 1.
    shiftClicar(T(3));
    m.teclaAbaixo(M::TeclaV, 2);
    EXPECT_EQ(avisos, QStringList{M::AvisoCopia});
    // Copies 4 (of 0) and 5 (of 3) behind everything, the last copied lowest; the pictures' copies on top.
    EXPECT_EQ(ecra(), (QStringList{"T5", "T4", "T0", "T1", "F0", "T2", "T3", "F1", "F2", "F3"}));
    EXPECT_EQ(grelha(), ecra());
    // The rows are numbered afresh from the new lowest item, so the numbers no longer match those
    // from before the copy.
    EXPECT_EQ(numeros(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(x(4).Caption, "nome");
    EXPECT_EQ(x(5).Caption, "Sócio");
    // A copy lies exactly on its source's place and, being a text, beneath it, so on the page it
    // is hidden until one of the two is moved.
    EXPECT_EQ(x(5).lugar, x(3).lugar);
    EXPECT_TRUE(x(5).Visible);
    EXPECT_EQ(m.NumCampos(), 6);
    EXPECT_EQ(m.NumFotos(), 4);
    // The selection stays on the sources.
    EXPECT_EQ(m.List1(), (QList<int>{0, 3}));
    EXPECT_EQ(m.List2(), (QList<int>{0, 1}));
    EXPECT_FALSE(m.modoShift());
}

// ---------------------------------------------------------------- restacking

TEST_F(CartoesDefComandosTest, RestackingKeepsTheGridInTheScreensStackingForSingleItemsAndGroups)
{
    // The first argument of Posicionamento is the menu choice: 0 to the front, 1 to the back, 2
    // delete. The second is the item the menu was opened on.
    const struct {
        const char* caso;
        std::function<void(Bancada&)> fazer;
        QStringList ordem;
    } casos[] = {
        {"front: a text", [](auto& t) { t.m.Posicionamento(0, T(0)); }, {"T1", "F0", "T2", "T3", "F1", "T0"}},
        {"back: a picture", [](auto& t) { t.m.Posicionamento(1, F(1)); }, {"F1", "T0", "T1", "F0", "T2", "T3"}},
        {"front after a delete left a gap",
         [](auto& t) {
             // The deleted text leaves an unused index between T0 and T2. The restack must skip it
             // and still number the five remaining rows 1 to 5.
             t.clicar(T(1));
             t.m.EliminarCampo();
             t.m.Posicionamento(0, T(0));
         },
         {"F0", "T2", "T3", "F1", "T0"}},
        {"front: a group of two texts and a picture",
         [](auto& t) {
             // The result is as if each item went to the front in turn, the texts in the order
             // they were clicked and then the picture: T2, T0, F0, with F0 ending on top.
             for (RefItem r : {T(2), T(0), F(0)})
                 t.shiftClicar(r);
             t.m.Posicionamento(0, T(2));
         },
         {"T1", "T3", "F1", "T2", "T0", "F0"}},
        {"back: a group",
         [](auto& t) {
             // To the back, the same turn-by-turn rule reverses the order: T3 goes lowest, T2 goes
             // below it and F1 below both, which gives F1, T2, T3.
             for (RefItem r : {T(3), T(2), F(1)})
                 t.shiftClicar(r);
             t.m.Posicionamento(1, T(3));
         },
         {"F1", "T2", "T3", "T0", "T1", "F0"}},
    };
    for (const auto& c : casos) {
        Bancada t;
        t.abrir();
        c.fazer(t);
        EXPECT_EQ(t.ecra(), c.ordem) << c.caso;
        EXPECT_EQ(t.grelha(), c.ordem) << c.caso;
        QStringList esperados;
        // The numbers must run from 1 without a gap, whatever was moved or deleted before.
        for (int i = 1; i <= c.ordem.size(); ++i)
            esperados << QString::number(i);
        EXPECT_EQ(t.numeros(), esperados) << c.caso;
    }
    // A text's own picture lies lowest and its outline on top, to the front and to the back.
    Bancada t;
    t.abrir();
    // Looks at the single page objects instead of the items, because each text is made of three
    // that have to move together.
    t.m.Posicionamento(1, T(2));
    EXPECT_EQ(
        t.m.ordem().mid(0, 3),
        (QList<ObjectoPagina>{{ObjectoPagina::Imagem, 2}, {ObjectoPagina::Rotulo, 2}, {ObjectoPagina::Moldura, 2}}));
    // "Eliminar" on a selection is Del without Shift.
    t.shiftClicar(T(0));
    t.shiftClicar(T(1));
    t.m.Posicionamento(2, T(0));
    EXPECT_EQ(t.grelha(), (QStringList{"T2", "F0", "T3", "F1"}));
    EXPECT_FALSE(t.m.modoShift());
}

TEST_F(CartoesDefComandosTest, TheMenuActsOnTheItemRightPressedWhateverTheKindBoxShows)
{
    abrir();
    clicar(F(0));  // the kind box shows "Outra Imagem"
    // The right press makes text 0 the target although picture 0 was current. If the menu went by
    // the kind box, the picture would be deleted instead.
    m.premir(T(0), B::Direito, QPointF(100, 100));
    m.Posicionamento(2, T(0));
    // Text number 0 can be deleted from this menu, unlike with the Delete key in the fields grid.
    EXPECT_EQ(grelha(), (QStringList{"T1", "F0", "T2", "T3", "F1"}));
    EXPECT_TRUE(m.fotos()[0].Visible);
}

// ---------------------------------------------------------------- the editor and picture files

TEST_F(CartoesDefComandosTest, TheEditorCommitsOnEveryLossOfFocusAndBringsAnItemBeyondThePageBack)
{
    // Text 0 starts right of the 8.6 cm page and text 1 below its 5.4 cm. The second picture is of
    // a kind that takes no file.
    abrir({texto("nome", 9, 0.5), texto("b", 0.5, 6), foto("F2", 5, 0.5), foto("F0", 5, 3)});
    clicar(T(0));
    // The result tells the window whether to ask for a picture file. For a text it is false and
    // the editor opens instead.
    EXPECT_FALSE(m.duploClique(T(0)));
    ASSERT_TRUE(m.editor().visivel);
    EXPECT_EQ(m.editor().texto, "nome");
    // The editor is 0.1 cm larger than the text each way: 2 becomes 2.1 and 0.5 becomes 0.6.
    EXPECT_NEAR(m.editor().lugar.Width, 2.1, 1e-12);
    EXPECT_NEAR(m.editor().lugar.Height, 0.6, 1e-12);
    m.escolherCombo1(5);  // the kind box now shows "Nome": the changed caption takes it
    m.escreverEditor("CD05");
    m.editorPerdeuFoco();
    EXPECT_EQ(x(0).Caption, "CD05");
    // The press before the double click linked "Texto a Apresentar": it follows the editor.
    EXPECT_EQ(m.painel().Caption2, "CD05");
    EXPECT_EQ(m.painel().Caption2Tag, 0);
    // The commit also gives the text the kind chosen in the box, in place of the "3" it was
    // created with.
    EXPECT_EQ(x(0).Tag, "5");
    EXPECT_EQ(x(0).lugar.Left, 0);    // it was at 9 cm on an 8.6 cm page
    EXPECT_TRUE(m.editor().visivel);  // the focus went to a panel box: it stays open
    m.escreverEditor("CD05 CD06");
    // A click on the page commits the text as well, but unlike the loss of focus it closes the
    // editor.
    m.clicarPagina();
    EXPECT_FALSE(m.editor().visivel);
    EXPECT_EQ(x(0).Caption, "CD05 CD06");

    // Below the page: its top comes back to 0.
    clicar(T(1));
    // The top at 6 cm is beyond the 5.4 cm page. Closing the editor brings it back even though the
    // caption was not changed.
    m.duploClique(T(1));
    m.fecharEditor();
    EXPECT_EQ(x(1).lugar.Top, 0);

    // No editor in Shift mode nor with two texts listed; a double click there deselects.
    shiftClicar(T(0));
    shiftClicar(T(1));
    // Shift mode ends but both texts remain listed, so the next double click tests the listed pair
    // alone.
    m.teclaAbaixo(65, 0);  // any key ends the Shift mode
    EXPECT_FALSE(m.duploClique(T(0)));
    EXPECT_FALSE(m.editor().visivel);
    m.teclaAbaixo(16, 1);
    // Back in Shift mode, the double click takes text 1 off the list and leaves text 0 on it.
    m.duploClique(T(1));
    EXPECT_EQ(m.List1(), QList<int>{0});

    // Pictures: only "Outra Imagem" asks for a file.
    m.teclaAbaixo(65, 0);
    // True here means that the window should open its file dialog, and it is given only for the
    // "F2" picture.
    EXPECT_TRUE(m.duploClique(F(0)));
    EXPECT_FALSE(m.duploClique(F(1)));
}

TEST_F(CartoesDefComandosTest, APictureFileIsKeptByItsBareNameInTheDataFolderAndAFailedLoadKeepsTheName)
{
    abrir();
    QImage i(4, 4, QImage::Format_RGB32);
    i.fill(Qt::red);
    ASSERT_TRUE(i.save(pasta.file("Emblema.jpg")));
    // A second folder outside the data folder, because the stored name depends on where the file
    // lies.
    QTemporaryDir fora;
    ASSERT_TRUE(i.save(fora.filePath("Bandeira.png")));
    // Has a picture's extension but no picture in it, so the load fails.
    pasta.writeBytes("Estragada.jpg", "isto não é uma imagem");

    m.escolherFicheiroFoto(0, pasta.file("Emblema.jpg"));
    EXPECT_EQ(m.fotos()[0].caminho, "Emblema.jpg");
    EXPECT_FALSE(m.fotos()[0].imagem.isNull());
    // A file from elsewhere keeps its full path, with the platform's separators, and its folder
    // becomes the one PastaImagens() returns.
    m.escolherFicheiroFoto(0, fora.filePath("Bandeira.png"));
    EXPECT_EQ(m.fotos()[0].caminho, QDir::toNativeSeparators(fora.filePath("Bandeira.png")));
    EXPECT_EQ(m.PastaImagens(), fora.path());
    m.escolherFicheiroFoto(0, {});  // cancelled
    EXPECT_EQ(m.fotos()[0].caminho, QDir::toNativeSeparators(fora.filePath("Bandeira.png")));
    // The image stays null but the name is stored, so the picture still says which file it refers
    // to.
    m.escolherFicheiroFoto(1, pasta.file("Estragada.jpg"));
    EXPECT_TRUE(m.fotos()[1].imagem.isNull());
    EXPECT_EQ(m.fotos()[1].caminho, "Estragada.jpg");
}

// ---------------------------------------------------------------- the item panel

TEST_F(CartoesDefComandosTest, GeometryBoxesMoveTheCurrentItemAndEnterLinesUpTheGroup)
{
    abrir({texto("a", 1.234, 0.5), texto("b", 0.5, 1.5), texto("c", 3, 0.5), foto("F2", 5, 0.5)});
    clicar(T(1));
    // With one item current, typing is enough: the text, its outline and the selection frame
    // Shape5 take the new value together, without Enter.
    m.escreverCaixa(M::Esq, "1,5");
    EXPECT_DOUBLE_EQ(x(1).lugar.Left, 1.5);
    EXPECT_DOUBLE_EQ(x(1).moldura.Left, 1.5);
    EXPECT_DOUBLE_EQ(m.Shape5().Left, 1.5);
    // Text that is no number and a negative size are both ignored, so the item keeps its 2 by 0.5
    // cm.
    m.escreverCaixa(M::Comp, "abc");
    m.escreverCaixa(M::Alt, "-1");
    EXPECT_DOUBLE_EQ(x(1).lugar.Width, 2);
    EXPECT_DOUBLE_EQ(x(1).lugar.Height, 0.5);
    // Making an item current writes the boxes, which sets it to the nearest hundredth.
    clicar(T(0));
    // The box shows two decimals with a comma, so 1.234 becomes "1,23" and is written back to the
    // item as 1.23. Selecting an item can therefore move it slightly.
    EXPECT_DOUBLE_EQ(x(0).lugar.Left, 1.23);
    EXPECT_EQ(m.caixa(M::Esq), "1,23");

    for (RefItem r : {T(0), T(1), T(2)})
        shiftClicar(r);
    // With a group listed the typed value waits for Enter, which then lines up the left edges of
    // the three texts at 2.5 cm.
    m.escreverCaixa(M::Esq, "2,5");
    EXPECT_DOUBLE_EQ(x(2).lugar.Left, 3);  // a change alone moves nothing
    m.enterCaixa(M::Esq);
    for (int n : {0, 1, 2})
        EXPECT_DOUBLE_EQ(x(n).lugar.Left, 2.5) << n;
    // Enter must not line up the group on a value that is no number: text 1 keeps its top of 1.5.
    m.escreverCaixa(M::Topo, "x");
    m.enterCaixa(M::Topo);
    EXPECT_DOUBLE_EQ(x(1).lugar.Top, 1.5);
}

TEST_F(CartoesDefComandosTest, SwatchesColourTextItemsOnlyAndCancellingKeepsTheColour)
{
    abrir();
    // With a picture current the swatch in the panel still takes the colour, but no text may
    // change.
    clicar(F(0));
    m.escolherAmostra(M::Amostra::Fundo, 0x00FF00);
    EXPECT_EQ(m.painel().Fundo, 0x00FF00u);
    for (int n : {0, 1, 2, 3})
        EXPECT_EQ(x(n).BackColor, 0xFFFFFFu);
    clicar(T(2));
    m.escolherAmostra(M::Amostra::Letra, 0x0000FF);
    // A cancelled dialog arrives as nullopt and must leave the red chosen just before.
    m.escolherAmostra(M::Amostra::Letra, std::nullopt);
    EXPECT_EQ(x(2).ForeColor, 0x0000FFu);
    // The border colour is stored even while the border is hidden. Only the border box below makes
    // it visible and sets BorderStyle to 1.
    m.escolherAmostra(M::Amostra::Borda, 0x123456);
    EXPECT_EQ(x(2).molduraCor, 0x123456u);
    EXPECT_FALSE(x(2).molduraVisivel);
    m.clicarChBx10(true);
    EXPECT_TRUE(x(2).molduraVisivel);
    EXPECT_EQ(x(2).BorderStyle, 1);
    // Listing two texts turns the swatch to the group: texts 0 and 1 change, and text 2, which was
    // current before, keeps its white.
    for (RefItem r : {T(0), T(1)})
        shiftClicar(r);
    m.escolherAmostra(M::Amostra::Fundo, 0x00FFFF);
    EXPECT_EQ(x(0).BackColor, 0x00FFFFu);
    EXPECT_EQ(x(1).BackColor, 0x00FFFFu);
    EXPECT_EQ(x(2).BackColor, 0xFFFFFFu);
    // Transparency only while a text carries the handles; the group frame does now.
    m.clicarChBx9(true);
    EXPECT_FALSE(x(0).transparente);
}

// The whole caption has to match, in any case: "nome" finds "nome" and "NOME" but not "o nome",
// which gives a count of 2. A cancelled first question matches nothing and still reports 0.
TEST_F(CartoesDefComandosTest, ReplacingATextMatchesWholeCaptionsIgnoringCase)
{
    const struct {
        const char* caso;
        QStringList respostas;
        QStringList legendas;
        const char* aviso;
    } casos[] = {
        {"nome by Nome", {"nome", "Nome"}, {"Nome", "Nome", "o nome", "Sócio"}, "Foram substituidos 2 textos"},
        {"SÓCIO by Membro", {"SÓCIO", "Membro"}, {"nome", "NOME", "o nome", "Membro"}, "Foram substituidos 1 textos"},
        {"the first box cancelled", {"", "x"}, {"nome", "NOME", "o nome", "Sócio"}, "Foram substituidos 0 textos"},
    };
    for (const auto& c : casos) {
        Bancada t;
        t.abrir();
        t.respostas = c.respostas;
        t.m.SubstituirTexto();
        EXPECT_EQ(t.perguntas.size(), 2) << c.caso;  // the second box shows even after a cancel
        QStringList legendas;
        for (int n : {0, 1, 2, 3})
            legendas << t.x(n).Caption;
        EXPECT_EQ(legendas, c.legendas) << c.caso;
        EXPECT_EQ(t.avisos, QStringList{QString::fromUtf8(c.aviso)}) << c.caso;
    }
    Bancada t;
    t.abrir();
    // The second question quotes the first answer, so the user sees what is about to be replaced.
    t.respostas = {"nome", "x"};
    t.m.SubstituirTexto();
    EXPECT_EQ(t.perguntas.last(), "Substituir:\r\rnome\r\rPor:");
}

TEST_F(CartoesDefComandosTest, ReplacingAColourCountsFieldsAndACancelledDialogEndsIt)
{
    // Colours are held with red in the lowest byte: 0x0000FF is red, 0xFF0000 is blue and 0x00FFFF
    // is yellow.
    const struct {
        const char* caso;
        bool fundo;
        QList<std::optional<quint32>> cores;
        QStringList avisos;
        quint32 cor0, cor2;
    } casos[] = {
        {"background white to yellow",
         true,
         {0xFFFFFF, 0x00FFFF},
         {"Indique a cor a ser substituida.", "Indique a cor a aplicar.", "Foram substituidos 3 campos."},
         0x00FFFF,
         0x00FFFF},
        {"text colour red to blue",
         false,
         {0x0000FF, 0xFF0000},
         {"Indique a cor a ser substituida.", "Indique a cor a aplicar.", "Foram substituidos 1 campos."},
         0xFF0000,
         0},
        {"the first dialog cancelled", true, {std::nullopt}, {"Indique a cor a ser substituida."}, 0xFFFFFF, 0xFFFFFF},
        {"the second dialog cancelled",
         true,
         {0xFFFFFF, std::nullopt},
         {"Indique a cor a ser substituida.", "Indique a cor a aplicar."},
         0xFFFFFF,
         0xFFFFFF},
    };
    for (const auto& c : casos) {
        Bancada t;
        // Three backgrounds are white and the fourth is grey, so white to yellow counts 3. One
        // text alone has red letters, so red to blue counts 1.
        t.abrir({texto("a", 0, 0, 0xFFFFFF, 0x0000FF), texto("b", 0, 1), texto("c", 0, 2), texto("d", 0, 3, 0xCCCCCC)});
        // Clears the unsaved flag first, so that it shows whether the replacement itself ran.
        ASSERT_EQ(t.m.Gravar([] { return true; }).estado, M::Gravacao::Gravado);
        t.cores = c.cores;
        t.m.SubstituirCor(c.fundo);
        EXPECT_EQ(t.avisos, c.avisos) << c.caso;
        EXPECT_EQ(c.fundo ? t.x(0).BackColor : t.x(0).ForeColor, c.cor0) << c.caso;
        EXPECT_EQ(c.fundo ? t.x(2).BackColor : t.x(2).ForeColor, c.cor2) << c.caso;
        EXPECT_EQ(t.x(3).BackColor, 0xCCCCCCu) << c.caso;
        // The third notice is the count, shown once both colours were chosen. Fewer notices mean a
        // cancelled dialog, and then the design must stay unchanged.
        EXPECT_EQ(t.m.alterado(), t.avisos.size() == 3) << c.caso;
    }
    // The dialogs open with the colour last chosen.
    Bancada t;
    t.abrir();
    t.m.escolherTxt4(0x336699);
    // The first dialog opens with the colour set through escolherTxt4 and the second with the one
    // just picked in the first.
    t.cores = {0xFFFFFF, 0x00FFFF};
    t.m.SubstituirCor(true);
    EXPECT_EQ(t.coresIniciais, (QList<quint32>{0x336699, 0xFFFFFF}));
}

TEST_F(CartoesDefComandosTest, InsertButtonsShapeAFreeTextARectangleAndAPicture)
{
    abrir();
    m.InserirTextoLivre();
    // A new text is added at the end, so the last index is the inserted one.
    const int livre = m.NumCampos() - 1;
    EXPECT_EQ(x(livre).Caption, "Duplo clique -> alterar texto");
    EXPECT_EQ(x(livre).lugar.Width, 5);
    EXPECT_EQ(x(livre).lugar.Height, 0.5);
    EXPECT_FALSE(x(livre).molduraVisivel);
    // The box for transparency is pressed, so a free text starts out transparent.
    EXPECT_TRUE(m.painel().ChBx9);

    m.InserirRectangulo();
    const int r = m.NumCampos() - 1;
    // A rectangle is a text item with an empty caption and a visible black outline. It counts in
    // NumCampos() and is numbered among the texts.
    EXPECT_EQ(x(r).Caption, "");
    EXPECT_EQ(x(r).lugar, (LugarCm{0, 0, 2, 2}));
    EXPECT_EQ(x(r).moldura, x(r).lugar);
    EXPECT_TRUE(x(r).molduraVisivel);
    EXPECT_EQ(x(r).molduraCor, 0u);
    EXPECT_EQ(x(r).BorderStyle, 1);
    EXPECT_EQ(m.ObjectoSeleccionado(), "XCampo");
    // The new rectangle is selected at once, so the selection frame must already lie on its place.
    EXPECT_EQ(m.Shape5(), x(r).lugar);

    m.InserirImagem();
    EXPECT_EQ(m.fotos()[m.NumFotos() - 1].Tag, "F2");
    // The design had six rows, 0 to 5, so the new ones start at 6. The "F2" here means picture
    // number 2, and that it equals the picture's tag is a coincidence.
    EXPECT_EQ(grelha().mid(6), (QStringList{"T4", "T5", "F2"}));
}

TEST_F(CartoesDefComandosTest, EliminarCampoRemovesTheCurrentItemAndTheLastRowLeavesTheHeaderAlone)
{
    abrir({texto("a", 0, 0), foto("F2", 5, 0.5)});
    clicar(F(0));
    m.EliminarCampo();
    EXPECT_EQ(grelha(), QStringList{"T0"});
    EXPECT_FALSE(m.fotos()[0].Visible);
    // The first delete left nothing selected. A second call must not fall through to another item.
    m.EliminarCampo();  // nothing carries the handles now
    EXPECT_EQ(grelha(), QStringList{"T0"});
    clicar(T(0));
    // Removes the only row left, after which the grid holds no item rows.
    m.EliminarCampo();
    EXPECT_TRUE(m.grelha().isEmpty());
}

// ---------------------------------------------------------------- the text format panel

TEST_F(CartoesDefComandosTest, StyleBoxesFollowTheirRulesForTheCurrentItemAndTheGroup)
{
    const struct {
        int caixa;
        // The two ways of choosing a group differ in what ends up carrying the handles, and the
        // style boxes depend on that.
        bool porFaixa;         // the group chosen by the band after a text was clicked, else by Shift-clicks
        QList<bool> esperado;  // texts 0, 1, 2 (listed) and 3 (current)
    } casos[] = {
        {1, true, {true, true, true, true}},       // bold: the current item (handles shown) and each listed
        {2, true, {true, true, true, true}},       // italic: the current item always and each listed
        {3, true, {true, true, true, false}},      // underline: the listed only
        {1, false, {false, false, false, false}},  // the group frame carries the handles: nothing
        {2, false, {false, false, false, false}},
    };
    for (const auto& c : casos) {
        Bancada t;
        // The first three texts lie in the upper left of the page. The fourth, at (6, 4), is
        // outside the band and serves as the current item.
        t.abrir({texto("a", 0.5, 0.5), texto("b", 0.5, 1.5), texto("c", 3, 0.5), texto("d", 6, 4)});
        t.clicar(T(3));
        if (c.porFaixa) {
            // Draws the band from (0.2, 0.2) to (4, 2) cm. Text 2 runs from 3 to 5 cm and is cut
            // by the band's edge, yet it is listed.
            t.m.premirPagina(B::Esquerdo, {0.2, 0.2});
            t.m.moverPagina(1, {4, 2});
            t.m.soltarPagina(B::Esquerdo, {4, 2});
            ASSERT_EQ(t.m.List1().size(), 3);
            // The band leaves the handles on the text clicked before, whereas Shift-clicks move
            // them to the group frame Shape16. These checks make sure that each case really starts
            // from its own state.
            ASSERT_EQ(t.m.ObjectoSeleccionado(), "XCampo");
        } else {
            for (RefItem r : {T(0), T(1), T(2)})
                t.shiftClicar(r);
            ASSERT_EQ(t.m.ObjectoSeleccionado(), "Shape16");
        }
        t.m.clicarChBx(c.caixa, true);
        QList<bool> visto;
        for (int n : {0, 1, 2, 3}) {
            const ItemTexto& i = t.x(n);
            // Reads the property that belongs to the box pressed: 1 bold, 2 italic, 3 underline.
            visto << (c.caixa == 1 ? i.FontBold : c.caixa == 2 ? i.FontItalic : i.FontUnderline);
        }
        EXPECT_EQ(visto, c.esperado) << "box " << c.caixa << (c.porFaixa ? " band" : " shift");
    }
}

TEST_F(CartoesDefComandosTest, AlignmentSizeAndFontNameActOnATextCurrentOnly)
{
    abrir();
    // A picture current: the size list, bold, the font and the alignment change nothing.
    clicar(F(0));
    m.escolherCombo2("12");
    m.clicarChBx(1, true);
    m.clicarChBx(5, true);
    m.escolherFonte(M::Fonte{"Verdana", 20, true, true, true});
    for (int n : {0, 1, 2, 3}) {
        EXPECT_EQ(x(n).FontSize, 10);
        EXPECT_FALSE(x(n).FontBold);
        EXPECT_EQ(x(n).Alignment, 0);
        EXPECT_EQ(x(n).FontName, "Arial");
    }

    clicar(T(1));
    // Box 4 is the left alignment, shown pressed because the text was created with Alignment 0.
    EXPECT_TRUE(m.painel().ChBx4);
    m.escolherCombo2("12");
    EXPECT_EQ(x(1).FontSize, 12);
    // A size that is no number is ignored and the 12 stays.
    m.escolherCombo2("grande");
    EXPECT_EQ(x(1).FontSize, 12);
    // The typed font name is applied with Enter and leaves the size alone.
    m.escreverTxt11("Verdana");
    m.enterTxt11();
    EXPECT_EQ(x(1).FontName, "Verdana");
    EXPECT_EQ(x(1).FontSize, 12);
    m.clicarChBx(5, true);  // Centro with Esq. pressed
    EXPECT_EQ(x(1).Alignment, 2);
    EXPECT_FALSE(m.painel().ChBx4);
    m.clicarChBx(5, false);  // released again: the item stays centred, no box pressed
    EXPECT_EQ(x(1).Alignment, 2);
    EXPECT_FALSE(m.painel().ChBx4 || m.painel().ChBx5 || m.painel().ChBx6);

    // The font dialog: cancelled changes nothing; chosen goes to the current item.
    m.escolherFonte(std::nullopt);
    EXPECT_EQ(x(1).FontName, "Verdana");
    // The dialog replaces name, size and styles together. The size need not be whole, and the box
    // shows 10.5 with a comma.
    m.escolherFonte(M::Fonte{"Times", 10.5, true, false, true});
    EXPECT_EQ(x(1).FontName, "Times");
    EXPECT_EQ(x(1).FontSize, 10.5);
    EXPECT_TRUE(x(1).FontBold && x(1).FontUnderline);
    EXPECT_EQ(m.painel().Combo2, "10,5");

    // A size chosen with two texts listed hides the handles and changes nothing.
    shiftClicar(T(2));
    shiftClicar(T(3));
    m.escolherCombo2("30");
    EXPECT_FALSE(m.SeleccaoVisivel());
    EXPECT_EQ(x(2).FontSize, 10);
}

// The box hands over its content as it stood before each key: the key A passes "", B passes "A"
// and C passes "AB". The item therefore shows "AB" until the loss of focus delivers "ABC".
TEST_F(CartoesDefComandosTest, TextoAApresentarFollowsTheTypingOneKeyBehindUntilTheFocusLeaves)
{
    abrir({texto("", 0.5, 0.5), texto("b", 0.5, 1.5)});
    clicar(T(0));
    QString caixa;
    for (QChar c : QStringLiteral("ABC")) {
        m.teclaCaption2(caixa);
        caixa += c;
        m.escreverCaption2(caixa);
    }
    EXPECT_EQ(x(0).Caption, "AB");
    m.caption2PerdeuFoco(caixa);
    EXPECT_EQ(x(0).Caption, "ABC");
    // A value of 0 or above is the number of the text that the box writes to, and -2 means that
    // the link has ended. The "ABCD" sent next therefore reaches no item.
    EXPECT_EQ(m.painel().Caption2Tag, -2);
    m.caption2PerdeuFoco("ABCD");  // the link has ended
    EXPECT_EQ(x(0).Caption, "ABC");
}

// ---------------------------------------------------------------- the fields grid

TEST_F(CartoesDefComandosTest, TheFieldsGridSelectsDeletesAndStopsSelectingAfterShift)
{
    // The grid rows become T0, F0, T1, so rows 0 and 1 both hold an item numbered 0.
    abrir({texto("a", 0.5, 0.5), foto("F2", 5, 0.5), texto("b", 3, 0.5)});
    m.focoGrelha(true);
    // "1" means that entering a row selects its item. Shift+Down turns it to "2", which stops
    // that.
    EXPECT_EQ(m.Grid1Tag(), "1");
    m.entrarCelula(1);
    // These numbers are one above the index in the item lists: picture 0 gives 1 and, two lines
    // on, text 1 gives 2.
    EXPECT_EQ(m.FotoActual(), 1);
    EXPECT_EQ(m.ObjectoSeleccionado(), "Foto");
    m.entrarCelula(2);
    EXPECT_EQ(m.CampoActual(), 2);
    EXPECT_EQ(m.ObjectoSeleccionado(), "XCampo");

    // Delete never on an item 0.
    m.teclaGrelha(0, M::TeclaDel, 0);
    m.teclaGrelha(1, M::TeclaDel, 0);
    EXPECT_EQ(grelha(), (QStringList{"T0", "F0", "T1"}));
    // Row 2 holds text 1, which is not an item 0, so the key deletes it.
    m.teclaGrelha(2, M::TeclaDel, 0);
    EXPECT_EQ(grelha(), (QStringList{"T0", "F0"}));

    // Shift+Down: entering rows selects nothing until the grid is entered again.
    m.teclaGrelha(0, 40, 1);
    EXPECT_EQ(m.Grid1Tag(), "2");
    // Row 1 holds a picture, but the selection stays on the text because selecting is switched
    // off.
    m.entrarCelula(1);
    EXPECT_EQ(m.ObjectoSeleccionado(), "XCampo");
    // Leaving the grid and entering it again switches the selecting back on, and the same row now
    // selects its picture.
    m.focoGrelha(false);
    m.focoGrelha(true);
    m.entrarCelula(1);
    EXPECT_EQ(m.ObjectoSeleccionado(), "Foto");

    // The last remaining row deleted leaves the header alone.
    abrir({texto("x", 0, 0), texto("y", 0, 1)});
    m.teclaGrelha(1, M::TeclaDel, 0);
    EXPECT_EQ(grelha(), QStringList{"T0"});
}

TEST_F(CartoesDefComandosTest, TheScrollBarsStepThePageFromItsHomeAndTheRulerClickBringsItBack)
{
    // The bars start at 1 and each unit moves the page by 100 twips against the bar: position =
    // home - 100 * (value - 1). For the value 11 across, 317 - 1000 = -683.
    EXPECT_EQ(m.posicaoPagina(), QPointF(317, 300));
    m.mudarVS1(2);
    EXPECT_EQ(m.posicaoPagina(), QPointF(317, 200));  // one small step, 100 twips
    m.mudarHS1(11);
    EXPECT_EQ(m.posicaoPagina(), QPointF(-683, 200));  // a large step from home, 1000 twips
    m.mudarVS1(1);
    EXPECT_EQ(m.posicaoPagina().y(), 300);  // back home
    // Redrawing the rulers puts both bars back to 1 and with them the page back home, also the
    // sideways shift that mudarVS1 had left.
    m.DesenharReguas();
    EXPECT_EQ(m.posicaoPagina(), QPointF(317, 300));
    EXPECT_EQ(m.valorHS1(), 1);
    EXPECT_EQ(m.valorVS1(), 1);
}

// ---------------------------------------------------------------- the unsaved-changes flag

TEST_F(CartoesDefComandosTest, EveryCommandThatChangesTheDesignSetsTheUnsavedFlag)
{
    const struct {
        const char* caso;
        std::function<void(Bancada&)> fazer;
    } casos[] = {
        {"Del", [](auto& t) { t.m.teclaAbaixo(M::TeclaDel, 0); }},
        {"to the front", [](auto& t) { t.m.Posicionamento(0, T(1)); }},
        {"to the back", [](auto& t) { t.m.Posicionamento(1, T(1)); }},
        {"the editor",
         [](auto& t) {
             t.m.duploClique(T(1));
             t.m.escreverEditor("novo");
             t.m.fecharEditor();
         }},
        {"a geometry box", [](auto& t) { t.m.escreverCaixa(M::Topo, "2"); }},
        {"a swatch", [](auto& t) { t.m.escolherAmostra(M::Amostra::Letra, 0xFF); }},
        {"transparent", [](auto& t) { t.m.clicarChBx9(true); }},
        {"border", [](auto& t) { t.m.clicarChBx10(true); }},
        {"italic", [](auto& t) { t.m.clicarChBx(2, true); }},
        {"size", [](auto& t) { t.m.escolherCombo2("14"); }},
        {"Texto a Apresentar", [](auto& t) { t.m.caption2PerdeuFoco("outro"); }},
        {"a grid delete", [](auto& t) { t.m.teclaGrelha(1, M::TeclaDel, 0); }},
        {"a free text", [](auto& t) { t.m.InserirTextoLivre(); }},
    };
    for (const auto& c : casos) {
        Bancada t;
        t.abrir();
        // Text 1 is selected before the save, so nothing the click itself writes can set the flag
        // in place of the command. Row 1 of the grid is the same text, and being no item 0 it can
        // be deleted there.
        t.clicar(T(1));
        ASSERT_EQ(t.m.Gravar([] { return true; }).estado, M::Gravacao::Gravado);
        // Without this check a flag left on by the save would let each case pass.
        ASSERT_FALSE(t.m.alterado());
        c.fazer(t);
        EXPECT_TRUE(t.m.alterado()) << c.caso;
    }
}

// ---------------------------------------------------------------- save and reopen

TEST_F(CartoesDefComandosTest, ADesignRestackedAndCopiedSavesReopensAndTestPrintsAsTheScreenStacksIt)
{
    // Starting from T0 T1 F0 T2 T3 F1, the picture goes lowest, the copies T4 (of 2) and T5 (of 0)
    // go below it, and T2 and T0 move to the top. That leaves T5 T4 F1 T1 F0 T3 T2 T0, which the
    // captions below spell out.
    abrir();
    m.Posicionamento(1, F(1));  // a picture to the back
    for (RefItem r : {T(2), T(0)})
        shiftClicar(r);
    m.teclaAbaixo(M::TeclaV, 2);  // copies of 2 and 0 behind everything
    m.Posicionamento(0, T(2));    // the group to the front
    QStringList legendasEcra;
    // Pictures have no caption, so they are told apart by their tops, 3 and 0.5 cm.
    for (const RefItem& i : m.ordemEcra())
        legendasEcra << (i.tipo == u'T' ? x(i.n).Caption : QStringLiteral("foto %1").arg(m.fotos()[i.n].lugar.Top));
    EXPECT_EQ(legendasEcra, (QStringList{"nome", "o nome", "foto 3", "NOME", "foto 0.5", "Sócio", "o nome", "nome"}));

    // The test print reads the grid in row order: the screen's order.
    QStringList legendasTeste;
    // Skips the first record, which describes the page and is no item.
    for (const ItemModelo& i : m.itensTeste().mid(1))
        legendasTeste << (i.Tipo.trimmed() == "TEXTO" ? i.Texto.trimmed() : QStringLiteral("foto %1").arg(i.top));
    EXPECT_EQ(legendasTeste, legendasEcra);

    ASSERT_EQ(m.Gravar([] { return true; }).estado, M::Gravacao::Gravado);
    // A second model on the same folder knows nothing but what was saved, so the order has to come
    // from the file.
    M reaberto(pasta.path());
    reaberto.mudarOpFile("SocCrd1.inf");
    QStringList legendasReabertas;
    // Captions are compared and not item numbers, because loading numbers the items anew by their
    // order in the file: the copy that was T5 lies lowest and comes back as T0.
    for (const RefItem& i : reaberto.ordemEcra())
        legendasReabertas << (i.tipo == u'T' ? reaberto.textos()[i.n].x.Caption
                                             : QStringLiteral("foto %1").arg(reaberto.fotos()[i.n].lugar.Top));
    EXPECT_EQ(legendasReabertas, legendasEcra);
}

}  // namespace
