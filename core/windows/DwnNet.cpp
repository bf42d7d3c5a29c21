/*
 * Downloads a file while a small window shows how far it has got. TransferirFicheiro shows the
 * window, and the transfer's observer feeds it: the announced length goes into NMax and each
 * received count into the hidden Label2. The change of that label triggers mostrarProgresso, which
 * redraws the text and the bar. NMax must therefore be set before the counts arrive.
 */
#include "core/windows/DwnNet.h"

#include "core/files/GerirFicheiros.h"
#include "core/progress/BarraProgresso.h"
#include "core/progress/SeeEspera.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <cmath>

namespace {
QRect lugar(double left, double top, double width, double height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}
}  // namespace

DwnNet::DwnNet(QWidget* parent)
    : WindowBase(QStringLiteral("DwnNet"), QStringLiteral("Download de Ficheiros Necessários"), QSizeF(5820, 1350),
                 parent),
      m_label1(new QLabel(QStringLiteral("0 de 0 Bytes"), this)),
      m_label2(addHiddenLabel(QStringLiteral("Label2"))),
      m_pic(new ProgressPicture(this))
{
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(lugar(120, 120, 5580, 300));
    m_pic->setObjectName(QStringLiteral("Pic"));
    m_pic->setGeometry(lugar(120, 540, 5580, 360));
    m_pic->Cls();
    connect(m_label2, &HiddenLabel::changed, this, &DwnNet::mostrarProgresso);
    // Moves the top left corner to the screen's centre less half the window, within the area that
    // taskbars leave free.
    if (const QScreen* ecra = QGuiApplication::primaryScreen())
        move(ecra->availableGeometry().center() - rect().center());
}

void DwnNet::mostrarProgresso(const QString& recebidos)
{
    const qint64 n = recebidos.toLongLong();
    m_label1->setText(QStringLiteral("%1 bytes de %2 bytes").arg(n).arg(qint64(NMax)));
    if (NMax <= 0)
        return;  // no percentage without the length: no segment
    // Rounded down twice, so a segment appears only when fully earned: 500 of 2000 bytes is 25
    // percent, and 25 * 25 / 100 = 6.25 gives 6 segments.
    const double percentagem = std::floor(n * 100.0 / NMax);
    BarraProgresso::DesenharBarra(*m_pic, qint16(std::floor(percentagem * 25 / 100)), 2, 3, 172, 0, 0);
}

namespace DownNet {

HttpTransfer::Result TransferirFicheiro(const QString& endereco, const QString& ficheiro, qint64 maximo)
{
    QCoreApplication::processEvents();
    auto* janela = static_cast<DwnNet*>(WindowRegistry::instance().show(QStringLiteral("DwnNet")));
    if (!janela)
        return {};
    HttpTransfer::Result resultado;
    BarraProgresso::DesenharBarra(*janela->Pic(), 0, 2, 3, 172, 0, 0);  // a new bar
    {
        // The guard lives only in this block, so it is gone before the window is unloaded below.
        WindowBase::LoopGuard guarda(*janela);
        if (!guarda.entered())
            return {};  // a transfer is already running
        HttpTransfer::Observer observador;
        observador.headers = [janela](qint64 anunciados) {
            janela->raise();
            janela->NMax = double(anunciados);
        };
        observador.piece = [janela, &guarda](qint64 recebidos) {
            janela->Label2()->setCaption(QString::number(recebidos));
            // The transfer runs inside this call, so events must be handled here: without it the
            // bar wouldn't repaint and a close by the user wouldn't be noticed.
            QCoreApplication::processEvents();
            return !guarda.stopRequested();  // the user closed the window: stop
        };
        resultado = HttpTransfer::Download(QUrl::fromUserInput(endereco), Paths::resolve(ficheiro), maximo,
                                           GerirFicheiros::PastaTemporaria(), observador);
    }
    // Done alike after a complete, failed or stopped transfer.
    janela->unload();
    return resultado;
}

}  // namespace DownNet
