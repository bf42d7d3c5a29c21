/*
 * Draws a segmented bar step by step: Planear compares the requested count with the remembered one
 * and picks the blocks, PintarSegmento paints each from filled rectangles, and DesenharBarra then
 * stores the count the plan gives. That count belongs to no one picture, so bars drawn in turn
 * continue from one another. A lower request lowers the count but erases nothing.
 */
#include "core/progress/BarraProgresso.h"

#include <QPainter>
#include <algorithm>

namespace {
int g_lembrado = 0;

int cap(int v) { return std::clamp(v, 0, 255); }

// Lines and points of a given pen width, drawn as the pixels they cover.
struct Pen {
    QPainter& p;
    int width;
    QColor colour;
    // The width grows right and down from the end points: at width 2, the line from x to x + 10
    // covers x to x + 11.
    void line(int x1, int y1, int x2, int y2) const
    {
        p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                         QPoint(std::max(x1, x2) + width - 1, std::max(y1, y2) + width - 1)),
                   colour);
    }
    void point(int x, int y) const { p.fillRect(QRect(x, y, width, width), colour); }
};
}  // namespace

namespace BarraProgresso {

PlanoBarra Planear(int m, int n, int left)
{
    PlanoBarra plano;
    m = std::max(m, 0);
    auto drawable = [&](int i) { return left + 14 * (i - 1) + 2 >= 0; };
    if (n == m)
        return plano;
    if (n < m) {
        plano.contagem = n;
        return plano;
    }
    // One step further needs just the new block, even if earlier ones lie off the left edge: with
    // left -20, block 3 starts at 8 and is drawn.
    if (n == m + 1) {
        if (drawable(n)) {
            plano.segmentos << n;
            plano.contagem = n;
        }
        return plano;
    }
    // A jump repaints from block 1: m = 3 and n = 6 gives 1 to 6. Positions grow with i, so if
    // block 1 passes the test the others do too.
    for (int i = 1; i <= n; ++i) {
        if (!drawable(i))
            return plano;  // stops there; the count stays
        plano.segmentos << i;
    }
    plano.contagem = n;
    return plano;
}

void PintarSegmento(QPainter& p, int i, int top, int left, int r, int g, int b, bool simples)
{
    const int x = left + 14 * (i - 1), y = top;
    // Drawn with a pen two units wide, the body reaches the right edge.
    p.fillRect(QRect(QPoint(x + 2, y + 2), QPoint(x + 9, y + 16)), QColor(cap(r), cap(g), cap(b)));
    const Pen light{p, 2, QColor(cap(r + 40), cap(g + 40), cap(b + 40))};
    light.line(x, y + 2, x + 10, y + 2);
    light.line(x, y + 2, x, y + 16);
    // Only green is darkened: (0, 172, 0) gives an edge of (0, 132, 0) when simples, else (40,
    // 132, 40).
    const int lr = simples ? r : std::max(r, 40), lg = simples ? g : std::max(g, 40), lb = simples ? b : std::max(b, 40);
    const Pen dark{p, 2, QColor(cap(lr), cap(lg - 40), cap(lb))};
    dark.line(x, y + 16, x + 10, y + 16);
    dark.line(x + 10, y + 2, x + 10, y + 16);
    const QColor highlight(cap(r + 20), cap(g + 20), cap(b + 20));
    const int sr = simples ? r : std::max(r, 20), sg = simples ? g : std::max(g, 20), sb = simples ? b : std::max(b, 20);
    const QColor shade(cap(sr), cap(sg - 20), cap(sb));
    Pen{p, 2, highlight}.point(x + 2, y + 3);
    if (simples) {
        Pen{p, 2, shade}.point(x + 8, y + 13);
        Pen{p, 1, highlight}.point(x + 3, y + 3);
        Pen{p, 1, highlight}.point(x + 1, y + 5);
        Pen{p, 1, shade}.point(x + 6, y + 14);
        Pen{p, 1, shade}.point(x + 8, y + 12);
        return;
    }
    for (const QPoint& pt : {QPoint(x + 8, y + 13), QPoint(x + 6, y + 14), QPoint(x + 8, y + 12)})
        Pen{p, 2, shade}.point(pt.x(), pt.y());
    Pen{p, 1, highlight}.point(x + 3, y + 3);
    Pen{p, 1, highlight}.point(x + 1, y + 5);
}

void DesenharBarra(QImage& picture, qint16 n, qint16 top, qint16 left, qint16 green, qint16 red, qint16 blue)
{
    const PlanoBarra plano = Planear(g_lembrado, n, left);
    if (!plano.segmentos.isEmpty()) {
        QPainter p(&picture);
        // The colour parameters come green first, while PintarSegmento takes red first.
        for (int i : plano.segmentos)
            PintarSegmento(p, i, top, left, red, green, blue);
    }
    // Tests that a count is present, not its value: a request for 0 draws nothing yet must still
    // be stored.
    if (plano.contagem)
        g_lembrado = *plano.contagem;
}

void DesenharSegmento(QImage& picture, qint16 index)
{
    QPainter p(&picture);
    PintarSegmento(p, index, 2, 2, 0, 172, 0, true);
}

int SegmentosDesenhados() { return g_lembrado; }

}  // namespace BarraProgresso
