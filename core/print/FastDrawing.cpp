/*
 * Copies pictures into byte arrays and back, and greys a picture through that form.
 * ConverterCinzentos reads the source with GetImageData2D, changes the array in place and hands it
 * to SetImageData2D, which paints it over the target. Both directions flip the rows and must agree
 * on it, or the picture comes out upside down.
 */
#include "core/print/FastDrawing.h"

#include "core/print/ImpreCxTxtDesenho.h"

#include <QPainter>
#include <array>

namespace FastDrawing {

int GetImageWidth(const QImage& picture) { return picture.width(); }
int GetImageHeight(const QImage& picture) { return picture.height(); }

void GetImageData2D(const QImage& picture, ImageData2D& data)
{
    const int w = picture.width(), h = picture.height();
    // 3w + w is a multiple of four, so adding w mod 4 fills the row up: 5 pixels give 15 + 1 = 16
    // bytes.
    data.rowLength = w * 3 + w % 4;
    data.rows = h + 1;
    data.bytes = QByteArray(qsizetype(data.rowLength) * data.rows, '\0');
    // Brings every source format to 32-bit pixels, which the QRgb cast below relies on.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const int row = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            data.at(3 * x, row) = uchar(qBlue(line[x]));
            data.at(3 * x + 1, row) = uchar(qGreen(line[x]));
            data.at(3 * x + 2, row) = uchar(qRed(line[x]));
        }
    }
}

void SetImageData2D(QImage& picture, int width, int height, const ImageData2D& data)
{
    if (width <= 0 || height <= 0 || picture.isNull() || data.rows < height || data.rowLength < 3 * width)
        return;
    QImage source(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(data.at(3 * x + 2, row), data.at(3 * x + 1, row), data.at(3 * x, row));
    }
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Stretched pixel by pixel: lines that disappear are dropped, not blended.
    p.drawImage(picture.rect(), source.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

}  // namespace FastDrawing

namespace ImpreCxTxt {

void ConverterCinzentos(const QImage& origem, QImage& destino)
{
    // Indexed by the sum of the three channels, at most 3 × 255 = 765; 200 + 100 + 51 = 351 gives
    // 117.
    static const std::array<uchar, 766> cinzentos = [] {
        std::array<uchar, 766> t{};
        for (int i = 0; i < 766; ++i)
            t[size_t(i)] = uchar(i / 3);
        return t;
    }();
    FastDrawing::ImageData2D data;
    FastDrawing::GetImageData2D(origem, data);
    const int w = FastDrawing::GetImageWidth(origem), h = FastDrawing::GetImageHeight(origem);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const uchar g = cinzentos[size_t(data.at(3 * x, row) + data.at(3 * x + 1, row) + data.at(3 * x + 2, row))];
            data.at(3 * x, row) = data.at(3 * x + 1, row) = data.at(3 * x + 2, row) = g;
        }
    // The target keeps its own size and must already be allocated; a null source or target changes
    // nothing.
    FastDrawing::SetImageData2D(destino, w, h, data);
}

}  // namespace ImpreCxTxt
