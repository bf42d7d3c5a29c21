/*
 * Turns a table of values with counts into a bar chart with a coloured legend, and composes the
 * statistics page that carries the chart and the table. Rows keep the order the caller gives them:
 * legend, bars and printed lines all walk the same table, so any sorting has to come first. The
 * chart reaches the page through a file: it is drawn and saved to a path, and the page receives
 * that path and puts it in a box of its own. No state is kept between calls.
 */
#include "listings/model/EstatisticaListagem.h"

#include "core/headers/Cabecos_Func.h"
#include "core/images/SaveImage.h"
#include "core/print/CxTxt.h"
#include "core/print/ImpreCxTxt.h"
#include "listings/model/Idades.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace EstatisticaListagem {

namespace {

constexpr double Branco = 16777215;
// True as VB stores it, a 16-bit -1, for the flag fields of the print boxes.
constexpr qint16 Sim = -1;
const QString Arial = QStringLiteral("Arial");

// The bars' colours, in turn.
constexpr std::array<QRgb, 12> Cores = {0x3C6EB4, 0xD9534F, 0x5CB85C, 0xF0AD4E, 0x8E6BB8, 0x46B8DA,
                                        0xA0522D, 0xE377C2, 0x7F7F7F, 0xBCBD22, 0x17BECF, 0x2E8B57};

// The top of the scale: the largest count rounded up to a step of a power of
// ten whose fifths are whole numbers (1, 2, 5 or 10 units; 10 to 100 tens…).
qint64 topoEscala(qint64 maior)
{
    // Never below 1, since the chart divides by the top even when every count is zero.
    if (maior <= 0)
        return 1;
    if (maior <= 10)
        return maior <= 1 ? 1 : maior <= 2 ? 2 : maior <= 5 ? 5 : 10;
    // The highest power of ten not above the count. For 37 it is 10, the step is 5 and the top (37
    // + 4) / 5 * 5 = 40, with fifths of 8; for 137 the step is 50 and the top 150, with fifths of
    // 30.
    qint64 potencia = 10;
    while (potencia * 10 <= maior)
        potencia *= 10;
    const qint64 quinto = potencia / 2;  // steps of half a power: every fifth of the top a whole number
    return (maior + quinto - 1) / quinto * quinto;
}

}  // namespace

void OrdenarPorContagem(Tabela& t)
{
    // Highest count first; the stable sort leaves rows with equal counts in the order they came.
    std::stable_sort(t.begin(), t.end(), [](const Linha& a, const Linha& b) { return a.contagem > b.contagem; });
}

QString Rotulo(const Linha& l) { return l.valor + QStringLiteral(" (") + QString::number(l.contagem) + u')'; }

Tabela FaixasEtarias(const std::vector<int>& idades)
{
    std::array<qint64, Idades::NumeroFaixas> contagens{};
    // An age for which Faixa gives a negative index belongs to no band and is left out, so the
    // total can be lower than the number of ages.
    for (const int idade : idades)
        if (const int f = Idades::Faixa(idade); f >= 0)
            ++contagens[size_t(f)];
    Tabela t;
    // Rows come out in band order, and a band nobody falls in gets no row.
    for (int f = 0; f < Idades::NumeroFaixas; ++f)
        if (contagens[size_t(f)] > 0)
            t.push_back({Idades::TextoFaixa(f), contagens[size_t(f)]});
    return t;
}

Linha Total(const Tabela& t)
{
    Linha total{QStringLiteral("Total"), 0};
    for (const Linha& l : t)
        total.contagem += l.contagem;
    return total;
}

QImage Grafico(const Tabela& t, QSize tamanho)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = tamanho.width(), h = tamanho.height();
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, w - 1, h - 1);

    // The printed page lays its title and description (6 to 7.3 cm) over the
    // picture's top (from 6.2 cm, 7.1 cm high): nothing is drawn there.
    const int margem = int(h * 0.17);
    // The legend on the right: a swatch and the label of every row.
    const QRect legenda(int(w * 0.64), margem + 8, int(w * 0.34), h - margem - 24);
    QFont letra(QStringLiteral("Liberation Sans"));
    // The letter shrinks as rows are added, within 10 to 22 pixels: in a legend 400 high, 24 rows
    // give 400 / 25 - 4 = 12. The extra row in the divisor also keeps an empty table from dividing
    // by zero.
    letra.setPixelSize(std::clamp(int(legenda.height() / std::max<size_t>(t.size() + 1, 1)) - 4, 10, 22));
    p.setFont(letra);
    const QFontMetrics fm(letra);
    const int passo = fm.height() + 4;
    int y = legenda.top();
    p.setPen(Qt::black);
    // At the smallest letter a long table can still overrun the legend; the rows that do not fit
    // are dropped here but keep their bars.
    for (size_t i = 0; i < t.size() && y + passo <= legenda.bottom(); ++i, y += passo) {
        const QRect amostra(legenda.left(), y + (passo - fm.ascent()) / 2, fm.ascent(), fm.ascent());
        // The bars pick their colour by the same index, which is what ties a bar to its label; the
        // thirteenth row starts the colours again. fromRgb ignores the alpha byte, which the
        // colour values leave at zero.
        p.fillRect(amostra, QColor::fromRgb(Cores[i % Cores.size()]));
        p.drawText(QRect(amostra.right() + 6, y, legenda.right() - amostra.right() - 6, passo),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(Rotulo(t[i]), Qt::ElideRight, legenda.right() - amostra.right() - 6));
    }

    // The bars, on a scale with five steps.
    qint64 maior = 0;
    for (const Linha& l : t)
        maior = std::max(maior, l.contagem);
    const qint64 topo = topoEscala(maior);
    // Leaves room on the left for the scale's numbers, and above for the count written over the
    // tallest bar.
    const QRect area(70, margem + 30, legenda.left() - 90, h - margem - 80);
    QFont pequena = letra;
    pequena.setPixelSize(16);
    p.setFont(pequena);
    const QFontMetrics fp(pequena);
    for (int i = 0; i <= 5; ++i) {
        const double v = double(topo) * i / 5;
        const int yy = area.bottom() - int(std::lround(area.height() * i / 5.0));
        p.setPen(QColor(0xD0, 0xD0, 0xD0));
        p.drawLine(area.left(), yy, area.right(), yy);
        p.setPen(Qt::black);
        // A top of 1 or 2 has fractional fifths (0.2, 0.4), shown with one decimal; the other tops
        // give whole numbers.
        const QString texto = v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 1);
        p.drawText(QRect(0, yy - fp.height() / 2, area.left() - 6, fp.height()), Qt::AlignRight | Qt::AlignVCenter,
                   texto);
    }
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    if (!t.empty()) {
        // Each row gets an equal slot and its bar the middle 70%: six rows over 600 pixels make
        // slots of 100, with bars from 15 to 85.
        const double largura = double(area.width()) / double(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            const double altura = double(area.height()) * double(t[i].contagem) / double(topo);
            const QRectF barra(area.left() + largura * (double(i) + 0.15), area.bottom() - altura, largura * 0.7,
                               altura);
            p.fillRect(barra, QColor::fromRgb(Cores[i % Cores.size()]));
            // The count above the bar, and the label too where the bar is wide enough for it.
            const QString rotulo =
                fp.horizontalAdvance(Rotulo(t[i])) <= int(largura) ? Rotulo(t[i]) : QString::number(t[i].contagem);
            p.drawText(QRectF(area.left() + largura * double(i), barra.top() - fp.height() - 2, largura, fp.height()),
                       Qt::AlignHCenter | Qt::AlignBottom, rotulo);
        }
    }
    // Painting must be finished before the image is handed out, and the painter would otherwise
    // outlive the return.
    p.end();
    return imagem;
}

bool GravarGrafico(const Tabela& t, const QString& caminho)
{
    // An empty path gives false before anything is drawn.
    return !caminho.isEmpty() && !saveImage(Grafico(t), caminho);
}

int Compor(const Pagina& pg, const QString& spool)
{
    const CoresListagem& c = pg.cores;
    QList<CxTxt> caixas;
    // The reference returned is good only until the next call, because appending may move the
    // boxes: finish setting one box before asking for another.
    const auto caixa = [&](int pagina, const QString& texto, int alinhamento, double esquerda, double direita,
                           double topo, double baixo) -> CxTxt& {
        caixas.append(CxTxt::Caixa(pagina, texto, alinhamento, esquerda, direita, topo, baixo, spool));
        caixas.back().FontName = Arial;
        return caixas.back();
    };
    const auto branca = [](CxTxt& x, double frente) {
        x.ForeColor = frente;
        x.BackColor = x.BorderColor = Branco;
    };

    Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
    if (!pg.grafico.isEmpty()) {
        // The title and description reach down to 7.3, which is 1.1 into this box's height of 7.1,
        // about 15%, and so stay within the 17% Grafico leaves blank at the top.
        CxTxt& g = caixa(1, {}, 1, 10, 17.3, 6.2, 13.3);
        branca(g, Branco);
        g.FontSize = 10;
        g.FontBold = Sim;
        g.Borda = Sim;
        g.Tipo = pg.grafico;
    }
    CxTxt& titulo = caixa(1, pg.titulo, 2, 1, 20, 6, 7);
    branca(titulo, c.CorTitulo);
    titulo.FontSize = 14;
    titulo.FontBold = Sim;
    // Only a null description is left out; an empty one that is not null still gets its box.
    if (!pg.descricao.isNull()) {
        CxTxt& d = caixa(1, pg.descricao, 2, 1, 20, 7, 7.3);
        branca(d, c.CorTitulo);
        d.FontSize = 7;
    }
    const QString fundo = c.ImagemFundoFixo.trimmed();
    for (const auto& [texto, esquerda, direita] :
         {std::tuple{pg.cabecalhoValor, 1.0, 6.0}, std::tuple{QStringLiteral("NºSócios"), 6.0, 8.0}}) {
        CxTxt& h = caixa(1, texto, 2, esquerda, direita, 8, 8.5);
        h.ForeColor = c.CorTextoFixo;
        h.BackColor = c.CorFundoFixo;
        h.BorderColor = c.CorRebordoFixo;
        h.FontSize = 10;
        h.FontBold = Sim;
        h.Borda = Sim;
        h.Tipo = fundo;
    }
    int pagina = 1, naPagina = 0;
    double y = 8.5;
    for (size_t i = 0; i < pg.linhas.size(); ++i) {
        // Checked before a row is placed, so a last page that is exactly full does not open an
        // empty one, and a table without rows still counts as one page.
        if (naPagina == LinhasPagina) {
            ++pagina;
            naPagina = 0;
            y = 8.5;
        }
        for (const auto& [texto, esquerda, direita, alinhamento] :
             {std::tuple{pg.linhas[i].valor, 1.0, 6.0, 0},
              std::tuple{QString::number(pg.linhas[i].contagem), 6.0, 8.0, 1}}) {
            CxTxt& d = caixa(pagina, texto, alinhamento, esquerda, direita, y, y + 0.5);
            d.ForeColor = c.CorTextoDados;
            d.BackColor = c.CorFundoDados;
            d.BorderColor = c.CorRebordoDados;
            d.FontSize = 8;
            d.Borda = Sim;
        }
        // Half a unit is exact in binary, so the rows meet edge to edge with no drift down the
        // page.
        y += 0.5;
        ++naPagina;
    }
    // The boxes of all pages are written together, once the last row is placed.
    ImpreCxTxt::GravarCxTxt(caixas);
    return pagina;
}

}  // namespace EstatisticaListagem
