// A data folder a group of accounts shares (folder 775, files 664 of the
// group): whichever account of the group saves a file last, every other
// account of the group can still write it. The accounts take turns at the
// saves that replace a whole file; each save succeeds, and each file keeps its
// group and its permission bits.
#include "core/colours/CoresListagens.h"
#include "core/records/CoresListagem.h"
#include "core/sheets/ItemModelo.h"
#include "members/model/ReescritaSocios.h"
#include "members/model/RenumeracaoSocios.h"
#include "platform/fs/Paths.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Ficheiros[] = {QStringLiteral("socsave.dbf"), ModelosDesenho::FicheiroFicha, CoresListagem::fileName};

void Preparar()
{
    DataFolderBuilder b;
    for (const char* n : {"30", "10", "20"})
        b.member(QStringLiteral("sócio %1 silva").arg(n), n);
    b.write();
    ASSERT_FALSE(ModelosDesenho::GravarModelo(ModelosDesenho::FicheiroFicha, {}));
    ASSERT_FALSE(CoresListagens::Gravar(CoresListagens::Predefinida()));
}

// One account's turn: renumbers the members twice, saves a design and the listing
// colours; each file is then this account's (it was replaced).
void Gravar(int turno)
{
    ASSERT_TRUE(Paths::setCurrent(UnprivilegedUser::preparedFolder()));
    // Moved up by ten, then numbered again from 1: each a change, each written.
    RenumeracaoSocios::PorValor somar(QStringLiteral("1"), QStringLiteral("99999"), QStringLiteral("-10"));
    const Failure somados = ReescritaSocios(somar).executar().falha;
    EXPECT_FALSE(somados) << somados.text.toStdString();
    RenumeracaoAutomatica::NovaNumeracao renumerar(RenumeracaoAutomatica::Lista::Carregar());
    const Failure socios = ReescritaSocios(renumerar).executar().falha;
    EXPECT_FALSE(socios) << socios.text.toStdString();
    const Failure desenho = ModelosDesenho::GravarModelo(ModelosDesenho::FicheiroFicha, {ItemModelo{}});
    EXPECT_FALSE(desenho) << desenho.text.toStdString();
    CoresListagens::Definicao cores = CoresListagens::Predefinida();
    cores.cores[0] = quint32(turno);
    const Failure definicoes = CoresListagens::Gravar(cores);
    EXPECT_FALSE(definicoes) << definicoes.text.toStdString();
    for (const QString& nome : Ficheiros)
        EXPECT_EQ(QFileInfo(nome).ownerId(), ::geteuid()) << nome.toStdString();
    Paths::setCurrent(QDir::tempPath());
}

void EmTurnos(bool setgid, unsigned umask)
{
    const int turno = UnprivilegedUser::inTurns(Preparar, 3, setgid, umask);
    if (turno == UnprivilegedUser::NotRoot)
        GTEST_SKIP() << "two accounts of one group need the tests to run as root";
    if (turno != UnprivilegedUser::TurnsDone)
        return Gravar(turno);
    const QDir pasta(UnprivilegedUser::preparedFolder());
    for (const QString& nome : Ficheiros) {
        SCOPED_TRACE(nome.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pasta.filePath(nome)).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, UnprivilegedUser::GroupAccounts[0]);  // the last turn was the first account's
        EXPECT_EQ(st.st_gid, UnprivilegedUser::SharedGroup);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
    }
    // And what the turns made new (the workstations' lock, the renumbering's copies).
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden)) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pasta.filePath(nome)).constData(), &st), 0);
        EXPECT_TRUE(st.st_gid == UnprivilegedUser::SharedGroup && (st.st_mode & S_IWGRP)) << nome.toStdString();
    }
}

}  // namespace

TEST(GrupoPartilhado, EachAccountOfTheGroupSavesInTurnAndTheFilesStayTheGroups) { EmTurnos(false, 002); }

// A folder that gives new files its group (setgid), used by accounts whose
// umask keeps their group from writing what they make (022): what a turn
// makes new (the workstations' lock, the renumbering's copies) is still the
// group's to write.
TEST(GrupoPartilhado, NewFilesInAFolderThatGivesItsGroupAreTheGroupsToWrite) { EmTurnos(true, 022); }
