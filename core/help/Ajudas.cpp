/*
 * Shows a help topic from the nearest source that has it: the topic's own file, then the archive
 * on disk, then a download the user agrees to. The download only brings the archive, and it is the
 * loop's second turn that installs it and opens the viewer. A refusal or a reported failure
 * returns at once; only a download that brought nothing usable falls through to the closing
 * message.
 */
#include "core/help/Ajudas.h"

#include "core/files/GerirFicheiros.h"
#include "core/help/InstalarAjuda.h"
#include "core/windows/Ajudar2.h"
#include "core/windows/DwnNet.h"
#include "core/windows/WindowRegistry.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/Paths.h"
#include "platform/ui/BusyPointer.h"
#include "platform/widgets/MsgBox.h"

#include <QFile>
#include <QFileInfo>

namespace Ajudas {

namespace {

void abrirVisor(const QString& topico, QWidget* chamador)
{
    // When the registry gives no window of this type the cast is null and nothing opens.
    if (auto* visor = qobject_cast<Ajudar2*>(WindowRegistry::instance().load(QStringLiteral("Ajudar2"))))
        visor->Abrir(topico, chamador);
}

}  // namespace

void MostrarAjuda(const QString& topico, QWidget* chamador)
{
    using namespace InstalarAjuda;
    const WaitCursor busy;
    // At most twice round: after a download the archive is there, and
    // installing it either succeeds or deletes it.
    for (int volta = 0; volta < 2; ++volta) {
        if (GerirFicheiros::FicheiroExiste(topico)) {
            abrirVisor(topico, chamador);
            return;
        }
        // Tried only after the topic itself, so an archive lying beside an installed topic is not
        // unpacked.
        if (GerirFicheiros::FicheiroExiste(Arquivo)) {
            const Instalacao instalacao = InstalarArquivo();
            if (instalacao.falha) {
                MsgBox::critical(chamador, instalacao.falha.text);
                return;
            }
            abrirVisor(topico, chamador);  // a topic the archive lacks leaves the viewer empty
            MsgBox::info(chamador, Instalados);
            return;
        }
        // Already downloaded once: stop here, or the user would be asked the same questions again.
        if (volta > 0)
            break;
        MsgBox::show(chamador, QMessageBox::Information, MensagemEmFalta(topico), QMessageBox::Ok, TituloEmFalta);
        const QString endereco = EnderecoArquivo();
        if (endereco.isEmpty())
            return;  // no site is set: there is nowhere to download from
        if (MsgBox::show(chamador, QMessageBox::Question, PerguntaImportar, QMessageBox::Yes | QMessageBox::No,
                         TituloDownload) != QMessageBox::Yes)
            return;
        MsgBox::show(chamador, QMessageBox::Information, endereco, QMessageBox::Ok, TituloImportar);
        // Only an oversized archive is reported with its own text; other failures show in what
        // reached the disk, tested next.
        if (const HttpTransfer::Result r = DownNet::TransferirFicheiro(endereco, Arquivo, HttpTransfer::MaxHelpArchive);
            r.tooLarge) {
            MsgBox::critical(chamador, r.error);
            return;
        }
        if (const QString recebido = Paths::resolve(Arquivo);
            FileAccess::entry(recebido).missing() || QFileInfo(recebido).size() == 0)
            break;
    }
    // The size is also 0 when there is no file, and the removal then does nothing.
    if (QFileInfo(Paths::resolve(Arquivo)).size() == 0)
        QFile::remove(Paths::resolve(Arquivo));  // an empty answer is no archive
    MsgBox::show(chamador, QMessageBox::Information, NaoImportado, QMessageBox::Ok, TituloLigacao);
}

}  // namespace Ajudas
