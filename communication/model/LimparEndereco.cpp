#include "communication/model/LimparEndereco.h"

QStringView LimparEndereco(QStringView endereco)
{
    QStringView e = endereco.trimmed();
    if (e.startsWith(u';'))
        e = e.sliced(1);
    if (e.endsWith(u';') || e.endsWith(u'.'))
        e.chop(1);
    return e;
}

QString LimparEndereco(const QString& endereco)
{
    const QStringView e = LimparEndereco(QStringView(endereco));
    return e.size() == endereco.size() ? endereco : e.toString();
}
