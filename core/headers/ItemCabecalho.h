#pragma once
// One item of a design file: record 1 ("MED") is the document box, every later
// record a picture ("FOTO") or a text ("TEXTO"). The page-header designs hold
// 472-byte records (ItemCabecalho, texts of 100 characters); the layout designs
// of cards and labels hold the same fields with texts of 200 (572 bytes), so the
// field list is written once for both widths.
//
// A writer fills one record buffer for a whole file, so a field the record's
// kind does not use holds the value of the record before it; readers take from
// each record only the fields of its kind (see EscritorDesenho).
#include <QString>
#include <algorithm>
#include <cmath>

template <int TextoWidth> struct ItemDesenho {
    static constexpr int length = 372 + TextoWidth;

    double Nreg = 0;  // the item's index among the designer's pictures or texts
    QString Tipo;     // "MED", "FOTO" or "TEXTO"
    float Alinhamento = 0;
    double Backcolor = 0;
    float BackStile = 0;    // -1 transparent, 0 opaque
    float BorderStyle = 0;  // record 1: -1 framed; a text: any value but 0 framed
    double BorderColor = 0;
    QString Texto;
    QString FontName;
    double FontSize = 0;
    qint16 FontBold = 0;
    qint16 FontItalic = 0;
    qint16 FontUnderline = 0;
    double ForeColor = 0;
    double Height = 0;  // centimetres, as the four places below
    double Width = 0;
    double Left = 0;
    double DistVert = 0;
    double DistHor = 0;
    qint16 NcardH = 0;
    qint16 NcardV = 0;
    QString Tag;  // "F1" for a printed picture
    double top = 0;
    qint16 Visible = 0;
    QString ToolTipText;  // record 1 and pictures: a picture path; texts: passed on as the box kind

    template <class IO> void fields(IO& io)
    {
        io.f64(Nreg);
        io.text(Tipo, 10);
        io.f32(Alinhamento);
        io.f64(Backcolor);
        io.f32(BackStile);
        io.f32(BorderStyle);
        io.f64(BorderColor);
        io.text(Texto, TextoWidth);
        io.text(FontName, 50);
        io.f64(FontSize);
        io.i16(FontBold);
        io.i16(FontItalic);
        io.i16(FontUnderline);
        io.f64(ForeColor);
        io.f64(Height);
        io.f64(Width);
        io.f64(Left);
        io.f64(DistVert);
        io.f64(DistHor);
        io.i16(NcardH);
        io.i16(NcardV);
        io.text(Tag, 100);
        io.f64(top);
        io.i16(Visible);
        io.text(ToolTipText, 100);
    }

    bool operator==(const ItemDesenho&) const = default;
};

using ItemCabecalho = ItemDesenho<100>;

// Design files are outside input (copied between workstations, restored from
// old backups, written by older versions). Every reader brings a record's
// places and sizes within reach of any paper and reads a font size that is no
// number, negative or beyond 2160 points as the 10 points of a new text item,
// so "nan" or "inf" is never shown, drawn or written back, and the designers
// and the printing draw such a text alike (the printing would draw a size of 0
// at its smallest). True when the record held such a number.
//
// What a new design or a new item gets replaces what no sheet holds: a
// document ("MED") whose height or width is no number, below a hundredth of a
// centimetre (the designers' step: less is 0,00 cm, no size) or beyond the
// largest sheet (A0, 118.9 cm on its long side) takes the size of a new
// design, 5.4 x 8.6 cm (a size of 0 x 0 printed every card over the last); an
// item whose left or top is no number or lies beyond the largest
// sheet from the document's corner stands at that corner, as a new item does,
// and one whose width or height is no number, negative or beyond the largest
// sheet takes the size of a new item of its kind. An item merely off the
// document is no damage: the designers keep it where it is.
constexpr double MaiorMedidaDesenho = 1000;       // centimetres
constexpr double MaiorFolhaDesenho = 118.9;       // centimetres: the long side of A0
constexpr double MenorDocumentoDesenho = 0.01;    // centimetres
constexpr double AlturaDesenhoNovo = 5.4;         // centimetres
constexpr double LarguraDesenhoNovo = 8.6;        // centimetres
constexpr double LarguraTextoNovo = 975 / 567.0;  // a text label's template, 975 x 255 twips
constexpr double AlturaTextoNovo = 255 / 567.0;
constexpr double LarguraImagemNova = 2.5;  // centimetres
constexpr double AlturaImagemNova = 2.8;
constexpr double MaiorFonteDesenho = 2160;     // points
constexpr double FonteDesenhoPorOmissao = 10;  // points
inline bool medidaSa(double& v)
{
    const double antes = v;
    v = std::isfinite(v) ? std::clamp(v, -MaiorMedidaDesenho, MaiorMedidaDesenho) : 0;
    return !(v == antes);
}
// `v` replaced by `nova` when it is not within [menor, MaiorFolhaDesenho]; true when it was.
inline bool naFolha(double& v, double menor, double nova)
{
    if (std::isfinite(v) && v >= menor && v <= MaiorFolhaDesenho)
        return false;
    v = nova;
    return true;
}
template <int N> bool SanearMedidas(ItemDesenho<N>& r)
{
    bool mudou = false;
    if (r.Tipo == u"MED") {
        mudou = naFolha(r.Height, MenorDocumentoDesenho, AlturaDesenhoNovo) || mudou;
        mudou = naFolha(r.Width, MenorDocumentoDesenho, LarguraDesenhoNovo) || mudou;
    } else if (r.Tipo == u"FOTO" || r.Tipo == u"TEXTO") {
        const bool texto = r.Tipo == u"TEXTO";
        mudou = naFolha(r.Left, -MaiorFolhaDesenho, 0) || mudou;
        mudou = naFolha(r.top, -MaiorFolhaDesenho, 0) || mudou;
        mudou = naFolha(r.Width, 0, texto ? LarguraTextoNovo : LarguraImagemNova) || mudou;
        mudou = naFolha(r.Height, 0, texto ? AlturaTextoNovo : AlturaImagemNova) || mudou;
    }
    for (double* v : {&r.Left, &r.top, &r.Width, &r.Height, &r.DistVert, &r.DistHor})
        mudou = medidaSa(*v) || mudou;
    if (!(r.FontSize >= 0 && r.FontSize <= MaiorFonteDesenho)) {
        r.FontSize = FonteDesenhoPorOmissao;
        mudou = true;
    }
    return mudou;
}
// The one message of a designer that loaded a design with such numbers.
QString AvisoMedidasDanificadas(const QString& ficheiro);

// A number as the printing of designs reads it back: written as text under the
// Portuguese profile (decimal comma) and read again taking only a full stop as
// decimal separator, so only its whole part survives (9.75 reads 9, -1 stays -1,
// 0.5 reads 0). Used for FontSize, BackStile and BorderStyle.
double relidoComPonto(double valor);
