#pragma once
// The bar charts of the statistics (soc369, soc396, soc392), composed as print
// boxes: a title, a vertical scale, one column per year or month with three
// bars side by side painted with picture textures, the three values under the
// bars and the column's label, and the row titles of that little table. The
// members' chart lays its columns in bands of twelve, three bands a page.
// Positions are centimetres on an A4 portrait page.
#include "core/records/CoresListagem.h"
#include "statistics/model/Documento.h"

#include <QImage>
#include <QStringList>
#include <array>
#include <vector>

namespace Graficos {

enum class Estilo {
    Movimentos,  // soc369, soc396: one band, row titles after the last column
    Socios       // soc392: bands of twelve, row titles as each band begins, bars without frame
};

struct Parametros {
    Estilo estilo = Estilo::Movimentos;
    QString titulo;
    double T = 2, B = 8, H = 10, X = 0;
    QStringList rotulos;                          // one per column
    std::vector<std::array<QString, 3>> valores;  // the three values' texts of each column, as shown
    std::vector<double> valoresEscala;            // the values that set the top of the scale
    std::array<QString, 3> titulosLinhas;
    // What the figures charted left out, as the window told it: printed under
    // the chart (Estatisticas::ComNota).
    QString nota;
};

// The movements chart of the ten-year (X = 1.5) and monthly (X = -0.5)
// windows: per column its label and the captions of Débitos, Créditos,
// Recebimentos and the balance; the credits set the scale but get no bar.
struct ColunaMovimentos {
    QString rotulo, debitos, creditos, recebimentos, saldo;
};
Parametros Movimentos(double X, const std::vector<ColunaMovimentos>& colunas);

// The value at the top of the scale: the largest value (0 at least); the
// members' chart then rounds it up to 25, 50, or the first whole number whose
// text ends in "100", "250" or "500".
double TopoEscala(const std::vector<double>& valores, bool arredondar);

// The chart's boxes, and its note under it; the page header goes on page 1.
Estatisticas::Documento Compor(const Parametros& p, const CoresListagem& cores);

// The bar textures: "verde.jpg", "vermelho.jpg", "dourado.jpg" for series 1 to 3.
QString NomeTextura(int serie);
QImage Textura(int serie);
// Writes the textures missing in the data folder ("vermelho.jpg", then
// "dourado.jpg", then "verde.jpg"); an existing file is never rewritten, so a
// user may replace them. One that cannot be written is left out, and its bars
// are drawn plain.
void EscreverTexturasEmFalta();

}  // namespace Graficos
