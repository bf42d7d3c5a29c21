#include "accounts/windows/SaidaRecibos.h"

#include "platform/ui/BusyPointer.h"
#include "accounts/windows/WindowParts.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/text/ErrosNomes.h"
#include "platform/VbError.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QFile>
#include <QPrinter>

namespace SaidaRecibos {

bool Imprimir(QWidget* janela, bool impressora, const std::function<qint16(const QString& spool)>& compor,
              const QString& info)
{
    QString spool;
    try {
        qint16 paginas = 0;
        {
            const WaitCursor ampulheta;
            spool = GerirFicheiros::FicheiroTemporario();
            if (spool.isEmpty())
                throw VbError(VbErrors::PathNotFound);
            paginas = compor(spool);
            ImpreCxTxt::closeSpool();
            if (paginas < 1) {
                QFile::remove(spool);
                return false;
            }
            if (impressora)
                return ImpreCxTxt::ImprimirCxTxt(currentPrinter(), 1, paginas, spool, 0).imprimiu();
        }
        WindowParts::Previsao(spool, paginas, info);
        return true;
    } catch (const VbError& e) {
        ImpreCxTxt::closeSpool();
        if (!spool.isEmpty())
            QFile::remove(spool);
        MsgBox::critical(janela, ErrosNomes::NomeErro(qint16(e.number), e.description));
        return false;
    }
}

double LarguraImprimivel() { return currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).width() / 10; }
double AlturaImprimivel() { return currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter).height() / 10; }

}  // namespace SaidaRecibos
