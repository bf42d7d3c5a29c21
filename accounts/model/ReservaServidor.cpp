/*
 * Words the lock's outcome once, at construction: an error from the lock keeps its own number, and
 * a lock not held without an error reads as PermissionDenied.
 */
#include "accounts/model/ReservaServidor.h"

#include "core/text/ErrosNomes.h"

ReservaServidor::ReservaServidor(Servidor::AvisoEspera* aviso, const QString& nadaGravado) : m_lock(aviso)
{
    if (m_lock.held())
        return;
    if (const VbError* e = m_lock.error())
        m_falha = {e->number, Servidor::TextoFalha(*e) + nadaGravado};
    else
        m_falha = {VbErrors::PermissionDenied, Servidor::TextoOcupado};
}

Failure ReservaServidor::falha() const { return m_lock.held() ? Failure{} : m_falha; }
