/*
 * Strips one e-mail address for three kinds of caller through one template, so text and stored
 * bytes follow the same steps; just the test for blanks differs.
 */
#include "communication/model/LimparEndereco.h"

#include "platform/text/Cp1252.h"

namespace {

QStringView aparar(QStringView t) { return t.trimmed(); }
QByteArrayView aparar(QByteArrayView t) { return Cp1252::trimmed(t); }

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
    // Cleaning can only shorten, so an equal size means nothing changed.
    return e.size() == endereco.size() ? endereco : e.toString();
}
