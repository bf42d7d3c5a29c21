// The layout designer's page driven by synthetic press, move, release and
// click events (twips over an item, cm over the page): where new items land
// and what look they take, edge resizing, moves of 0.1 cm a step, the Shift
// multi-selection, the rubber band and group moves.
#include "layouts/model/CartoesDefModelo.h"
#include "tests/core/print/QStringPrinter.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using B = CartoesDefModelo::Botao;
constexpr double Tw = 567;

RefItem T(int n) { return {u'T', n}; }
RefItem F(int n) { return {u'F', n}; }

struct CartoesDefPaginaTest : ::testing::Test {
    TempDataFolder pasta;
    CartoesDefModelo m{pasta.path()};

    int adicionar(int k)
    {
        m.escolherCombo1(k);
        m.Adicionar();
        return int(m.grelha().last().n);
    }
    // A text item placed at (left, top) cm by a drag from its middle, 0.1 cm a move event.
    void colocar(RefItem r, double left, double top)
    {
        const LugarCm l = m.lugar(r);
        const QPointF meio(l.Width / 2 * Tw, l.Height / 2 * Tw);
        m.premir(r, B::Esquerdo, meio);
        const int nx = int(std::lround((left - l.Left) * 10)), ny = int(std::lround((top - l.Top) * 10));
        for (int i = 0; i < std::abs(nx); ++i)
            m.mover(r, 1, meio + QPointF(nx > 0 ? 100 : -100, 0));
        for (int i = 0; i < std::abs(ny); ++i)
            m.mover(r, 1, meio + QPointF(0, ny > 0 ? 100 : -100));
        m.clicar(r);
    }
};

TEST_F(CartoesDefPaginaTest, NewItemsLandAtTheTopLeftOfThePartInView)
{
    // At home the page's corner is in view.
    const int a = adicionar(3);
    EXPECT_EQ(a, 0);  // the first text reuses element 0
    EXPECT_EQ(m.lugar(T(a)).Left, 0);
    EXPECT_EQ(m.lugar(T(a)).Top, 0);

    m.mudarHS1(15);  // 14 steps from home at 317: the page's left edge 1083 twips left of the view
    m.mudarVS1(10);  // 9 steps from home at 300: its top 600 twips above
    const int t = adicionar(5);
    EXPECT_EQ(t, 1);
    EXPECT_DOUBLE_EQ(m.lugar(T(t)).Left, 1083 / 565.0);
    EXPECT_DOUBLE_EQ(m.lugar(T(t)).Top, 0.5 + 600 / 565.0);
    const int f = adicionar(1);
    EXPECT_DOUBLE_EQ(m.lugar(F(f)).Left, 1083 / 565.0);
    EXPECT_DOUBLE_EQ(m.lugar(F(f)).Top, 600 / 565.0);
    EXPECT_EQ(m.fotos()[f].Tag, "F1");
    const int logo = adicionar(0);
    EXPECT_EQ(m.fotos()[logo].caminho, "Logo.jpg");
    EXPECT_EQ(m.lugar(F(logo)).Width, m.lugar(F(f)).Width);  // the size of the picture before

    m.DesenharReguas();  // home again
    EXPECT_EQ(m.posicaoPagina(), QPointF(317, 300));
    EXPECT_EQ(m.grelha().size(), 4);
    EXPECT_EQ(m.grelha()[3].obj, "4");
    EXPECT_EQ(m.grelha()[2].tipo, u'F');
    EXPECT_EQ(m.ObjectoSeleccionado(), "Foto");
}

TEST_F(CartoesDefPaginaTest, NewTextsTakeTheLookOfThePanelOrOfTheItemTheyFollow)
{
    CartoesDefModelo::Painel& p = m.painel();
    p.Fundo = 0x00FFFF;
    p.Letra = 0x0000FF;
    p.Txt11 = "Times";
    p.Combo2 = "12";
    p.ChBx1 = true;
    p.ChBx10 = true;
    p.Borda = 0xFF0000;
    const int a = adicionar(3);
    const ItemTexto& x = m.textos()[a].x;
    EXPECT_EQ(x.Caption, "Duplo clique alterar texto");
    EXPECT_EQ(x.BackColor, 0x00FFFFu);
    EXPECT_EQ(x.FontName, "Times");
    EXPECT_EQ(x.FontSize, 12);
    EXPECT_TRUE(x.FontBold);
    EXPECT_EQ(x.BorderStyle, 1);
    EXPECT_TRUE(x.molduraVisivel);
    EXPECT_EQ(x.molduraCor, 0xFF0000u);

    // Resize the first from its right and bottom edges; the next fixed text follows it.
    m.premir(T(a), B::Esquerdo, QPointF(m.lugar(T(a)).Width * Tw - 10, 150));
    m.mover(T(a), 1, QPointF(4.004 * Tw, 150));
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Width, 4.0);  // two decimals
    m.premir(T(a), B::Esquerdo, QPointF(1000, m.lugar(T(a)).Height * Tw - 10));
    m.mover(T(a), 1, QPointF(1000, 1.2345 * Tw));
    EXPECT_NEAR(m.lugar(T(a)).Height, 1.2345, 1e-12);  // full precision
    EXPECT_EQ(m.painel().Alt, "1,23");
    p.Fundo = 0xFFFFFF;
    p.ChBx10 = false;
    const int b = adicionar(3);
    EXPECT_EQ(m.lugar(T(b)).Width, 4.0);
    EXPECT_EQ(m.lugar(T(b)).Height, m.lugar(T(a)).Height);
    EXPECT_EQ(m.textos()[b].x.BackColor, 0x00FFFFu);  // from the item before, not the panel
    EXPECT_FALSE(m.textos()[b].x.molduraVisivel);

    // Fields after a field take its box but keep their own code; the QR code keeps its caption.
    const int c = adicionar(4);
    const int d = adicionar(6);
    EXPECT_EQ(m.textos()[d].x.Caption, "CD06");
    EXPECT_EQ(m.lugar(T(d)).Width, m.lugar(T(c)).Width);
    const int q = adicionar(61);
    EXPECT_TRUE(m.textos()[q].x.Caption.startsWith("CD61 "));
    // "NºSócio" twice with no text current: the second takes the first's caption and size.
    const int e = adicionar(4);
    const int f = adicionar(4);
    EXPECT_EQ(m.textos()[f].x.Caption, m.textos()[e].x.Caption);
    EXPECT_EQ(m.lugar(T(f)).Width, m.lugar(T(e)).Width);
    EXPECT_EQ(m.textos()[f].x.Tag, "4");
}

TEST_F(CartoesDefPaginaTest, EdgesResizeAndMovesGoATenthOfACentimetreAPerEvent)
{
    const int a = adicionar(3);
    colocar(T(a), 2, 1);
    const LugarCm l = m.lugar(T(a));
    ASSERT_DOUBLE_EQ(l.Left, 2);
    ASSERT_DOUBLE_EQ(l.Top, 1);

    // A press 0.05 cm inside the left edge, then moves left of it: 0.1 cm wider each, the right edge stays.
    m.premir(T(a), B::Esquerdo, QPointF(0.05 * Tw, 0.3 * Tw));
    EXPECT_TRUE(m.RedimensionarActivo());
    for (int i = 0; i < 3; ++i)
        m.mover(T(a), 1, QPointF(-40, 0.3 * Tw));
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Left, 1.7);
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Width, 2.02);  // 1.72, then two decimals a step
    EXPECT_TRUE(m.Line(21).visivel);
    EXPECT_DOUBLE_EQ(m.Line(21).pos, 1.7);
    m.mover(T(a), 1, QPointF(0.05 * Tw, 0.3 * Tw));  // back inside: narrower by 0.1
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Left, 1.8);
    EXPECT_NEAR(m.lugar(T(a)).Left + m.lugar(T(a)).Width, l.Left + l.Width, 0.005);
    EXPECT_EQ(m.textos()[a].x.moldura, m.lugar(T(a)));

    // A press in the middle and a far drag: exactly 0.1 cm per event, even off the page.
    m.premir(T(a), B::Esquerdo, QPointF(0.8 * Tw, 0.3 * Tw));
    EXPECT_FALSE(m.RedimensionarActivo());
    m.mover(T(a), 1, QPointF(0.8 * Tw + 5000, 0.3 * Tw - 5000));
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Left, 1.9);
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Top, 0.9);
    for (int i = 0; i < 20; ++i)
        m.mover(T(a), 1, QPointF(0.8 * Tw, 0.3 * Tw - 5000));
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Top, -1.1);
    EXPECT_DOUBLE_EQ(m.Shape5().Top, -1.1);  // the handles follow

    // Pointer shapes by zone when hovering.
    using P = CartoesDefModelo::Ponteiro;
    const LugarCm k = m.lugar(T(a));
    EXPECT_EQ(m.mover(T(a), 0, QPointF(k.Width * Tw - 20, 150)), P::OesteEste);
    EXPECT_EQ(m.mover(T(a), 0, QPointF(k.Width * Tw / 2, 20)), P::NorteSul);
    EXPECT_EQ(m.mover(T(a), 0, QPointF(k.Width * Tw / 2, k.Height * Tw / 2)), P::Mover);
    EXPECT_FALSE(m.Line(21).visivel);
}

TEST_F(CartoesDefPaginaTest, APictureDraggedFromItsMiddleMovesAndIsNeverResized)
{
    const int f = adicionar(2);
    const LugarCm l = m.lugar(F(f));
    m.premir(F(f), B::Esquerdo, QPointF(l.Width / 2 * Tw, l.Height / 2 * Tw));
    EXPECT_FALSE(m.RedimensionarActivo());
    EXPECT_EQ(m.painel().Comp, "2,50");
    m.mover(F(f), 1, QPointF(l.Width / 2 * Tw + 3000, l.Height / 2 * Tw + 20));
    EXPECT_DOUBLE_EQ(m.lugar(F(f)).Left, 0.1);       // limited to 0.1
    EXPECT_NEAR(m.lugar(F(f)).Top, 20 / Tw, 1e-12);  // a small step as it is
    EXPECT_EQ(m.lugar(F(f)).Width, l.Width);
    // From the right zone it resizes to the pointer.
    m.premir(F(f), B::Esquerdo, QPointF(l.Width * Tw - 30, 200));
    EXPECT_TRUE(m.RedimensionarActivo());
    m.mover(F(f), 1, QPointF(3.333 * Tw, 200));
    EXPECT_NEAR(m.lugar(F(f)).Width, 3.333, 1e-12);
    EXPECT_EQ(m.painel().Comp, "3,33");
}

TEST_F(CartoesDefPaginaTest, TheBandSelectsByTheTopLeftCornerAndMovesTheGroup)
{
    const int a = adicionar(3), b = adicionar(3), c = adicionar(3), d = adicionar(3);
    colocar(T(a), 1, 1);
    colocar(T(b), 2, 1.5);
    colocar(T(c), 1.5, 2);
    colocar(T(d), 0.5, 0.5);  // overlaps the band with its corner outside
    const int f = adicionar(2);

    // A pure horizontal line selects nothing.
    m.premirPagina(B::Esquerdo, {0.9, 0.9});
    m.moverPagina(1, {3, 0.9});
    EXPECT_FALSE(m.Shape16Visivel());
    m.soltarPagina(B::Esquerdo, {3, 0.9});
    EXPECT_TRUE(m.List1().isEmpty());

    m.premirPagina(B::Esquerdo, {0.9, 0.9});
    m.moverPagina(1, {2.0, 2.0});
    ASSERT_TRUE(m.Shape16Visivel());
    m.soltarPagina(B::Esquerdo, {2.0, 2.0});
    EXPECT_EQ(m.List1(), QList<int>({a, b, c}));  // b's corner on the band's edge counts
    EXPECT_TRUE(m.List2().isEmpty());             // the picture lies at (0, 0)
    EXPECT_EQ(m.grelha()[a].marcada, true);
    EXPECT_EQ(m.grelha()[d].marcada, false);

    // A plain click on a fourth item and a drag of it move the three listed, not it.
    const LugarCm antesD = m.lugar(T(d));
    m.premir(T(d), B::Esquerdo, QPointF(0.8 * Tw, 0.3 * Tw));
    m.clicar(T(d));
    m.premir(T(d), B::Esquerdo, QPointF(0.8 * Tw, 0.3 * Tw));
    m.mover(T(d), 1, QPointF(0.8 * Tw + 300, 0.3 * Tw));
    EXPECT_EQ(m.lugar(T(d)), antesD);
    EXPECT_DOUBLE_EQ(m.lugar(T(a)).Left, 1.1);
    EXPECT_DOUBLE_EQ(m.lugar(T(b)).Left, 2.1);
    EXPECT_DOUBLE_EQ(m.lugar(T(c)).Left, 1.6);
    EXPECT_DOUBLE_EQ(m.Shape16().Left, 1.0);
    EXPECT_EQ(m.lugar(F(f)).Left, 0);

    // A left press on the page ends it all.
    m.premirPagina(B::Esquerdo, {5, 4});
    EXPECT_TRUE(m.List1().isEmpty());
    EXPECT_FALSE(m.grelha()[a].marcada);
}

TEST_F(CartoesDefPaginaTest, ShiftClicksAddOnceAndShiftDoubleClicksRemove)
{
    const int a = adicionar(3), b = adicionar(3);
    colocar(T(b), 2, 2);
    const int f = adicionar(2);
    m.tecla(1);  // Shift alone
    ASSERT_TRUE(m.modoShift());
    m.clicar(T(a));
    m.clicar(T(a));
    m.clicar(T(b));
    m.clicar(F(f));
    EXPECT_EQ(m.List1(), QList<int>({a, b}));
    EXPECT_EQ(m.List2(), QList<int>({f}));
    EXPECT_EQ(m.ObjectoSeleccionado(), "Shape16");
    EXPECT_EQ(m.CampoActual(), 0);  // the picture's click; in Shift mode no text item is made current
    const LugarCm g = m.Shape16();
    EXPECT_DOUBLE_EQ(g.Left, 0);
    EXPECT_DOUBLE_EQ(g.Top, 0);
    EXPECT_DOUBLE_EQ(g.Left + g.Width, 2 + m.lugar(T(b)).Width);

    m.duploCliqueShift(T(b));
    m.duploCliqueShift(F(f));
    m.duploCliqueShift(T(a));
    EXPECT_TRUE(m.List1().isEmpty());
    EXPECT_DOUBLE_EQ(m.Shape16().Left, 10000);  // out of sight
    m.tecla(0);
    EXPECT_FALSE(m.modoShift());

    // Outside Shift mode a click makes the item current and fills the panel.
    m.clicar(T(b));
    EXPECT_EQ(m.CampoActual(), b + 1);
    EXPECT_EQ(m.painel().Esq, "2,00");
    EXPECT_EQ(m.Combo1(), 3);
    m.clicarLB2();
    EXPECT_EQ(m.CampoActual(), 0);
    EXPECT_FALSE(m.SeleccaoVisivel());
}

}  // namespace
