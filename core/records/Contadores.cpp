#include "core/records/Contadores.h"

#include "platform/VbError.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"

#include <QThread>

#include <cerrno>
#include <cmath>
#include <limits>

namespace Contadores {

std::optional<qint32> ValorValido(double guardado)
{
    if (!std::isfinite(guardado) || guardado < 0 || guardado != std::floor(guardado) ||
        guardado > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(guardado);
}

Failure Danificado(const QString& ficheiro, const QString& guardado)
{
    return {VbErrors::TypeMismatch,
            QStringLiteral("O contador do ficheiro \"%1\" está danificado (valor guardado: %2). Nada foi alterado.")
                .arg(ficheiro, guardado)};
}

Failure Danificado(const QString& ficheiro, double guardado)
{
    return Danificado(ficheiro, QString::number(guardado, 'g', 17));
}

Failure Atrasado(const QString& ficheiro, qint64 valor, const QString& numerado, qint64 registos)
{
    return {VbErrors::BadRecordNumber,
            QStringLiteral("O contador do ficheiro \"%1\" (%2) está atrás do ficheiro \"%3\", que já tem %4 registos. "
                           "Nada foi alterado.")
                .arg(ficheiro)
                .arg(valor)
                .arg(numerado)
                .arg(registos)};
}

Failure Esgotado(const QString& ficheiro)
{
    return {VbErrors::BadRecordNumber,
            QStringLiteral("O contador do ficheiro \"%1\" chegou ao último número possível. Nada foi alterado.")
                .arg(ficheiro)};
}

namespace {
constexpr qint64 ByteBloqueio = qint64(1) << 30;
constexpr int TentativasBloqueio = 5000;
}  // namespace

ContadorBloqueado::ContadorBloqueado(const QString& ficheiro) : m_nome(ficheiro)
{
    // A counter made by the first number it issues is every account's of the
    // group that shares the folder; a link in its place is never written.
    errno = 0;
    if (!FileMaking::open(m_file, Paths::resolve(ficheiro), FileMaking::Need::OrCreate, nullptr,
                          FileMaking::Share::LikeFolder, QIODevice::Unbuffered)) {
        m_falha = WholeFiles::fromSystemError(errno ? errno : EACCES, m_nome);
        return;
    }
    // A byte far past any record: on Windows a locked range also blocks plain
    // reads, and other workstations must still read the counter. The hold is
    // a read, a check and a write, so a short bounded wait is enough; a peer
    // stuck longer is reported rather than waited for without end.
    m_lock.emplace(m_file, ByteBloqueio, 1);
    for (int i = 0; !m_lock->tryLock() && i < TentativasBloqueio; ++i)
        QThread::msleep(1);
    if (!m_lock->locked())
        m_falha = {VbErrors::PermissionDenied,
                   QStringLiteral("Não foi possível reservar o contador do ficheiro \"%1\".").arg(m_nome)};
}

QByteArray ContadorBloqueado::ler(int bytes)
{
    QByteArray out(bytes, '\0');
    if (m_falha || !m_file.seek(0))
        return out;
    qint64 done = 0;
    while (done < bytes) {
        errno = 0;
        const qint64 got = m_file.read(out.data() + done, bytes - done);
        if (got < 0) {
            // A counter that could not be read must not be taken for 0 and
            // written back: the next number would overwrite a record.
            m_falha = WholeFiles::fromSystemError(errno ? errno : EIO, m_nome, true);
            return QByteArray(bytes, '\0');
        }
        if (got == 0)
            break;  // past the end: zeros, as a never-written counter
        done += got;
    }
    return out;
}

Failure ContadorBloqueado::gravar(QByteArrayView bytes)
{
    if (m_falha)
        return m_falha;
    errno = 0;
    if (!m_file.seek(0) || m_file.write(bytes.data(), bytes.size()) != bytes.size() || !m_file.flush())
        return WholeFiles::fromSystemError(errno ? errno : EIO, m_nome);
    return {};
}

}  // namespace Contadores
