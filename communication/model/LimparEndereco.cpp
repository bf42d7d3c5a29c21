#include "communication/model/LimparEndereco.h"

#include "platform/text/Cp1252.h"

#include <array>

namespace {

QStringView aparar(QStringView t) { return t.trimmed(); }
QByteArrayView aparar(QByteArrayView t) { return AparadoGuardado(t); }

template <class Texto> Texto limpar(Texto endereco)
{
    Texto e = aparar(endereco);
    if (e.startsWith(';'))
        e = e.sliced(1);
    if (e.endsWith(';') || e.endsWith('.'))
        e.chop(1);
    return e;
}

}  // namespace

QStringView LimparEndereco(QStringView endereco) { return limpar(endereco); }

QByteArrayView LimparEndereco(QByteArrayView guardado) { return limpar(guardado); }

QString LimparEndereco(const QString& endereco)
{
    const QStringView e = LimparEndereco(QStringView(endereco));
    return e.size() == endereco.size() ? endereco : e.toString();
}

QByteArrayView AparadoGuardado(QByteArrayView guardado)
{
    // The bytes whose character is blank, learnt from the code page itself.
    static const std::array<bool, 256> branco = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = Cp1252::decodeChar(static_cast<unsigned char>(b)).isSpace();
        return t;
    }();
    const auto em = [&](qsizetype i) { return branco[static_cast<unsigned char>(guardado[i])]; };
    qsizetype inicio = 0, fim = guardado.size();
    while (inicio < fim && em(inicio))
        ++inicio;
    while (fim > inicio && em(fim - 1))
        --fim;
    return guardado.sliced(inicio, fim - inicio);
}
