#include "core/images/ImagemInteira.h"

#include <QList>
#include <QtEndian>
#include <cctype>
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

// The signature, then chunks (a length, a type, that many bytes of data, a
// check) up to the end chunk "IEND", every one whole.
bool pngInteiro(QByteArrayView b)
{
    const qsizetype n = b.size();
    for (qsizetype i = 8;;) {
        if (i + 8 > n)
            return false;
        const quint32 comprimento = qFromBigEndian<quint32>(b.data() + i);
        if (comprimento > 0x7FFFFFFFu || qint64(i) + 12 + qint64(comprimento) > qint64(n))
            return false;
        const QByteArrayView tipo = b.sliced(i + 4, 4);
        i += 12 + qsizetype(comprimento);
        if (tipo == "IEND")
            return true;
    }
}

// Sub-blocks (a size, that many bytes) up to the empty one that ends them:
// where the next block starts, or -1 when the file ends first.
qsizetype depoisDosSubBlocos(QByteArrayView b, qsizetype i)
{
    for (;;) {
        if (i >= b.size())
            return -1;
        const quint8 tamanho = byte(b, i++);
        if (tamanho == 0)
            return i;
        i += tamanho;
    }
}

// The screen descriptor and its colour table, then extensions and images up
// to the trailer, every one whole. A file that ends right after a whole image,
// without the trailer, still shows whole (some writers leave it out).
bool gifInteiro(QByteArrayView b)
{
    const qsizetype n = b.size();
    if (n < 13)
        return false;
    const auto tabela = [](quint8 campos) { return campos & 0x80 ? qsizetype(3) << ((campos & 7) + 1) : 0; };
    qsizetype i = 13 + tabela(byte(b, 10));
    bool imagem = false;
    for (;;) {
        if (i == n)
            return imagem;
        if (i > n)
            return false;
        switch (byte(b, i)) {
        case 0x3B: return true;
        case 0x21:  // an extension: its label, then sub-blocks
            i = depoisDosSubBlocos(b, i + 2);
            break;
        case 0x2C:  // an image: its descriptor and colour table, the code size, then sub-blocks
            if (i + 10 > n)
                return false;
            i += 10 + tabela(byte(b, i + 9));
            i = depoisDosSubBlocos(b, i + 1);
            imagem = i >= 0;
            break;
        default: return false;
        }
        if (i < 0)
            return false;
    }
}

// An icon or cursor file: a directory of pictures, each where the directory
// says and as long.
bool icoInteiro(QByteArrayView b)
{
    const qsizetype n = b.size();
    const quint16 imagens = qFromLittleEndian<quint16>(b.data() + 4);
    if (imagens == 0 || 6 + 16 * qint64(imagens) > qint64(n))
        return false;
    for (int k = 0; k < imagens; ++k) {
        const char* e = b.data() + 6 + 16 * qsizetype(k);
        const quint32 tamanho = qFromLittleEndian<quint32>(e + 8), onde = qFromLittleEndian<quint32>(e + 12);
        if (qint64(onde) + qint64(tamanho) > qint64(n))
            return false;
    }
    return true;
}

// The netpbm pictures: the kind ("P1" to "P6"), width, height and, but for
// the two-colour ones, the largest value, then the pixels: in binary, a run of
// bytes of known length; in text, as many numbers as pixel values.
bool pnmInteiro(QByteArrayView b)
{
    const qsizetype n = b.size();
    const int tipo = b[1] - '0';
    qsizetype i = 2;
    const auto espacos = [&] {
        while (i < n && (std::isspace(quint8(b[i])) || b[i] == '#')) {
            if (b[i] == '#')
                while (i < n && b[i] != '\n' && b[i] != '\r')
                    ++i;
            else
                ++i;
        }
    };
    const auto numero = [&]() -> qint64 {
        espacos();
        qint64 v = -1;
        while (i < n && b[i] >= '0' && b[i] <= '9' && v < (qint64(1) << 40))
            v = (v < 0 ? 0 : v * 10) + (b[i++] - '0');
        return v;
    };
    const qint64 largura = numero(), altura = numero();
    const bool duasCores = tipo == 1 || tipo == 4;
    const qint64 maximo = duasCores ? 1 : numero();
    if (largura <= 0 || altura <= 0 || maximo <= 0 || largura > (qint64(1) << 24) || altura > (qint64(1) << 24))
        return false;
    const qint64 canais = tipo == 3 || tipo == 6 ? 3 : 1;
    if (tipo >= 4) {  // one whitespace byte, then the pixels
        const qint64 bytes =
            tipo == 4 ? (largura + 7) / 8 * altura : largura * altura * canais * (maximo > 255 ? 2 : 1);
        return qint64(n) - qint64(i) - 1 >= bytes;
    }
    // In text a two-colour pixel is a digit, spaced or not.
    qint64 falta = largura * altura * canais;
    while (falta > 0) {
        espacos();
        if (i >= n)
            return false;
        if (duasCores) {
            if (b[i] != '0' && b[i] != '1')
                return false;
            ++i;
        } else if (numero() < 0) {
            return false;
        }
        --falta;
    }
    return true;
}

// The pictures written as C source: an X bitmap's bytes ("0x..") up to its
// closing brace, as many as its rows of its width need; an X pixmap's quoted
// lines (values, colours, rows) up to its closing brace.
bool xbmInteiro(QByteArrayView b)
{
    const auto definido = [&](QByteArrayView nome) -> qint64 {
        const qsizetype at = b.indexOf(nome);
        if (at < 0)
            return -1;
        qsizetype i = at + nome.size();
        while (i < b.size() && (b[i] == ' ' || b[i] == '\t'))
            ++i;
        qint64 v = -1;
        while (i < b.size() && b[i] >= '0' && b[i] <= '9' && v < (qint64(1) << 30))
            v = (v < 0 ? 0 : v * 10) + (b[i++] - '0');
        return v;
    };
    const qint64 largura = definido("_width"), altura = definido("_height");
    const qsizetype inicio = b.indexOf('{');
    const qsizetype fim = inicio < 0 ? -1 : b.indexOf('}', inicio);
    if (largura <= 0 || altura <= 0 || fim < 0)
        return false;
    qint64 bytes = 0;
    for (qsizetype i = inicio; i + 1 < fim; ++i)
        if (b[i] == '0' && (b[i + 1] == 'x' || b[i + 1] == 'X'))
            ++bytes;
    return bytes >= (largura + 7) / 8 * altura;
}

bool xpmInteiro(QByteArrayView b)
{
    const qsizetype inicio = b.indexOf('{');
    if (inicio < 0)
        return false;
    QList<QByteArrayView> linhas;
    qsizetype i = inicio;
    for (;;) {
        const qsizetype aspas = b.indexOf('"', i);
        const qsizetype chaveta = b.indexOf('}', i);
        if (aspas < 0 || (chaveta >= 0 && chaveta < aspas))
            break;
        const qsizetype fecho = b.indexOf('"', aspas + 1);
        if (fecho < 0)
            return false;
        linhas << b.sliced(aspas + 1, fecho - aspas - 1);
        i = fecho + 1;
    }
    if (b.indexOf('}', i) < 0 || linhas.isEmpty())
        return false;
    // The values line: width, height, colours, characters a pixel.
    qint64 v[4] = {-1, -1, -1, -1};
    qsizetype k = 0;
    const QByteArrayView valores = linhas.first();
    for (qint64& x : v) {
        while (k < valores.size() && valores[k] == ' ')
            ++k;
        while (k < valores.size() && valores[k] >= '0' && valores[k] <= '9' && x < (qint64(1) << 30))
            x = (x < 0 ? 0 : x * 10) + (valores[k++] - '0');
    }
    return v[1] > 0 && v[2] > 0 && linhas.size() - 1 >= v[1] + v[2];
}

}  // namespace

bool TerminaInteira(QByteArrayView bytes)
{
    if (bytes.size() >= 3 && byte(bytes, 0) == 0xFF && byte(bytes, 1) == 0xD8 && byte(bytes, 2) == 0xFF)
        return jpegInteiro(bytes);
    if (bytes.startsWith("BM"))
        return bmpInteiro(bytes);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return pngInteiro(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gifInteiro(bytes);
    if (bytes.size() >= 6 &&
        (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)) || bytes.startsWith(QByteArrayView("\0\0\2\0", 4))))
        return icoInteiro(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
        return pnmInteiro(bytes);
    if (bytes.contains("/* XPM */"))
        return xpmInteiro(bytes);
    if (bytes.contains("#define") && bytes.contains("_width"))
        return xbmInteiro(bytes);
    return true;
}

}  // namespace ImagemInteira
