#include "platform/text/Cp1252.h"

#include "platform/text/ComposedText.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

namespace Cp1252 {

QChar decodeChar(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return QChar(kHigh[b - 0x80]);
    return QChar(b);
}

char encodeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

namespace {
bool inPage(QChar c) { return c == u'?' || encodeChar(c) != '?'; }
}  // namespace

QChar toUpper(QChar c)
{
    const QChar u = c.toUpper();
    return inPage(u) ? u : c;
}

QChar toLower(QChar c)
{
    const QChar l = c.toLower();
    return inPage(l) ? l : c;
}

QByteArray encode(QStringView text)
{
    // Text is composed where it enters the program; this is the last guard:
    // "e" and an acute reaching a file are still the page's one byte of "é".
    // Text the page holds throughout has nothing to compose and is taken as
    // it is.
    for (const QChar c : text)
        if (!inPage(c)) {
            const QString composed = ComposedText::composed(text);
            if (composed != text)
                return encode(composed);
            break;
        }
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the Basic Multilingual Plane is one "?", not two.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(encodeChar(text[i]));
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (char b : bytes)
        *p++ = decodeChar(static_cast<unsigned char>(b));
    return out;
}

namespace {

// Each byte's character in UTF-8, learnt from the code page: a length, then its bytes.
constexpr std::array<std::array<char, 4>, 256> kUtf8 = [] {
    std::array<std::array<char, 4>, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned c = b >= 0x80 && b < 0xA0 ? unsigned(kHigh[b - 0x80]) : b;
        std::array<char, 4>& u = t[b];
        if (c < 0x80) {
            u = {1, char(c)};
        } else if (c < 0x800) {
            u = {2, char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        } else {
            u = {3, char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        }
    }
    return t;
}();

char* byteToUtf8(unsigned char b, char* out)
{
    const std::array<char, 4>& u = kUtf8[b];
    std::memcpy(out, u.data() + 1, 3);
    return out + u[0];
}

}  // namespace

char* toUtf8(QByteArrayView bytes, char* out)
{
    // ASCII is the same in UTF-8: eight bytes are copied at a time, and a
    // byte above it (an accent, mostly one or two in a name) is written from
    // the table before going on by eight again. Writing eight bytes stays in
    // the room while eight or more are left, as each needs three.
    const char* s = bytes.data();
    const char* const end = s + bytes.size();
    constexpr quint64 Alto = 0x8080808080808080ull;
    while (end - s >= 8) {
        quint64 w;
        std::memcpy(&w, s, 8);
        std::memcpy(out, &w, 8);
        if (!(w & Alto)) {
            s += 8;
            out += 8;
            continue;
        }
        const int ascii = std::countr_zero(w & Alto) / 8;
        s += ascii;
        out = byteToUtf8(static_cast<unsigned char>(*s++), out + ascii);
    }
    // Four to seven left, all ASCII: two words that overlap, written exactly.
    if (const qsizetype resto = end - s; resto >= 4) {
        quint32 a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, end - 4, 4);
        if (!((a | b) & 0x80808080u)) {
            std::memcpy(out, &a, 4);
            std::memcpy(out + resto - 4, &b, 4);
            return out + resto;
        }
    }
    for (; s < end; ++s) {
        const auto b = static_cast<unsigned char>(*s);
        if (b < 0x80)
            *out++ = char(b);
        else
            out = byteToUtf8(b, out);
    }
    return out;
}

QByteArrayView trimmedByPage(QByteArrayView bytes)
{
    // The bytes whose character is blank, learnt from the code page itself.
    static const std::array<bool, 256> branco = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = decodeChar(static_cast<unsigned char>(b)).isSpace();
        return t;
    }();
    const auto em = [&](qsizetype i) { return branco[static_cast<unsigned char>(bytes[i])]; };
    qsizetype inicio = 0, fim = bytes.size();
    while (inicio < fim && em(inicio))
        ++inicio;
    while (fim > inicio && em(fim - 1))
        --fim;
    return bytes.sliced(inicio, fim - inicio);
}

}  // namespace Cp1252
