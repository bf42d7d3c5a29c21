#pragma once
// The character-shift scrambler of operator names, over Windows-1252 codes.
#include "platform/VbError.h"

#include <QString>

namespace EncriptarTxt {

// The one shift used for operator names, by whoever stores or shows them.
constexpr qint16 DeslocamentoOperadores = 7;

// Every character's code plus the shift; a code leaving 0..255 raises error 5.
QString Baralhar(const QString& texto, qint16& deslocamento);
// Every character's code minus the shift; characters that would leave 0..255 are dropped.
QString Desbaralhar(const QString& texto, qint16& deslocamento);

// The stored form of an operator's name and the name back from it.
QString NomeOperadorGuardado(const QString& nome);
QString NomeOperador(const QString& guardado);

}  // namespace EncriptarTxt
