/*
 * Takes the server lock, checks, writes, and reports the outcome as a Fim. The lock ends when
 * Gravar returns, before LerDeNovo is called.
 */
#include "core/windows/GravarSobreOLido.h"

#include "core/files/Snapshot.h"
#include "core/server/Serv.h"
#include "core/server/ServerLock.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

namespace GravarSobreOLido {

Resultado Gravar(QWidget* janela, const std::function<bool()>& inalterado, const std::function<Failure()>& gravar)
{
    const ServerLock lock([janela] { return Serv::Reservar(janela); });
    if (!lock.held())
        return {Fim::SemBloqueio, {}};
    const WaitCursor busy;
    // Checked under the lock, so no other holder can write between check and save.
    if (!inalterado())
        return {Fim::Alterado, {}};
    Failure falha = gravar();
    // Braces evaluate left to right: falha is tested before it is moved.
    return {falha ? Fim::Falhou : Fim::Gravado, std::move(falha)};
}

bool LerDeNovo(QWidget* janela, const QString& oQue, const QString& pergunta)
{
    return MsgBox::yesNo(janela, ChangedElsewhere(oQue).text + u'\n' + pergunta);
}

}  // namespace GravarSobreOLido
