// The header designer's canvas rules, driven the way the window drives them:
// pointer events in twips from the item's corner, keys, panel choices.
#include "core/headers/CabDesignerModelo.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr int Esquerdo = 1, Direito = 2;

struct Gestos : ::testing::Test {
    Gestos() { m.setMedidor(&medidor); }

    RefItem texto()
    {
        m.escolherCombo1(0);
        m.Adicionar();
        return {u'T', m.contadorTextos() - 1};
    }
    RefItem foto()
    {
        m.escolherCombo1(1);
        m.Adicionar();
        return {u'F', m.contadorFotos() - 1};
    }
    static QPointF cm(double x, double y) { return {x * 567, y * 567}; }
    // Press, drag with the left button to `ate`, release and click, as the pointer does.
    void arrastar(RefItem r, QPointF de, QPointF ate)
    {
        m.premir(r, Esquerdo, de);
        m.mover(r, Esquerdo, ate);
    }
    QList<int> numeros() const
    {
        QList<int> n;
        for (const LinhaLista& l : m.lista())
            n << l.n;
        return n;
    }

    TempDataFolder data;
    CabDesignerModelo m{data.path()};
    FakeMeasurer medidor;
};

}  // namespace

TEST_F(Gestos, ANewDesignIsACardOfFiveByEightWithFixedTextsInTen)
{
    EXPECT_EQ(m.Txt1(), "5,4");
    EXPECT_EQ(m.Txt2(), "8,6");
    EXPECT_EQ(m.canvas(), QSizeF(8.6 * 567, 5.4 * 567));
    EXPECT_EQ(m.maximoHS1(), 49);  // 4876.2 twips / 100
    EXPECT_EQ(m.maximoVS1(), 31);
    EXPECT_EQ(CabDesignerModelo::TiposCampo.at(m.Combo1()), "Texto Fixo");
    EXPECT_EQ(m.Combo2(), "10");
    const QStringList& tamanhos = CabDesignerModelo::TamanhosLetra;
    EXPECT_EQ(tamanhos.size(), 152);
    EXPECT_EQ(tamanhos.count("30"), 2);
    EXPECT_EQ(tamanhos.count("100"), 2);
    EXPECT_EQ(tamanhos.first(), "6");
    EXPECT_EQ(tamanhos.last(), "1000");
    EXPECT_TRUE(m.lista().isEmpty());

    // Changing the document moves nothing; a text that is no number changes nothing.
    const RefItem t = texto();
    m.escreverTxt2("12,5");
    m.escreverTxt1("abc");
    EXPECT_EQ(m.canvas(), QSizeF(12.5 * 567, 5.4 * 567));
    EXPECT_EQ(m.maximoHS1(), 71);
    EXPECT_EQ(m.lugar(t).Left, 0);
}

TEST_F(Gestos, NewTextsCopyTheOneBeforeUnlessItIsAFieldCode)
{
    const RefItem primeiro = texto();
    EXPECT_EQ(m.textos()[0].Caption, "Escreva o Texto");
    EXPECT_EQ(m.lugar(primeiro), (LugarCm{0, 0, 975 / 567.0, 255 / 567.0}));
    EXPECT_EQ(m.textos()[0].Tag, "0");

    const struct {
        QString anterior;
        QString esperado;
        double largura;
    } casos[] = {
        {"Clube Recreativo", "Clube Recreativo", 4},
        {"CD01", "Escreva o Texto", 975 / 567.0},  // a field code is not copied, nor its size
        {"Cd02", "Cd02", 4},
    };
    for (const auto& c : casos) {
        const int n = m.contadorTextos() - 1;
        m.clicar({u'T', n});
        m.escreverCaixa(CabDesignerModelo::Comp, "4");
        m.premir({u'T', n}, Esquerdo, {10, 10});
        m.duploClique({u'T', n});
        m.escreverEditor(c.anterior);
        m.clicarCanvas();
        ASSERT_EQ(m.textos()[n].Caption, c.anterior);
        const RefItem novo = texto();
        EXPECT_EQ(m.textos()[novo.n].Caption, c.esperado) << c.anterior.toStdString();
        EXPECT_DOUBLE_EQ(m.lugar(novo).Width, c.largura) << c.anterior.toStdString();
    }
}

TEST_F(Gestos, NewPicturesShowThePlaceholderAndKeepNoPath)
{
    foto();
    const RefItem f = foto();
    EXPECT_EQ(f.n, 1);
    const ItemFoto& item = m.fotos()[1];
    EXPECT_EQ(item.lugar, (LugarCm{0, 0, 2.5, 2.8}));
    EXPECT_EQ(item.imagem.size(), QSize(410, 498));
    EXPECT_TRUE(item.caminho.isEmpty());
    EXPECT_EQ(item.Tag, "F1");
    EXPECT_EQ(m.lista().last(), (LinhaLista{2, 1, u'F'}));
    // The new picture is the selected one: the handles and Delete go with it.
    EXPECT_EQ(m.seleccao(), item.lugar);
    m.tecla(CabDesignerModelo::TeclaDelete);
    EXPECT_EQ(numeros(), QList<int>{0});
    EXPECT_FALSE(m.fotos()[1].Visible);
}

TEST_F(Gestos, NewItemsGoWhereTheScrolledCanvasShowsItsCorner)
{
    m.mudarHS1(5);
    m.mudarVS1(3);
    EXPECT_EQ(m.posicaoCanvas(), QPointF(-300, -100));
    const RefItem t = texto();
    const RefItem f = foto();
    for (RefItem r : {t, f}) {
        EXPECT_DOUBLE_EQ(m.lugar(r).Left, 300 / 567.0);
        EXPECT_DOUBLE_EQ(m.lugar(r).Top, 100 / 567.0);
    }
    m.mudarHS1(1);  // the canvas still starts right of the frame's corner
    EXPECT_EQ(m.lugar(texto()).Left, 0);
}

TEST_F(Gestos, DraggingInTheBandResizesAndTheBoxRoundsToHundredths)
{
    const RefItem t = texto();
    m.clicarChBx10(true);  // framed: the frame follows the label
    // Pressed 0.05 cm inside the right edge, dragged to 2.3456 cm from the left edge.
    arrastar(t, cm(1.67, 0.1), cm(2.3456, 0.1));
    EXPECT_TRUE(m.modoRedimensionar());
    EXPECT_EQ(m.caixa(CabDesignerModelo::Comp), "2,35");
    EXPECT_EQ(m.lugar(t).Width, 2.35);
    EXPECT_EQ(m.textos()[0].moldura, m.lugar(t));
    EXPECT_EQ(m.seleccao(), m.lugar(t));

    // The bottom band sets the height the same way.
    arrastar(t, cm(0.5, 0.4), cm(0.5, 1.004));
    EXPECT_EQ(m.caixa(CabDesignerModelo::Alt), "1,00");
    EXPECT_EQ(m.lugar(t).Height, 1.0);

    // Pointer shapes: west-east in the right band, north-south at the bottom (and the corner), else four-way.
    using P = CabDesignerModelo::Ponteiro;
    const struct {
        QPointF onde;
        int botoes;
        P ponteiro;
    } formas[] = {{cm(2.3, 0.5), 0, P::OesteEste}, {cm(1, 0.9), 0, P::NorteSul}, {cm(2.3, 0.9), 0, P::NorteSul},
                  {cm(1, 0.5), 0, P::Mover},       {cm(2.3, 0.5), 2, P::Inalterado}};
    for (const auto& f : formas)
        EXPECT_EQ(m.mover(t, f.botoes, f.onde), f.ponteiro) << f.onde.x() << "," << f.onde.y();
}

TEST_F(Gestos, AMoveUpdatesThePositionBoxesOnlyAtTheClick)
{
    const RefItem t = texto();
    m.clicar(t);
    EXPECT_EQ(m.caixa(CabDesignerModelo::Esq), "0,00");
    arrastar(t, {400, 100}, {400 + 567, 100 + 283.5});
    EXPECT_FALSE(m.modoRedimensionar());
    EXPECT_DOUBLE_EQ(m.lugar(t).Left, 1);
    EXPECT_DOUBLE_EQ(m.lugar(t).Top, 0.5);
    EXPECT_EQ(m.caixa(CabDesignerModelo::Esq), "0,00");
    // The next move is measured from the moved item: the grabbed point stays under the pointer.
    m.mover(t, Esquerdo, {400 + 567, 100});
    EXPECT_DOUBLE_EQ(m.lugar(t).Left, 2);
    m.clicar(t);
    EXPECT_EQ(m.caixa(CabDesignerModelo::Esq), "2,00");
    EXPECT_EQ(m.caixa(CabDesignerModelo::Topo), "0,50");

    // Selecting rounds: a picture at the press.
    const RefItem f = foto();
    arrastar(f, {100, 100}, {100 + 0.123 * 567, 100});
    EXPECT_DOUBLE_EQ(m.lugar(f).Left, 0.123);
    m.premir(f, Esquerdo, {100, 100});
    EXPECT_EQ(m.lugar(f).Left, 0.12);
    EXPECT_EQ(m.caixa(CabDesignerModelo::Esq), "0,12");
}

TEST_F(Gestos, DeletingHidesAndNoNumberIsUsedAgain)
{
    const RefItem t = texto();
    m.premir(t, Esquerdo, {10, 10});
    m.tecla(CabDesignerModelo::TeclaDelete);
    EXPECT_TRUE(m.lista().isEmpty());
    EXPECT_FALSE(m.textos()[0].Visible);
    EXPECT_TRUE(m.seleccionado()) << "deleting leaves the selection";

    texto();
    const RefItem segundo = texto();
    m.premir(segundo, Esquerdo, {10, 10});
    m.Eliminar();
    const RefItem terceiro = texto();
    EXPECT_EQ(terceiro.n, 3);
    EXPECT_EQ(numeros(), (QList<int>{1, 3}));

    // Not while the editor is open, nor with nothing selected.
    m.duploClique(terceiro);
    ASSERT_TRUE(m.editor().visivel);
    m.tecla(CabDesignerModelo::TeclaDelete);
    EXPECT_EQ(numeros(), (QList<int>{1, 3}));
    m.clicarCanvas();
    m.tecla(CabDesignerModelo::TeclaDelete);
    EXPECT_EQ(numeros(), (QList<int>{1, 3}));
}

TEST_F(Gestos, StackingMovesTheRowAndRenumbersTheRanks)
{
    texto();
    texto();
    const RefItem f = foto();
    m.premir({u'T', 0}, Direito, {10, 10});
    m.EnviarFrente();
    EXPECT_EQ(m.lista(), (QList<LinhaLista>{{1, 1, u'T'}, {2, 0, u'F'}, {3, 0, u'T'}}));
    EXPECT_EQ(m.ordem().last(), (ObjectoCanvas{ObjectoCanvas::Rotulo, 0}));

    m.premir(f, Direito, {10, 10});
    m.EnviarTras();
    EXPECT_EQ(m.lista().first(), (LinhaLista{1, 0, u'F'}));
    EXPECT_EQ(m.ordem().first(), (ObjectoCanvas{ObjectoCanvas::Foto, 0}));
}

TEST_F(Gestos, PositionBoxesApplyAtOnceToTheSelectedKind)
{
    const RefItem t = texto();
    m.clicarChBx10(true);
    m.clicar(t);  // the click shows the place in the boxes, which round it
    EXPECT_EQ(m.lugar(t), (LugarCm{0, 0, 1.72, 0.45}));
    const struct {
        CabDesignerModelo::Caixa caixa;
        QString texto;
        LugarCm lugar;
    } casos[] = {
        {CabDesignerModelo::Topo, "1,25", {0, 1.25, 1.72, 0.45}},
        {CabDesignerModelo::Esq, "-0,5", {-0.5, 1.25, 1.72, 0.45}},
        {CabDesignerModelo::Comp, "3", {-0.5, 1.25, 3, 0.45}},
        {CabDesignerModelo::Comp, "-1", {-0.5, 1.25, 3, 0.45}},  // a negative size is refused
        {CabDesignerModelo::Alt, "x", {-0.5, 1.25, 3, 0.45}},    // no number, no change
    };
    for (const auto& c : casos) {
        m.escreverCaixa(c.caixa, c.texto);
        EXPECT_EQ(m.lugar(t), c.lugar) << c.texto.toStdString();
        EXPECT_EQ(m.textos()[0].moldura, c.lugar) << "the frame goes with the label";
    }
    // With "Imagem" shown the boxes act on the picture of that number.
    const RefItem f = foto();
    m.escreverCaixa(CabDesignerModelo::Topo, "2");
    EXPECT_EQ(m.lugar(f).Top, 2);
    EXPECT_EQ(m.lugar(t).Top, 1.25);
}

TEST_F(Gestos, PanelsActOnTheTextItemOnly)
{
    const RefItem t = texto();
    m.clicar(t);
    m.escolherLetra(0x0000FF);
    m.escolherFundo(0x00FF00);
    m.clicarChBx9(true);
    EXPECT_EQ(m.textos()[0].ForeColor, 0x0000FFu);
    EXPECT_EQ(m.textos()[0].BackColor, 0x00FF00u);
    EXPECT_TRUE(m.textos()[0].transparente);

    // Alignment: ticking one unticks the others; unticking changes nothing.
    const struct {
        int caixa;
        bool marcada;
        qint16 alinhamento;
        bool esq, centro, direita;
    } alinhar[] = {{5, true, 2, false, true, false},
                   {5, false, 2, false, false, false},
                   {6, true, 1, false, false, true},
                   {4, true, 0, true, false, false}};
    m.clicarChBx(6, true);
    m.clicarChBx(4, true);
    for (const auto& a : alinhar) {
        m.clicarChBx(a.caixa, a.marcada);
        EXPECT_EQ(m.textos()[0].Alignment, a.alinhamento) << a.caixa << a.marcada;
        EXPECT_EQ(std::tuple(m.ChBx(4), m.ChBx(5), m.ChBx(6)), std::tuple(a.esq, a.centro, a.direita));
    }

    // A size from the list keeps the box; a font from the dialog fits it to the caption.
    m.escolherCombo2("20");
    EXPECT_EQ(m.textos()[0].FontSize, 20);
    EXPECT_EQ(m.lugar(t).Width, 1.72);
    m.escolherFonte({"Times", 31, true, false, true});
    EXPECT_EQ(m.textos()[0].FontName, "Times");
    EXPECT_EQ(m.textos()[0].FontSize, 20) << "31 is not in the size list";
    EXPECT_TRUE(m.textos()[0].FontBold);
    EXPECT_DOUBLE_EQ(m.lugar(t).Width, 15 * 0.2 * 20 / 10);  // "Escreva o Texto" in the fake measurer
    EXPECT_DOUBLE_EQ(m.lugar(t).Height, 0.5);

    // With a picture selected the colours reach only their swatch.
    const RefItem f = foto();
    m.premir(f, Esquerdo, {10, 10});
    m.escolherLetra(0x123456);
    m.escolherBorda(0x654321);
    EXPECT_EQ(m.Letra(), 0x123456u);
    EXPECT_EQ(m.textos()[0].ForeColor, 0x0000FFu);
    EXPECT_EQ(m.textos()[f.n].molduraCor, 0u);

    // Choosing "Texto Fixo" for a selected text makes it a fixed text with its hint.
    m.clicar(t);
    m.escolherCombo1(0);
    EXPECT_EQ(m.textos()[0].ToolTipText, CabDesignerModelo::DicaTextoFixo);
}

TEST_F(Gestos, TheEditorWritesItsTextWhenTheCanvasIsClicked)
{
    const RefItem t = texto();
    m.clicar(t);
    m.escolherFundo(0x00FFFF);
    m.premir(t, Esquerdo, {10, 10});
    m.duploClique(t);
    ASSERT_TRUE(m.editor().visivel);
    EXPECT_EQ(m.editor().texto, "Escreva o Texto");
    EXPECT_EQ(m.editor().aspecto.BackColor, 0x00FFFFu);
    m.escreverEditor("Associação Recreativa");
    EXPECT_EQ(m.textos()[0].Caption, "Escreva o Texto");
    m.clicarCanvas();
    EXPECT_FALSE(m.editor().visivel);
    EXPECT_EQ(m.textos()[0].Caption, "Associação Recreativa");
    EXPECT_FALSE(m.pegasVisiveis());
    EXPECT_FALSE(m.seleccionado());
}

TEST_F(Gestos, APictureInTheDataFolderIsKeptByItsBareName)
{
    const RefItem f = foto();
    const struct {
        QString escolhido, guardado;
    } casos[] = {
        {data.path() + "/emblema.png", "emblema.png"},
        {data.path().toUpper() + "/emblema.png", "emblema.png"},
        {"/outra/pasta/emblema.png", "/outra/pasta/emblema.png"},
        {"", "/outra/pasta/emblema.png"},  // cancelled: nothing changes
    };
    for (const auto& c : casos) {
        m.escolherImagem(f.n, c.escolhido);
        EXPECT_EQ(m.fotos()[f.n].caminho, c.guardado) << c.escolhido.toStdString();
    }
    EXPECT_EQ(m.caminhoLembrado(), "/outra/pasta/emblema.png");
}
