#include "core/images/ImagemInteira.h"

#include <QtEndian>
#include <cstring>

namespace ImagemInteira {

namespace {

quint8 byte(QByteArrayView b, qsizetype i) { return quint8(b[i]); }

// Walks the markers from the start of the image to its end marker. After a
// scan's header comes its coded data, where 0xFF is followed by 0 (a stuffed
// byte) or a restart marker; any other marker ends the data.
bool jpegInteiro(QByteArrayView b)
{
    const qsizetype n = b.size();
    qsizetype i = 2;
    for (;;) {
        if (i >= n || byte(b, i) != 0xFF)
            return false;
        while (i < n && byte(b, i) == 0xFF)  // fill bytes
            ++i;
        if (i >= n)
            return false;
        const quint8 marca = byte(b, i++);
        if (marca == 0xD9)
            return true;
        if (marca == 0x01 || (marca >= 0xD0 && marca <= 0xD7))
            continue;  // markers without a length
        if (i + 2 > n)
            return false;
        const qsizetype comprimento = (qsizetype(byte(b, i)) << 8) | byte(b, i + 1);
        if (comprimento < 2 || i + comprimento > n)
            return false;
        i += comprimento;
        if (marca != 0xDA)
            continue;
        for (;;) {
            const void* ff = std::memchr(b.data() + i, 0xFF, size_t(n - i));
            if (!ff || static_cast<const char*>(ff) + 1 >= b.data() + n)
                return false;
            i = static_cast<const char*>(ff) - b.data();
            const quint8 seguinte = byte(b, i + 1);
            if (seguinte == 0 || (seguinte >= 0xD0 && seguinte <= 0xD7))
                i += 2;
            else if (seguinte == 0xFF)
                i += 1;
            else
                break;  // the next marker, at i
        }
    }
}

// Whether the file holds `altura` rows of `largura` pixels of `bits` from `dados` on.
bool linhasInteiras(QByteArrayView b, quint32 dados, qint64 largura, qint64 bits, qint64 altura)
{
    const qint64 linha = (largura * bits + 31) / 32 * 4;
    return linha > 0 && dados <= b.size() && (b.size() - qint64(dados)) / linha >= altura;
}

// The file header (14 bytes) then the picture's header: width, height, bits a
// pixel and compression; uncompressed rows are padded to four bytes.
bool bmpInteiro(QByteArrayView b)
{
    if (b.size() < 34)
        return false;
    const auto u32 = [&](qsizetype i) { return qFromLittleEndian<quint32>(b.data() + i); };
    const quint32 dados = u32(10), cabecalho = u32(14);
    if (cabecalho == 12) {  // the oldest header: 16-bit width and height
        const qint64 largura = qFromLittleEndian<quint16>(b.data() + 18),
                     altura = qFromLittleEndian<quint16>(b.data() + 20),
                     bits = qFromLittleEndian<quint16>(b.data() + 24);
        return linhasInteiras(b, dados, largura, bits, altura);
    }
    if (b.size() < 38)
        return false;
    const qint64 largura = qFromLittleEndian<qint32>(b.data() + 18),
                 altura = qAbs(qint64(qFromLittleEndian<qint32>(b.data() + 22))),
                 bits = qFromLittleEndian<quint16>(b.data() + 28);
    const quint32 compressao = u32(30), tamanho = u32(34);
    if (compressao == 0 || compressao == 3 || compressao == 6)  // rows as they are
        return linhasInteiras(b, dados, largura, bits, altura);
    return b.size() >= qint64(dados) + qint64(tamanho);
}

}  // namespace

bool TerminaInteira(QByteArrayView bytes)
{
    if (bytes.size() >= 3 && byte(bytes, 0) == 0xFF && byte(bytes, 1) == 0xD8 && byte(bytes, 2) == 0xFF)
        return jpegInteiro(bytes);
    if (bytes.startsWith("BM"))
        return bmpInteiro(bytes);
    return true;
}

}  // namespace ImagemInteira
