#pragma once
// The shared-workstation lock for as long as the guard lives, for the changes
// of the current accounts that write several files. A lock that cannot be had
// (another workstation holds it past the wait, or "server.inf" fails) is a
// Failure the caller shows; the guard never throws. The lock itself is a
// ServerLock: this only words its failure for the accounts' messages.
#include "core/server/ServerLock.h"
#include "platform/Failure.h"

class ReservaServidor {
public:
    // `nadaGravado` ends the text of a failure (" Nada foi alterado.").
    ReservaServidor(Servidor::AvisoEspera* aviso, const QString& nadaGravado = {});

    // Empty when the lock is held.
    Failure falha() const;

private:
    ServerLock m_lock;
    Failure m_falha;
};
