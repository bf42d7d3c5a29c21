#include "core/files/RecordFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UnprivilegedUser.h"

#include <gtest/gtest.h>

namespace {
struct Sample {
    static constexpr int length = 24;
    qint16 Tipo = 0;
    qint32 Numero = 0;
    float Valor32 = 0;
    double Valor = 0;
    QString Nome;
    template <class IO> void fields(IO& io)
    {
        io.i16(Tipo);
        io.i32(Numero);
        io.f32(Valor32);
        io.f64(Valor);
        io.text(Nome, 6);
    }
};
}  // namespace

TEST(RecordFile, OneShortWriteMakesATwoByteFile)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("server.inf"));
    ASSERT_TRUE(f.isOpen());
    EXPECT_TRUE(QFile::exists(data.file("server.inf")));  // created empty on open
    EXPECT_EQ(f.size(), 0);
    RecordWriter w;
    w.i16(-1);
    ASSERT_TRUE(f.writeBytes(1, w.data()));
    EXPECT_EQ(data.bytes("server.inf"), QByteArray("\xFF\xFF", 2));
}

TEST(RecordFile, ReadsPastTheEndAsZerosAndEmptyTexts)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("x.db_"), Sample::length);
    Sample s;
    s.Tipo = 7;
    s.Nome = QStringLiteral("Ana");
    ASSERT_TRUE(f.write(1, s));
    const Sample past = f.read<Sample>(5);
    EXPECT_EQ(past.Tipo, 0);
    EXPECT_EQ(past.Valor, 0.0);
    EXPECT_TRUE(past.Nome.isEmpty());
    EXPECT_EQ(f.readRecord(3), QByteArray(Sample::length, '\0'));
}

TEST(RecordFile, FieldsLieBackToBackLittleEndianWithPaddedTexts)
{
    TempDataFolder data;
    Sample s{3, 0x01020304, 1.5f, -2.25, QStringLiteral("Joãozinho")};
    RecordFile f(QStringLiteral("SAMPLE.DB_"), Sample::length);
    ASSERT_TRUE(f.write(2, s));
    const QByteArray bytes = data.bytes("sample.db_");  // created in lower case
    ASSERT_EQ(bytes.size(), 2 * Sample::length);
    const QByteArray rec = bytes.mid(Sample::length);
    EXPECT_EQ(rec.mid(0, 2), QByteArray("\x03\x00", 2));
    EXPECT_EQ(rec.mid(2, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(rec.mid(18, 6), QByteArray("Jo\xE3ozi"));  // cut at its width
    const Sample back = f.read<Sample>(2);
    EXPECT_EQ(back.Numero, s.Numero);
    EXPECT_EQ(back.Valor32, 1.5f);
    EXPECT_EQ(back.Valor, -2.25);
    EXPECT_EQ(back.Nome, QStringLiteral("Joãozi"));

    Sample shortName;
    shortName.Nome = QStringLiteral("  7");
    ASSERT_TRUE(f.write(1, shortName));
    EXPECT_EQ(data.bytes("sample.db_").mid(18, 6), QByteArray("  7   "));
    EXPECT_EQ(f.read<Sample>(1).Nome, QStringLiteral("  7"));  // leading blanks kept
}

TEST(RecordFile, OpensExistingFileInAnyCase)
{
    TempDataFolder data;
    data.writeBytes(QStringLiteral("SocSave.dbf"), QByteArray("\x05\x00", 2));
    RecordFile f(QStringLiteral("socsave.DBF"), 2);
    EXPECT_EQ(f.path(), QStringLiteral("SocSave.dbf"));
    EXPECT_EQ(f.readRecord(1), QByteArray("\x05\x00", 2));
}

TEST(RecordFile, TaggedValuesRoundTrip)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("pos2996.db_"));
    const QString text124(124, u'ç');
    const TaggedValue values[] = {std::monostate{}, qint16(-2), qint32(100000), 1.25f, 3.5, text124};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(f.writeTagged(i + 1, values[i])) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.readTagged(i + 1), values[i]) << i;
    EXPECT_EQ(f.readRecord(2).left(4), QByteArray("\x02\x00\xFE\xFF", 4));
    EXPECT_EQ(f.readRecord(6).left(4), QByteArray("\x08\x00\x7C\x00", 4));
    // 125 characters would spill into the next record.
    EXPECT_FALSE(f.writeTagged(7, QString(125, u'x')));
    EXPECT_EQ(f.readTagged(9), TaggedValue(std::monostate{}));
}

TEST(RecordFile, ScanVisitsEveryRecordIncludingAShortLastOne)
{
    TempDataFolder data;
    const int length = 10;
    QByteArray content;
    for (int i = 1; i <= 1000; ++i)
        content += QByteArray::number(i).leftJustified(length, ' ');
    content += "end";  // a short last record
    data.writeBytes(QStringLiteral("big.db_"), content);
    RecordFile f(QStringLiteral("big.db_"), length);
    EXPECT_EQ(f.recordCount(), 1001);
    qint64 seen = 0;
    f.scan(
        [&](qint64 n, QByteArrayView rec) {
            ++seen;
            if (n <= 1000)
                EXPECT_EQ(rec.toByteArray().trimmed().toInt(), n);
            else
                EXPECT_EQ(rec.toByteArray(), QByteArray("end\0\0\0\0\0\0\0", 10));
            return true;
        },
        64);  // tiny blocks to cross block boundaries
    EXPECT_EQ(seen, 1001);
    qint64 stoppedAt = 0;
    f.scan([&](qint64 n, QByteArrayView) { stoppedAt = n; return n < 5; });
    EXPECT_EQ(stoppedAt, 5);
}

TEST(RecordFile, ProximoRegistoRoundsHalvesToEven)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("n.db_"), 10);
    EXPECT_EQ(f.ProximoRegisto(), 1);
    ASSERT_TRUE(f.writeBytes(3, QByteArray(10, 'x')));
    EXPECT_EQ(f.ProximoRegisto(), 4);
}

TEST(RecordFile, ReadOnlyFileReadsButRefusesWrites)
{
    if (!UnprivilegedUser::runHere())
        return;
    TempDataFolder data;
    data.writeBytes(QStringLiteral("ro.db_"), "abc");
    QFile::setPermissions(data.file("ro.db_"), QFile::ReadOwner);
    RecordFile f(QStringLiteral("ro.db_"), 3);
    EXPECT_FALSE(f.isWritable());
    EXPECT_EQ(f.readRecord(1), QByteArray("abc"));
    EXPECT_FALSE(f.writeBytes(1, "xyz"));
}

TEST(RecordFile, AWriteCutShortByAFullDiskIsReported)
{
    TempDataFolder data;
    RecordFile f(QStringLiteral("cheio.db_"), 100);
    ASSERT_TRUE(f.writeBytes(1, QByteArray(100, 'a')));
    {
        FileSizeLimit full(150);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(f.writeBytes(2, QByteArray(100, 'b')));
        EXPECT_FALSE(f.writeTagged(3, 1.5));
    }
    EXPECT_EQ(f.readRecord(1), QByteArray(100, 'a'));  // what was there stays whole
}
