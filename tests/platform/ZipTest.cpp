#include "platform/zip/ComponenteZip.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace {
void makeZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        auto* copy = static_cast<char*>(malloc(data.size()));
        memcpy(copy, data.constData(), data.size());
        zip_source_t* s = zip_source_buffer(z, copy, data.size(), 1);
        ASSERT_GE(zip_file_add(z, name.constData(), s, 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}
}  // namespace

TEST(ComponenteZip, PacksAndUnpacks)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("socsave.dbf"), "members");
    data.writeBytes(QStringLiteral("server.inf"), "\xFF\xFF");
    const auto packed = ComponenteZip::CompactarZip(QStringLiteral("copia/backup.zip"),
                                                    {QStringLiteral("socsave.dbf"), QStringLiteral("server.inf")});
    ASSERT_FALSE(packed.ok);  // the folder does not exist: nothing is written
    QDir().mkdir(QStringLiteral("copia"));
    ASSERT_TRUE(ComponenteZip::CompactarZip(QStringLiteral("copia/backup.zip"),
                                            {QStringLiteral("socsave.dbf"), QStringLiteral("server.inf")})
                    .ok);
    QDir().mkdir(QStringLiteral("out"));
    const auto r = ComponenteZip::DescompactarZip(QStringLiteral("copia/backup.zip"), QStringLiteral("out"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(data.bytes(QStringLiteral("out/socsave.dbf")), QByteArray("members"));
    EXPECT_EQ(data.bytes(QStringLiteral("out/server.inf")), QByteArray("\xFF\xFF"));
}

TEST(ComponenteZip, HostileArchiveUnpacksNothing)
{
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("in"));
    for (const QByteArray& bad : {QByteArray("../x"), QByteArray("/tmp/x"), QByteArray("C:/x"),
                                  QByteArray("sub/../../x"), QByteArray("..\\x")}) {
        makeZip(data.file(QStringLiteral("bad.zip")), {{"ok.txt", "fine"}, {bad, "evil"}});
        const auto r = ComponenteZip::DescompactarZip(QStringLiteral("bad.zip"), QStringLiteral("in"));
        EXPECT_FALSE(r.ok) << bad.constData();
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("in/ok.txt")))) << bad.constData();
        EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("x"))));
    }
    data.writeBytes(QStringLiteral("notzip.zip"), "garbage");
    EXPECT_FALSE(ComponenteZip::DescompactarZip(QStringLiteral("notzip.zip"), QStringLiteral("in")).ok);
}
