/*
 * Names are resolved against entries created in a temporary folder: an existing one comes back as
 * spelled on disk, with forward slashes between its parts.
 */
#include "platform/fs/Paths.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

TEST(Paths, ResolvesAnyLetterCaseAndEitherSeparator)
{
    TempDataFolder data;
    QDir().mkdir(QStringLiteral("Circulares"));
    data.writeBytes(QStringLiteral("Circulares/Modelo1.rtf"), "x");
    data.writeBytes(QStringLiteral("socsave.dbf"), "x");

    EXPECT_EQ(Paths::resolve(QStringLiteral("SocSave.DBF")), QStringLiteral("socsave.dbf"));
    EXPECT_EQ(Paths::resolve(QStringLiteral("circulares\\MODELO1.RTF")), QStringLiteral("Circulares/Modelo1.rtf"));
    // A new file is named in lower case, inside the existing folder's spelling.
    EXPECT_EQ(Paths::resolve(QStringLiteral("CIRCULARES\\Nova.RTF")), QStringLiteral("Circulares/nova.rtf"));
    EXPECT_EQ(Paths::resolve(QStringLiteral("SocHis.DB_")), QStringLiteral("sochis.db_"));
    // Both separators split, and neither the doubled slash nor the trailing one leaves an empty
    // part.
    EXPECT_EQ(Paths::split(u"a\\b//c/"), (QStringList{"a", "b", "c"}));
}
