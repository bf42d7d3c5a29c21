// Rounded rectangles and grey levels, drawn onto pictures and probed where the look is the behaviour.
#include "core/print/FastDrawing.h"
#include "core/print/ImpreCxTxtDesenho.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A white picture of 10 pixels to the millimetre.
QImage folha()
{
    QImage imagem(600, 300, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    imagem.setDotsPerMeterX(10000);
    imagem.setDotsPerMeterY(10000);
    return imagem;
}

// Colours for the drawing calls keep red in the low byte, the reverse of qRgb: 0x0000FF comes out
// as qRgb(255, 0, 0), and 0x00FFFF below is yellow.
constexpr double Preto = 0, Vermelho = 0x0000FF;

}  // namespace

TEST(RectArredondado, CornersAreAShareOfTheShorterSide)
{
    // A box 40 mm by 10 mm at (10, 10) mm: the corner radius is 1 mm at 10 % and 3 mm at 30 %.
    const QRgb vermelho = qRgb(255, 0, 0), branco = qRgb(255, 255, 255);
    // The corner probe at (105, 105) is 5 pixels into the box both ways. With a radius of 10
    // pixels it lies about 7 from the arc's centre (110, 110), so it is filled; with 30 it lies
    // about 35 from (130, 130), so the page stays white.
    const struct {
        const char* caso;
        double cantos, caneta;
        qint16 moldura;
        QRgb cantoAMeioMm, centro;
    } casos[] = {
        {"10 %: radius 1 mm", 10, 1, 0, vermelho, vermelho},
        {"30 %: radius 3 mm", 30, 2, 0, branco, vermelho},
        {"0 %: nothing, not even the fill", 0, 1, -1, branco, branco},
        {"a radius below one becomes one", 1, 1, 0, vermelho, vermelho},
    };
    for (const auto& c : casos) {
        QImage imagem = folha();
        {
            // The painter has to end before the pixels are read, hence the inner block.
            QPainter p(&imagem);
            ImpreCxTxt::DesenharRectArredondado(p, ScaleMode::Millimetres, 10, 10, 40, 10, c.cantos, c.caneta, Preto,
                                                Vermelho, 0, c.moldura);
        }
        EXPECT_EQ(imagem.pixel(105, 105), c.cantoAMeioMm) << c.caso << ": half a millimetre into the corner";
        EXPECT_EQ(imagem.pixel(300, 150), c.centro) << c.caso;
        EXPECT_EQ(imagem.pixel(95, 150), branco) << c.caso << ": nothing outside";
    }
}

TEST(RectArredondado, AFrameFollowsTheCornersAndATransparentFillIsANDed)
{
    QImage imagem = folha();
    {
        QPainter p(&imagem);
        p.fillRect(QRect(0, 0, 300, 300), QColor(0, 0, 255));  // blue under the left half
        // The first -1 combines the fill bit by bit with what lies below, the second asks for the
        // frame. Yellow AND blue share no bit, which gives black; over white the yellow stays.
        ImpreCxTxt::DesenharRectArredondado(p, ScaleMode::Millimetres, 10, 10, 40, 10, 30, 1, Preto, 0x00FFFF, -1, -1);
    }
    EXPECT_EQ(imagem.pixel(200, 150), qRgb(0, 0, 0)) << "yellow AND blue";
    EXPECT_EQ(imagem.pixel(400, 150), qRgb(255, 255, 0)) << "yellow AND white";
    EXPECT_EQ(imagem.pixel(400, 100), qRgb(0, 0, 0)) << "the top edge";
    EXPECT_EQ(imagem.pixel(101, 101), qRgb(0, 0, 255)) << "the corner is cut round";
}

TEST(Cinzentos, EveryPixelTakesTheMeanOfItsChannels)
{
    // The mean is a whole number rounded down: 1 + 1 + 0 gives 0, not 1.
    const struct {
        QRgb de, para;
    } casos[] = {
        {qRgb(255, 0, 0), qRgb(85, 85, 85)},
        {qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {qRgb(1, 1, 0), qRgb(0, 0, 0)},
        {qRgb(10, 20, 31), qRgb(20, 20, 20)},
    };
    QImage origem(5, 3, QImage::Format_RGB32);  // a width that pads its rows
    QImage destino(10, 6, QImage::Format_RGB32);
    for (const auto& c : casos) {
        origem.fill(c.de);
        // The destination is twice as wide and high, so this last source pixel must land on (9,
        // 5); a copy without stretching would leave blue there.
        origem.setPixel(4, 2, qRgb(0, 0, 0));
        destino.fill(Qt::blue);
        ImpreCxTxt::ConverterCinzentos(origem, destino);
        EXPECT_EQ(destino.pixel(0, 0), c.para);
        EXPECT_EQ(destino.pixel(9, 5), qRgb(0, 0, 0)) << "stretched over the destination";
    }
}

TEST(FastDrawing, RowsAreBottomUpAndPaddedToFourBytes)
{
    QImage imagem(5, 2, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    imagem.setPixel(0, 1, qRgb(1, 2, 3));  // bottom left
    FastDrawing::ImageData2D data;
    FastDrawing::GetImageData2D(imagem, data);
    EXPECT_EQ(data.rowLength, 16);  // 5 × 3 + 5 mod 4
    EXPECT_EQ(data.rows, 3);
    // The first index counts bytes along a row, the second counts rows from the bottom, so the
    // pixel set at (0, 1) is found in row 0.
    EXPECT_EQ(data.at(0, 0), 3);  // blue, green, red
    EXPECT_EQ(data.at(1, 0), 2);
    EXPECT_EQ(data.at(2, 0), 1);
    EXPECT_EQ(data.at(0, 2), 0) << "the extra row stays zero";
}
