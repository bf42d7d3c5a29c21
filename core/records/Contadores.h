#pragma once
// The counters of the data folder: the last number issued (movements,
// settlement lines, receipts) or the highest in use (internal codes). A stored
// counter is checked before it is used: finite, whole, not negative, below
// 2^31 (record numbers are 32-bit), and never behind the file it numbers. A
// damaged counter gets a clear message and nothing is written.
#include "core/server/FileLock.h"
#include "platform/Failure.h"

#include <QFile>
#include <QString>
#include <optional>

namespace Contadores {

// The stored value as a whole number, checked on the stored double itself,
// before any conversion; none when it is not finite, not whole, negative or
// 2^31 or more.
std::optional<qint32> ValorValido(double guardado);

// "O contador do ficheiro "sochisreg.db_" está danificado (valor guardado: nan). ..."
Failure Danificado(const QString& ficheiro, const QString& guardado);
Failure Danificado(const QString& ficheiro, double guardado);
// The counter says fewer than the records its file already holds.
Failure Atrasado(const QString& ficheiro, qint64 valor, const QString& numerado, qint64 registos);
// The counter has reached the last number a record can have.
Failure Esgotado(const QString& ficheiro);

// Record 1 of a counter file, held under an exclusive operating-system lock on
// that file for the object's lifetime, so that issuing a number (read, check,
// write back) is one step for every process on every workstation.
class ContadorBloqueado {
public:
    explicit ContadorBloqueado(const QString& ficheiro);
    ContadorBloqueado(const ContadorBloqueado&) = delete;
    ContadorBloqueado& operator=(const ContadorBloqueado&) = delete;

    // Why the counter could not be opened or locked (empty when it was).
    const Failure& falha() const { return m_falha; }
    // The first `bytes` bytes of record 1, zeros past the end of the file.
    QByteArray ler(int bytes);
    // Writes `bytes` at the start of record 1 and hands them to the system.
    [[nodiscard]] Failure gravar(QByteArrayView bytes);

private:
    QString m_nome;
    QFile m_file;
    std::optional<FileLock> m_lock;
    Failure m_falha;
};

}  // namespace Contadores
