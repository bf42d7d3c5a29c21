#pragma once
// One print box of a spool file: a rectangle on a numbered page, in centimetres
// from the top-left corner of the printable area, with a text, a font, colours,
// a frame flag and a kind (CxTxt::Tipo) that may turn it into a line, a flood
// fill, a picture, a bar code, a QR code or a rounded rectangle.
#include <QString>

struct CxTxt {
    static constexpr int length = 474;

    QString Texto;          // for bar and QR codes the code to draw
    float Alinhamento = 0;  // 0 left, 1 right, 2 centred
    double Esquerda = 0;
    double Direita = 0;
    double Baixo = 0;  // the larger vertical value
    double Topo = 0;
    double ForeColor = 0;    // colour numbers: red + 256 × green + 65536 × blue
    double BackColor = 0;    // fill colour; the colour of a flood fill
    double BorderColor = 0;  // frame and line colour; the boundary of a flood fill
    QString FontName;
    qint16 FontSize = 0;  // whole points
    qint16 FontBold = 0;  // -1 true, 0 false, as the five flags below
    qint16 FontItalic = 0;
    qint16 FontUnderline = 0;
    qint16 Transparente = 0;  // -1: the fill is ANDed with the page
    qint16 Borda = 0;         // -1: framed in BorderColor
    qint16 Pagina = 0;        // from 1
    QString Ficheiro;         // the spool's own path as given to the append; informative only
    QString Tipo;             // the box kind, see TipoCaixa

    template <class IO> void fields(IO& io)
    {
        io.text(Texto, 200);
        io.f32(Alinhamento);
        io.f64(Esquerda);
        io.f64(Direita);
        io.f64(Baixo);
        io.f64(Topo);
        io.f64(ForeColor);
        io.f64(BackColor);
        io.f64(BorderColor);
        io.text(FontName, 50);
        io.i16(FontSize);
        io.i16(FontBold);
        io.i16(FontItalic);
        io.i16(FontUnderline);
        io.i16(Transparente);
        io.i16(Borda);
        io.i16(Pagina);
        io.text(Ficheiro, 50);
        io.text(Tipo, 100);
    }

    // A text box of page `pagina` of the spool `ficheiro`, default font and colours:
    // what every composer starts a box from before dressing it.
    static CxTxt Caixa(int pagina, const QString& texto, int alinhamento, double esquerda, double direita, double topo,
                       double baixo, const QString& ficheiro)
    {
        CxTxt c;
        c.Texto = texto;
        c.Alinhamento = float(alinhamento);
        c.Esquerda = esquerda;
        c.Direita = direita;
        c.Topo = topo;
        c.Baixo = baixo;
        c.Pagina = qint16(pagina);
        c.Ficheiro = ficheiro;
        return c;
    }

    bool operator==(const CxTxt&) const = default;
};

// What a box is, as a renderer recognises it from CxTxt::Tipo (trailing blanks
// ignored). Some kinds compare in any letter case, the code kinds only exactly.
enum class TipoCaixa {
    Texto,      // "": the text is made smaller until it fits
    Linha,      // "LINHA…" in any case, including "LINHAP1".."LINHAP4"
    Flood,      // "FLOOD…" in any case
    Ndiminui,   // the text keeps its size even when it overflows
    Diminui,    // made smaller and then cut from the end
    CodBar,     // EAN-13 of the text
    CodBar8,    // EAN-8 of the text
    QrCode,     // QR code of the text
    RoundRect,  // corners of 10 %, pen 1
    RoundRect2, // corners of 30 %, pen 2
    Imagem,     // any other kind: the path of a picture stretched over the box
};

// Pen styles of the dashed line kinds.
enum class EstiloLinha { Continua, Tracejada, Pontilhada, TracoPonto, TracoPontoPonto };

TipoCaixa tipoCaixa(const QString& tipo);
// A line's width: the number after "LINHA" (1 when missing, not a number, or not positive).
double larguraLinha(const QString& tipo);
// "LINHAP1" dashed, "LINHAP2" dotted, "LINHAP3" dash-dot, "LINHAP4" dash-dot-dot; otherwise solid.
EstiloLinha estiloLinha(const QString& tipo);
