#include "core/help/InstalarAjuda.h"

#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/zip/ComponenteZip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace InstalarAjuda {

QString SitioEditor()
{
    QString sitio = QSettings().value(QStringLiteral("Web/SitioEditor")).toString().trimmed();
    if (!sitio.isEmpty() && !sitio.endsWith(u'/'))
        sitio += u'/';
    return sitio;
}

QString EnderecoArquivo()
{
    const QString sitio = SitioEditor();
    if (sitio.isEmpty())
        return {};
    return sitio + QCoreApplication::applicationName() + QStringLiteral("/downloads/") + Arquivo;
}

QString MensagemEmFalta(const QString& topico)
{
    return QStringLiteral("Não foi encontrado o ficheiro de ajuda %1.\n"
                          "Deverá instalar os ficheiros de ajuda.\n"
                          "Caso não seja possivel transferir o ficheiro agora, em %2\n"
                          "na secção downloads estão disponíveis ficheiros de ajuda.")
        // The path as this system writes paths, whichever separator the window passed.
        .arg(QDir::toNativeSeparators(Paths::normalized(topico)), SitioEditor());
}

Instalacao InstalarArquivo()
{
    Instalacao r;
    const QString arquivo = Paths::resolve(Arquivo);
    // Made the group's, as every folder the program makes: another account's install then writes in it too.
    // A folder that cannot be made (or a link in its place) leaves the archive for another try.
    if (const Failure f = FileMaking::makeFolder(QStringLiteral("."), Paths::resolve(Pasta), Pasta); f) {
        r.falha = {f.number,
                   QStringLiteral("Os ficheiros de ajuda de \"%1\" não foram instalados.\n%2").arg(Arquivo, f.text)};
        return r;
    }
    const QString pasta = Paths::resolve(Pasta);
    const ComponenteZip::Resultado z = ComponenteZip::DescompactarZip(arquivo, pasta);
    if (z.ok && !z.ficheiros.isEmpty())
        r.ficheiros = z.ficheiros;
    else
        r.falha.text = QStringLiteral("Os ficheiros de ajuda de \"%1\" não foram instalados.\n%2")
                           .arg(Arquivo, z.ok ? QStringLiteral("O arquivo não contém ficheiros.") : z.erro);
    QFile::remove(arquivo);
    return r;
}

}  // namespace InstalarAjuda
