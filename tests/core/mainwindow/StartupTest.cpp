/*
 * Checks the start-up helpers one group at a time: installing the first-run archive, the captions
 * of the extra-field commands, the birthday and note alerts, the status-bar texts, the desktop
 * shortcut and the stored background path. A test plants its files or passes its values, calls the
 * helper and compares the result, and where files are involved also what is left on disk. Steps
 * inside a test depend on their order, because later expectations build on files that earlier
 * calls wrote or removed.
 */
#include "core/startup/Arranque.h"
#include "core/startup/CaminhoFundo.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/zip/ComponenteZip.h"
#include "tests/core/mainwindow/ZipArchive.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Spelled out instead of taken from Arranque::ArquivoConfiguracao, so changing the name the
// program looks for makes these tests fail.
const QString Archive = QStringLiteral("dados_dos_socios.zip");

}  // namespace

TEST(FirstRun, InstallsOnlyIntoAnEmptyDataFolder)
{
    using R = Arranque::Instalacao;
    // Either data file alone is enough to make the start not a first run, even with an archive
    // waiting. The ledger is planted in capitals, a spelling the check has to accept.
    struct Case {
        const char* name;
        QStringList existing;
        bool archive;
        R::Resultado expected;
        QString message;
    } cases[] = {
        {"members file alone", {"socsave.dbf"}, true, R::NaoEPrimeira, {}},
        {"ledger alone", {"SOCHIS.DB_"}, true, R::NaoEPrimeira, {}},
        {"no archive", {}, false, R::SemArquivo, "Não foi encontrado o ficheiro de configuração."},
        {"archive", {}, true, R::Instalada, "Foram instalados ficheiros de configuração."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        for (const QString& f : c.existing)
            folder.writeBytes(f, "x");
        if (c.archive)
            writeArchive(folder.file(Archive), {"soctipo.dbf", "ajuda/indice.rtf"});
        const R r = Arranque::InstalarPrimeiraExecucao();
        EXPECT_EQ(r.resultado, c.expected);
        EXPECT_EQ(r.mensagem, c.message);
        const bool installed = c.expected == R::Instalada;
        EXPECT_EQ(QFile::exists(folder.file("soctipo.dbf")), installed);
        // writeArchive stores an entry's own name as its content, hence the odd expected text.
        // Without an installation the file is absent and bytes() has to give an empty array.
        EXPECT_EQ(folder.bytes("ajuda/indice.rtf"), installed ? QByteArray("ajuda/indice.rtf") : QByteArray());
        // The archive survives only where it was planted and not used: beside an existing members
        // file it stays, after an installation it is gone, and the row without one has nothing to
        // find.
        EXPECT_EQ(QFile::exists(folder.file(Archive)), c.archive && !installed);
    }
}

// All or nothing: "../x" stands between two ordinary entries, so neither the one before it nor the
// one after it may remain in the folder.
TEST(FirstRun, AHostileArchiveUnpacksNothingAndIsKept)
{
    QTemporaryDir outside;
    // One level below the temporary folder, so that "../x" would land in `outside`, where the test
    // can look for it and QTemporaryDir cleans up.
    const QString data = outside.filePath("dados");
    QDir().mkpath(data);
    const QString previous = QDir::currentPath();
    // Has to come before writeArchive, which is given a relative name. The earlier folder is
    // restored before the expectations because the current folder is shared by the whole process.
    Paths::setCurrent(data);
    writeArchive(Archive, {"soctipo.dbf", "../x", "subficha.par"});

    const Arranque::Instalacao r = Arranque::InstalarPrimeiraExecucao();
    Paths::setCurrent(previous);

    EXPECT_EQ(r.resultado, Arranque::Instalacao::Falhou);
    EXPECT_TRUE(r.mensagem.startsWith("Não foi possível instalar os ficheiros de configuração.")) << r.mensagem.toStdString();
    EXPECT_FALSE(QFile::exists(outside.filePath("x")));
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{Archive});
}

TEST(ExtraFieldCommands, CaptionsInProperCaseAndHiddenWhenUnused)
{
    TempDataFolder folder;
    {
        const auto none = Arranque::ComandosExtra();  // no "subficha.par": all hidden
        for (const auto& c : none)
            EXPECT_EQ(c.estado, Arranque::ComandoExtra::Oculto);
    }
    DataFolderBuilder b;
    // The last argument picks the state: 0 hides the command, 2 leaves it as designed, and the
    // default shows it with its caption.
    b.extraField(1, "DATA DE ENTRADA NO CLUBE   ").extraField(2, "Sócio fundador", 0).extraField(3, "água", 2);
    b.extraField(15, "gRUPO  sanguíneo");
    b.write();
    const auto c = Arranque::ComandosExtra();
    // Fields count from 1 and commands from 0, so field 15 is c[14]. Trailing spaces are dropped
    // from a caption, but the two spaces inside "gRUPO  sanguíneo" stay.
    EXPECT_EQ(c[0].estado, Arranque::ComandoExtra::Visivel);
    EXPECT_EQ(c[0].legenda, "Data De Entrada No Clube");
    EXPECT_EQ(c[1].estado, Arranque::ComandoExtra::Oculto);
    EXPECT_EQ(c[2].estado, Arranque::ComandoExtra::ComoDesenhado);
    EXPECT_EQ(c[14].legenda, "Grupo  Sanguíneo");
}

// Day and month must match exactly and the year of birth is ignored: 29-02-1980 matches 29
// February 2024, while in 2021 neither 28 February nor 1 March stands in for it.
TEST(Alerts, BirthdaysCompareDayAndMonthOfValidMembers)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    b.ficha(b.member("Leap")).DataNascimento = "29-02-1980";
    const int gone = b.member("Gone");
    b.ficha(gone).DataNascimento = "14-07-1990";
    b.cancel(gone);
    b.write();
    EXPECT_TRUE(Arranque::HaAniversarios(QDate(2024, 2, 29)));
    EXPECT_FALSE(Arranque::HaAniversarios(QDate(2021, 2, 28)));
    EXPECT_FALSE(Arranque::HaAniversarios(QDate(2021, 3, 1)));
    EXPECT_FALSE(Arranque::HaAniversarios(QDate(2021, 7, 14)));  // cancelled
}

TEST(Alerts, NotesOfTheDayThatAreNotAnnulled)
{
    TempDataFolder folder;
    EXPECT_FALSE(Arranque::HaNotas(QDate(2021, 3, 5)));  // no notes file
    DataFolderBuilder b;
    const int ana = b.member("Ana");
    // A third argument of 1 annuls the note. No member 99 is built, yet that note must still raise
    // the alert on 7 March.
    b.note(ana, "05-03-2021", 1).note(ana, "06-03-2021").note(99, "07-03-2021");
    b.write();
    EXPECT_FALSE(Arranque::HaNotas(QDate(2021, 3, 5)));  // annulled
    EXPECT_TRUE(Arranque::HaNotas(QDate(2021, 3, 6)));
    EXPECT_TRUE(Arranque::HaNotas(QDate(2021, 3, 7)));
}

// The day of the month is not padded ("1 de Março"), whereas hours, minutes and seconds take two
// digits each.
TEST(StatusBar, LongDateAndClock)
{
    EXPECT_EQ(Arranque::LinhaData(QDate(2020, 12, 25)), "Sexta-Feira, 25 de Dezembro de 2020");
    EXPECT_EQ(Arranque::LinhaData(QDate(2021, 3, 1)), "Segunda-Feira, 1 de Março de 2021");
    EXPECT_EQ(Arranque::LinhaData(QDate(2021, 2, 28)), "Domingo, 28 de Fevereiro de 2021");
    EXPECT_EQ(Arranque::LinhaData(QDate(2021, 1, 2)), "Sábado, 2 de Janeiro de 2021");
    EXPECT_EQ(Arranque::LinhaHora(QTime(7, 5, 9)), "07:05:09");
    EXPECT_EQ(Arranque::LinhaHora(QTime(23, 59, 59)), "23:59:59");
}

TEST(DesktopShortcut, CreatedOnceAndAgainAfterDeletion)
{
    QTemporaryDir desktop;
    const QString target = "/dados/O 100% \"Clube\"/Ledora";
    ASSERT_TRUE(Arranque::CriarAtalho(target, desktop.path(), "Ledora", {}, "/dados/O 100% \"Clube\"", 1, 0));
    const QString entry = desktop.filePath("Ledora.desktop");
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // Two layers of escaping meet here. A quote inside the quoted argument becomes \", and its
    // backslash is doubled again because the value is itself an escaped string; % is doubled since
    // a single one starts a field code. Path takes the folder unchanged.
    EXPECT_TRUE(text.contains("\nExec=\"/dados/O 100%% \\\\\"Clube\\\\\"/Ledora\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=/dados/O 100% \"Clube\"\n"));
    EXPECT_TRUE(QFileInfo(entry).isExecutable());

    EXPECT_FALSE(Arranque::CriarAtalho(target, desktop.path(), "Ledora", {}, "/dados", 1, 0));
    QFile::remove(entry);
    EXPECT_TRUE(Arranque::CriarAtalho(target, desktop.path(), "Ledora", {}, "/dados", 1, 0));
    EXPECT_FALSE(Arranque::CriarAtalho(target, desktop.filePath("missing"), "Ledora", {}, "/dados", 1, 0));
}

TEST(BackgroundPath, StoredAsCountedTextAndRefusedWhenItDoesNotFit)
{
    const QString file = CaminhoFundo::Ficheiro();
    // No temporary folder is set up in this test, so a file from an earlier run has to go before
    // the first reading.
    QFile::remove(file);
    EXPECT_EQ(CaminhoFundo::Ler(), "");
    EXPECT_TRUE(QFile::exists(file));  // made empty on reading

    // Gravar returns true when it refuses a path and false once it has stored it.
    ASSERT_FALSE(CaminhoFundo::Gravar("C:\\Imagens\\Sede ção.jpg"));
    EXPECT_EQ(CaminhoFundo::Ler(), "C:\\Imagens\\Sede ção.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The count is two bytes, low byte first: 0x17 is 23 characters, one byte each in the code
    // page, 25 bytes in all. The length is passed because the zero byte would end the literal
    // early, and the literal is split so that the C does not join the hex escape.
    EXPECT_EQ(f.readAll(), QByteArray("\x17\x00" "C:\\Imagens\\Sede \xE7\xE3o.jpg", 25));
    f.close();

    // 126 characters are the limit; with the count they fill 128 bytes. A refused path leaves the
    // stored one untouched, as the last reading shows.
    const QString longest = "/" + QString(125, u'a');
    EXPECT_FALSE(CaminhoFundo::Gravar(longest));
    EXPECT_EQ(CaminhoFundo::Ler(), longest);
    EXPECT_TRUE(CaminhoFundo::Gravar(longest + "b"));
    EXPECT_TRUE(CaminhoFundo::Gravar("/imagens/\u6D77.jpg"));  // not in the code page
    EXPECT_EQ(CaminhoFundo::Ler(), longest);

    ASSERT_FALSE(CaminhoFundo::Gravar(""));
    EXPECT_EQ(QFileInfo(file).size(), 2);
}

TEST(BackgroundPath, AFileChosenInARootGetsOneSeparator)
{
    const QString sep = QDir::separator();
    // A folder already ending in a separator gets no second one, and the backslash of "C:\" counts
    // as one whatever the platform's own separator is.
    EXPECT_EQ(CaminhoFundo::NaPasta("/", "nada.bmp"), "/nada.bmp");
    EXPECT_EQ(CaminhoFundo::NaPasta("C:\\", "nada.bmp"), "C:\\nada.bmp");
    EXPECT_EQ(CaminhoFundo::NaPasta("/imagens", "azul.bmp"), "/imagens" + sep + "azul.bmp");
}
