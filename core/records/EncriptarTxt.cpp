/*
 * Turns operator names into their stored form and back by shifting each character's Windows-1252
 * code.
 */
#include "core/records/EncriptarTxt.h"

#include "platform/text/Cp1252.h"

namespace EncriptarTxt {
namespace {
constexpr int InvalidProcedureCall = 5;
}

QString Baralhar(const QString& texto, qint16& deslocamento)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const int code = static_cast<unsigned char>(Cp1252::encodeChar(c)) + deslocamento;
        // With a shift of -1, "A" (65) becomes "@" (64), while code 0 would become -1 and raises.
        if (code < 0 || code > 255)
            throw VbError(InvalidProcedureCall);
        out += Cp1252::decodeChar(static_cast<unsigned char>(code));
    }
    return out;
}

QString Desbaralhar(const QString& texto, qint16& deslocamento)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const int code = static_cast<unsigned char>(Cp1252::encodeChar(c)) - deslocamento;
        // Dropping a character makes the result shorter than the stored text.
        if (code >= 0 && code <= 255)
            out += Cp1252::decodeChar(static_cast<unsigned char>(code));
    }
    return out;
}

QString NomeOperadorGuardado(const QString& nome)
{
    // The shift is taken by non-const reference, which cannot bind to the constant, hence the
    // local copy.
    qint16 d = DeslocamentoOperadores;
    return Baralhar(nome, d);
}

QString NomeOperador(const QString& guardado)
{
    qint16 d = DeslocamentoOperadores;
    return Desbaralhar(guardado, d);
}

}  // namespace EncriptarTxt
