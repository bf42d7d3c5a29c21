#include "core/server/Servidor.h"

#include "core/files/RecordIO.h"
#include "core/server/BloqueioServidor.h"
#include "core/server/FileLock.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <optional>

namespace {

// Runs `step` on the flag while holding the OS lock on "server.inf". `step`
// gets the flag (nullopt when the file holds no flag yet) and returns the value
// to write, if any.
template <class F> bool withFlag(F&& step)
{
    QFile file(Paths::resolve(Servidor::FicheiroBloqueio));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw VbError(VbErrors::PermissionDenied, file.errorString());
    FileLock lock(file);
    if (!lock.locked())
        throw VbError(VbErrors::PermissionDenied, file.errorString());
    const QByteArray raw = file.read(BloqueioServidor::length);
    std::optional<qint16> flag;
    if (raw.size() == BloqueioServidor::length)
        flag = recordFromBytes<BloqueioServidor>(raw).Livre;
    const std::optional<qint16> write = step(flag);
    if (!write)
        return false;
    BloqueioServidor r;
    r.Livre = *write;
    const QByteArray bytes = recordBytes(r);
    if (!file.seek(0) || file.write(bytes) != bytes.size() || !file.flush())
        throw VbError(VbErrors::DiskFull, file.errorString());
    return true;
}

void writeFlag(qint16 value)
{
    withFlag([&](std::optional<qint16>) { return std::optional<qint16>(value); });
}

void processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

namespace Servidor {

bool TentarReservar(bool primeiroTeste)
{
    return withFlag([&](std::optional<qint16> flag) -> std::optional<qint16> {
        const qint16 v = flag.value_or(BloqueioServidor::Livre_);
        const bool livre = primeiroTeste ? v != BloqueioServidor::Ocupado : v == BloqueioServidor::Livre_;
        if (!livre)
            return std::nullopt;
        return BloqueioServidor::Ocupado;
    });
}

bool ReservarServidor(AvisoEspera* aviso)
{
    if (TentarReservar(true))
        return true;
    qint64 marca = Clock::elapsedMs();
    if (aviso) {
        aviso->mostrar();
        aviso->segundos(0);
    }
    processEvents();
    bool reservado = false;
    for (int passo = 1; passo <= PassosEspera && !reservado; ++passo) {
        // Elapsed time, not the time of day: a wait across midnight still ends.
        while (Clock::elapsedMs() - marca <= 1000) {
            processEvents();
            Clock::sleep(20);
        }
        marca = Clock::elapsedMs();
        if (aviso)
            aviso->segundos(passo);
        processEvents();
        reservado = TentarReservar(false);
    }
    if (aviso)
        aviso->esconder();
    return reservado;
}

void LibertarServidor() { writeFlag(BloqueioServidor::Livre_); }
void OcuparServidor() { writeFlag(BloqueioServidor::Ocupado); }

}  // namespace Servidor
