#pragma once
// The character-shift scrambler of operator names, over Windows-1252 codes.
#include "platform/VbError.h"

#include <QString>

namespace EncriptarTxt {

// The one shift used for operator names, by whoever stores or shows them. It
// shifts down: a shift up pushes the accented small letters at the top of the
// code page ("ú" of "Lúcia", "ü", "ÿ") past 255, and names could not be
// stored; shifted down only control characters, which no name holds, fall out.
constexpr qint16 DeslocamentoOperadores = -1;

// Every character's code plus the shift; a code leaving 0..255 raises error 5.
QString Baralhar(const QString& texto, qint16& deslocamento);
// Every character's code minus the shift; characters that would leave 0..255 are dropped.
QString Desbaralhar(const QString& texto, qint16& deslocamento);

// The stored form of an operator's name and the name back from it.
QString NomeOperadorGuardado(const QString& nome);
QString NomeOperador(const QString& guardado);

}  // namespace EncriptarTxt
