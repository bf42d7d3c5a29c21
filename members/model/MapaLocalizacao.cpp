/*
 * Splits and writes the comma-separated lines of a map's localities file, and names that file. One
 * splitter serves both the lenient ler and the strict inteira, so the two agree on where items
 * begin and end.
 */
#include "members/model/MapaLocalizacao.h"

#include <QStringList>

namespace {

// The items of a line, at most `maximo`, and whether nothing of the line was
// passed over: an unclosed quote, or text between a closing quote and the
// next comma, is.
QStringList itens(const QString& line, qsizetype maximo, bool* limpa = nullptr)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = line.size();
    bool tudo = true;
    // The test is i <= n so that a comma at the very end still yields an empty last item: in "a,"
    // i is 2, equal to n, after the first item.
    while (i <= n && items.size() < maximo) {
        while (i < n && line[i] == u' ')
            ++i;
        QString item;
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = line.mid(i + 1, end - i - 1);
            const qsizetype comma = line.indexOf(u',', end);
            tudo = tudo && close >= 0 && line.mid(end + 1, (comma < 0 ? n : comma) - end - 1).trimmed().isEmpty();
            i = comma < 0 ? n + 1 : comma + 1;
        } else {
            qsizetype comma = line.indexOf(u',', i);
            if (comma < 0)
                comma = n;
            item = line.mid(i, comma - i).trimmed();
            i = comma + 1;
        }
        items << item;
    }
    // With four items taken, i is past n only when no comma followed the fourth.
    if (limpa)
        *limpa = tudo && i > n;
    return items;
}

}  // namespace

std::optional<LocalidadeMapa> LocalidadeMapa::ler(const QString& line)
{
    const QStringList items = itens(line, 4);
    if (items.size() < 4)
        return std::nullopt;
    return LocalidadeMapa{items[0], items[1], items[2], items[3]};
}

bool LocalidadeMapa::inteira(const QString& line)
{
    bool limpa = false;
    return itens(line, 4, &limpa).size() == 4 && limpa;
}

QString LocalidadeMapa::linha() const
{
    // Quotes inside an item are not escaped, so an item holding one would not read back whole.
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
