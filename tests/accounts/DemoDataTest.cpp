#include "accounts/model/LedgerCheck.h"
#include "accounts/model/LedgerRecords.h"
#include "members/model/FichaSocio.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {
DemoData::Options options()
{
    DemoData::Options o;
    o.members = 300;
    o.years = 3;
    o.until = QDate(2026, 12, 14);
    return o;
}
}  // namespace

TEST(DemoData, GeneratesAConsistentRealisticAssociation)
{
    TempDataFolder folder;
    DemoData::Summary summary;
    ASSERT_TRUE(DemoData::generate(options(), &summary));
    EXPECT_EQ(summary.members, 300);
    EXPECT_GT(summary.movements, 300 * 3);
    EXPECT_GT(summary.receipts, 300);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    EXPECT_EQ(ContadorCodInt::UltimoNum(), 300);

    int cancelled = 0;
    std::set<int> birthMonths, categories;
    const RecordFile members(FichaSocio::fileName, FichaSocio::length);
    members.scanFields<&FichaSocio::CodInt, &FichaSocio::Localidade, &FichaSocio::Estado, &FichaSocio::DataNascimento,
                       &FichaSocio::Categoria>([&](qint64 n, const FichaSocio& s) {
        EXPECT_EQ(s.CodInt, n);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{3} \\S")).match(s.Localidade).hasMatch()) << s.Localidade.toStdString();
        cancelled += s.anulado();
        if (!s.DataNascimento.isEmpty())
            birthMonths.insert(s.DataNascimento.mid(3, 2).toInt());
        categories.insert(s.Categoria);
        return true;
    });
    EXPECT_GT(cancelled, 0);
    EXPECT_LT(cancelled, 30);
    EXPECT_EQ(birthMonths.size(), 12u);
    EXPECT_GE(categories.size(), 3u);

    std::set<int> modes;
    RecordFile(MovimentoConta::fileName, MovimentoConta::length).scanFields<&MovimentoConta::CodDescricao>([&](qint64, const MovimentoConta& m) {
        if (m.pagamento())
            modes.insert(int(m.CodDescricao));
        return true;
    });
    EXPECT_GE(modes.size(), 4u);
}

TEST(DemoData, SameSeedSameFolder)
{
    TempDataFolder a;
    ASSERT_TRUE(DemoData::generate(options()));
    TempDataFolder b;
    ASSERT_TRUE(DemoData::generate(options()));
    const QStringList files = QDir(a.path()).entryList(QDir::Files);
    EXPECT_GE(files.size(), 18);
    for (const QString& f : files)
        EXPECT_TRUE(a.bytes(f) == b.bytes(f)) << f.toStdString();
}

TEST(DemoData, AFullDiskIsReported)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TempDataFolder folder;
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), folder.file(QStringLiteral("sochis.db_"))));
    QString error;
    EXPECT_FALSE(DemoData::generate(options(), nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("could not write the account files"));
}
