/*
 * Checks how texts are centred, aligned, cut and filled up to a width. The functions measure
 * either through a device passed in or through the one printer measurer registered with
 * setPrinterMeasurer, whose font and scale mode they change and leave changed for the next call.
 * Most tests use fakes of fixed character width, so the results can be worked out by hand; the
 * last one measures a real font.
 */
#include "core/print/Impressao.h"
#include "tests/core/print/FakeMeasurer.h"
#include "tests/core/print/QStringPrinter.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Impressao;

namespace {

struct Placement : ::testing::Test {
    Placement() { setPrinterMeasurer(&printer); }
    // The registered measurer is a member of this fixture, so it is unregistered before it is
    // destroyed and no later test can reach it.
    ~Placement() override { setPrinterMeasurer(nullptr); }
    FakeMeasurer printer;
    FakeMeasurer device;
};

}  // namespace

TEST_F(Placement, CentresAndAlignsByTheMeasuredSize)
{
    // At 10 points "abcde" is 5 × 0.2 = 1 wide, so centring gives 2 + (4 - 1) / 2 = 3.5. Thirty
    // characters are 6 wide, and the negative remainder puts the start at 2 + (4 - 6) / 2 = 1.
    const struct { const char* name; double got, want; } cases[] = {
        {"centred", CentrarX(device, "abcde", 2, 6), 3.5},
        {"wider than the box starts left of it", CentrarX(device, QString(30, u'x'), 2, 6), 1},
        {"on the printer", CentrarXImpressora("abcde", 2, 6), 3.5},
        {"right-aligned", AlinharDireita(device, "abcde", 6), 5},
        {"empty text ends at x2", AlinharDireitaImpressora("", 7), 7},
        {"vertically centred", CentrarY(device, "x", 1, 3), 1.75},
        {"two lines", CentrarY(device, "x\ny", 1, 3), 1.5},
        {"vertically on the printer", CentrarYImpressora("x", 1, 3), 1.75},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.want) << c.name;
    EXPECT_DOUBLE_EQ(CentrarY(device, "x", 0.37, 5.91), CentrarYImpressora("x", 0.37, 5.91));
}

TEST_F(Placement, MeasuringInAnotherFontCopiesItToTheDevice)
{
    QFont source(QStringLiteral("Liberation Sans"));
    source.setPointSizeF(20);
    source.setBold(true);
    QFont underlined = device.font();
    underlined.setUnderline(true);
    device.setFont(underlined);

    // At 20 points each character is 0.4 wide, which shows the source font was set before
    // measuring.
    EXPECT_DOUBLE_EQ(LarguraTexto(device, source, "abc"), 1.2);
    EXPECT_EQ(device.font().family(), "Liberation Sans");
    EXPECT_TRUE(device.font().bold());
    EXPECT_TRUE(device.font().underline());  // not part of what is copied
    EXPECT_DOUBLE_EQ(AlturaTexto(device, source, "abc"), 0.5);

    QFont italic = printer.font();
    italic.setItalic(true);
    printer.setFont(italic);
    // Four characters at 5 points are 4 × 0.1 = 0.4; the -1 asks for bold.
    EXPECT_DOUBLE_EQ(LarguraTextoImpressora("abcd", "DejaVu Sans", 5, -1), 0.4);
    EXPECT_EQ(printer.scaleMode(), ScaleMode::Centimetres);
    EXPECT_EQ(printer.font().family(), "DejaVu Sans");
    EXPECT_TRUE(printer.font().bold());
    EXPECT_TRUE(printer.font().italic());  // the printer keeps its italic setting

    device.broken = true;
    EXPECT_EQ(LarguraTexto(device, source, "abc"), 0);
    EXPECT_DOUBLE_EQ(CentrarX(device, "abc", 2, 6), 4);  // placed as if it had no size
}

TEST_F(Placement, CutsAndFillsToAWidth)
{
    QFont tenPoints;
    tenPoints.setPointSizeF(10);
    // Order matters here: the initialisers run from top to bottom, and the row with Arial 20
    // leaves the printer at 20 points. The rows above it count on 0.2 per character, and the one
    // below measures on the device. A filled text may pass the width by part of a character:
    // "Nome...:" is 1.6 wide for a space of 1.5.
    const struct { const char* name; QString got, want; } cases[] = {
        {"fits", CortarTexto("abcde", 0, 1), "abcde"},
        {"cut", CortarTexto("abcdefgh", 1, 2.1), "abcde"},
        {"x2 before x1", CortarTexto("abc", 3, 1), ""},
        {"on a device", CortarTextoObjecto(device, "abcdefgh", 0, 0.4), "ab"},
        {"dots", PreencherPontos("Nome", 0, 1.5), "Nome...:"},
        {"dots just past x2", PreencherPontos("Nome", 0, 1.45), "Nome...:"},
        {"too wide: cut, last character a colon", PreencherPontos("Localidade", 0, 1), "Loca:"},
        {"dots without colon", PreencherPontosFonte("Nome", 0, 3, "Arial", 20, 0), "Nome...."},
        {"spaces", PreencherEspacos(device, tenPoints, "Nome", 0, 1.2), "Nome :"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(printer.font().pointSizeF(), 20);  // PreencherPontosFonte set the printer's font

    // Without a width nothing is cut or filled, yet PreencherPontos still puts its colon over the
    // last character.
    printer.broken = true;  // a printer that cannot measure: everything ends
    EXPECT_EQ(CortarTexto("abc", 0, 0.1), "abc");
    EXPECT_EQ(PreencherPontos("Nome", 0, 5), "Nom:");
    EXPECT_EQ(PreencherPontosFonte("Nome", 0, 5, "Arial", 10, 0), "Nome");
}

TEST(PlacementWithLiberationSans, MeasuresLikeAPrinter)
{
    // A local object, so it has to be unregistered below before the test ends.
    FontMetricsMeasurer printer;  // 600 dpi
    setPrinterMeasurer(&printer);
    const double name = LarguraTextoImpressora("Associação", "Liberation Sans", 10, 0);
    EXPECT_GT(name, 1.5);
    EXPECT_LT(name, 2.3);
    EXPECT_GT(LarguraTextoImpressora("Associação", "Liberation Sans", 10, -1), name);
    EXPECT_NEAR(LarguraTextoImpressora("Associação", "Liberation Sans", 20, 0), 2 * name, 0.05);
    EXPECT_GT(LarguraTextoImpressora("MMMM", "Liberation Sans", 10, 0),
              LarguraTextoImpressora("iiii", "Liberation Sans", 10, 0));
    const double line = printer.textHeight("Ag").value();
    EXPECT_NEAR(line, 10 / 72.0 * 2.54 * 1.15, 0.03);
    // A carriage return with a line feed counts as one line break.
    EXPECT_DOUBLE_EQ(printer.textHeight("A\r\ng").value(), 2 * line);

    // No font is passed, so this measures in the Liberation Sans 10 left by the calls above; from
    // 1 to 5 there are 4 cm to fill.
    const QString filled = PreencherPontos("Nome", 1, 5);
    EXPECT_TRUE(filled.startsWith("Nome....")) << filled.toStdString();
    EXPECT_TRUE(filled.endsWith(".:"));
    EXPECT_NEAR(LarguraTextoImpressora(filled, "Liberation Sans", 10, 0), 4, 0.1);
    EXPECT_LE(LarguraTextoImpressora(CortarTexto(QString(100, u'x'), 1, 5), "Liberation Sans", 10, 0), 4);
    setPrinterMeasurer(nullptr);

    // The same text on a 96 dpi picture, in pixels, is the same length.
    QImage picture(10, 10, QImage::Format_RGB32);
    // 3780 dots per metre × 0.0254 is about 96 dpi, so pixels / 96 × 2.54 gives centimetres.
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    FontMetricsMeasurer screen(&picture, ScaleMode::Pixels);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(10);
    EXPECT_NEAR(LarguraTexto(screen, f, "Associação") / 96 * 2.54, name, 0.05);
}
