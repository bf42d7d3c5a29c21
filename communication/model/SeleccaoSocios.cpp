/*
 * Reads and extends a text list of member codes held between quotation marks. Ler loads the whole
 * file before it parses, and Acrescentar builds its lines in memory and writes them in one call.
 */
#include "communication/model/SeleccaoSocios.h"

#include "platform/fs/SaveWholeFile.h"

#include <QFile>
#include <cerrno>

namespace SeleccaoSocios {

Leitura Ler(const QString& caminho, qint64 registos)
{
    Leitura r;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        r.falha = WholeFiles::fromSystemError(ENOENT, caminho, true);
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.falha = WholeFiles::fromSystemError(EIO, caminho, true);
        return r;
    }
    // Marks are taken in pairs and text between items is passed over. With `registos` 500, the
    // items "12" and "501" followed by "7 without its closing mark give the code 12 and
    // `ignorados` 2.
    for (qsizetype abre = bytes.indexOf('"'); abre >= 0;) {
        const qsizetype fecha = bytes.indexOf('"', abre + 1);
        if (fecha < 0) {
            ++r.ignorados;  // an item cut short
            break;
        }
        const QByteArray item = bytes.mid(abre + 1, fecha - abre - 1);
        bool numero = false;
        const qlonglong codigo = item.toLongLong(&numero);
        if (numero && codigo >= 1 && codigo <= registos)
            r.codigos.append(double(codigo));
        else
            ++r.ignorados;
        abre = bytes.indexOf('"', fecha + 1);
    }
    return r;
}

Failure Acrescentar(const QString& caminho, const QStringList& codigos)
{
    QByteArray linhas;
    for (const QString& c : codigos)
        linhas += '"' + c.toLatin1() + "\"\r\n";
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return WholeFiles::fromSystemError(errno, caminho);
    // QFile buffers what it writes, so a full disk may show only at the flush; EIO stands in when
    // errno holds no reason.
    if (f.write(linhas) != linhas.size() || !f.flush())
        return WholeFiles::fromSystemError(errno ? errno : EIO, caminho);
    return {};
}

}  // namespace SeleccaoSocios
