// Every writer that replaces a whole file, on a full disk: the old file stays
// byte-identical and the failure is reported, never taken for success.
#include "core/images/SaveAsJPG.h"
#include "core/startup/Arranque.h"
#include "core/startup/CaminhoFundo.h"
#include "platform/VbError.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {
// Hidden entries are listed too, so a temporary file with a leading dot would show up, and the
// sort by name lets two listings be compared with ==.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

TEST(WholeFileSaves, AFullDiskLeavesEveryOldFileAsItWas)
{
    TempDataFolder data;
    QImage noisy(64, 64, QImage::Format_RGB32);
    // Uneven pixels compress badly, which keeps the JPEG well over the 100 bytes allowed later.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    {
        // The first-run archive: a configuration file larger than the disk allows.
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(data.file("dados_dos_socios.zip")).constData(), ZIP_CREATE, &err);
        // zip_source_buffer is told not to free these bytes and libzip reads them when zip_close
        // runs, so they must outlive the calls that add them.
        static const QByteArray small("subficha"), big(4096, 's');
        // These 8 bytes would fit under the limit; the 4096 of soctipo.dbf do not. The
        // installation case thus checks that subficha.par does not appear when another file of the
        // archive fails.
        zip_file_add(z, "subficha.par", zip_source_buffer(z, small.constData(), small.size(), 0), 0);
        zip_file_add(z, "soctipo.dbf", zip_source_buffer(z, big.constData(), big.size(), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    QDir().mkdir(QStringLiteral("ambiente"));
    struct Case {
        const char* what;
        QString file;  // the file that must stay as it was (absent: must not appear)
        std::function<bool()> save;  // true when the failure was reported
    } cases[] = {
        {"background picture path", CaminhoFundo::Ficheiro(),
         [] { return CaminhoFundo::Gravar(QString(120, u'x')).number == 61; }},
        {"JPEG", data.file("vermelho.jpg"),
         [&] {
             try {
                 SaveAsJPG::GravarJPG(noisy, QStringLiteral("vermelho.jpg"), 80);
             } catch (const VbError& e) {
                 return e.number == 61 && e.description.endsWith(QStringLiteral("o disco está cheio."));
             }
             return false;
         }},
        {"desktop shortcut", data.file("ambiente/Ledora.desktop"),
         [&] {
             return !Arranque::CriarAtalho(QString(200, u'l'), data.file("ambiente"), QStringLiteral("Ledora"), {},
                                           data.path(), 1, 0);
         }},
        {"first-run installation", data.file("subficha.par"),
         [] { return Arranque::InstalarPrimeiraExecucao().resultado == Arranque::Instalacao::Falhou; }},
    };
    // The old JPEG has to be written before the limit applies, and the failed save must leave
    // these 8 bytes in place.
    data.writeBytes(QStringLiteral("vermelho.jpg"), "old jpeg");
    ASSERT_FALSE(CaminhoFundo::Gravar(QStringLiteral("C:\\\\a.jpg")));
    for (const Case& c : cases) {
        const bool existed = QFile::exists(c.file);
        QFile old(c.file);
        // An absent file reads as empty here, so existed is what tells it from a file of no bytes.
        const QByteArray before = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
        old.close();
        const QStringList folderBefore = filesIn(data.path());
        bool reported = false;
        {
            // The inner block confines the limit to the save, and the checks after it run once the
            // object is gone.
            FileSizeLimit full(100);
            ASSERT_TRUE(full.active());
            reported = c.save();
        }
        EXPECT_TRUE(reported) << c.what;
        EXPECT_EQ(QFile::exists(c.file), existed) << c.what;
        QFile after(c.file);
        EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before) << c.what;
        // The listing does not go into subfolders, which is why ambiente gets its own check on the
        // next line.
        EXPECT_EQ(filesIn(data.path()), folderBefore) << c.what;  // nothing half-made left behind
        EXPECT_EQ(filesIn(data.file("ambiente")), QStringList()) << c.what;
    }
    EXPECT_EQ(CaminhoFundo::Ler(), QStringLiteral("C:\\\\a.jpg"));
}
