/*
 * Installs the program and its companion files from an update archive, and can start the result.
 * install() checks the archive and hands it to an Installation, which chooses the target folders,
 * unpacks into a staging folder and passes the files to one FileReplacement, so they change
 * together or are put back. The archive is deleted only after the commit, so a failed run can be
 * repeated from it. Results come back as an Outcome with the text to show, while the hooks report
 * progress and the steps on disk.
 */
#include "updater/model/UpdateInstaller.h"

#include "core/files/GerirFicheiros.h"
#include "core/startup/Arranque.h"
#include "platform/fs/FileMaking.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/zip/ComponenteZip.h"
#include "updater/model/FileReplacement.h"
#include "updater/model/PastaExiste.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace UpdateInstaller {

namespace {

const QString StagingPrefix = QStringLiteral(".novarel-");
constexpr QFile::Permissions ProgramPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther;
constexpr QFile::Permissions FilePermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther;

QString nativeFolder(const QString& folder)
{
    QString shown = QDir::toNativeSeparators(folder);
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

// The folder, ending in "/", of the program the search finds below `root`;
// empty when it finds none, or finds something else than a plain executable
// file (a link, a folder, a document of that name).
QString installedFolder(const QString& root, const QString& program)
{
    // A blank root is skipped before it is resolved, so it never starts a search.
    if (root.trimmed().isEmpty())
        return {};
    QString folder = Paths::resolve(root);
    const QString hit = GerirFicheiros::ProcurarFicheiroPastas(folder, program);
    if (hit.isEmpty())
        return {};
    const QFileInfo found(hit);
    // The link test is needed besides isFile(), which follows a link and would accept one that
    // leads to a file.
    if (found.isSymLink() || !found.isFile() || !found.isExecutable())
        return {};
    QString target = GerirFicheiros::PastaDoCaminho(hit);
    // A program found directly in the file system's root counts as not found.
    return target == u"/" ? QString() : target;
}

bool sameFolder(const QString& a, const QString& b)
{
    // Canonical paths see through links and a trailing "/". They are empty for a missing folder,
    // so without the check below two missing folders would compare as equal.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// Staging folders of earlier runs that were cut short.
void removeStagingLeftovers(const QString& folder)
{
    const QDir dir(folder);
    // The prefix starts with a dot, which hides the folders on Unix, hence the Hidden filter;
    // links are left out so that only real folders are emptied.
    for (const QString& name : dir.entryList({StagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(dir.filePath(name)).removeRecursively();
}

class Installation {
public:
    Installation(const QString& current, const Roots& roots, const Hooks& hooks)
        : m_current(current), m_roots(roots), m_hooks(hooks), m_program(Arranque::FicheiroPrograma())
    {
    }

    // Everything that can be refused comes before files.apply(); up to there the installed files
    // keep their names and contents.
    Outcome run(const QString& archive)
    {
        status(QStringLiteral("Aguarde..."));
        const bool here = GerirFicheiros::Existencia(m_current + u'/' + m_program).there();
        QString target;  // empty: the current folder
        if (!here) {
            status(QStringLiteral("Aguarde.."));
            // The roots are tried in order and the first hit wins; later roots are then not
            // searched.
            for (const QString& root : m_roots.search)
                if (target.isEmpty())
                    target = installedFolder(root, m_program);
            status(QStringLiteral("Aguarde."));
        }
        // True only when the program is missing from the current folder and was found in a
        // different one. Started in /home/ana/new with the program in /home/ana/apps, the program
        // goes to apps and the other files to new.
        const bool elsewhere = !target.isEmpty() && !sameFolder(target, m_current);
        const QString defaultFolder = Paths::resolve(m_roots.defaultFolder);
        const bool toDefault = GerirFicheiros::PastaExiste(defaultFolder);
        // Worked out before anything changes on disk, because failed() uses it to tell whether an
        // earlier program remains.
        m_previous =
            here || elsewhere || (toDefault && GerirFicheiros::Existencia(defaultFolder + u'/' + m_program).there());

        step();
        // Must come before the new staging folder is made, as that one has the same prefix and
        // would be deleted too.
        removeStagingLeftovers(m_current);
        step();
        const FileMaking::TemporaryFolder staging(m_current, StagingPrefix);
        if (!staging.isValid())
            return failed(QStringLiteral("Não foi possível criar a pasta de trabalho em \"%1\".")
                              .arg(QDir::toNativeSeparators(m_current)));
        step();
        const ComponenteZip::Resultado unpacked = ComponenteZip::DescompactarZip(archive, staging.path());
        if (!unpacked.ok)
            return failed(unpacked.erro);
        bool present = false;
        const QString newProgram = Paths::resolve(staging.path() + u'/' + m_program, &present);
        if (!present || !QFileInfo(newProgram).isFile())
            return failed(QStringLiteral("O ficheiro \"%1\" não contém o programa \"%2\".")
                              .arg(NomeArquivo(), m_program));

        // The order of add() calls matters: when two paths lead to one file, the first source and
        // its permissions are kept. The program is therefore added before the archive's other
        // files, and a default folder equal to the current one adds nothing.
        FileReplacement files([this] { step(); });
        if (!elsewhere)
            files.add(newProgram, m_current, m_program, ProgramPermissions);
        if (toDefault)
            files.add(newProgram, defaultFolder, m_program, ProgramPermissions);
        if (elsewhere)
            files.add(newProgram, target, m_program, ProgramPermissions);
        for (const QString& name : unpacked.ficheiros) {
            const QString staged = Paths::resolve(staging.path() + u'/' + name);
            // The program already has its targets. Without this test, an install elsewhere would
            // also put it in the current folder, with permissions that do not let it run.
            if (staged != newProgram)
                files.add(staged, m_current, name, FilePermissions);
        }
        // All new files are written before the first one is swapped in, so a full disk or a
        // refused target shows up while the old files are still in place.
        if (Failure f = files.prepare(); f)
            return failed(f.text);
        if (Failure f = files.apply(); f)
            return failed(f.text);
        files.commit();

        status(QStringLiteral("Finalizado!"));
        Outcome done;
        done.kind = Outcome::Installed;
        done.text = QStringLiteral("Foram instalados ficheiros de actualização.\nFicheiro actualizado: ") +
                    (elsewhere ? nativeFolder(target) : QString()) + m_program;
        done.program = Paths::resolve((elsewhere ? target : m_current) + u'/' + m_program);
        step();
        // The install is already committed here, so a failed removal only adds a line to the text
        // and the outcome stays Installed.
        if (!QFile::remove(archive))
            done.text += QStringLiteral("\nNão foi possível apagar o ficheiro \"%1\".").arg(NomeArquivo());
        return done;
    }

private:
    void status(const QString& text) const
    {
        if (m_hooks.status)
            m_hooks.status(text);
    }
    void step() const
    {
        if (m_hooks.fileStep)
            m_hooks.fileStep();
    }

    // Only builds the text: prepare() and apply() have already run their own undo when they report
    // a failure.
    Outcome failed(const QString& reason) const
    {
        Outcome o;
        o.kind = Outcome::Failed;
        o.text = QStringLiteral("Não foram instalados os ficheiros de actualização.\n") + reason + u'\n' +
                 (m_previous ? QStringLiteral("A versão anterior do programa continua instalada.")
                             : QStringLiteral("Nada foi alterado."));
        return o;
    }

    QString m_current;
    Roots m_roots;
    Hooks m_hooks;
    QString m_program;
    bool m_previous = false;
};

}  // namespace

QString NomeArquivo() { return QStringLiteral("ledora2020.zip"); }

Roots Roots::ofHome(const QString& home)
{
    // An empty home would give a relative path, and so a folder below the current one.
    if (home.isEmpty())
        return {};
    const QString folder = QDir(home).filePath(QStringLiteral("Ledora_2020"));
    // The program's own folder is searched before the whole home folder, so a copy there is
    // preferred.
    return {folder, {folder, home}};
}

Arquivo EstadoArquivo(const QString& currentFolder)
{
    const QString archive = QDir(currentFolder).filePath(NomeArquivo());
    Arquivo a;
    a.existe = GerirFicheiros::Existencia(archive).there();
    // A missing archive is shown with size 0.
    const qint64 size = a.existe ? QFileInfo(Paths::resolve(archive)).size() : 0;
    a.linhaTamanho = QStringLiteral("Tamanho do Ficheiro.......: ") +
                     Regional::formatNumber(double(size), u"###,###,##0") + QStringLiteral(" bytes");
    return a;
}

Outcome install(const QString& currentFolder, const Roots& roots, const Hooks& hooks)
{
    const QString current = QDir(currentFolder).absolutePath();
    const QString archive = Paths::resolve(current + u'/' + NomeArquivo());
    const FileAccess::Existence existe = GerirFicheiros::Existencia(archive);
    // Tested before failure(), so that a missing archive gets its own kind of outcome and not the
    // general Failed.
    if (existe.missing())
        return {Outcome::NoArchive, QStringLiteral("Não foi encontrado o ficheiro de actualização."), {}};
    if (const Failure f = existe.failure(NomeArquivo()); f)
        return {Outcome::Failed, f.text, {}};
    return Installation(current, roots, hooks).run(archive);
}

Failure start(const QString& program)
{
    const QFileInfo file(program);
    // The program runs on its own, with its own folder as the working folder; success means it was
    // launched, not that it went on to work.
    if (!file.isFile() || !QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath()))
        return {0, QStringLiteral("Não foi possível iniciar o programa \"%1\".")
                       .arg(QDir::toNativeSeparators(file.absoluteFilePath()))};
    return {};
}

}  // namespace UpdateInstaller
