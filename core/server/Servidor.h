#pragma once
// The shared-workstation lock: work that rewrites shared files as a whole runs
// between ReservarServidor and LibertarServidor. The flag lives in "server.inf"
// (BloqueioServidor); every test-and-set of it happens under an operating-system
// lock on that file, so two workstations never both see it free.
#include <QString>

namespace Servidor {

// What the user sees while the lock is awaited (the notice `Serv`).
class AvisoEspera {
public:
    virtual ~AvisoEspera() = default;
    virtual void mostrar() = 0;
    virtual void segundos(int n) = 0;
    virtual void esconder() = 0;
};

inline const QString FicheiroBloqueio = QStringLiteral("server.inf");
inline const QString TextoOcupado = QStringLiteral("O servidor está ocupado. Tente mais tarde.");
constexpr int PassosEspera = 6;  // one-second steps before giving up

// Takes the lock when it is free. On the first test any flag but 0 counts as
// free (a foreign tool may have written 1); while waiting, only -1 does. A
// missing or never-written file counts as free.
bool TentarReservar(bool primeiroTeste);

// Takes the lock, waiting about six seconds (one-second steps, the notice
// counting them) while another workstation holds it. Returns false when it is
// still held after the wait: the caller must then skip its work.
bool ReservarServidor(AvisoEspera* aviso = nullptr);

// Writes -1 (free) or 0 (taken) into the flag. Errors opening or writing
// "server.inf" are raised as VbError.
void LibertarServidor();
void OcuparServidor();

}  // namespace Servidor
