/*
 * Carries a print job from composition to paper or preview. Compor has a callback fill a temporary
 * spool and returns its path, which the caller hands with the page count to Imprimir or Prever; an
 * empty path means there is nothing to print. PapelImpressora gives the sheet a job is laid out
 * against, and AvisarNaoColocados reports what the layout left out or cut. The preview and
 * designer windows are loaded through WindowRegistry and take their input through captions written
 * before they are shown.
 */
#include "layouts/windows/TrabalhoImpressao.h"

#include "OCX/frame/ControlBase.h"
#include "core/files/GerirFicheiros.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/Saldos.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowRegistry.h"
#include "core/windows/soc.h"
#include "platform/VbError.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <cmath>

namespace TrabalhoImpressao {

QString Compor(const std::function<int(const QString& spool)>& compor, int& paginas, QWidget* dono)
{
    const QString spool = GerirFicheiros::FicheiroTemporario();
    try {
        // Thrown rather than returned, so that a missing temporary file reaches the user through
        // the same handler as an error raised inside `compor`.
        if (spool.isEmpty())
            throw VbError(VbErrors::PathFileAccess, QStringLiteral("Path/File access error"));
        paginas = compor(spool);
        ImpreCxTxt::closeSpool();
        return spool;
    } catch (const VbError& e) {
        // Closed before the removal, since an open file cannot be deleted on every platform. Other
        // exception types are not caught here and pass to the caller.
        ImpreCxTxt::closeSpool();
        if (!spool.isEmpty())
            QFile::remove(Paths::resolve(spool));
        MsgBox::critical(dono, ErrosNomes::Texto(e));
        return {};
    }
}

ImpreCxTxt::ResultadoImpressao Imprimir(const QString& spool, int paginas, bool zoom100)
{
    if (zoom100)
        return ImpreCxTxt::ImprimirCxTxtZoom(currentPrinter(), 1, qint16(paginas), spool, 0, 100);
    return ImpreCxTxt::ImprimirCxTxt(currentPrinter(), 1, qint16(paginas), spool, 0);
}

ComposicaoModelos::PapelCm PapelImpressora(std::optional<QPageLayout::Orientation> orientacao)
{
    // A copy of the printer's layout: turning it below leaves the printer's own orientation as it
    // was.
    QPageLayout pagina = currentPrinter().pageLayout();
    if (orientacao)
        pagina.setOrientation(*orientacao);
    const QRectF papel = pagina.fullRect(QPageLayout::Millimeter),
                 imprimivel = pagina.paintRect(QPageLayout::Millimeter);
    // The origin is the printable corner, so the paper itself starts at negative coordinates. A4
    // upright with 5 mm margins gives left and top -0.5, width 21 and height 29.7, from
    // millimetres divided by 10.
    return QRectF(-imprimivel.left() / 10, -imprimivel.top() / 10, papel.width() / 10, papel.height() / 10);
}

void AvisarNaoColocados(QWidget* dono, const ComposicaoModelos::Trabalho& trabalho)
{
    if (!trabalho.semSaldo.isEmpty())
        MsgBox::info(
            dono, Saldos::MensagemLote(trabalho.semSaldo, QStringLiteral("da impressão, cujo modelo indica o saldo,")));
    // One message for every picture that cannot be read, however many members it leaves out.
    if (!trabalho.semImagem.isEmpty())
        MsgBox::critical(dono, ComposicaoModelos::MensagemSemImagem(trabalho.semImagem));
    // Both counts share one box, so the closing advice about measures and paper appears once.
    QStringList partes;
    if (trabalho.naoColocados > 0)
        partes << QStringLiteral("%1 documento(s) ficariam fora da folha de papel e não foram colocados nem contados "
                                 "como impressos.")
                      .arg(trabalho.naoColocados);
    if (trabalho.cortados > 0)
        partes << QStringLiteral("%1 documento(s) passam da margem do papel e sairão cortados.").arg(trabalho.cortados);
    if (!partes.isEmpty())
        MsgBox::exclamation(dono, partes.join(u' ') +
                                      QStringLiteral(" Confira as medidas do modelo e o papel da impressora."));
}

void Prever(const QString& spool, int paginas, const QString& titulo, const QString& paisagem)
{
    auto* previsao = qobject_cast<VaCrv*>(WindowRegistry::instance().load(QStringLiteral("VaCrv")));
    if (!previsao)
        return;
    previsao->Directorio()->setCaption(spool);
    previsao->Info()->writeMember(QStringLiteral("Caption"), titulo);
    if (!paisagem.isEmpty())
        previsao->Portrait()->setCaption(paisagem);
    previsao->Combo1()->clear();
    for (int p = 1; p <= paginas; ++p)
        previsao->Combo1()->addItem(QString::number(p));
    // Set after the pages are added, because a combo box that is not editable can select only a
    // text it already holds.
    previsao->Combo1()->setCurrentText(QStringLiteral("1"));
    previsao->show();
    previsao->raise();
}

int Numero(const QString& texto)
{
    const double n = Regional::parseNumber(texto.trimmed()).value_or(0);
    // The limit keeps the conversion inside the range of int, and larger values give 0. Decimals
    // are cut, not rounded: 2.9 becomes 2.
    return std::abs(n) < 1e9 ? int(n) : 0;
}

bool NivelTotal()
{
    const soc* principal = soc::instance();
    return !principal || principal->Nivel()->caption() == u"9";
}

void AbrirDesenhador(const QString& ficheiro, const QList<std::pair<QString, QString>>& legendas,
                     bool aplicarCabecalho)
{
    const WaitCursor busy;
    WindowRegistry& registo = WindowRegistry::instance();
    WindowBase* desenhador = registo.load(QStringLiteral("CartoesDef"));
    if (!desenhador)
        return;
    for (const auto& [nome, texto] : legendas) {
        // Each name is tried as a hidden label first, then as a control with a Caption; one that
        // matches neither is skipped silently.
        if (HiddenLabel* l = desenhador->hiddenLabel(nome))
            l->setCaption(texto);
        else if (auto* c = Controlo<ControlBase>(*desenhador, nome))
            c->writeMember(QStringLiteral("Caption"), texto);
    }
    if (QWidget* b = Controlo(*desenhador, QStringLiteral("Botao13")))
        b->setVisible(aplicarCabecalho);
    if (HiddenLabel* op = desenhador->hiddenLabel(QStringLiteral("OpFile")))
        op->setCaption(ficheiro);
    registo.show(QStringLiteral("CartoesDef"));
}

}  // namespace TrabalhoImpressao
