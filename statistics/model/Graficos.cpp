/*
 * Lays a bar chart out as a flat list of positioned boxes that a print document carries. Compor
 * takes the top of the scale from TopoEscala, then draws the scale, the bars, the small table
 * under them and the row titles, moving down a band or on to a new page as columns fill up. Bars
 * name their texture file through NomeTextura and do not load it; EscreverTexturasEmFalta puts
 * those files in place, painted by Textura. Movimentos prepares the parameters of the one-band
 * style from captions already formatted.
 */
#include "statistics/model/Graficos.h"

#include "core/files/GerirFicheiros.h"
#include "core/images/SaveAsJPG.h"
#include "platform/VbError.h"
#include "statistics/model/Formatos.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace Graficos {

using Estatisticas::Caixa;

namespace {

constexpr double Branco = 16777215;
constexpr double CorTitulosSocios = 12771303;
constexpr double CoresSeries[3] = {16776960, 255, 4846524};
constexpr int ColunasBanda = 12;
constexpr int BandasPagina = 3;

}  // namespace

// The search starts at 0, so an empty or all-negative list gives 0, or 25 when rounded up. Rounded
// examples: 26 gives 50, 60 gives 100, 130 gives 250 and 501 gives 1100.
double TopoEscala(const std::vector<double>& valores, bool arredondar)
{
    double m = 0;
    for (double v : valores)
        if (v > m)
            m = v;
    if (!arredondar)
        return m;
    const qint64 de = qint64(std::ceil(m));
    // The longest way to a matching number is 600 steps, as from 500 to 1100, so the limit of
    // 100000 only bounds the loop.
    for (qint64 i = de; i <= de + 100000; ++i) {
        const QString t = QString::number(i);
        if (i == 25 || i == 50 || t.endsWith(u"100") || t.endsWith(u"250") || t.endsWith(u"500"))
            return double(i);
    }
    return m;
}

// The base line of a band lies at B + 7: bars and scale grow upwards from it over H centimetres,
// and the label and the three value rows hang below it. The lambdas capture B and pagina by
// reference, so they draw in whichever band is current when they are called.
Estatisticas::Documento Compor(const Parametros& p, const CoresListagem& cores)
{
    const bool socios = p.estilo == Estilo::Socios;
    std::vector<double> escala = p.valoresEscala;
    const double M = TopoEscala(escala, socios);
    Estatisticas::Documento d;
    d.comCabecalho = {1};
    auto& cx = d.caixas;
    qint16 pagina = 1;
    double B = p.B;
    const double X = p.X;

    cx << Caixa(p.titulo, 2, 2, 20, p.T + 1, p.T + 2, 0, Branco, 0, 14, true, true, false, pagina);
    const auto escalaBanda = [&] {
        // Half-centimetre steps from 0 to H, both ends included: H = 10 gives 21 marks. The label
        // box is centred on the lower edge of its mark, and its value is rounded down: with M = 50
        // and H = 10, the mark at 0.5 cm reads 2.
        for (int i = 0; i <= int(std::lround(p.H * 2)); ++i) {
            const double v = i * 0.5;
            cx << Caixa({}, 2, X + 1.9, X + 2, B + 6.5 - v, B + 7 - v, 0, Branco, 0, 10, false, true, true, pagina);
            const double rotulo = M > 0 ? std::floor(v * M / p.H) : 0;
            cx << Caixa(QString::number(qint64(rotulo)), 1, X + 1, X + 1.9, B + 6.75 - v, B + 7.25 - v, 0, Branco, 0,
                        10, false, true, false, pagina);
        }
    };
    const auto titulosLinhas = [&](bool primeiraBanda) {
        for (int s = 1; s <= 3; ++s) {
            const double topo = B + 7 + 0.5 * s, baixo = B + 7.5 + 0.5 * s;
            if (!socios)
                cx << Caixa(p.titulosLinhas[size_t(s - 1)], 2, X + 0.3 + 0.2 * s, X + 2, topo, baixo,
                            cores.CorTextoFixo, cores.CorFundoFixo, cores.CorRebordoFixo, 8, false, true, true, pagina,
                            cores.ImagemFundoFixo);
            else if (primeiraBanda)
                cx << Caixa(p.titulosLinhas[size_t(s - 1)], 2, 0.1 * (s - 1), 2, topo, baixo, 0, CorTitulosSocios, 0, 8,
                            false, true, true, pagina, cores.ImagemFundoFixo);
            else
                cx << Caixa(p.titulosLinhas[size_t(s - 1)], 2, 0.3 + 0.2 * s, 2, topo, baixo, 0, CorTitulosSocios, 0, 8,
                            false, true, true, pagina);
        }
    };

    escalaBanda();
    if (socios)
        titulosLinhas(true);
    int c = 0, bandaNaPagina = 1;
    for (size_t k = 0; k < p.valores.size(); ++k) {
        const double x = X + 2 + 1.5 * c;
        for (int s = 1; s <= 3; ++s) {
            // The height is taken from the text shown: "25" with M = 50 and H = 10 gives 5 cm. A
            // text that is no number, a zero or a negative balance draws no bar, yet its text
            // still appears in the table below.
            const double h = M != 0 ? Estatisticas::LerNumeroOuZero(p.valores[k][size_t(s - 1)]) * p.H / M : 0;
            if (h > 0)
                cx << Caixa({}, 2, x + 0.5 * (s - 1), x + 0.5 * (s - 1) + 0.5, B + 7 - h, B + 7, 0,
                            CoresSeries[s - 1], 0, 10, true, true, !socios, pagina, NomeTextura(s));
        }
        for (int s = 1; s <= 3; ++s)
            cx << Caixa(p.valores[k][size_t(s - 1)], 1, x, x + 1.5, B + 7 + 0.5 * s, B + 7.5 + 0.5 * s, 0, Branco, 0, 8,
                        false, true, true, pagina);
        // value() gives an empty text when there are fewer labels than columns.
        cx << Caixa(p.rotulos.value(qsizetype(k)), 2, x, x + 1.5, B + 7, B + 7.5, cores.CorTextoFixo,
                    cores.CorFundoFixo, cores.CorRebordoFixo, 10, true, true, true, pagina, cores.ImagemFundoFixo);
        ++c;
        // B, the page and the band count must move on before the titles and scale are drawn, since
        // both lambdas read them. Later pages start at B = 2, so their bands lie at 2, 10 and 18.
        if (socios && c == ColunasBanda) {
            c = 0;
            if (bandaNaPagina == BandasPagina) {
                ++pagina;
                B = 2;
                bandaNaPagina = 1;
            } else {
                B += 8;
                ++bandaNaPagina;
            }
            titulosLinhas(false);
            escalaBanda();
        }
    }
    if (!socios)
        titulosLinhas(false);
    return Estatisticas::ComNota(std::move(d), p.nota, cores);
}

Parametros Movimentos(double X, const std::vector<ColunaMovimentos>& colunas)
{
    Parametros p;
    p.titulo = QStringLiteral("Gráfico de Movimentos nas C/c Sócios");
    p.X = X;
    for (const ColunaMovimentos& c : colunas) {
        p.rotulos << c.rotulo;
        // This order must match titulosLinhas below and the texture numbers of NomeTextura,
        // because Compor pairs them by position.
        p.valores.push_back({c.debitos, c.recebimentos, c.saldo});
        for (const QString* t : {&c.debitos, &c.creditos, &c.recebimentos, &c.saldo})
            p.valoresEscala.push_back(Estatisticas::LerNumeroOuZero(*t));
    }
    p.titulosLinhas = {QStringLiteral("Débitos"), QStringLiteral("Recebimentos"), QStringLiteral("Saldos")};
    return p;
}

// serie counts from 1 and must be 1 to 3; it indexes the table directly.
QString NomeTextura(int serie)
{
    static const QString nomes[3] = {QStringLiteral("verde.jpg"), QStringLiteral("vermelho.jpg"),
                                     QStringLiteral("dourado.jpg")};
    return nomes[serie - 1];
}

QImage Textura(int serie)
{
    // A lit cylinder: light in the middle, the series colour at the edges.
    static const QColor cores[3] = {QColor(0x1E, 0x9E, 0x3A), QColor(0xC8, 0x1E, 0x1E), QColor(0xD4, 0xA0, 0x17)};
    const QColor cor = cores[serie - 1];
    QImage imagem(48, 240, QImage::Format_RGB32);
    QPainter pintor(&imagem);
    QLinearGradient g(0, 0, imagem.width(), 0);
    g.setColorAt(0, cor.darker(160));
    g.setColorAt(0.35, cor.lighter(150));
    g.setColorAt(1, cor.darker(130));
    pintor.fillRect(imagem.rect(), g);
    return imagem;
}

void EscreverTexturasEmFalta()
{
    for (int serie : {2, 3, 1}) {
        const QString nome = NomeTextura(serie);
        if (GerirFicheiros::Existencia(nome).there())
            continue;  // never made again over a file that is there, readable or not
        try {
            SaveAsJPG::GravarJPG(Textura(serie), nome, 80);
        } catch (const VbError&) {
            // Its bars are drawn plain.
        }
    }
}

}  // namespace Graficos
