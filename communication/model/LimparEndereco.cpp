#include "communication/model/LimparEndereco.h"

QString LimparEndereco(const QString& endereco)
{
    QString e = endereco.trimmed();
    if (e.startsWith(u';'))
        e.remove(0, 1);
    if (e.endsWith(u';') || e.endsWith(u'.'))
        e.chop(1);
    return e;
}
