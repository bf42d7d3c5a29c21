#include "members/model/MapaLocalizacao.h"

#include <QStringList>

std::optional<LocalidadeMapa> LocalidadeMapa::ler(const QString& line)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i <= n && items.size() < 4) {
        while (i < n && line[i] == u' ')
            ++i;
        QString item;
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = line.mid(i + 1, end - i - 1);
            i = line.indexOf(u',', end);
            i = i < 0 ? n + 1 : i + 1;
        } else {
            qsizetype comma = line.indexOf(u',', i);
            if (comma < 0)
                comma = n;
            item = line.mid(i, comma - i).trimmed();
            i = comma + 1;
        }
        items << item;
    }
    if (items.size() < 4)
        return std::nullopt;
    return LocalidadeMapa{items[0], items[1], items[2], items[3]};
}

QString LocalidadeMapa::linha() const
{
    return QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\"").arg(X, Y, CodigoPostal, Localidade);
}

namespace MapasLocalizacao {

QString FicheiroLocalidades(int numeroMapa)
{
    if (numeroMapa <= 1)
        return QStringLiteral("socLocalPortugal.dat");
    return QStringLiteral("SocMapa%1.db_").arg(numeroMapa);
}

}  // namespace MapasLocalizacao
