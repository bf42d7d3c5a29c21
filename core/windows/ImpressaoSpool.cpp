/*
 * Takes a print job from composing to its destination and reports in Resultado how far it got. The
 * spool belongs to Imprimir() until it is handed to the preview; on the other paths it is deleted
 * here. LigarBotoes() connects a window's two buttons to a routine of its own, which reads the
 * destination from a hidden label.
 */
#include "core/windows/ImpressaoSpool.h"

#include "core/files/GerirFicheiros.h"
#include "core/print/ImagensDoTrabalho.h"
#include "core/print/ImpreCxTxt.h"
#include "core/text/ErrosNomes.h"
#include "core/windows/ControlTable.h"
#include "core/windows/VaCrv.h"
#include "core/windows/WindowBase.h"
#include "core/windows/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/printer/Impressora.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <algorithm>

namespace ImpressaoSpool {

namespace {

// The renderer counts pages in 16 bits.
constexpr int MaxPaginas = 32767;

}  // namespace

// A VbError ends here as a message; other exceptions are rethrown after the clean-up. After a
// VbError `fim` stays NaoComposto, though `paginas` may already be set when a picture failed, so
// callers should judge by `fim`.
Resultado Imprimir(QWidget* janela, const std::function<int(const QString& spool)>& compor, const Saida& saida)
{
    // Composing may outlive the window. The QPointer turns null when it is destroyed, which tells
    // a closed window from a call made with no window at all.
    const QPointer<QWidget> dono(janela);
    Resultado r;
    QString spool;
    try {
        spool = GerirFicheiros::FicheiroTemporario();
        if (spool.isEmpty())
            throw VbError(VbErrors::PathNotFound);
        // Keeps the later qint16 casts in range: 40000 composed pages count as 32767.
        r.paginas = std::min(compor(spool), MaxPaginas);
        ImpreCxTxt::closeSpool();
        // Every picture the document prints is read before its first page:
        // one that is there but cannot be read is told, and nothing printed.
        if (r.paginas > 0)
            if (Failure f = ImagensDoTrabalho().falhaDoSpool(spool))
                throw RaisedFailure(f);
    } catch (const VbError& e) {
        // Nothing half-written is shown or printed.
        ImpreCxTxt::closeSpool();
        if (!spool.isEmpty())
            QFile::remove(spool);
        if (janela && !dono)
            return r;
        if (saida.antesDaMensagem)
            saida.antesDaMensagem();
        MsgBox::critical(janela, saida.falha + ErrosNomes::Texto(e));
        return r;
    } catch (...) {
        // Any other failure goes on to the event boundary, leaving no open or half-written spool.
        ImpreCxTxt::closeSpool();
        if (!spool.isEmpty())
            QFile::remove(spool);
        throw;
    }
    // With no pages the answer is SemPaginas even if the window has gone too.
    if (r.paginas <= 0 || (janela && !dono)) {
        QFile::remove(spool);
        r.fim = r.paginas <= 0 ? Fim::SemPaginas : Fim::NaoComposto;
        return r;
    }
    // At least one page exists here, as clamp needs. Of 5 pages, a request for 8 onwards becomes 5
    // to 5, and 3 to 2 becomes 3 to 3.
    const int primeira = std::clamp(saida.primeira, 1, r.paginas);
    const int ultima = std::clamp(saida.ultima, primeira, r.paginas);
    if (saida.orientacao)
        currentPrinter().setPageOrientation(*saida.orientacao);
    if (saida.previsao) {
        r.fim = Fim::Previsao;
        auto* previsao = qobject_cast<VaCrv*>(WindowRegistry::instance().load(QStringLiteral("VaCrv")));
        if (previsao && saida.orientacao)
            previsao->Portrait()->setCaption(*saida.orientacao == QPageLayout::Landscape ? QStringLiteral("1")
                                                                                         : QStringLiteral("0"));
        // The spool is not removed on this path, since the preview has only now been given its
        // name.
        VaCrv::Mostrar(spool, r.paginas, saida.titulo);
        if (previsao && primeira != 1)
            previsao->Combo1()->setCurrentText(QString::number(primeira));
        return r;
    }
    r.fim = Fim::Impressora;
    r.impressao = ImpreCxTxt::ImprimirCxTxt(currentPrinter(), qint16(primeira), qint16(ultima), spool, 0);
    QFile::remove(spool);
    return r;
}

void LigarBotoes(WindowBase& janela, const QString& verAntes, const QString& naImpressora, const QString& etiqueta,
                 const std::function<void()>& imprimir)
{
    const auto destino = [&janela, etiqueta, imprimir](const QString& valor) {
        return [&janela, etiqueta, imprimir, valor] {
            // Writing the same value again emits no changed signal, so a second press of the same
            // button prints only because imprimir() is called directly. The label must be written
            // first, as imprimir() reads it.
            janela.hiddenLabel(etiqueta)->setCaption(valor);
            imprimir();
        };
    };
    AoClicar(janela, verAntes, &janela, destino(QStringLiteral("0")));
    AoClicar(janela, naImpressora, &janela, destino(QStringLiteral("1")));
}

}  // namespace ImpressaoSpool
