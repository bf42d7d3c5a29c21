/*
 * Counts members by balance range and lays the counts out as CxTxt boxes on a print spool. Contar
 * reads the grid's texts back into cents and fills two histograms, which ComporPainel and
 * ComporRelatorio both draw through `grafico`, each with its own offset, axis height and framing.
 * Positions are in centimetres with y growing downwards, so a bar rises by subtracting its height
 * from the base. The boxes gather in a list that is written in one call at the end.
 */
#include "collection/model/EstatisticaSaldos.h"

#include "core/headers/Cabecos_Func.h"
#include "core/print/ImpreCxTxt.h"
#include "platform/regional/Cents.h"
#include "platform/regional/Regional.h"
#include "statistics/model/Graficos.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace EstatisticaSaldos {

namespace {

// Red is in the low byte and blue in the high one: 255 is red, and 16776960 (FFFF00 in hex) is
// cyan.
constexpr double Branco = 16777215, Ciano = 16776960, Vermelho = 255, Prata = 12632256;
constexpr qint16 Sim = -1;
enum { Esquerda = 0, Direita = 1, Centro = 2 };

// The edges come in the order left, right, top, bottom. The page is fixed at 1, as panel and
// report each fill a single page.
CxTxt caixa(const QString& spool, const QString& t, int alinhamento, double e, double d, double a, double b,
            const QString& fonte, qint16 tamanho, bool negrito = false)
{
    CxTxt c = CxTxt::Caixa(1, t, alinhamento, e, d, a, b, spool);
    c.FontName = fonte;
    c.FontSize = tamanho;
    c.FontBold = negrito ? Sim : 0;
    return c;
}

// The chart's boxes, moved by (dx, dy); the axis rises `eixo` cm; in print the
// year bars are framed too.
void grafico(QList<CxTxt>& l, const QString& spool, const Contagens& c, double dx, double dy, double eixo,
             bool impresso)
{
    const QString arial = QStringLiteral("Arial");
    // One scale serves both series, so year bars and general bars can be compared by height.
    const int topo = Topo(c.maximo());
    const double base = 8 + dy;  // where the bars stand
    // One tick each half centimetre, both ends included: an axis of 7 cm gives 15 ticks, k from 0
    // to 14.
    for (int k = 0; k <= int(eixo * 2); ++k) {
        const double h = k * 0.5;
        CxTxt t = caixa(spool, {}, Esquerda, 0.9 + dx, 1.0 + dx, base - 0.5 - h, base - h, arial, 10);
        t.BackColor = Branco;
        t.Transparente = t.Borda = Sim;
        l.append(t);
        // The label's box reaches 0.25 cm above and below the height h, which centres it on the
        // tick.
        CxTxt r = caixa(spool, QString::number(RotuloEscala(topo, h)), Direita, dx, 0.9 + dx, base - 0.25 - h,
                        base + 0.25 - h, arial, 8, true);
        r.Transparente = Sim;
        l.append(r);
    }
    // The title is 0.5 cm high, so its lower edge, at base - eixo - 0.25, just meets the top of
    // the highest label.
    const double tituloTopo = base - eixo - 0.75;
    CxTxt titulo =
        caixa(spool, QStringLiteral("NºSócios"), Direita, dx, 0.9 + dx, tituloTopo, tituloTopo + 0.5, arial, 7);
    titulo.Transparente = Sim;
    l.append(titulo);
    for (int i = 0; i < Escaloes; ++i) {
        // Each range takes 0.7 cm, the year bar in the left half and the general bar in the right.
        // For i = 2 and dx = 0, they span 2.4 to 2.75 and 2.75 to 3.1, above a label from 2.4 to
        // 3.1.
        const double x = 0.7 * i + dx;
        if (c.ano[size_t(i)] > 0) {
            CxTxt b = caixa(spool, {}, Esquerda, 1.0 + x, 1.35 + x, base - AlturaBarra(c.ano[size_t(i)], topo), base,
                            arial, 10, true);
            b.BackColor = Ciano;
            b.Transparente = Sim;
            b.Borda = impresso ? Sim : 0;
            b.Tipo = ImagemAno;
            l.append(b);
        }
        CxTxt r = caixa(spool, RotuloEixo(i), Centro, 1.0 + x, 1.7 + x, base, base + 0.35, arial, 6);
        r.BackColor = Branco;
        r.Transparente = r.Borda = Sim;
        l.append(r);
        if (c.geral[size_t(i)] > 0) {
            CxTxt b = caixa(spool, {}, Esquerda, 1.35 + x, 1.7 + x, base - AlturaBarra(c.geral[size_t(i)], topo), base,
                            arial, 10, true);
            b.BackColor = Vermelho;
            b.Transparente = b.Borda = Sim;
            b.Tipo = ImagemGeral;
            l.append(b);
        }
    }
}

}  // namespace

const std::array<QString, Escaloes>& Frases()
{
    // The order must match the numbers Escalao returns, since the report pairs these labels with
    // the counts by index.
    static const std::array<QString, Escaloes> f = {
        QStringLiteral("0"),          QStringLiteral("0 a 5"),     QStringLiteral("5 a 10"),
        QStringLiteral("10 a 20"),    QStringLiteral("20 a 30"),   QStringLiteral("30 a 40"),
        QStringLiteral("40 a 50"),    QStringLiteral("50 a 60"),   QStringLiteral("60 a 70"),
        QStringLiteral("70 a 80"),    QStringLiteral("80 a 90"),   QStringLiteral("90 a 100"),
        QStringLiteral("100 a 250"),  QStringLiteral("250 a 500"), QStringLiteral("500 a 750"),
        QStringLiteral("750 a 1000"), QStringLiteral("> 1000")};
    return f;
}

int Escalao(double v)
{
    // The negated test puts NaN in range 0 along with zero and credit balances, so the cast below
    // only meets positive numbers.
    if (!(v > 0))
        return 0;
    if (v < 5)
        return 1;
    if (v < 10)
        return 2;
    // Tens from 10 to 100 map to ranges 3 to 11: 10 gives 2 + 1 = 3 ("10 a 20"), and 99.99 gives 2
    // + 9 = 11 ("90 a 100").
    if (v < 100)
        return 2 + int(std::floor(v / 10));
    if (v < 250)
        return 12;
    if (v < 500)
        return 13;
    if (v < 750)
        return 14;
    if (v < 1000)
        return 15;
    return 16;
}

QString RotuloEixo(int i)
{
    if (i <= 0)
        return QStringLiteral("€ 0.00");
    if (i == 1)
        return QStringLiteral("€ 5.00");
    // The label is the upper bound of the range: 20 for i = 3, 100 for i = 11, 250 for i = 12.
    // Range 16 has no upper bound and takes the next step, 1250.
    const int v = i <= 11 ? 10 * i - 10 : 250 * (i - 11);
    return u'€' + QString::number(v);
}

int Contagens::maximo() const
{
    return std::max(*std::max_element(ano.begin(), ano.end()), *std::max_element(geral.begin(), geral.end()));
}

Contagens Contar(int linhas, const GridRules::CellText& texto)
{
    Contagens c;
    for (int r = 0; r < linhas; ++r) {
        // Both balances must be readable before either is counted, which keeps the two histograms
        // at the same number of members.
        const std::optional<qint64> geral = Cents::ofShown(texto(r, 7)), ano = Cents::ofShown(texto(r, 4));
        if (!geral || !ano) {
            c.semSaldo << texto(r, 0);
            continue;
        }
        ++c.geral[size_t(Escalao(Cents::euros(*geral)))];
        ++c.ano[size_t(Escalao(Cents::euros(*ano)))];
    }
    return c;
}

// 0 and 99 give 100, while 100 gives 200. The result is at least 100, so AlturaBarra can divide by
// it.
int Topo(int maximo) { return (std::max(maximo, 0) / 100 + 1) * 100; }

// The 5.0 makes this a floating-point division: 30 members on a scale of 100 give 1.5 cm.
double AlturaBarra(int contagem, int topo) { return 5.0 * contagem / topo; }

// The tiny addend keeps a quotient just under a whole number from losing a unit to the floor. On a
// scale of 200, the tick at 2.5 cm reads 100 and the one at 7 cm reads 280.
int RotuloEscala(int topo, double h) { return int(std::floor(topo * h / 5 + 1e-9)); }

void EscreverImagens() { Graficos::EscreverTexturasEmFalta(); }

void ComporPainel(const Contagens& c, const QString& spool)
{
    QList<CxTxt> l;
    // With no offset the bars stand at y = 8, and the axis title starts at 8 - 7 - 0.75 = 0.25.
    grafico(l, spool, c, 0, 0, 7, false);
    ImpreCxTxt::GravarCxTxt(l);
}

void ComporRelatorio(const Contagens& c, const ImpressaoListagem::Fonte& fonte, const CoresListagem& cores,
                     const QString& spool)
{
    Cabecos_Func::ImprimirCabecalho(QStringLiteral("soccab.inf"), spool, 1);
    QList<CxTxt> l;
    CxTxt titulo = caixa(spool, QStringLiteral("Estatística do Nº de Sócios por Escalões de Saldo c/c"), Centro, 0, 20,
                         4, 5, QStringLiteral("Arial"), 10, true);
    titulo.ForeColor = cores.CorTitulo;
    titulo.BackColor = titulo.BorderColor = Branco;
    l.append(titulo);
    // The box takes a whole font size; ties go to the even number, so 8.5 becomes 8 and 9.5
    // becomes 10.
    const qint16 tamanho = qint16(Regional::roundHalfEven(fonte.tamanho));
    const auto letra = [&](const QString& t, int alinhamento, double e, double d, double y) {
        CxTxt x = caixa(spool, t, alinhamento, e, d, 5.5 + y, 6.0 + y, fonte.nome, tamanho, fonte.negrito);
        x.FontItalic = fonte.italico ? Sim : 0;
        return x;
    };
    // Sits 0.1 cm to the left of and below the cells of its row. It appends itself, unlike
    // `letra`, and is called before those cells are added, so it precedes them in the list.
    const auto sombra = [&](double e, double y) {
        CxTxt s = letra({}, Esquerda, e, 5.9, y);
        s.Topo = 5.6 + y;
        s.Baixo = 6.1 + y;
        s.ForeColor = cores.CorTextoFixo;
        s.BackColor = Prata;
        s.BorderColor = Branco;
        l.append(s);
    };
    const auto dados = [&](CxTxt x, bool moldura) {
        x.ForeColor = cores.CorTextoDados;
        x.BackColor = cores.CorFundoDados;
        x.BorderColor = cores.CorRebordoDados;
        x.Borda = moldura ? Sim : 0;
        return x;
    };
    sombra(0.9, 0);
    const QString fundo = cores.ImagemFundoFixo.trimmed();
    const struct {
        const char* t;
        int a;
        double e, d;
    } cabecas[] = {{"Escalão (Euros)", Esquerda, 1, 3}, {"Mov.Ano", Direita, 3, 4.5}, {"Mov.Geral", Direita, 4.5, 6}};
    for (const auto& h : cabecas) {
        CxTxt x = letra(QString::fromUtf8(h.t), h.a, h.e, h.d, 0);
        x.ForeColor = cores.CorTextoFixo;
        x.BackColor = cores.CorFundoFixo;
        x.BorderColor = cores.CorRebordoFixo;
        x.Borda = Sim;
        x.Tipo = fundo;
        l.append(x);
    }
    // The headings end at 6.0 cm and the first row starts at 5.5 + 0.7 = 6.2, leaving a small gap.
    double y = 0.7;
    int somaAno = 0, somaGeral = 0;
    for (int i = 0; i < Escaloes; ++i) {
        sombra(0.9, y);
        l.append(dados(letra(Frases()[size_t(i)], Esquerda, 1, 3, y), true));
        l.append(dados(letra(QString::number(c.ano[size_t(i)]), Direita, 3, 4.5, y), true));
        l.append(dados(letra(QString::number(c.geral[size_t(i)]), Direita, 4.5, 6, y), true));
        somaAno += c.ano[size_t(i)];
        somaGeral += c.geral[size_t(i)];
        y += 0.5;
    }
    // The shadow starts at 2.9 because the label to its left is transparent and unframed; only the
    // two totals are shaded.
    sombra(2.9, y);
    CxTxt rotulo = dados(letra(QStringLiteral("Nº total de Sócios:"), Direita, 1, 3, y), false);
    rotulo.Transparente = Sim;
    l.append(rotulo);
    // The two totals agree, since Contar adds one to both histograms for a row or to neither;
    // members in `semSaldo` are in neither total.
    l.append(dados(letra(QString::number(somaAno), Direita, 3, 4.5, y), true));
    l.append(dados(letra(QString::number(somaGeral), Direita, 4.5, 6, y), true));
    // Moved by 7 and 6.5, the bars stand at y = 14.5 and the last one ends at 1.7 + 11.2 + 7 =
    // 19.9 cm, just inside the title's 20 cm width.
    grafico(l, spool, c, 7, 6.5, 8, true);
    ImpreCxTxt::GravarCxTxt(l);
}

}  // namespace EstatisticaSaldos
