// What the renderers decide for one box, measured with the fake measurer
// (every character 0.2 cm at 10 points, in proportion to the size).
#include "core/print/PlanoCaixa.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/core/print/QStringPrinter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a transparent box on page 1 that is 1 to 2 cm down the page, so the cases vary only in
// text, width, size, kind and alignment. A test that needs a frame, a colour or an opaque
// background sets that field afterwards.
CxTxt caixa(const QString& texto, double esquerda, double direita, qint16 tamanho, const QString& tipo = {},
            float alinhamento = 0)
{
    CxTxt c;
    c.Texto = texto;
    c.Alinhamento = alinhamento;
    c.Esquerda = esquerda;
    c.Direita = direita;
    c.Topo = 1;
    c.Baixo = 2;
    c.FontName = QStringLiteral("Arial");
    c.FontSize = tamanho;
    c.Transparente = -1;
    c.Pagina = 1;
    c.Tipo = tipo;
    return c;
}

// Plans one box with a fresh measurer and a drawing position at 0,0, so no case depends on the one
// before it. A test that cares about the position or the measurer calls PlanearCaixa itself.
PlanoCaixa planear(const CxTxt& c, ModoDesenho modo = {})
{
    FakeMeasurer medidor;
    QPointF posicao;
    return PlanearCaixa(c, modo, medidor, posicao);
}

// The three values are the entry point used, whether the drawing goes to a picture instead of the
// printer, and the zoom in percent.
constexpr ModoDesenho Impressora{Entrada::ImprimirCxTxt, false, 100};
constexpr ModoDesenho Imagem{Entrada::ImprimirCxTxt, true, 100};
constexpr ModoDesenho Sobrepor{Entrada::SobreporCxTxt, false, 100};

}  // namespace

// A text is made smaller while its width and the 0.12 margin are not strictly less than the box,
// and the shrinking ends at 6 points. The half point comes off before that floor is looked at: a
// 5-point text ends at 4.5 even though its 0.9 + 0.12 still does not fit in 1. The limit of 1,000
// rounds takes 2000 points down to 2000 - 500 = 1500. Only "diminui" goes on to drop characters
// from the end, and the overlay does not do even that.
TEST(PlanoCaixa, FitsTheTextHalfAPointAtATime)
{
    const struct {
        const char* caso;
        CxTxt caixa;
        ModoDesenho modo;
        double tamanho;
        QString texto;
    } casos[] = {
        {"fits: kept", caixa("abcde", 0, 2, 10), Impressora, 10, "abcde"},
        // 1.00 wide + 0.12 margin equals the box: still made smaller
        {"fits exactly", caixa("abcde", 0, 1.12, 10), Impressora, 9.5, "abcde"},
        {"cannot fit at 6: overflows at 6", caixa("abcdefghij", 0, 1, 12), Impressora, 6, "abcdefghij"},
        // at 6 points a character is 0.12: seven of them (0.84) and the margin fit in 1
        {"diminui then cuts", caixa("abcdefghij", 0, 1, 12, "diminui"), Impressora, 6, "abcdefg"},
        {"DIMINUI in any case", caixa("abcdefghij", 0, 1, 12, "DIMINUI "), Impressora, 6, "abcdefg"},
        {"Ndiminui keeps its size", caixa("abcdefghij", 0, 1, 12, "Ndiminui"), Impressora, 12, "abcdefghij"},
        {"6 points or less still loses half a point", caixa("abcdefghij", 0, 1, 5), Impressora, 4.5, "abcdefghij"},
        {"the overlay does not cut", caixa("abcdefghij", 0, 1, 12, "diminui"), Sobrepor, 6, "abcdefghij"},
        {"at most 1,000 rounds", caixa("abc", 0, 0.1, 2000), Impressora, 1500, "abc"},
        {"cut to nothing ends", caixa("abc", 0, 0.1, 10, "diminui"), Impressora, 6, ""},
        {"on a picture the box only moves", caixa("abcde", 0, 1.12, 10), Imagem, 9.5, "abcde"},
    };
    for (const auto& c : casos) {
        const PlanoCaixa p = planear(c.caixa, c.modo);
        // Sizes are compared as fractions of a point because fitting goes by halves; a
        // whole-number size could not tell 9.5 from 9 or 10.
        EXPECT_DOUBLE_EQ(p.fonte.pointSizeF(), c.tamanho) << c.caso;
        EXPECT_EQ(p.texto, c.texto) << c.caso;
    }
}

// The 0.1 inset applies to the left and right alignments but not to the centred one. In a box from
// 2 to 6, "abcde" is 1.0 wide, so aligned right it starts at 6 - 1.0 - 0.1 = 4.9. The long text is
// fitted first: at 6.5 points its 3.9 + 0.12 is still more than the 4 available, so it is placed
// with its 3.6 at 6 points, at 6 - 3.6 - 0.1 = 2.3.
TEST(PlanoCaixa, PlacesTheTextByItsAlignment)
{
    const struct {
        const char* caso;
        float alinhamento;
        QString texto;
        double x;
    } casos[] = {
        {"left, 0.1 in", 0, "abcde", 2.1},
        {"centred", 2, "abcde", 3.5},  // the middle of 2..6 less half of 1.0
        {"right, 0.1 in", 1, "abcde", 4.9},
        // 30 characters are 6 cm at 10 points and 3.6 at the 6 points fitting ends at
        {"right, wider than the box: starts left of it", 1, QString(30, u'x'), 2.3},
    };
    for (const auto& c : casos) {
        const PlanoCaixa p = planear(caixa(c.texto, 2, 6, 10, {}, c.alinhamento));
        // A tolerance, since these places come from sums of decimal fractions that binary numbers
        // do not hold exactly.
        EXPECT_NEAR(p.posTexto.x(), c.x, 1e-9) << c.caso;
        EXPECT_DOUBLE_EQ(p.posTexto.y(), 1.25) << c.caso;  // centred down: 1.5 less half a line
    }
    FakeMeasurer medidor;
    // The position is passed by reference and belongs to the caller, who carries it from one box
    // to the next. Alignment 5 is neither left, right nor centred, so x is taken from it; the
    // other alignments work theirs out from the box.
    QPointF posicao(7.5, 0);
    const PlanoCaixa outro = PlanearCaixa(caixa("abc", 2, 6, 10, {}, 5), Impressora, medidor, posicao);
    EXPECT_DOUBLE_EQ(outro.posTexto.x(), 7.5) << "another alignment starts where the last drawing ended";
}

// The kind's name is matched in any letter case. A plain digit gives the width, with 0 and no
// digit both drawn as 1, while a digit after P chooses the dash pattern and leaves the width at 1.
// The printer's factor of four shows only on width 2, which becomes 8; a line of width 1 stays at
// 1 there.
TEST(PlanoCaixa, LinesTakeTheirWidthAndStyleFromTheKind)
{
    const struct {
        const char* tipo;
        ModoDesenho modo;
        double largura;
        EstiloLinha estilo;
    } casos[] = {
        {"Linha", Impressora, 1, EstiloLinha::Continua},
        {"Linha1", Imagem, 1, EstiloLinha::Continua},
        {"LINHA2", Impressora, 8, EstiloLinha::Continua},  // four times on the printer
        {"LINHA2", Imagem, 2, EstiloLinha::Continua},
        {"linha0", Impressora, 1, EstiloLinha::Continua},
        {"LinhaP1", Impressora, 1, EstiloLinha::Tracejada},
        {"LinhaP2", Imagem, 1, EstiloLinha::Pontilhada},
        {"LINHAP3", Impressora, 1, EstiloLinha::TracoPonto},
        {"linhap4", Impressora, 1, EstiloLinha::TracoPontoPonto},
    };
    for (const auto& c : casos) {
        CxTxt linha = caixa({}, 1, 19, 10, c.tipo);
        // -1 stands for yes. With the transparency that caixa() already sets, the frame makes the
        // line a masked one.
        linha.Borda = -1;
        const PlanoCaixa p = planear(linha, c.modo);
        EXPECT_TRUE(p.linha) << c.tipo;
        EXPECT_DOUBLE_EQ(p.larguraLinha, c.largura) << c.tipo;
        EXPECT_EQ(p.estiloLinha, c.estilo) << c.tipo;
        EXPECT_TRUE(p.linhaMascara) << c.tipo << ": transparent and framed";
        // A kind that is no known name is taken as a picture's path, so a line kind that was not
        // recognised would end up here as a file to load.
        EXPECT_TRUE(p.imagem.isEmpty()) << c.tipo << " is no picture";
    }
}

// Both edges are scaled first and then moved: 2 to 6 at 50 % is 1 to 3, and a picture adds an
// unscaled 0.3, giving 1.3 to 3.3. Half points are rounded to the even number, so 9 points become
// 4.5 and then 4, while 11 become 5.5 and then 6. Only the zoom entry point looks at the
// percentage.
TEST(PlanoCaixa, ZoomScalesPlacesAndFontsButNotTheMargins)
{
    const ModoDesenho metade{Entrada::ImprimirCxTxtZoom, false, 50};
    const ModoDesenho metadeNaImagem{Entrada::ImprimirCxTxtZoom, true, 50};
    const struct {
        const char* caso;
        ModoDesenho modo;
        qint16 tamanho;
        double esquerda, direita, pontos;
    } casos[] = {
        {"2-6 cm at 50 %", metade, 10, 1, 3, 5},
        {"on a picture 0.3 further right", metadeNaImagem, 10, 1.3, 3.3, 5},
        {"9 pt: half goes to even", metade, 9, 1, 3, 4},
        {"11 pt: half goes to even", metade, 11, 1, 3, 6},
        {"ImprimirCxTxt ignores a zoom", {Entrada::ImprimirCxTxt, false, 50}, 10, 2, 6, 10},
    };
    for (const auto& c : casos) {
        const PlanoCaixa p = planear(caixa("a", 2, 6, c.tamanho), c.modo);
        EXPECT_DOUBLE_EQ(p.esquerda, c.esquerda) << c.caso;
        EXPECT_DOUBLE_EQ(p.direita, c.direita) << c.caso;
        // The shift on a picture goes to the right only; the top is just scaled, from 1 to 0.5.
        EXPECT_DOUBLE_EQ(p.topo, 1 * (c.modo.entrada == Entrada::ImprimirCxTxtZoom ? 0.5 : 1)) << c.caso;
        EXPECT_DOUBLE_EQ(p.fonte.pointSizeF(), c.pontos) << c.caso;
    }
    // The text inset is not scaled.
    EXPECT_DOUBLE_EQ(planear(caixa("a", 2, 6, 10), metade).posTexto.x(), 1.1);
}

// Outside the overlay a number is filled with zeros on the left to 13 or 8 digits, and the box's
// text is not printed beside the code. That holds for a blank QR too, so such a box shows neither
// code nor text. The overlay knows only CodBar: it takes the text as stored, without zeros, and
// prints it as well.
TEST(PlanoCaixa, CodesByRenderer)
{
    const struct {
        const char* caso;
        QString tipo, texto;
        ModoDesenho modo;
        PlanoCaixa::Codigo codigo;
        QString textoCodigo;
        bool imprimeTexto;
    } casos[] = {
        {"EAN-13 gets its leading zeros", "CodBar", "12345", Impressora, PlanoCaixa::Ean, "0000000012345", false},
        {"EAN-8 too", "CodBar8", "123", Impressora, PlanoCaixa::Ean, "00000123", false},
        {"a text that is no number is passed on", "CodBar", "12a", Impressora, PlanoCaixa::Ean, "12a", false},
        {"QR of the trimmed text", "QrCode", "  olá  ", Imagem, PlanoCaixa::Qr, "olá", false},
        {"blank QR: nothing", "QrCode", "   ", Impressora, PlanoCaixa::SemCodigo, "", false},
        {"code kinds are exact: codbar is a picture", "codbar", "1", Impressora, PlanoCaixa::SemCodigo, "", true},
        {"overlay: CodBar as stored, with its text", "CodBar", "12345", Sobrepor, PlanoCaixa::EanCobrindo, "12345",
         true},
        {"overlay: no EAN-8", "CodBar8", "123", Sobrepor, PlanoCaixa::SemCodigo, "", true},
        {"overlay: no QR", "QrCode", "olá", Sobrepor, PlanoCaixa::SemCodigo, "", true},
    };
    for (const auto& c : casos) {
        const PlanoCaixa p = planear(caixa(c.texto, 1, 5, 10, c.tipo), c.modo);
        EXPECT_EQ(p.codigo, c.codigo) << c.caso;
        EXPECT_EQ(p.textoCodigo, c.textoCodigo) << c.caso;
        EXPECT_EQ(p.imprimeTexto, c.imprimeTexto) << c.caso;
    }
}

// Opaque boxes get a background and transparent ones get none, unless they are also framed, when
// the background is masked. A flood kind drops the frame but keeps the mask. Rounded kinds exist
// only through the zoom entry point, where they also lose the plain frame and are not counted for
// the progress. The flood's corner takes in the picture's 0.3 shift: (2 + 0.3) * 37.8 = 86.94, so
// pixel 87, and 1 * 37.8 gives 38 down.
TEST(PlanoCaixa, BackgroundsFramesFloodsAndRoundedRectangles)
{
    const ModoDesenho zoom{Entrada::ImprimirCxTxtZoom, true, 100};
    const struct {
        const char* caso;
        QString tipo;
        qint16 transparente, borda;
        ModoDesenho modo;
        PlanoCaixa::Fundo fundo;
        bool moldura, flood, conta;
        PlanoCaixa::Arredondado arredondado;
    } casos[] = {
        {"opaque", "", 0, 0, Impressora, PlanoCaixa::Opaco, false, false, true, PlanoCaixa::SemArredondado},
        {"transparent: none", "", -1, 0, Impressora, PlanoCaixa::SemFundo, false, false, true,
         PlanoCaixa::SemArredondado},
        {"transparent and framed: ANDed", "", -1, -1, Impressora, PlanoCaixa::Mascara, true, false, true,
         PlanoCaixa::SemArredondado},
        {"a flood box has no frame", "Flood1", -1, -1, Impressora, PlanoCaixa::Mascara, false, true, true,
         PlanoCaixa::SemArredondado},
        {"RoundRect: no rectangle behind", "RoundRect", 0, -1, zoom, PlanoCaixa::SemFundo, false, false, false,
         PlanoCaixa::Cantos10},
        {"RoundRect2 keeps it", "roundrect2", 0, -1, zoom, PlanoCaixa::Opaco, false, false, false,
         PlanoCaixa::Cantos30},
        {"no rounded rectangle off the zoom", "RoundRect", 0, -1, Impressora, PlanoCaixa::Opaco, true, false, true,
         PlanoCaixa::SemArredondado},
    };
    for (const auto& c : casos) {
        CxTxt cx = caixa("a", 2, 6, 10, c.tipo);
        cx.Transparente = c.transparente;
        cx.Borda = c.borda;
        const PlanoCaixa p = planear(cx, c.modo);
        EXPECT_EQ(p.fundo, c.fundo) << c.caso;
        EXPECT_EQ(p.moldura, c.moldura) << c.caso;
        EXPECT_EQ(p.flood, c.flood) << c.caso;
        EXPECT_EQ(p.contaProgresso, c.conta) << c.caso;
        EXPECT_EQ(p.arredondado, c.arredondado) << c.caso;
        // Flood and rounded kinds are names, not paths, and must not reach the picture loader, not
        // even where the rounding itself does not apply.
        EXPECT_TRUE(p.imagem.isEmpty()) << c.caso;
    }
    // A flood starts at the drawn corner, 37.8 pixels to the centimetre.
    EXPECT_EQ(planear(caixa({}, 2, 6, 10, "FLOOD"), Imagem).pixelFlood, QPoint(87, 38));
    // RoundRect2 is drawn 0.3 right of the zoomed box on the printer too.
    EXPECT_DOUBLE_EQ(planear(caixa({}, 2, 6, 10, "RoundRect2"), {Entrada::ImprimirCxTxtZoom, false, 50})
                         .esquerdaArredondado,
                     1.3);
    // A kind that matches no known name is kept as a picture's path, exactly as written.
    EXPECT_EQ(planear(caixa({}, 2, 6, 10, "C:\\Fotos\\emblema.bmp")).imagem, "C:\\Fotos\\emblema.bmp");
}

// A system colour is 0x80000000 plus an index, and a design may keep it as a negative number:
// -2147483643 is index 5 and -2147483630 is index 18. By the same sum -2147483000 would be index
// 648, which does not exist, so it prints black, as do -1 and a value beyond 32 bits.
TEST(PlanoCaixa, ColoursFixedOrOfTheSystemAsPrintedOnPaper)
{
    const struct {
        double guardada;
        quint32 impressa;
    } casos[] = {
        {255, 255},                       // fixed red
        {0xFFFFFF, 0xFFFFFF},             // white
        {-2147483643.0, 0xFFFFFF},        // the window's system colour, as a design keeps it: white paper
        {double(0x80000005u), 0xFFFFFF},  // the same, kept unsigned
        {-2147483630.0, 0x000000},        // the button text's
        {-2147483000.0, 0},               // no system colour: black
        {-1, 0},
        {1e12, 0},
    };
    for (const auto& c : casos) {
        CxTxt cx = caixa("a", 2, 6, 10);
        // The same value goes into both fields, so that background and text are held to one
        // conversion.
        cx.BackColor = c.guardada;
        cx.ForeColor = c.guardada;
        const PlanoCaixa p = planear(cx);
        EXPECT_EQ(p.corFundo, c.impressa) << c.guardada;
        EXPECT_EQ(p.corTexto, c.impressa) << c.guardada;
    }
}

// A spool is outside input: boxes whose places or font sizes are no number,
// infinite or absurd are drawn within the page's reach, in a font Qt can take,
// after a few measurements each (a spool of such boxes froze the preview).
TEST(PlanoCaixa, DamagedPlacesAndSizesCostFewMeasurementsAndStayFinite)
{
    // Measures as the fake does but counts the calls, which makes the cost of a damaged box
    // testable without timing anything.
    struct Contador : FakeMeasurer {
        std::optional<double> textWidth(const QString& t) const override
        {
            ++medidas;
            return FakeMeasurer::textWidth(t);
        }
        // Mutable because the overridden method is const and still has to count.
        mutable int medidas = 0;
    };
    const double nan = std::nan(""), inf = HUGE_VAL;
    // Besides values that are no number, the table has edges in reverse order (1e300 to -1e300)
    // and a box of no width (3 to 3), where no text can ever fit.
    const struct {
        const char* caso;
        double esquerda, direita, tamanho;
    } casos[] = {
        {"places that are no number", nan, nan, 10}, {"infinite places", -inf, inf, 10},
        {"places of 1e300", 1e300, -1e300, 10},      {"a font size that is no number", 0, 5, nan},
        {"an infinite font size", 0, 5, inf},        {"a font size of 1e300 in no room", 3, 3, 1e300},
        {"a negative font size", 0, 5, -40},         {"everything damaged", nan, -inf, 1e300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both ways of fitting are tried: a plain box only shrinks its text, while "diminui" also
        // cuts it, and with 200 characters that could mean a measurement for each one dropped.
        for (const char* tipo : {"", "diminui"}) {
            CxTxt x = caixa(QString(200, u'x'), 0, 0, 10, QString::fromLatin1(tipo));
            // The damaged values are set here, after caixa(), because its size parameter is a
            // qint16 and could not carry them.
            x.Esquerda = c.esquerda;
            x.Direita = c.direita;
            x.FontSize = c.tamanho;
            Contador medidor;
            QPointF posicao;
            const PlanoCaixa p = PlanearCaixa(x, Impressora, medidor, posicao);
            EXPECT_LE(medidor.medidas, 30);  // a thousand rounds and 200 cuts measured one by one before
            EXPECT_TRUE(std::isfinite(p.esquerda) && std::isfinite(p.direita));
            EXPECT_TRUE(std::isfinite(p.fonte.pointSizeF()));
            // Whatever was stored, the font ends between 0.5 and 2160 points; -40 and 1e300 are
            // both brought inside that range.
            EXPECT_GE(p.fonte.pointSizeF(), 0.5);
            EXPECT_LE(p.fonte.pointSizeF(), 2160);
        }
    }
}
