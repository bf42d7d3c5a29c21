/*
 * Gathers the bytes of one RTF picture and decodes them into an image within set limits. appendHex
 * pairs hex digits into bytes and hands each to appendRaw, which enforces the byte limit for both.
 * decodePicture picks the format from the picture's kind, puts a file header before a bare bitmap,
 * and checks the dimensions before it decodes. A picture that fails a check gives a null image.
 */
#include "platform/rtf/RtfPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace Rtf {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// A device-independent bitmap is a BMP file without its 14-byte file header;
// the header's only real field is where the pixels start, after the info
// header, the colour masks and the palette.
QByteArray bmpFromDib(const QByteArray& dib)
{
    if (dib.size() < 12)
        return {};
    const quint32 infoSize = u32(dib, 0);
    qint64 palette = 0;
    if (infoSize == 12) {
        const int bits = u16(dib, 10);
        palette = bits <= 8 ? (qint64(1) << bits) * 3 : 0;
    } else if (infoSize >= 40 && infoSize <= quint32(dib.size())) {
        const int bits = u16(dib, 14);
        const quint32 compression = u32(dib, 16);
        const quint32 used = u32(dib, 32);
        // A stated colour count wins; 0 means the full palette, so 8 bits give 256 * 4 = 1024
        // bytes.
        palette = used ? qint64(used) * 4 : bits <= 8 ? (qint64(1) << bits) * 4 : 0;
        // Only the 40-byte header is followed by separate colour masks, three or four of 4 bytes
        // each; larger headers hold them inside.
        if (infoSize == 40 && compression == 3)
            palette += 12;
        else if (infoSize == 40 && compression == 6)
            palette += 16;
    } else {
        return {};
    }
    const qint64 offset = 14 + qint64(infoSize) + palette;
    if (offset > 14 + qint64(dib.size()))
        return {};
    QByteArray bmp(14, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), bmp.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), bmp.data() + 10);
    return bmp + dib;
}

}  // namespace

void PictureData::appendHex(char c, qint64 limit)
{
    const int v = hexValue(c);
    if (v < 0 || overflow || kind == Unsupported)
        return;
    // The first digit of a pair waits in nibble between calls: "4" and then "D" give 4 * 16 + 13 =
    // 77. Line breaks between them were skipped above and do not break the pair.
    if (nibble < 0) {
        nibble = v;
        return;
    }
    const char b = char(nibble * 16 + v);
    nibble = -1;
    appendRaw(QByteArrayView(&b, 1), limit);
}

void PictureData::appendRaw(QByteArrayView raw, qint64 limit)
{
    if (overflow || kind == Unsupported)
        return;
    // Past the limit the whole picture is dropped, not cut, and overflow turns away later bytes;
    // decodePicture then finds nothing to decode.
    if (bytes.size() + raw.size() > limit) {
        overflow = true;
        bytes.clear();
        return;
    }
    bytes.append(raw);
}

QImage decodePicture(const PictureData& picture, const Limits& limits)
{
    QByteArray data;
    QByteArray format;
    switch (picture.kind) {
    case PictureData::Png:
        data = picture.bytes;
        format = "png";
        break;
    case PictureData::Jpeg:
        data = picture.bytes;
        format = "jpeg";
        break;
    case PictureData::Dib:
        data = bmpFromDib(picture.bytes);
        format = "bmp";
        break;
    default: return {};
    }
    if (data.isEmpty())
        return {};
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // The size is asked for before the pixels are decoded, so an oversized picture costs no pixel
    // memory. Both limits matter: 16384 by 16384 passes the default side limit, but its 268435456
    // pixels exceed the default 25000000.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > limits.pictureSide || size.height() > limits.pictureSide ||
        qint64(size.width()) * size.height() > limits.picturePixels)
        return {};
    return reader.read();
}

}  // namespace Rtf
