#pragma once
// The shared-workstation lock for as long as the object lives, for a change
// of the account files that must not meet another workstation's. falha()
// tells why it could not be had; the lock is freed on every way out.
#include "core/server/Servidor.h"
#include "core/text/ErrosNomes.h"
#include "platform/Failure.h"
#include "platform/VbError.h"

#include <QDebug>

class ReservaServidor {
public:
    explicit ReservaServidor(Servidor::AvisoEspera* aviso)
    {
        try {
            m_tida = Servidor::ReservarServidor(aviso);
        } catch (const VbError& e) {
            m_falha = {e.number, ErrosNomes::NomeErro(qint16(e.number), e.description)};
        }
    }
    ~ReservaServidor()
    {
        if (!m_tida)
            return;
        try {
            Servidor::LibertarServidor();
        } catch (const VbError& e) {
            qWarning().noquote() << "server.inf:" << e.description;
        }
    }
    ReservaServidor(const ReservaServidor&) = delete;
    ReservaServidor& operator=(const ReservaServidor&) = delete;

    // Empty when the lock is held.
    Failure falha() const
    {
        if (m_tida)
            return {};
        return m_falha ? m_falha : Failure{VbErrors::PermissionDenied, Servidor::TextoOcupado};
    }

private:
    bool m_tida = false;
    Failure m_falha;
};
