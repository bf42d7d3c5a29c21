#pragma once
// A real JPEG photo, whole or cut short inside its picture data (a copy that
// stopped half way): Qt's reader still decodes the cut one, grey where its end
// is missing, so only a reader that reads a picture whole can tell.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray JpegInteiro()
{
    QImage i(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, ((x + y) * 5) % 256));
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, "JPG", 90);
    return b;
}

inline QByteArray JpegCortado()
{
    const QByteArray b = JpegInteiro();
    return b.first(b.size() * 2 / 3);
}
