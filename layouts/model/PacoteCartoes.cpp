/*
 * Gathers what another machine needs to print the cards, and zips it. Criar empties the staging
 * folder's files, then copies in the data files, the photos and the design pictures, noting each
 * copy in one list of entries; the archive is made from that list, not from what the folder holds.
 * A data file that fails stops the job before the zip is begun, while a photo or picture that
 * fails is only named in the result.
 */
#include "layouts/model/PacoteCartoes.h"

#include "core/sheets/ItemModelo.h"
#include "platform/VbError.h"
#include "platform/fs/FileAccess.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/regional/Regional.h"
#include "platform/zip/ComponenteZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>

namespace PacoteCartoes {

QString FicheiroDoDia(const QDate& dia)
{
    return QStringLiteral("Soc_Cartoes_a_imprimir_") + Regional::formatDate(dia) + QStringLiteral(".crv");
}

namespace {

// A path read from a record as a path inside the data folder ("/" between
// parts); empty when it is absolute, holds a drive or climbs out.
QString relativoSeguro(const QString& caminho)
{
    QString p = caminho.trimmed();
    // Turned first, so that the tests below see one kind of separator: "Fotos\a.jpg" is judged,
    // and comes back, as "Fotos/a.jpg".
    p.replace(u'\\', u'/');
    if (p.isEmpty() || p.startsWith(u'/') || QDir::isAbsolutePath(p) || p.contains(u':'))
        return {};
    for (const QString& parte : p.split(u'/', Qt::SkipEmptyParts))
        if (parte == u".." || parte == u".")
            return {};
    // Doubled separators are folded here, so that two spellings of one path compare equal when
    // Criar looks for duplicates.
    return ComponenteZip::NomeSeguro(p) ? QDir::cleanPath(p) : QString();
}

bool ficheiroDeDados(const QString& nome)
{
    // The extension is looked for anywhere in the name because names such as "SocuCrd.db_" carry a
    // character after it; an ".inf" file is taken whatever its name begins with.
    const QString n = nome.toLower();
    return (n.startsWith(u"soc") && (n.contains(u".crv") || n.contains(u".db"))) || n.endsWith(u".inf");
}

}  // namespace

Resultado Criar(const QString& arquivo, const QString& ficheiroDia, const QStringList& fotos)
{
    Resultado r;
    const QDir dados(QDir::currentPath());
    bool existe = false;
    const QString nomePasta = QFileInfo(Paths::resolve(Pasta, &existe)).fileName();
    // Made as every folder the program makes: on a folder a group of accounts
    // shares, the group's, so that another account's package empties and
    // fills it too.
    if (const Failure f = FileMaking::makeFolder(dados.path(), existe ? nomePasta : Pasta, Pasta); f) {
        r.falha = f;
        return r;
    }
    const QString pasta = dados.filePath(existe ? nomePasta : Pasta);
    Paths::forget(pasta);
    QDir staging(pasta);
    // Files inside subfolders stay, but do not reach the archive unless they are copied again in
    // this run.
    for (const QString& f : staging.entryList(QDir::Files | QDir::Hidden | QDir::System))
        staging.remove(f);

    QList<ComponenteZip::EntradaArquivo> entradas{{ficheiroDia, QFileInfo(ficheiroDia).fileName()}};
    QSet<QString> copiados;
    // Why a file could not be copied into the staging folder, naming it.
    auto copiar = [&](const QString& origem, const QString& relativo, bool criarPasta) -> Failure {
        const QString destino = staging.filePath(relativo);
        const QString mostrado = Pasta + u'/' + relativo;
        if (criarPasta)
            if (Failure f = FileMaking::makeFolder(pasta, QFileInfo(relativo).path(), mostrado); f)
                return f;
        // Cleared so that an error left by an earlier call is not reported as the reason for this
        // one.
        errno = 0;
        // remove also returns false when there was nothing to delete, so it is a failure only if
        // something still stands at the destination; a link is tested apart from an ordinary
        // entry.
        if (!QFile::remove(destino) && (FileAccess::entry(destino).there() || WholeFiles::isLink(destino)))
            return WholeFiles::fromSystemError(errno ? errno : EACCES, mostrado);
        if (Failure f = FileMaking::copy(Paths::resolve(origem), origem, destino, mostrado); f)
            return f;
        entradas.append({destino, Pasta + u'/' + relativo});
        return {};
    };

    // The package is for printing elsewhere: without every data file it is no package.
    QStringList naoCopiados;
    for (const QFileInfo& f : dados.entryInfoList(QDir::Files, QDir::Name))
        if (ficheiroDeDados(f.fileName()))
            if (const Failure falha = copiar(f.fileName(), f.fileName(), false); falha)
                naoCopiados << falha.text;
    if (!naoCopiados.isEmpty()) {
        r.falha = {0, QStringLiteral("Os ficheiros de dados não foram todos copiados para a pasta \"%1\"; o ficheiro "
                                     "não foi criado.\n%2")
                          .arg(Pasta, naoCopiados.join(u'\n'))};
        return r;
    }

    auto acrescentar = [&](const QString& caminho, bool criarPasta) {
        const QString mostrado = caminho.trimmed();
        if (mostrado.isEmpty())
            return;
        const QString relativo = relativoSeguro(mostrado);
        if (!relativo.isEmpty() && copiados.contains(relativo.toLower()))
            return;
        const QFileInfo origem(Paths::resolve(relativo));
        // The order matters: copiar runs last, only for a path inside the data folder that is an
        // ordinary file and no link. Its Failure counts as true when the copy failed, which sends
        // the path to the left-out list.
        if (relativo.isEmpty() || origem.isSymLink() || !origem.isFile() || copiar(relativo, relativo, criarPasta)) {
            if (!r.deixados.contains(mostrado))
                r.deixados << mostrado;
            return;
        }
        // Noted only after a successful copy and in lower case, so "Fotos/A.jpg" and "fotos/a.jpg"
        // go in once.
        copiados.insert(relativo.toLower());
    };
    for (const QString& f : fotos)
        acrescentar(f, true);
    for (const char* stem : {"SocCrd", "SocCardVerso"}) {
        for (int n = 1; n <= ModelosDesenho::Modelos; ++n) {
            const QList<ItemModelo> itens =
                ModelosDesenho::LerModelo(QString::fromLatin1(stem) + QString::number(n) + ".inf");
            for (const ItemModelo& i : itens)
                acrescentar(i.ToolTipText, false);
        }
    }

    const ComponenteZip::Resultado z = ComponenteZip::CompactarZip(arquivo, entradas);
    if (!z.ok) {
        r.falha = {0, z.erro};
        return r;
    }
    r.entradas = z.ficheiros;
    return r;
}

}  // namespace PacoteCartoes
