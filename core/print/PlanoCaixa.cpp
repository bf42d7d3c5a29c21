#include "core/print/PlanoCaixa.h"

#include "core/print/Codigo_de_barras.h"
#include "core/print/Impressao.h"
#include "core/print/TextMeasurer.h"
#include "platform/color/OleColor.h"

#include <algorithm>
#include <cmath>

namespace {

// The fitting margin, the text inset and the bound of the fitting loop (never scaled by the zoom).
constexpr double Folga = FolgaTexto;
constexpr double Recuo = 0.1;
constexpr int RondasMaximas = 1000;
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
    double tamanho = c.FontSize;
    if (regras.zoom)
        tamanho = std::nearbyint(tamanho * escala);  // halves to even: 9 pt at 50 % gives 4, 11 gives 6
    p.esquerda = c.Esquerda * escala;
    p.direita = c.Direita * escala;
    p.topo = c.Topo * escala;
    p.baixo = c.Baixo * escala;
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
        int rondas = 0;
        do {
            p.fonte.setPointSizeF(std::max(medidor.font().pointSizeF() - 0.5, 0.5));
            medidor.setFont(p.fonte);
            largura = medir();
        } while (++rondas < RondasMaximas && !(espaco > largura + Folga) && p.fonte.pointSizeF() > TamanhoFinal);
    }
    if (tipo == TipoCaixa::Diminui && regras.diminuiCorta) {
        while (!(espaco > largura + Folga) && !p.texto.isEmpty()) {
            p.texto.chop(1);
            largura = medir();
        }
    }

    // Background: framed or opaque boxes; a transparent one is ANDed with the page.
    if ((c.Borda != 0 || c.Transparente == 0) && !(arredondado && tipo == TipoCaixa::RoundRect)) {
        p.fundo = c.Transparente != 0 ? PlanoCaixa::Mascara : PlanoCaixa::Opaco;
        posicao = QPointF(p.direita, p.baixo);
    }
    if (tipo == TipoCaixa::Imagem)
        p.imagem = tipoGuardado;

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
