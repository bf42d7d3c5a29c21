/*
 * Parses what stands before the first " - ", or the whole entry when it has none.
 */
#include "communication/model/LimiteAntesDoTraco.h"

int LimiteAntesDoTraco(const QString& entrada)
{
    const qsizetype traco = entrada.indexOf(QStringLiteral(" - "));
    bool ok = false;
    const int n = (traco < 0 ? entrada : entrada.left(traco)).trimmed().toInt(&ok);
    return ok ? n : 0;
}
