#include "accounts/model/ReservaServidor.h"

#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReserva, "ledora.server")

ReservaServidor::ReservaServidor(Servidor::AvisoEspera* aviso, const QString& nadaGravado)
{
    try {
        m_tida = Servidor::ReservarServidor(aviso);
    } catch (const VbError& e) {
        m_falha = {e.number, ErrosNomes::NomeErro(qint16(e.number), e.description) + nadaGravado};
    }
    if (!m_tida && !m_falha)
        m_falha = {VbErrors::PermissionDenied, Servidor::TextoOcupado};
}

ReservaServidor::~ReservaServidor()
{
    if (!m_tida)
        return;
    try {
        Servidor::LibertarServidor();
    } catch (const VbError& e) {
        qCWarning(lcReserva).noquote() << "server.inf:" << e.description;
    }
}

Failure ReservaServidor::falha() const { return m_tida ? Failure{} : m_falha; }
