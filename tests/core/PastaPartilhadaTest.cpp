// A data folder a group of accounts shares, used by two real accounts of the
// group in turn: what one account's program makes there (the help it
// installs) the other's can use too, and a symbolic link any account of the
// group puts in a data file's place (the lock, a record file, a counter) is
// never followed to write: the file it leads to, outside the folder, keeps its
// bytes, none is made where it leads, and the refusal names the link.
#include "core/files/RecordFile.h"
#include "core/help/InstalarAjuda.h"
#include "core/records/Contadores.h"
#include "core/server/ServerLock.h"
#include "platform/fs/Paths.h"
#include "platform/zip/ComponenteZip.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QByteArray Perfil = "export PATH=/usr/bin  # da conta A\n";

// Beside the shared folder, a folder of the first account's own with a file
// only it may read and write: where a planted link leads.
QString casa() { return QDir(UnprivilegedUser::preparedFolder()).absoluteFilePath(QStringLiteral("../casa")); }

void Preparar()
{
    DataFolderBuilder b;
    b.member(QStringLiteral("Ana Silva"));
    b.write();
    const QString fora = QDir::current().absoluteFilePath(QStringLiteral("../casa"));
    ASSERT_TRUE(QDir().mkpath(fora));
    QFile f(fora + QStringLiteral("/perfil"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Perfil);
    f.close();
    const unsigned a = UnprivilegedUser::GroupAccounts[0];
    ASSERT_EQ(::chown(QFile::encodeName(fora).constData(), a, a), 0);
    ASSERT_EQ(::chown(QFile::encodeName(f.fileName()).constData(), a, a), 0);
    ASSERT_TRUE(QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::WriteOwner));
}

// What each writer says when its file is a link: empty when it wrote.
struct Caso {
    const char* ficheiro;
    const char* alvo;  // in casa(): "perfil" is there, the others are not
    std::function<QString()> gravar;
};

QString bloqueio()
{
    const ServerLock lock;
    return lock.held() || !lock.error() ? QString() : Servidor::TextoFalha(*lock.error());
}

QString registo()
{
    RecordFile f(QStringLiteral("socnotas.db_"), 64);
    return f.writeBytes(1, QByteArray(64, 'x')) ? QString() : f.failure().text;
}

QString contador()
{
    Contadores::ContadorBloqueado c(QStringLiteral("socrecreg.db_"));
    return c.falha() ? c.falha().text : c.gravar(QByteArray(8, '\1')).text;
}

const Caso Casos[] = {
    {"server.inf", "perfil", bloqueio},    {"server.inf", "bloqueio-novo", bloqueio},
    {"socnotas.db_", "perfil", registo},   {"socnotas.db_", "notas-novas", registo},
    {"socrecreg.db_", "perfil", contador}, {"socrecreg.db_", "contador-novo", contador},
};

}  // namespace

TEST(PastaPartilhada, NoAccountWritesOrMakesAFileThroughALinkInADataFilesPlace)
{
    const int turno = UnprivilegedUser::inTurns(Preparar, 2, false, 022);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    if (turno == UnprivilegedUser::TurnsDone) {
        QFile perfil(casa() + QStringLiteral("/perfil"));
        ASSERT_TRUE(perfil.open(QIODevice::ReadOnly));
        EXPECT_EQ(perfil.readAll(), Perfil);
        EXPECT_EQ(QDir(casa()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("perfil")});
        return;
    }
    ASSERT_TRUE(Paths::setCurrent(UnprivilegedUser::preparedFolder()));
    for (const Caso& c : Casos) {
        const QString ficheiro = QString::fromLatin1(c.ficheiro);
        SCOPED_TRACE(ficheiro.toStdString() + " -> " + c.alvo);
        QFile::remove(ficheiro);
        ASSERT_TRUE(QFile::link(casa() + u'/' + QString::fromLatin1(c.alvo), ficheiro));
        Paths::forget(QDir::current().filePath(ficheiro));
        const QString texto = c.gravar();
        EXPECT_TRUE(texto.contains(u'"' + ficheiro + QStringLiteral("\" é uma ligação simbólica para outro local")))
            << texto.toStdString();
        EXPECT_TRUE(QFileInfo(ficheiro).isSymLink());
    }
    Paths::setCurrent(QDir::tempPath());
}

namespace {

// One account's help install: an archive of a topic and a picture in a folder,
// put in the data folder as the download puts it, then installed.
void instalarAjuda(int turno)
{
    ASSERT_TRUE(Paths::setCurrent(UnprivilegedUser::preparedFolder()));
    const QDir propria(QDir::homePath());
    for (const char* nome : {"indice.rtf", "logo.png"}) {
        QFile f(propria.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("turno " + QByteArray::number(turno));
    }
    const ComponenteZip::Resultado zip = ComponenteZip::CompactarZip(
        InstalarAjuda::Arquivo,
        QList<ComponenteZip::EntradaArquivo>{
            {propria.filePath(QStringLiteral("indice.rtf")), QStringLiteral("indice.rtf")},
            {propria.filePath(QStringLiteral("logo.png")), QStringLiteral("imagens/logo.png")}});
    ASSERT_TRUE(zip.ok) << zip.erro.toStdString();
    const InstalarAjuda::Instalacao r = InstalarAjuda::InstalarArquivo();
    EXPECT_EQ(r.falha.text.toStdString(), "");
    EXPECT_EQ(r.ficheiros, (QStringList{QStringLiteral("indice.rtf"), QStringLiteral("imagens/logo.png")}));
    Paths::setCurrent(QDir::tempPath());
}

void AjudaEmTurnos(bool setgid)
{
    const int turno = UnprivilegedUser::inTurns([] { DataFolderBuilder().write(); }, 2, setgid, 022);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    if (turno != UnprivilegedUser::TurnsDone)
        return instalarAjuda(turno);
    const QString pasta = UnprivilegedUser::preparedFolder();
    EXPECT_EQ(UnprivilegedUser::notTheGroups(pasta, setgid), QStringList());
    QFile indice(pasta + QStringLiteral("/ajuda/indice.rtf"));
    ASSERT_TRUE(indice.open(QIODevice::ReadOnly));
    EXPECT_EQ(indice.readAll(), "turno 1");  // the second account's install replaced the first's
}

}  // namespace

// The folder "ajuda" and what is unpacked in it, made by one account with a
// umask that keeps its group from writing, are the group's: the other account
// installs over them.
TEST(PastaPartilhada, HelpInstalledByOneAccountIsReplacedByTheOther) { AjudaEmTurnos(false); }
TEST(PastaPartilhada, HelpInAFolderThatGivesItsGroupKeepsGivingIt) { AjudaEmTurnos(true); }
