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

// A real GIF (a logo as associations keep them), whole or cut short half way
// through its picture data: Qt's reader decodes the cut one without an error,
// black where its end is missing. Each pixel is written as a code of its own,
// the table cleared before it could grow, so the bytes are simple to make.
inline QByteArray GifInteiro()
{
    constexpr int largura = 60, altura = 40;
    QByteArray b("GIF89a");
    const auto u16 = [&](int v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(largura);
    u16(altura);
    b.append(char(0xF7)).append('\0').append('\0');  // a table of 256 colours
    for (int c = 0; c < 256; ++c)
        b.append(char(c)).append(char(255 - c)).append(char((c * 3) % 256));
    b.append(char(0x2C));
    u16(0);
    u16(0);
    u16(largura);
    u16(altura);
    b.append('\0');
    b.append(char(8));  // codes of 9 bits: 256 clears the table, 257 ends the data
    QByteArray dados;
    quint32 acumulado = 0;
    int bits = 0;
    const auto codigo = [&](int c) {
        acumulado |= quint32(c) << bits;
        for (bits += 9; bits >= 8; bits -= 8, acumulado >>= 8)
            dados.append(char(acumulado & 0xFF));
    };
    int desdeLimpeza = 254;
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x) {
            if (desdeLimpeza == 254) {
                codigo(256);
                desdeLimpeza = 0;
            }
            codigo((x * 4 + y * 2) % 256);
            ++desdeLimpeza;
        }
    codigo(257);
    if (bits > 0)
        dados.append(char(acumulado & 0xFF));
    for (qsizetype i = 0; i < dados.size(); i += 255) {
        const QByteArray bloco = dados.mid(i, 255);
        b.append(char(bloco.size())).append(bloco);
    }
    b.append('\0').append(char(0x3B));
    return b;
}

inline QByteArray GifCortado()
{
    const QByteArray b = GifInteiro();
    return b.first(b.size() / 2 + 400);
}
