/*
 * Ties the shared lock to a scope: the constructor stores a failure instead of throwing it, and
 * the destructor frees only what was taken.
 */
#include "core/server/ServerLock.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServerLock, "ledora.servidor.lock")

ServerLock::ServerLock(Servidor::AvisoEspera* aviso)
    : ServerLock(Take([aviso] { return Servidor::ReservarServidor(aviso); }))
{
}

ServerLock::ServerLock(const Take& take)
{
    // RaisedFailure is caught first because it is also a VbError; the general handler would copy
    // only its base part.
    try {
        m_held = take ? take() : Servidor::ReservarServidor();
    } catch (const RaisedFailure& e) {
        qCWarning(lcServerLock).noquote() << Servidor::FicheiroBloqueio << e.description;
        m_raised = e;
    } catch (const VbError& e) {
        qCWarning(lcServerLock).noquote() << Servidor::FicheiroBloqueio << e.description;
        m_error = e;
    }
}

ServerLock::~ServerLock()
{
    // LibertarServidor writes the free flag without checking who holds it, so calling it here
    // would free another workstation's lock.
    if (!m_held)
        return;
    try {
        Servidor::LibertarServidor();
    } catch (const VbError& e) {
        qCWarning(lcServerLock).noquote() << Servidor::FicheiroBloqueio << e.description;
    }
}
