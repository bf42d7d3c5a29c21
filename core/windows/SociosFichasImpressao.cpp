#include "core/windows/SociosFichasImpressao.h"

#include "core/files/GerirFicheiros.h"
#include "core/sheets/ItemModelo.h"
#include "core/sheets/SociosFichas.h"
#include "core/windows/ImpressaoSpool.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <functional>

namespace SociosFichas {

namespace {

// The sheet is one page: in the preview (mode -1) or on the printer. A sheet
// refused (`composicao` returns why) is neither shown nor printed, and the
// user is told why.
void imprimir(const std::function<QString(const QString&)>& composicao, qint16 modo, const QString& titulo,
              QWidget* dono)
{
    QString recusa;
    ImpressaoSpool::Imprimir(
        dono,
        [&](const QString& spool) {
            recusa = composicao(spool);
            return recusa.isEmpty() ? 1 : 0;
        },
        ImpressaoSpool::Saida(modo == -1, titulo));
    if (!recusa.isEmpty())
        MsgBox::info(dono, recusa);
}

}  // namespace

void ImprimirFichaModelo(double codInt, qint16 modo, QWidget* dono)
{
    WaitCursor busy;
    if (!GerirFicheiros::FicheiroExiste(ModelosDesenho::FicheiroFicha)) {
        MsgBox::show(dono, QMessageBox::NoIcon, SemModelo);
        return;
    }
    imprimir([codInt](const QString& s) { return ComporFichaModelo(codInt, s); }, modo, TituloFichaModelo, dono);
}

void ImprimirFichaSocio(double codInt, qint16 modo, QWidget* dono)
{
    if (modo != -1 && modo != 0)
        return;
    WaitCursor busy;
    imprimir(
        [codInt](const QString& s) {
            ComporFichaSocio(codInt, s);
            return QString();
        },
        modo, TituloFichaSocio, dono);
}

}  // namespace SociosFichas
