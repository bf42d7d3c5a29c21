// What a rewrite of the member file does when the file, the disk or the
// system stands in its way: the user learns why, "socsave.dbf" stays as it
// was, and no copy is left that is not whole and equal to it.
#include "members/model/RenumeracaoSocios.h"
#include "tests/members/RenumberingSupport.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnprivilegedUser.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace renumbering;

namespace {

// A folder of three members numbered 10, 20 and 30; the change moves them all down by 5.
struct Pasta {
    TempDataFolder folder;
    QByteArray antes;
    Pasta()
    {
        DataFolderBuilder b;
        for (const char* n : {"10", "20", "30"})
            b.member(QStringLiteral("Sócio %1").arg(n), n);
        b.write();
        antes = folder.bytes("socsave.dbf");
    }
    ResultadoReescrita executar(ReescritaSocios::Reservar reservar = {})
    {
        RenumeracaoSocios::PorValor alteracao("1", "100", "5");
        return ReescritaSocios(alteracao, std::move(reservar)).executar();
    }
    // Whatever happened, the file is as it was and no backup other than a good one exists.
    void esperarIntacto(bool comCopia = false) const
    {
        EXPECT_EQ(folder.bytes("socsave.dbf"), antes);
        const QMap<QString, QByteArray> b = backups(folder);
        EXPECT_EQ(b.size(), comCopia ? 1 : 0);
        for (const QByteArray& copia : b)
            EXPECT_EQ(copia, antes);
        EXPECT_TRUE(QDir(folder.path()).entryList({"*.tmp"}).isEmpty()) << "no temporary file left";
    }
};

struct Gancho {
    explicit Gancho(std::function<void(ReescritaSocios::Etapa)> g) { ReescritaSocios::setGancho(std::move(g)); }
    ~Gancho() { ReescritaSocios::setGancho({}); }
};

}  // namespace

TEST(ReescritaSocios, AFileOfNoWholeNumberOfRecordsIsRefusedAsItIs)
{
    Pasta p;
    p.antes.chop(100);
    p.folder.writeBytes("socsave.dbf", p.antes);
    const ResultadoReescrita r = p.executar();
    EXPECT_EQ(r.estado, ResultadoReescrita::Recusado);
    EXPECT_TRUE(r.falha.text.contains("\"socsave.dbf\" está danificado: o registo nº 3, o último, está cortado"))
        << r.falha.text.toStdString();
    p.esperarIntacto();
}

TEST(ReescritaSocios, AMemberOrLockFileThatCannotBeOpenedIsReported)
{
    if (!UnprivilegedUser::runHere())
        return;
    struct Caso {
        const char* ficheiro;
        QFile::Permissions permissoes;
        const char* naMensagem;
    };
    const Caso casos[] = {{"socsave.dbf", QFile::WriteOwner, "Não foi possível ler"},
                          {"server.inf", QFile::ReadOwner, "server.inf"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ficheiro);
        Pasta p;
        p.folder.writeBytes("server.inf", QByteArray("\xff\xff", 2));
        QFile::setPermissions(p.folder.file(c.ficheiro), c.permissoes);
        const ResultadoReescrita r = p.executar();
        QFile::setPermissions(p.folder.file(c.ficheiro), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(r.estado, ResultadoReescrita::Falhou);
        EXPECT_TRUE(r.falha.text.contains(c.naMensagem)) << r.falha.text.toStdString();
        p.esperarIntacto();
    }
}

TEST(ReescritaSocios, ALockHeldElsewhereLeavesEverythingAsItWas)
{
    Pasta p;
    const ResultadoReescrita r = p.executar([] { return false; });
    EXPECT_EQ(r.estado, ResultadoReescrita::Ocupado);
    EXPECT_EQ(r.contados, 0);
    p.esperarIntacto();
}

TEST(ReescritaSocios, AFullDiskStopsTheWorkWhereverItStrikes)
{
    // Filling the disk from the start stops the backup; filling it once the backup
    // is verified stops the new file, and the backup stays, whole.
    for (const bool depoisDaCopia : {false, true}) {
        SCOPED_TRACE(depoisDaCopia);
        Pasta p;
        std::optional<FileSizeLimit> cheio;
        if (!depoisDaCopia)
            cheio.emplace(1000);
        const Gancho g([&](ReescritaSocios::Etapa e) {
            if (e == ReescritaSocios::Etapa::CopiaVerificada && depoisDaCopia)
                cheio.emplace(1000);
        });
        const ResultadoReescrita r = p.executar();
        cheio.reset();
        EXPECT_EQ(r.estado, ResultadoReescrita::Falhou);
        EXPECT_TRUE(r.falha.text.contains("o disco está cheio")) << r.falha.text.toStdString();
        EXPECT_EQ(r.falha.number, 61);
        p.esperarIntacto(depoisDaCopia);
    }
}

TEST(ReescritaSocios, ARenameTheSystemRefusesLeavesTheOldFile)
{
    if (!UnprivilegedUser::runHere())
        return;
    Pasta p;
    const QString pasta = p.folder.path();
    const Gancho g([&](ReescritaSocios::Etapa e) {
        if (e == ReescritaSocios::Etapa::AntesDeMudarNome)
            QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner);
    });
    const ResultadoReescrita r = p.executar();
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(r.estado, ResultadoReescrita::Falhou);
    EXPECT_TRUE(r.falha.text.contains("permissão")) << r.falha.text.toStdString();
    EXPECT_EQ(p.folder.bytes("socsave.dbf"), p.antes);
    EXPECT_EQ(backups(p.folder).values(), QList<QByteArray>{p.antes});
}

TEST(ReescritaSocios, ABackupNameInUseIsNeverOverwritten)
{
    Pasta p;
    // Every name but one is taken, in other letter cases too.
    for (int i = 0; i < 9999; ++i)
        if (i != 4321)
            QFile(p.folder.file(ReescritaSocios::NomeCopia(i).toLower())).open(QIODevice::WriteOnly);
    const ResultadoReescrita r = p.executar();
    ASSERT_EQ(r.estado, ResultadoReescrita::Feito) << r.falha.text.toStdString();
    EXPECT_EQ(r.copia, "SocSave_NumAnt_4321.dbf");
    EXPECT_EQ(p.folder.bytes(r.copia), p.antes);
    EXPECT_EQ(p.folder.bytes("socsave_numant_0000.dbf"), QByteArray()) << "an earlier backup is left alone";

    QFile(p.folder.file(r.copia)).rename(p.folder.file("socsave_numant_4321.dbf"));
    p.folder.writeBytes("socsave.dbf", p.antes);
    const ResultadoReescrita semNome = p.executar();
    EXPECT_EQ(semNome.estado, ResultadoReescrita::Falhou);
    EXPECT_TRUE(semNome.falha.text.contains("Não há nome livre")) << semNome.falha.text.toStdString();
    EXPECT_EQ(p.folder.bytes("socsave.dbf"), p.antes);
}
