#pragma once
// The shared-workstation lock: work that rewrites shared files as a whole runs
// between ReservarServidor and LibertarServidor. The flag lives in "server.inf"
// (BloqueioServidor); every test-and-set of it happens under an operating-system
// lock on that file, so two workstations never both see it free, and the holder
// keeps a second OS lock for as long as it holds the flag, so a taker can tell a
// live holder (waited for, then refused) from one that died (taken over).
#include "platform/Failure.h"

#include <QString>
#include <functional>

struct VbError;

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

// When a try counts the flag as free: at the first test any flag but 0 does (a
// foreign tool may have written 1); while waiting only -1 does. A flag left
// taken with no live holder is taken over at once when a workstation of ours
// left it (its name is behind the flag), and at the end of the wait when only
// the flag is there (left by a workstation that knows only the flag). A live
// holder is never overtaken.
enum class Teste { Primeiro, Espera, FimDaEspera };

// One test-and-set: takes the lock when it counts as free. A missing or
// never-written file counts as free.
bool TentarReservar(Teste teste);

// Takes the lock, waiting about six seconds (one-second steps, the notice
// counting them) while another workstation holds it. Returns false when it is
// still held after the wait: the caller must then skip its work.
bool ReservarServidor(AvisoEspera* aviso = nullptr);

// Whether another workstation (another process of ours) holds the lock now,
// alive: its work on the shared files is under way. Asks without taking the
// lock or writing anything; false when this process holds it, when
// "server.inf" is missing or cannot be opened as its takers open it, and for
// a flag with no live holder behind it.
bool OutroPostoGrava();

// Writes -1 (free) and lets go of this workstation's hold; writes 0 (taken)
// and holds the lock for this workstation. Errors opening or writing
// "server.inf" are raised as VbError.
void LibertarServidor();
void OcuparServidor();

// Why the lock could not even be asked for, for the user: "server.inf" could
// not be opened or written (a full disk, a read-only folder, a folder of that
// name), with the error's text. Never the busy text: that one is only for a
// lock another workstation holds.
QString TextoFalha(const VbError& e);

// Whom to tell, once, that a lock left taken by a workstation that stopped
// was taken over (the text is ready to show). Unset, it is only logged.
void AoTomarBloqueio(std::function<void(const QString& texto)> avisar);

// Whether the data folder keeps the operating-system locks the lock is built
// on (a lock taken on a file, refused to a second open of it). A folder where
// a probe file cannot be made is not judged here. The text says why not.
Failure VerificarBloqueios();

}  // namespace Servidor
