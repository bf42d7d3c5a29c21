#pragma once
// A save over what a window loaded from the shared folder, done the one way
// every such window does it: under the workstation lock, and only while what
// was loaded is still there. When another workstation changed it meanwhile
// nothing is written, and the window asks the user (never while the lock is
// held) whether to read it again, losing the changes made here.
#include "platform/Failure.h"

#include <QString>
#include <functional>

class QWidget;

namespace GravarSobreOLido {

enum class Fim {
    Gravado,      // written
    SemBloqueio,  // the lock could not be had; the user has been told
    Alterado,     // another workstation changed it since the load: nothing written
    Falhou,       // the write failed: `falha` says why
};

struct Resultado {
    Fim fim = Fim::Gravado;
    Failure falha;
};

// `inalterado` tells whether what the window loaded is still there; `gravar`
// writes it (an empty Failure when it did). The lock is asked for on
// `janela`'s behalf.
Resultado Gravar(QWidget* janela, const std::function<bool()>& inalterado, const std::function<Failure()>& gravar);

// After Alterado: says that another workstation changed `oQue` ("os campos
// extra deste sócio") and asks `pergunta`; true when the user wants it read again.
bool LerDeNovo(QWidget* janela, const QString& oQue, const QString& pergunta);

}  // namespace GravarSobreOLido
