/*
 * Exercises the file helpers on real files: existence and reading, path handling, searches,
 * temporary files, disk figures and the zipped backup. Tests that need files create a
 * TempDataFolder first, and relative names then resolve inside it, so it must exist before any
 * QDir or helper call. Failures are checked by type and often by their exact Portuguese text.
 * Tests about permissions run their body as an unprivileged user.
 */
#include "core/files/GerirFicheiros.h"
#include "platform/VbError.h"
#include "platform/zip/ComponenteZip.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace GerirFicheiros;

TEST(GerirFicheiros, FicheiroExiste)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socsave.dbf"), "x");
    QDir().mkdir(QStringLiteral("pasta"));
    EXPECT_FALSE(FicheiroExiste(QString()));
    // Surrounding spaces are trimmed, and the next line shows that letter case is ignored even
    // where the file system tells cases apart.
    EXPECT_TRUE(FicheiroExiste(QStringLiteral("  socsave.dbf ")));
    EXPECT_TRUE(FicheiroExiste(QStringLiteral("SOCSAVE.DBF")));
    EXPECT_FALSE(FicheiroExiste(QStringLiteral("sochis.db_")));
    // A folder in a file's place is there, and cannot be used: never missing.
    try {
        FicheiroExiste(QStringLiteral("pasta"));
        ADD_FAILURE() << "a folder was taken for a missing file";
    } catch (const RaisedFailure& e) {
        EXPECT_EQ(e.failure.text, QStringLiteral("\"pasta\" é uma pasta, não um ficheiro."));
    }
    // Existencia reports the folder as a state, where FicheiroExiste raises a failure for the same
    // name.
    EXPECT_TRUE(Existencia(QStringLiteral("pasta")).folder());
}

// There, but not to be read by this account: a file with no permissions, a
// file in a folder that may not be entered. Never taken for a missing one.
TEST(GerirFicheiros, AFileThatCannotBeReadIsThere)
{
    // Permission bits do not stop root, so the checks below mean something only under an ordinary
    // account. The process that gets false has nothing left to do.
    if (!UnprivilegedUser::runHere())
        return;  // ran as nobody in a child; its result is reported
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socobs.db_"), "x");
    QFile::setPermissions(QStringLiteral("socobs.db_"), {});
    QDir().mkdir(QStringLiteral("fechada"));
    data.writeBytes(QStringLiteral("fechada/a.dbf"), "x");
    // Read without execute lets the folder be listed but not entered, so a.dbf cannot be reached.
    // The file has to be written before this, since afterwards it could not be created.
    QFile::setPermissions(QStringLiteral("fechada"), QFile::ReadOwner);
    const QString negada = QStringLiteral("Não foi possível ler o ficheiro \"%1\": permissão de acesso negada.");
    for (const QString& nome : {QStringLiteral("socobs.db_"), QStringLiteral("fechada/a.dbf")}) {
        // Existencia returns the unusable state without throwing; FicheiroExiste and LerFicheiro
        // raise the same message for the same file.
        EXPECT_EQ(Existencia(nome).state, FileAccess::Existence::Unusable) << nome.toStdString();
        try {
            FicheiroExiste(nome);
            ADD_FAILURE() << nome.toStdString() << " was taken for a missing file";
        } catch (const RaisedFailure& e) {
            EXPECT_EQ(e.failure.text, negada.arg(nome));
        }
        try {
            LerFicheiro(nome);
            ADD_FAILURE() << nome.toStdString() << " was read as empty";
        } catch (const RaisedFailure& e) {
            EXPECT_EQ(e.failure.text, negada.arg(nome));
        }
    }
    // A file that really is missing is no failure: LerFicheiro returns normally with existed
    // false.
    EXPECT_FALSE(LerFicheiro(QStringLiteral("sochis.db_")).existed);
    // Without these permissions the folder's contents could not be deleted afterwards.
    QFile::setPermissions(QStringLiteral("fechada"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(GerirFicheiros, ProximoRegisto)
{
    struct Case { qint64 length; double recLen; qint32 expected; };
    // The result is length / recLen + 1, rounded with halves going to the even number: 590 / 118 +
    // 1 is 6, 15 / 10 + 1 = 2.5 gives 2, and 17 / 10 + 1 = 2.7 gives 3. A zero record length or a
    // negative file length gives 0, which is no valid record number.
    const Case cases[] = {{0, 118, 1}, {118 * 5, 118, 6}, {15, 10, 2}, {17, 10, 3}, {100, 0, 0}, {-1, 10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ProximoRegisto(c.length, c.recLen), c.expected) << c.length << "/" << c.recLen;
}

TEST(GerirFicheiros, PartsOfPaths)
{
    EXPECT_EQ(PastaDoCaminho(QStringLiteral("socsave.dbf")), QString());
    // The folder part keeps its final separator, and both slash styles are recognised. A bare file
    // name has an empty folder part.
    EXPECT_EQ(PastaDoCaminho(QStringLiteral("C:\\Ledora\\dados\\a.dbf")), QStringLiteral("C:\\Ledora\\dados\\"));
    EXPECT_EQ(PastaDoCaminho(QStringLiteral("/home/a/b.txt")), QStringLiteral("/home/a/"));
    // A path that ends in a separator has no file name; elsewhere the spaces around the name are
    // trimmed.
    EXPECT_EQ(NomeDoFicheiro(QStringLiteral("C:\\Ledora\\")), QString());
    EXPECT_EQ(NomeDoFicheiro(QStringLiteral("C:\\Ledora\\ a.dbf ")), QStringLiteral("a.dbf"));
    EXPECT_EQ(NomeDoFicheiro(QStringLiteral(" b.dbf ")), QStringLiteral("b.dbf"));
    QString p = QStringLiteral("/x");
    EXPECT_EQ(ComBarraFinal(p), QStringLiteral("/x/"));
    // ComBarraFinal also changes its argument, so the caller's variable gains the separator along
    // with the result.
    EXPECT_EQ(p, QStringLiteral("/x/"));
    EXPECT_EQ(ComBarraFinal2(QStringLiteral("C:\\x\\")), QStringLiteral("C:\\x\\"));
}

TEST(GerirFicheiros, CaminhoRelativo)
{
    QString base = QStringLiteral("C:\\Ledora\\Mapas");
    // The prefix is matched without regard to case, and the rest keeps the spelling of the path
    // passed in.
    EXPECT_EQ(CaminhoRelativo(QStringLiteral("c:\\ledora\\mapas\\lisboa.jpg"), base), QStringLiteral("lisboa.jpg"));
    // The call adds the missing separator to base itself, so the two calls below start from the
    // changed value.
    EXPECT_TRUE(base.endsWith(u'/') || base.endsWith(u'\\'));
    EXPECT_EQ(CaminhoRelativo(QStringLiteral("D:\\outro\\x.jpg"), base), QStringLiteral("D:\\outro\\x.jpg"));
    // Here the base occurs inside the path but not at its start, which gives an empty string. A
    // path that does not contain it at all comes back whole, as above.
    EXPECT_EQ(CaminhoRelativo(QStringLiteral("E:\\C:\\Ledora\\Mapas\\x.jpg"), base), QString());
}

TEST(GerirFicheiros, NomeAbreviado)
{
    // Two names are kept, and a particle such as "da" does not use up a place: "Maria da Silva
    // Santos" keeps "Maria da Silva ". The trailing space stays when something was cut off; a name
    // with nothing to cut is returned as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Ana Maria Costa", "Ana Maria "},
        {"Maria da Silva Santos", "Maria da Silva "},
        {"José de Sousa", "José de Sousa"},
        {"Rui Costa", "Rui Costa"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NomeAbreviado(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(GerirFicheiros, SpecialFoldersAreWholePathsEndingInASeparator)
{
    EXPECT_TRUE(PastaWindows().endsWith(u'/'));
    EXPECT_GT(PastaWindows().size(), 19);
    EXPECT_TRUE(PastaSistema().startsWith(PastaWindows()));
    EXPECT_TRUE(QFileInfo(PastaSistema()).isDir());
    EXPECT_FALSE(PastaEspecial(CSIDL_DESKTOP).isEmpty());
    // An unknown folder number gives an empty string, not an error.
    EXPECT_TRUE(PastaEspecial(999).isEmpty());
}

TEST(GerirFicheiros, FicheiroTemporarioIsNewPrivateAndUnique)
{
    QSet<QString> names;
    for (int i = 0; i < 20; ++i) {
        // The call creates the file as well as naming it. All twenty stay on disk until the end,
        // so each new name has to avoid the earlier ones.
        const QString name = FicheiroTemporario();
        ASSERT_FALSE(name.isEmpty());
        const QString base = QFileInfo(name).fileName();
        EXPECT_TRUE(base.startsWith(QStringLiteral("CRV")) && base.endsWith(QStringLiteral(".tmp"))) << base.toStdString();
        // "CRV" and ".tmp" take 7 characters, so this cuts out the middle: for CRV123.tmp, mid(3,
        // 3) is 123.
        EXPECT_LT(base.mid(3, base.size() - 7).toInt(), 999999);
        EXPECT_TRUE(QFileInfo::exists(name));
        EXPECT_EQ(QFileInfo(name).size(), 0);
        struct stat st;
        ASSERT_EQ(stat(QFile::encodeName(name).constData(), &st), 0);
        // Only the owner may read and write; the mask drops the file type bits from st_mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(stat(QFile::encodeName(QFileInfo(name).path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);  // nobody else can list or plant files
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20);
    for (const QString& n : names)
        QFile::remove(n);
}

TEST(GerirFicheiros, Searches)
{
    TempDataFolder data;
    QDir().mkpath(QStringLiteral("raiz/a/b"));
    QDir().mkpath(QStringLiteral("raiz/.escondida"));
    QDir().mkpath(QStringLiteral("raiz/c"));
    data.writeBytes(QStringLiteral("raiz/a/b/CRV_LED2020.EXE"), "x");
    data.writeBytes(QStringLiteral("raiz/.escondida/alvo.txt"), "x");
    data.writeBytes(QStringLiteral("raiz/c/alvo.txt"), "x");

    QString folder = QStringLiteral("raiz");
    // The name matches in any case, but the path returned has the spelling found on disk.
    EXPECT_EQ(ProcurarFicheiroPastas(folder, QStringLiteral("crv_led2020.exe")),
              QStringLiteral("raiz/a/b/CRV_LED2020.EXE"));
    EXPECT_EQ(folder, QStringLiteral("raiz/"));
    // The search appends a separator to folder, as just checked, so each call gets a fresh value.
    folder = QStringLiteral("raiz");
    // Two files have this name at the same depth; the one in the hidden folder must not be the
    // answer.
    EXPECT_EQ(ProcurarFicheiroPastas(folder, QStringLiteral("alvo.txt")), QStringLiteral("raiz/c/alvo.txt"));
    folder = QStringLiteral("raiz");
    EXPECT_EQ(ProcurarFicheiroPastas(folder, QStringLiteral("nada.txt")), QString());

    // Breadth-first: the shallower match wins and hidden folders are entered.
    data.writeBytes(QStringLiteral("raiz/.escondida/so_aqui.dat"), "x");
    EXPECT_EQ(ProcurarFicheiroDisco(QStringLiteral("SO_AQUI.DAT"), QStringLiteral("raiz")),
              QStringLiteral("raiz/.escondida/so_aqui.dat"));
    EXPECT_EQ(ProcurarFicheiroDisco(QStringLiteral("nada.txt"), QStringLiteral("raiz")), QString());

    QString missing = QStringLiteral("nao_existe");
    // This search raises an error when the starting folder does not exist, where the others return
    // an empty string for a file they cannot find.
    EXPECT_THROW(ProcurarFicheiro::ProcurarFicheiro(missing, QStringLiteral("x")), VbError);
}

TEST(GerirFicheiros, DepthFirstSearchEntersFoldersTheUserCannotWrite)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    QDir().mkpath(QStringLiteral("raiz/a_fechada"));
    QDir().mkpath(QStringLiteral("raiz/b_instalado/bin"));
    data.writeBytes(QStringLiteral("raiz/b_instalado/bin/crv_led2020.exe"), "x");
    // Read and execute are enough to list and enter a folder. A search that also asked for write
    // permission would miss the program under b_instalado.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
    QFile::setPermissions(data.file("raiz/b_instalado/bin"), readOnly);
    QFile::setPermissions(data.file("raiz/b_instalado"), readOnly);
    QFile::setPermissions(data.file("raiz/a_fechada"), {});

    // The trailing backslash is accepted and comes out as a forward slash in the result.
    QString folder = QStringLiteral("raiz\\");
    const QString found = ProcurarFicheiroPastas(folder, QStringLiteral("CRV_LED2020.EXE"));
    QString strict = QStringLiteral("raiz");
    // The strict search fails on the folder it cannot open, while ProcurarFicheiroPastas passes
    // over it and goes on to b_instalado.
    EXPECT_THROW(ProcurarFicheiro::ProcurarFicheiro(strict, QStringLiteral("crv_led2020.exe")), VbError);  // "a_fechada"

    // Deleting entries needs write permission on their folder, so it is given back before the
    // temporary folder goes away.
    for (const char* f : {"raiz/a_fechada", "raiz/b_instalado", "raiz/b_instalado/bin"})
        QFile::setPermissions(data.file(f), readOnly | QFile::WriteOwner);
    EXPECT_EQ(found, QStringLiteral("raiz/b_instalado/bin/crv_led2020.exe"));
}

TEST(GerirFicheiros, NomeDoVolumePassesTheSystemErrorOn)
{
    QString missing = QStringLiteral("/nao/existe/");
    try {
        NomeDoVolume(missing);
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // The system's own error number arrives unchanged in the exception, and the description
        // repeats it.
        EXPECT_EQ(e.number, ENOENT);
        EXPECT_EQ(e.description, QStringLiteral("A system call returned an error code of %1").arg(ENOENT));
    }
}

TEST(GerirFicheiros, FoldersAndSpace)
{
    TempDataFolder data;
    CriarPastas(QStringLiteral("um\\dois\\tres"));
    EXPECT_TRUE(EPasta(QStringLiteral("um/dois/tres")));
    // Backslashes and a different letter case still lead to the folder created above as um/dois.
    EXPECT_TRUE(EPastaTexto(QStringLiteral("UM\\DOIS")));
    EXPECT_FALSE(EPasta(QStringLiteral("nada")));
    data.writeBytes(QStringLiteral("f.txt"), "abc");
    // f.txt is a file, so no folder can be made beneath it and the call must throw.
    EXPECT_THROW(CriarPastas(QStringLiteral("f.txt/sub")), VbError);
    // An existing file is emptied, not refused: its 3 bytes become 0.
    EXPECT_TRUE(CriarFicheiroVazio(QStringLiteral("f.txt")));
    EXPECT_EQ(QFileInfo(data.file("f.txt")).size(), 0);
    // Free space is a 64-bit count: no overflow past 2 GiB.
    // Other work on the machine moves the figure between two readings.
    EXPECT_NEAR(double(EspacoLivreBytes(QStringLiteral("C"))), double(EspacoEmDisco::EspacoLivre(QStringLiteral("."))),
                256.0 * 1024 * 1024);
    EXPECT_GT(EspacoEmDisco::TamanhoDisco(QStringLiteral(".")), 0);
    QString drive = QStringLiteral("C");
    NomeDoVolume(drive);
    // The bare drive letter is completed in the caller's variable.
    EXPECT_EQ(drive, QStringLiteral("C:\\"));
}

TEST(GerirFicheiros, CopiaSegurancaZipPacksTheDataFiles)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socsave.dbf"), "m");
    data.writeBytes(QStringLiteral("sochis.db_"), "h");
    data.writeBytes(QStringLiteral("server.inf"), "s");
    data.writeBytes(QStringLiteral("notas.txt"), "t");
    // An empty string means success; otherwise the result is the message to show. The folder
    // copias does not exist yet, so the call has to create it.
    EXPECT_EQ(CopiaSegurancaZip(QStringLiteral("copias/dados.zip")), QString());
    EXPECT_TRUE(QFileInfo::exists(data.file("copias/dados.zip")));
    QDir().mkdir(QStringLiteral("check"));
    const auto r = ComponenteZip::DescompactarZip(QStringLiteral("copias/dados.zip"), QStringLiteral("check"));
    ASSERT_TRUE(r.ok);
    QStringList got = r.ficheiros;
    // Sorted so that the check does not depend on the order inside the archive. notas.txt must be
    // absent, as it is not a data file.
    got.sort();
    EXPECT_EQ(got, (QStringList{"server.inf", "sochis.db_", "socsave.dbf"}));
}

TEST(GerirFicheiros, CopiaSegurancaZipLeavesLinksOutAndReplacesTheCopyOnlyWhenWhole)
{
    TempDataFolder outside;
    outside.writeBytes(QStringLiteral("privado.dat"), "private");
    // Created after outside, so relative names resolve here and the private file lies beyond the
    // folder being packed.
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socsave.dbf"), "m");
    data.writeBytes(QStringLiteral("sochis.db_"), "h");
    ASSERT_TRUE(QFile::link(outside.file("privado.dat"), data.file("segredo.dat")));
    QDir().mkdir(QStringLiteral("copias"));
    // What a backup cut short by a crash left behind.
    data.writeBytes(QStringLiteral("copias/dados.zip.part"), "half");
    data.writeBytes(QStringLiteral("copias/dados.zip.part.Xy12Zw"), "half");

    ASSERT_EQ(CopiaSegurancaZip(QStringLiteral("copias/dados.zip")), QString());
    // A successful backup also clears both leftovers, leaving only the finished archive.
    EXPECT_EQ(QDir(data.file("copias")).entryList(QDir::Files), QStringList{"dados.zip"});
    QDir().mkdir(QStringLiteral("check"));
    const auto r = ComponenteZip::DescompactarZip(QStringLiteral("copias/dados.zip"), QStringLiteral("check"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(QDir(data.file("check")).entryList(QDir::Files), (QStringList{"sochis.db_", "socsave.dbf"}));

    const QByteArray copy = data.bytes("copias/dados.zip");
    QByteArray incompressible(8192, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run. fillRange counts 32-bit values, so 8192
    // bytes are 2048 of them. Random data hardly shrinks, which keeps the new archive well above
    // the limit set below.
    QRandomGenerator(42).fillRange(reinterpret_cast<quint32*>(incompressible.data()), incompressible.size() / 4);
    data.writeBytes(QStringLiteral("socsave.dbf"), incompressible);
    QString erro;
    {
        // Writes past 2048 bytes fail while this object lives. The block ends it before the
        // checks, and socsave.dbf had to be written beforehand because it is larger than that.
        FileSizeLimit full(2048);
        ASSERT_TRUE(full.active());
        erro = CopiaSegurancaZip(QStringLiteral("copias/dados.zip"));
    }
    EXPECT_TRUE(erro.contains(QStringLiteral("o disco está cheio"))) << erro.toStdString();
    // The system's English text must not reach the user; "rror" catches both "Error" and "error".
    EXPECT_FALSE(erro.contains(QStringLiteral("File too large")) || erro.contains(QStringLiteral("rror"))) << erro.toStdString();
    // The failed attempt leaves the earlier archive byte for byte as it was, and no partial file
    // beside it.
    EXPECT_EQ(data.bytes("copias/dados.zip"), copy);
    EXPECT_EQ(QDir(data.file("copias")).entryList(QDir::Files), QStringList{"dados.zip"});

    // A folder with nothing to pack says so and keeps the copy it has.
    TempDataFolder empty;
    empty.writeBytes(QStringLiteral("notas.txt"), "t");
    QDir().mkdir(QStringLiteral("copias"));
    empty.writeBytes(QStringLiteral("copias/dados.zip"), copy);
    EXPECT_TRUE(CopiaSegurancaZip(QStringLiteral("copias/dados.zip")).contains(QStringLiteral("Não há ficheiros de dados")));
    EXPECT_EQ(empty.bytes("copias/dados.zip"), copy);
}
