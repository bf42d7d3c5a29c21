#pragma once
// The shared-workstation lock (Servidor) held for a scope: the constructor takes
// it, the destructor frees it on every way out and never throws. A failure to
// free it is only logged: the next taker finds a flag without a live holder and
// takes it over.
//
//   const ServerLock lock(&aviso);
//   if (!lock.held())
//       return lock.error() ? ...why it could not be asked for... : ...busy...;
//   ...work that rewrites shared files...
#include "core/server/Servidor.h"
#include "platform/Failure.h"
#include "platform/VbError.h"

#include <functional>
#include <optional>

class ServerLock {
public:
    // How to take it when not plainly: a caller's own wait with its notice and
    // its message when the lock stays held. True when taken.
    using Take = std::function<bool()>;

    explicit ServerLock(Servidor::AvisoEspera* aviso = nullptr);
    explicit ServerLock(const Take& take);
    ~ServerLock();
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

    bool held() const { return m_held; }
    // Why the lock could not even be asked for ("server.inf" could not be opened
    // or written); null when it was asked for, taken or not.
    // A failure that names the file and its reason (a link in its place) stays
    // one, so that TextoFalha tells it whole.
    const VbError* error() const { return m_raised ? &*m_raised : m_error ? &*m_error : nullptr; }

private:
    bool m_held = false;
    std::optional<VbError> m_error;
    std::optional<RaisedFailure> m_raised;
};
