#include "core/print/PlanoCaixa.h"

#include "core/print/Codigo_de_barras.h"
#include "core/print/Impressao.h"
#include "platform/color/OleColor.h"
#include "platform/text/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace {

// The fitting margin, the text inset and the bound of the fitting loop (never scaled by the zoom).
constexpr double Folga = FolgaTexto;
constexpr double Recuo = 0.1;
constexpr int RondasMaximas = 1000;
constexpr int RondasMedidas = 16;
constexpr double TamanhoFinal = 6;
constexpr double DesvioImagem = 0.3;
constexpr double PixeisPorCm = 37.8;

// A colour as the box holds it: a fixed colour, or a system colour, kept by the
// designers as its signed 32-bit number (the window's colour, -2147483643, is a
// new design's page), printed as its classic value. Anything else is black.
quint32 cor(double numero)
{
    if (!std::isfinite(numero) || numero < -2147483648.0 || numero > 0xFFFFFFFFu)
        return 0;
    const qint64 n = std::llround(numero);
    const quint32 c = n < 0 ? quint32(qint32(n)) : quint32(n);
    if (OleColor::isSystem(c))
        return OleColor::fixedColour(c);
    return n < 0 ? 0 : c;
}

double tamanhoValido(double pontos) { return std::clamp(pontos, TamanhoMinimo, TamanhoMaximo); }

// A place on the page in centimetres as a box may hold it: a spool is outside
// input, so a place that is no number reads 0 and an absurd one is brought
// within a span far beyond any paper, where drawing costs nothing.
double lugar(double cm) { return std::isfinite(cm) ? std::clamp(cm, -1e5, 1e5) : 0; }

// A pixel of a flood fill, 37.8 to the centimetre; far-off places stay far off without overflowing.
int pixel(double cm) { return int(std::clamp(std::nearbyint(cm * PixeisPorCm), -1e9, 1e9)); }

QString semEspacosFinais(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

}  // namespace

const RegrasEntrada& RegrasDe(Entrada entrada)
{
    //                                 aviso  zoom   corta  texto  codigos apaga  dono
    static const RegrasEntrada imprimir{true, false, true, false, true, false, true};
    static const RegrasEntrada zoom{true, true, true, false, true, false, true};
    static const RegrasEntrada sobrepor{false, false, false, true, false, true, false};
    switch (entrada) {
    case Entrada::ImprimirCxTxtZoom: return zoom;
    case Entrada::SobreporCxTxt: return sobrepor;
    case Entrada::ImprimirCxTxt: break;
    }
    return imprimir;
}

PlanoCaixa PlanearCaixa(const CxTxt& c, const ModoDesenho& modo, TextMeasurer& medidor, QPointF& posicao)
{
    const RegrasEntrada& regras = RegrasDe(modo.entrada);
    const QString tipoGuardado = semEspacosFinais(c.Tipo);
    TipoCaixa tipo = tipoCaixa(tipoGuardado);
    PlanoCaixa p;
    p.linha = tipo == TipoCaixa::Linha;
    p.flood = tipo == TipoCaixa::Flood;
    if (p.linha || p.flood)
        tipo = TipoCaixa::Texto;

    const double escala = regras.zoom ? modo.zoom / 100 : 1;
    double tamanho = std::isfinite(c.FontSize) ? c.FontSize : 0;
    if (regras.zoom)
        tamanho = std::nearbyint(tamanho * escala);  // halves to even: 9 pt at 50 % gives 4, 11 gives 6
    p.esquerda = lugar(c.Esquerda) * escala;
    p.direita = lugar(c.Direita) * escala;
    p.topo = lugar(c.Topo) * escala;
    p.baixo = lugar(c.Baixo) * escala;
    const double esquerdaSemDesvio = p.esquerda;
    if (modo.naImagem) {
        p.esquerda += DesvioImagem;
        p.direita += DesvioImagem;
    }
    p.corTexto = cor(c.ForeColor);
    p.corFundo = cor(c.BackColor);
    p.corMoldura = cor(c.BorderColor);

    // The font and the text's width in it.
    p.fonte = QFont(semEspacosFinais(c.FontName));
    p.fonte.setPointSizeF(tamanhoValido(tamanho));
    p.fonte.setBold(c.FontBold != 0);
    p.fonte.setItalic(c.FontItalic != 0);
    p.fonte.setUnderline(c.FontUnderline != 0);
    medidor.setScaleMode(ScaleMode::Centimetres);
    medidor.setFont(p.fonte);
    p.texto = c.Texto;
    auto medir = [&] { return p.texto.isEmpty() ? 0.0 : medidor.textWidth(p.texto).value_or(0); };
    double largura = medir();

    const bool arredondado = regras.zoom && (tipo == TipoCaixa::RoundRect || tipo == TipoCaixa::RoundRect2);
    if (arredondado) {
        p.arredondado = tipo == TipoCaixa::RoundRect ? PlanoCaixa::Cantos10 : PlanoCaixa::Cantos30;
        p.esquerdaArredondado = tipo == TipoCaixa::RoundRect ? p.esquerda : esquerdaSemDesvio + DesvioImagem;
        p.arredondadoTransparente = c.Transparente == -1;
        p.arredondadoMoldura = c.Borda == -1;
    }

    // Fitting: half a point at a time while the text is not narrower than the box less the margin.
    const double espaco = p.direita - p.esquerda;
    if (tipo != TipoCaixa::Ndiminui && !(largura + Folga < espaco)) {
        // Round k leaves the size at max(inicio - k/2, 0.5); the rounds end at the first size that fits, at 6
        // points or less, or after 1,000 rounds. A few rounds are measured one by one; a long run (a huge font,
        // a box with no room: a damaged spool) is searched by halves, as a smaller size is never wider.
        const double inicio = medidor.font().pointSizeF();
        const auto tamanhoApos = [&](int k) { return std::max(inicio - 0.5 * k, 0.5); };
        const int ultima = int(std::clamp(std::ceil((inicio - TamanhoFinal) / 0.5), 1.0, double(RondasMaximas)));
        const auto cabe = [&](int k) {
            p.fonte.setPointSizeF(tamanhoApos(k));
            medidor.setFont(p.fonte);
            largura = medir();
            return espaco > largura + Folga;
        };
        int k = 1;
        if (ultima <= RondasMedidas) {
            while (k < ultima && !cabe(k))
                ++k;
        } else if (!(espaco > Folga)) {
            k = ultima;  // not even an empty text fits
        } else {
            int de = 1, ate = ultima;  // the first round that fits lies in [de, ate]; ate when none does
            while (de < ate) {
                const int meio = de + (ate - de) / 2;
                if (cabe(meio))
                    ate = meio;
                else
                    de = meio + 1;
            }
            k = de;
        }
        cabe(k);
    }
    if (tipo == TipoCaixa::Diminui && regras.diminuiCorta) {
        // The longest beginning of the text that fits, found by halves (a shorter text is never wider).
        if (!(espaco > largura + Folga)) {
            const QString inteiro = p.texto;
            qsizetype de = 0, ate = inteiro.size() - 1;  // the answer lies in [de, ate]
            while (de < ate) {
                const qsizetype meio = ate - (ate - de) / 2;
                p.texto = inteiro.left(meio);
                if (espaco > medir() + Folga)
                    de = meio;
                else
                    ate = meio - 1;
            }
            p.texto = inteiro.left(de);
            largura = medir();
        }
    }

    // Background: framed or opaque boxes; a transparent one is ANDed with the page.
    if ((c.Borda != 0 || c.Transparente == 0) && !(arredondado && tipo == TipoCaixa::RoundRect)) {
        p.fundo = c.Transparente != 0 ? PlanoCaixa::Mascara : PlanoCaixa::Opaco;
        posicao = QPointF(p.direita, p.baixo);
    }
    if (tipo == TipoCaixa::Imagem) {
        p.imagem = tipoGuardado;
        p.imagemNoPapel =
            QSizeF(std::abs(lugar(c.Direita) - lugar(c.Esquerda)), std::abs(lugar(c.Baixo) - lugar(c.Topo)));
    }

    // The text's place: by the alignment across, centred down.
    if (c.Alinhamento == 2)
        p.posTexto.setX(Impressao::CentrarX(medidor, p.texto, p.esquerda, p.direita));
    else if (c.Alinhamento == 0)
        p.posTexto.setX(p.esquerda + Recuo);
    else if (c.Alinhamento == 1)
        p.posTexto.setX(Impressao::AlinharDireita(medidor, p.texto, p.direita) - Recuo);
    else
        p.posTexto.setX(posicao.x());
    p.posTexto.setY(Impressao::CentrarY(medidor, p.texto, p.topo, p.baixo));
    p.tamanhoTexto = QSizeF(largura, medidor.textHeight(p.texto).value_or(0));
    const bool caixaDeCodigo = tipoGuardado.startsWith(u"CodBar") || tipoGuardado.startsWith(u"QrCode");
    p.imprimeTexto = regras.textoSobreCodigos || !caixaDeCodigo;
    if (p.imprimeTexto)
        posicao = QPointF(0, p.posTexto.y() + p.tamanhoTexto.height());
    if (regras.zoom && tipoGuardado.startsWith(u"RoundRect", Qt::CaseInsensitive)) {
        p.contaProgresso = false;
        return p;  // a rounded rectangle ends with its text
    }

    // Codes.
    if (regras.todosOsCodigos) {
        if (tipo == TipoCaixa::CodBar || tipo == TipoCaixa::CodBar8) {
            p.codigo = PlanoCaixa::Ean;
            p.textoCodigo = semEspacosFinais(Codigo_de_barras::comZeros(c.Texto, tipo == TipoCaixa::CodBar ? 13 : 8));
        } else if (tipo == TipoCaixa::QrCode && !c.Texto.trimmed().isEmpty()) {
            p.codigo = PlanoCaixa::Qr;
            p.textoCodigo = c.Texto.trimmed();
        }
    } else if (tipo == TipoCaixa::CodBar) {
        p.codigo = PlanoCaixa::EanCobrindo;
        p.textoCodigo = c.Texto;
    }

    if (p.linha) {
        const double w = larguraLinha(tipoGuardado);
        p.larguraLinha = !modo.naImagem && w > 1 ? 4 * w : w;
        p.estiloLinha = estiloLinha(tipoGuardado);
        p.linhaMascara = c.Transparente != 0 && c.Borda != 0;
        posicao = QPointF(p.direita, p.baixo);
    }
    if (c.Borda != 0 && !p.flood) {
        p.moldura = true;
        posicao = QPointF(p.direita, p.baixo);
    }
    if (p.flood)
        p.pixelFlood = QPoint(pixel(p.esquerda), pixel(p.topo));
    return p;
}
