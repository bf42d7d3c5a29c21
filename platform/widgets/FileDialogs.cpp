/*
 * Reads a list split at its bars as pairs of description and patterns, and writes each pair as one
 * Qt filter.
 */
#include "platform/widgets/FileDialogs.h"

#include <QRegularExpression>

namespace FileDialogs {

QStringList nameFilters(const QString& lista)
{
    if (!lista.contains(u'|'))
        return lista.isEmpty() ? QStringList() : lista.split(QStringLiteral(";;"));
    const QStringList partes = lista.split(u'|');
    QStringList filtros;
    // Goes by pairs, so a last description without patterns is left out.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i].trimmed();
        const QString padroes = partes[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        // Drops brackets at the end: "Imagens (*.bmp)" becomes "Imagens".
        descricao.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)$")));
        filtros << descricao + QStringLiteral(" (") + padroes + u')';
    }
    return filtros;
}

QString nameFilter(const QString& lista) { return nameFilters(lista).join(QStringLiteral(";;")); }

}  // namespace FileDialogs
