/*
 * Shortens a full name by cutting it at its blanks.
 */
#include "core/text/PrimUltNome.h"

namespace PrimUltNome {

QString PrimeiroUltimoNome(QString& name)
{
    while (name.startsWith(u' '))
        name.remove(0, 1);
    while (name.endsWith(u' '))
        name.chop(1);
    const qsizetype first = name.indexOf(u' ');
    // A single word comes back once: "Ana" stays "Ana", while " Ana Maria Silva " gives "Ana
    // Silva".
    if (first < 0)
        return name;
    return name.left(first) + u' ' + name.mid(name.lastIndexOf(u' ') + 1);
}

QString PrimeiroNome(const QString& name)
{
    const qsizetype first = name.indexOf(u' ');
    return first > 0 ? name.left(first) : name;
}

}  // namespace PrimUltNome
