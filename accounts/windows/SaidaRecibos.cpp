/*
 * Runs a receipt composer through the common print step and reduces the outcome to yes or no, and
 * gives the current printer's paintable area converted from millimetres to centimetres.
 */
#include "accounts/windows/SaidaRecibos.h"

#include "core/windows/ImpressaoSpool.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/printer/Impressora.h"

#include <QPrinter>

namespace SaidaRecibos {

bool Imprimir(QWidget* janela, bool impressora, const std::function<qint16(const QString& spool)>& compor,
              const QString& info)
{
    const WaitCursor ampulheta;
    ImpressaoSpool::Saida saida(!impressora, info);
    const ImpressaoSpool::Resultado r = ImpressaoSpool::Imprimir(janela, compor, saida);
    // An opened preview counts as success, just as printed pages do.
    return r.fim == ImpressaoSpool::Fim::Previsao || r.imprimiu();
}

double LarguraImprimivel() { return currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).width() / 10; }
double AlturaImprimivel() { return currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).height() / 10; }

}  // namespace SaidaRecibos
