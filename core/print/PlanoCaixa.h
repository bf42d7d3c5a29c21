#pragma once
// What a renderer decides for one print box, before it draws anything: where
// the box lies, the font size and text after fitting, where the text goes,
// whether the box gets a background, a picture, a code, a line, a frame, a
// flood fill or a rounded rectangle. A pure function of the box, the way the
// spool is drawn and a text measurer (the target, or a fake in tests); the
// renderer (SpoolRenderer) only carries the plan out.
#include "core/print/CxTxt.h"

#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

class TextMeasurer;

// The room a fitted text keeps free in its box, cm: a left-aligned text is set
// in a little from the left edge, and a text fits only while it is narrower
// than its box by this much.
inline constexpr double FolgaTexto = 0.12;

// The three renderers of a spool.
enum class Entrada { ImprimirCxTxt, ImprimirCxTxtZoom, SobreporCxTxt };

// The rules in which the three renderers differ, one row each (RegrasDe).
struct RegrasEntrada {
    bool aviso;              // the wait notice with its progress bar
    bool zoom;               // places and font sizes follow the zoom; rounded rectangles are drawn
    bool diminuiCorta;       // "diminui" cuts a text that still overflows
    bool textoSobreCodigos;  // bar-code and QR boxes print their text too
    bool todosOsCodigos;     // CodBar, CodBar8 and QrCode; otherwise only CodBar, as stored, covering the box
    bool apagaSempre;        // deletes the spool even while the preview shows it
    bool donoDoTrabalho;     // starts the job and its pages and ends it; the overlay draws on its caller's job
};
const RegrasEntrada& RegrasDe(Entrada entrada);

struct ModoDesenho {
    Entrada entrada = Entrada::ImprimirCxTxt;
    bool naImagem = false;  // flag -1: onto a picture, every box 0.3 cm right; 0: a print job
    double zoom = 100;      // per cent, used by ImprimirCxTxtZoom only
};

struct PlanoCaixa {
    // The edges as drawn, cm: zoomed, and 0.3 further right on a picture. A
    // line runs from (esquerda, topo) to (direita, baixo).
    double esquerda = 0, direita = 0, topo = 0, baixo = 0;
    QFont fonte;  // after fitting
    QString texto;  // after cutting
    bool imprimeTexto = false;
    QPointF posTexto;  // the top-left corner of the text, cm
    QSizeF tamanhoTexto;  // as measured, cm
    quint32 corTexto = 0, corFundo = 0, corMoldura = 0;

    enum Fundo { SemFundo, Opaco, Mascara };  // Mascara: the fill is ANDed with the page
    Fundo fundo = SemFundo;
    QString imagem;  // a picture stretched over the box (0.012 cm larger)
    QSizeF imagemNoPapel;  // the box as printed, at 100 %, cm
    enum Codigo { SemCodigo, Ean, Qr, EanCobrindo };
    Codigo codigo = SemCodigo;
    QString textoCodigo;
    bool linha = false;
    double larguraLinha = 1;  // pixels of the target
    EstiloLinha estiloLinha = EstiloLinha::Continua;
    bool linhaMascara = false;
    bool moldura = false;  // outline in corMoldura, ANDed with the page
    bool flood = false;
    QPoint pixelFlood;  // 37.8 pixels to the (drawn) centimetre
    // Rounded rectangles, in millimetres (see DesenharRectArredondado).
    enum Arredondado { SemArredondado, Cantos10, Cantos30 };
    Arredondado arredondado = SemArredondado;
    double esquerdaArredondado = 0;  // cm
    bool arredondadoTransparente = false;
    bool arredondadoMoldura = false;
    bool contaProgresso = true;
};

// The plan for `caixa`. `posicao` is where the previous drawing ended (cm): a
// text whose alignment is none of 0, 1 and 2 starts there; it is moved on as
// the box's drawing would move it.
PlanoCaixa PlanearCaixa(const CxTxt& caixa, const ModoDesenho& modo, TextMeasurer& medidor, QPointF& posicao);

// Font sizes a font may take; a box outside them is drawn at the nearest.
constexpr double TamanhoMinimo = 1;
constexpr double TamanhoMaximo = 2160;
