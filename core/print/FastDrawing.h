#pragma once
// Pixel access to a picture as rows of 24-bit pixels: blue, green, red from
// left to right, each row padded to a multiple of four bytes (width × 3 +
// width mod 4), bottom row first. The array holds one zero row more than the
// picture.
#include <QByteArray>
#include <QImage>

namespace FastDrawing {

struct ImageData2D {
    int rowLength = 0;  // bytes in a row
    int rows = 0;       // the picture's height + 1
    QByteArray bytes;
    uchar& at(int byteInRow, int row) { return reinterpret_cast<uchar&>(bytes[row * rowLength + byteInRow]); }
    uchar at(int byteInRow, int row) const { return uchar(bytes[row * rowLength + byteInRow]); }
};

int GetImageWidth(const QImage& picture);
int GetImageHeight(const QImage& picture);
// Reallocates `data` for the picture and fills it.
void GetImageData2D(const QImage& picture, ImageData2D& data);
// Draws `data`, read as a bottom-up picture of width × height, stretched over
// the whole picture without blending lines.
void SetImageData2D(QImage& picture, int width, int height, const ImageData2D& data);

}  // namespace FastDrawing
