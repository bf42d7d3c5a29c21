#include "core/windows/SociosFichasImpressao.h"

#include "OCX/frame/ControlBase.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/print/ImpreCxTxtDesenho.h"
#include "core/sheets/SociosFichas.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowRegistry.h"
#include "layouts/model/ItemModelo.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <functional>

namespace SociosFichas {

namespace {

// Composes a new spool; after a failure the partial spool is gone and the user
// has been told why (an empty path comes back).
QString compor(const std::function<void(const QString&)>& composicao, QWidget* dono)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    try {
        if (spool.isEmpty())
            throw VbError(VbErrors::PathFileAccess, QStringLiteral("Path/File access error"));
        composicao(spool);
        ImpreCxTxt::closeSpool();
        return spool;
    } catch (const VbError& e) {
        ImpreCxTxt::closeSpool();
        if (!spool.isEmpty())
            QFile::remove(Paths::resolve(spool));
        MsgBox::critical(dono, ErrosNomes::NomeErro(qint16(e.number), e.description));
        return {};
    }
}

// Page 1 of the spool in the preview (mode -1) or on the printer.
void mostrarOuImprimir(const QString& spool, qint16 modo, const QString& titulo)
{
    if (modo != -1) {
        ImpreCxTxt::ImprimirCxTxt(currentPrinter(), 1, 1, spool, 0);
        return;
    }
    auto* previsao = qobject_cast<VaCrv*>(WindowRegistry::instance().load(QStringLiteral("VaCrv")));
    if (!previsao)
        return;
    previsao->Directorio()->setCaption(spool);
    previsao->Info()->writeMember(QStringLiteral("Caption"), titulo);
    previsao->Combo1()->clear();
    previsao->Combo1()->addItem(QStringLiteral("1"));
    previsao->Combo1()->setCurrentText(QStringLiteral("1"));
    previsao->show();
    previsao->raise();
}

}  // namespace

void ImprimirFichaModelo(double codInt, qint16 modo, QWidget* dono)
{
    WaitCursor busy;
    if (!GerirFicheiros::FicheiroExiste(ModelosDesenho::FicheiroFicha)) {
        MsgBox::show(dono, QMessageBox::NoIcon, SemModelo);
        return;
    }
    const QString spool = compor([codInt](const QString& s) { ComporFichaModelo(codInt, s); }, dono);
    if (!spool.isEmpty())
        mostrarOuImprimir(spool, modo, TituloFichaModelo);
}

void ImprimirFichaSocio(double codInt, qint16 modo, QWidget* dono)
{
    if (modo != -1 && modo != 0)
        return;
    WaitCursor busy;
    const QString spool = compor([codInt](const QString& s) { ComporFichaSocio(codInt, s); }, dono);
    if (!spool.isEmpty())
        mostrarOuImprimir(spool, modo, TituloFichaSocio);
}

}  // namespace SociosFichas
