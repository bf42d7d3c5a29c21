/*
 * Turns a list of member codes into the quoted lines of a selection file and back. Writing joins
 * the new lines to the file's old bytes in memory and saves the whole; reading fetches the bytes
 * and hands them to one scanning loop, which sorts the items into codes and a count of skipped
 * ones. The functions share no state.
 */
#include "layouts/model/SeleccaoSocios.h"

#include "core/files/GerirFicheiros.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QFile>

namespace SeleccaoSocios {

QByteArray Linhas(const QList<qint64>& codigos)
{
    QByteArray b;
    // Twelve bytes a line is an estimate, quotes and line end included: code 137 takes 7, and
    // longer codes just make the array grow.
    b.reserve(codigos.size() * 12);
    for (const qint64 c : codigos)
        b += '"' + QByteArray::number(c) + "\"\r\n";
    return b;
}

Failure Acrescentar(const QString& ficheiro, const QList<qint64>& codigos)
{
    QByteArray bytes;
    // An unreadable file ends the work here, before the save, so its old lines are not replaced by
    // the new ones alone.
    if (const Failure f = failureOf([&] { bytes = GerirFicheiros::LerFicheiro(ficheiro).bytes; }); f)
        return f;
    return saveWholeFile(ficheiro, bytes + Linhas(codigos));
}

namespace {

bool espaco(char c) { return c == ' ' || c == '\t'; }

// An item's text as a member record number; 0 when it is none.
qint64 registo(QByteArrayView item, qint64 registos)
{
    item = item.trimmed();
    // Eighteen digits fit a qint64 whatever they are, so the conversion below cannot overflow.
    if (item.isEmpty() || item.size() > 18)
        return 0;
    for (const char c : item)
        if (c < '0' || c > '9')
            return 0;
    const qint64 n = item.toLongLong();
    return n >= 1 && n <= registos ? n : 0;
}

}  // namespace

Lidos Ler(QByteArrayView bytes, qint64 registos)
{
    Lidos r;
    const qsizetype fim = bytes.size();
    qsizetype i = 0;
    while (i < fim) {
        while (i < fim && espaco(bytes[i]))
            ++i;
        QByteArrayView item;
        bool vazio = true;
        if (i < fim && bytes[i] == '"') {
            const qsizetype inicio = ++i;
            while (i < fim && bytes[i] != '"')
                ++i;
            item = bytes.sliced(inicio, i - inicio);
            vazio = false;
            if (i < fim)
                ++i;
            // What follows the closing quote up to the separator belongs to no item.
            while (i < fim && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n')
                ++i;
        } else {
            const qsizetype inicio = i;
            while (i < fim && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n')
                ++i;
            item = bytes.sliced(inicio, i - inicio);
            vazio = item.trimmed().isEmpty();
        }
        // A blank item before a comma still counts as an item: "5,,7" gives the codes 5 and 7 and
        // one ignored, while an empty line adds nothing.
        const bool virgula = i < fim && bytes[i] == ',';
        if (i < fim && bytes[i] == '\r')
            ++i;
        if (i < fim && (bytes[i] == '\n' || bytes[i] == ','))
            ++i;
        if (vazio && !virgula)
            continue;  // a blank line
        if (const qint64 n = registo(item, registos))
            r.codigos << n;
        else
            ++r.ignorados;
    }
    return r;
}

Lidos LerFicheiro(const QString& ficheiro, qint64 registos)
{
    FileAccess::Content lido;
    Lidos r;
    r.falha = failureOf([&] { lido = GerirFicheiros::LerFicheiro(ficheiro); });
    if (!r.falha && !lido.existed)
        r.falha = FileAccess::missing(ficheiro);
    return r.falha ? r : Ler(lido.bytes, registos);
}

QString AvisoIgnorados(int ignorados)
{
    if (ignorados <= 0)
        return {};
    if (ignorados == 1)
        return QStringLiteral("Uma linha do ficheiro de selecção não indica nenhum sócio e foi ignorada.");
    return QStringLiteral("%1 linhas do ficheiro de selecção não indicam nenhum sócio e foram ignoradas.")
        .arg(ignorados);
}

}  // namespace SeleccaoSocios
