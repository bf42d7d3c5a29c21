/*
 * Runs the caller's composer against a new temporary spool, then hands the finished spool to the
 * preview window or to the printer. The spool is closed before either of them reads it, and a
 * VbError raised on the way ends the run with a message and false.
 */
#include "bank/windows/ImpressaoListaBanco.h"

#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QFile>
#include <QPrinter>

namespace ImpressaoListaBanco {

bool Imprimir(QWidget* janela, const std::function<int(const QString& spool)>& compor, const Saida& saida)
{
    QString spool;
    int paginas = 0;
    try {
        spool = GerirFicheiros::FicheiroTemporario();
        if (spool.isEmpty())
            throw VbError(VbErrors::PathNotFound);
        paginas = compor(spool);
        ImpreCxTxt::closeSpool();
    } catch (const VbError& e) {
        // Nothing half-written is shown or printed.
        ImpreCxTxt::closeSpool();
        // The name is still empty when no temporary file could be had, and then there is nothing
        // to remove.
        if (!spool.isEmpty())
            QFile::remove(spool);
        MsgBox::critical(janela, QStringLiteral("Não foi possível preparar a listagem: ") +
                                     ErrosNomes::NomeErro(qint16(e.number), e.description));
        return false;
    }
    currentPrinter().setPageOrientation(saida.orientacao);
    if (saida.previsao) {
        // The caption is optional: if the registry gives no VaCrv, the preview is still shown.
        if (auto* previsao = qobject_cast<VaCrv*>(WindowRegistry::instance().load(QStringLiteral("VaCrv"))))
            previsao->Portrait()->setCaption(saida.retratoPrevisao);
        VaCrv::Mostrar(spool, paginas, saida.tituloPrevisao);
    } else {
        ImpreCxTxt::ImprimirCxTxt(currentPrinter(), 1, qint16(paginas), spool, 0);
    }
    return true;
}

}  // namespace ImpressaoListaBanco
