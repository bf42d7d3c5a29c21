// The member file rewrite killed (SIGKILL) in a child process, at each of its
// steps and at random moments: afterwards "socsave.dbf" is byte for byte the
// old file or the whole new one, never a mix, and whenever it is the new one a
// backup equal to the old one exists. No backup is ever left that differs from
// the old file.
#include "core/records/FichaSocio.h"
#include "core/startup/Leftovers.h"
#include "tests/members/RenumberingSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

using namespace renumbering;

namespace {

// 6000 members (some cancelled, some empty slots): enough bytes for the
// rewrite to be caught mid-write.
QByteArray membros()
{
    QByteArray bytes;
    for (int n = 1; n <= 6000; ++n) {
        FichaSocio s;
        s.CodInt = n % 97 == 0 ? 0 : n;
        s.NumSocio = QString::number(n);
        s.Nome = QStringLiteral("Sócio número %1").arg(n);
        s.DataAdmissao = QStringLiteral("01-01-2000");
        s.Estado = n % 13 == 0 ? FichaSocio::EstadoAnulado : FichaSocio::EstadoActivo;
        bytes += recordBytes(s);
    }
    return bytes;
}

struct Filho {
    QProcess processo;
    explicit Filho(const QString& pasta, int etapa = -1) : Filho(pasta, etapa >= 0 ? QString::number(etapa) : QString())
    {}
    Filho(const QString& pasta, const QString& parar)
    {
        QStringList args{pasta};
        if (!parar.isEmpty())
            args << parar;
        processo.start(QStringLiteral(RENUMBER_CHILD), args);
        processo.waitForStarted(20000);
    }
    ~Filho()
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished(20000);
        }
    }
    void matar()
    {
        processo.kill();  // SIGKILL
        processo.waitForFinished(20000);
    }
};

// What a kill may leave.
void verificar(const TempDataFolder& folder, const QByteArray& antigo, const QByteArray& novo, const std::string& quando)
{
    SCOPED_TRACE(quando);
    const QByteArray agora = folder.bytes("socsave.dbf");
    EXPECT_TRUE(agora == antigo || agora == novo) << "a file of " << agora.size() << " bytes, neither old nor new";
    const QMap<QString, QByteArray> copias = backups(folder);
    for (auto it = copias.begin(); it != copias.end(); ++it)
        EXPECT_EQ(it.value(), antigo) << it.key().toStdString() << " is not a whole copy of the old file";
    if (agora == novo) {
        EXPECT_EQ(copias.size(), 1) << "the new file without its backup";
    }
}

}  // namespace

TEST(ReescritaSocios, KilledAtAnyMomentLeavesTheOldFileOrTheNewOneWithItsBackup)
{
    const QByteArray antigo = membros();

    // The run to its end gives the new file and the time a whole run takes.
    QByteArray novo;
    qint64 duracao = 0;
    {
        TempDataFolder folder;
        folder.writeBytes("socsave.dbf", antigo);
        QElapsedTimer t;
        t.start();
        Filho f(folder.path());
        ASSERT_TRUE(f.processo.waitForFinished(60000));
        duracao = t.elapsed();
        ASSERT_EQ(f.processo.exitCode(), 0) << f.processo.readAllStandardOutput().toStdString();
        EXPECT_EQ(f.processo.readAllStandardOutput(), "etapa 0\netapa 1\netapa 2\netapa 3\nfeito\n");
        novo = folder.bytes("socsave.dbf");
        ASSERT_NE(novo, antigo);
        EXPECT_EQ(numSocio(novo, 1), padded("2", 10));
    }

    // Killed at each step: after the backup, mid-write, before and after the rename.
    for (int etapa = 0; etapa <= 3; ++etapa) {
        TempDataFolder folder;
        folder.writeBytes("socsave.dbf", antigo);
        Filho f(folder.path(), etapa);
        const QByteArray esperada = "etapa " + QByteArray::number(etapa);
        QByteArray linha;
        while (linha != esperada && (f.processo.canReadLine() || f.processo.waitForReadyRead(60000)))
            linha = f.processo.readLine().trimmed();
        ASSERT_EQ(linha, esperada);
        f.matar();
        verificar(folder, antigo, novo, "killed at step " + std::to_string(etapa));
        EXPECT_EQ(folder.bytes("socsave.dbf"), etapa < 3 ? antigo : novo);
    }

    // Killed at random moments of a whole run.
    const quint32 semente = QRandomGenerator::global()->generate();
    QRandomGenerator acaso(semente);
    for (int i = 0; i < 12; ++i) {
        TempDataFolder folder;
        folder.writeBytes("socsave.dbf", antigo);
        const int espera = int(acaso.bounded(qint64(duracao * 3 / 2 + 1)));
        Filho f(folder.path());
        QThread::msleep(espera);
        f.matar();
        verificar(folder, antigo, novo, "seed " + std::to_string(semente) + ", killed after " + std::to_string(espera) + " ms");
    }
}

// Killed while its backup copy of the member file was being written (whole,
// about to take its name): the member file is as it was, and what the copy
// left carries the program's mark, so a start clears it once it is an hour
// old; a user's file of a similar name stays.
TEST(ReescritaSocios, ACopyCutByAKillIsClearedAtTheNextStart)
{
    const QByteArray antigo = membros();
    TempDataFolder folder;
    folder.writeBytes("socsave.dbf", antigo);
    folder.writeBytes("socsave.dbf.copia.tmp", "do utilizador");
    Filho f(folder.path(), QStringLiteral("copia"));
    ASSERT_TRUE(f.processo.waitForReadyRead(60000));
    ASSERT_EQ(f.processo.readLine().trimmed(), "copia");
    f.matar();
    EXPECT_EQ(folder.bytes("socsave.dbf"), antigo);
    EXPECT_TRUE(backups(folder).isEmpty());
    const QStringList deixados = QDir(folder.path()).entryList({"SocSave_NumAnt_*.tmp"}, QDir::Files);
    ASSERT_EQ(deixados.size(), 1);
    EXPECT_EQ(folder.bytes(deixados[0]), antigo);

    EXPECT_TRUE(Leftovers::remove(folder.path(), {}, QDateTime::currentDateTime()).isEmpty()) << "too young";
    const QStringList removidos = Leftovers::remove(folder.path(), {}, QDateTime::currentDateTime().addSecs(7200));
    EXPECT_EQ(removidos, QStringList{folder.file(deixados[0])});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"server.inf", "socsave.dbf", "socsave.dbf.copia.tmp"}));
}
