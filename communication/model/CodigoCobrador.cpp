/*
 * Turns a list entry into its number: "123 - Nome" is cut at index 3 and gives 123.
 */
#include "communication/model/CodigoCobrador.h"

namespace CodigoCobrador {

int Codigo(const QString& entrada)
{
    const qsizetype traco = entrada.indexOf(QStringLiteral(" - "));
    const QString numero = (traco < 0 ? entrada : entrada.left(traco)).trimmed();
    bool ok = false;
    const int codigo = numero.toInt(&ok);
    return ok ? codigo : 0;
}

}  // namespace CodigoCobrador
