#pragma once
// The segmented progress bar: a row of small raised blocks, 10 units wide and
// 14 apart, drawn into a picture. One count of drawn segments is remembered for
// the whole program, so a bar only draws what is new.
#include <QImage>
#include <QList>
#include <optional>

class QPainter;

namespace BarraProgresso {

// Which segments a request for n draws, given the remembered count m and the
// bar's left, and the count to remember afterwards (none: it stays).
struct PlanoBarra {
    QList<int> segmentos;
    std::optional<int> contagem;
};
PlanoBarra Planear(int lembrado, int n, int left);

// Draws segment i (from 1) of a bar at top T, left L in the colour (R, G, B).
// `simples` is the single-segment variant: darker edges are not lifted to 40
// and its shade points differ.
void PintarSegmento(QPainter& p, int i, int top, int left, int r, int g, int b, bool simples = false);

// Brings the bar in `picture` up to n segments.
void DesenharBarra(QImage& picture, qint16 n, qint16 top, qint16 left, qint16 green, qint16 red, qint16 blue);
// Segment `index` of the green bar at top 2, left 2; always drawn.
void DesenharSegmento(QImage& picture, qint16 index);

// The count the last bar drew.
int SegmentosDesenhados();

}  // namespace BarraProgresso
