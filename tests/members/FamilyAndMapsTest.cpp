#include "core/files/RecordFile.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/MapaLocalizacao.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

AgregadoFamiliarAntigo oldFamily(int r)
{
    AgregadoFamiliarAntigo a;
    for (int i = 0; i < AgregadoFamiliar::Familiares; ++i) {
        a.NomeFamiliar[i] = QStringLiteral("Familiar %1.%2 João").arg(r).arg(i);
        a.DataNascFamiliar[i] = QStringLiteral("%1-03-2001").arg(i + 10);
        a.Parentesco[i] = QStringLiteral("Irmão");
    }
    return a;
}

void writeOldFile(const TempDataFolder& folder, int records)
{
    QByteArray bytes;
    for (int r = 1; r <= records; ++r)
        bytes += recordBytes(oldFamily(r));
    folder.writeBytes(QStringLiteral("socfam.dbf"), bytes);
}

}  // namespace

TEST(FamilyConversion, OldRecordsBecomeNewRecordsPaddedWithSpaces)
{
    // 3 records (1950 bytes) and 4 records, whose 2600 bytes are also one new record.
    for (int records : {3, 4}) {
        TempDataFolder folder;
        writeOldFile(folder, records);
        ASSERT_EQ(AgregadosFamiliares::ConverterLayoutAntigo(), AgregadosFamiliares::Conversao::Convertido) << records;
        const QByteArray converted = folder.bytes(QStringLiteral("socfam.dbf"));
        ASSERT_EQ(converted.size(), records * AgregadoFamiliar::length);
        EXPECT_EQ(folder.bytes(QStringLiteral("socfam_new.dbf")), converted);
        for (int r = 1; r <= records; ++r) {
            const QByteArrayView rec = QByteArrayView(converted).sliced((r - 1) * AgregadoFamiliar::length, AgregadoFamiliar::length);
            const auto family = recordFromBytes<AgregadoFamiliar>(rec);
            const auto old = oldFamily(r);
            EXPECT_EQ(family.NomeFamiliar, old.NomeFamiliar);
            EXPECT_EQ(family.DataNascFamiliar, old.DataNascFamiliar);
            EXPECT_EQ(family.Parentesco, old.Parentesco);
            EXPECT_EQ(rec.sliced(1600, 1000), QByteArray(1000, ' '));
            EXPECT_EQ(rec[99], ' ');  // names padded with spaces to 100
        }
        // Converted once only.
        EXPECT_EQ(AgregadosFamiliares::ConverterLayoutAntigo(), AgregadosFamiliares::Conversao::NadaAConverter);
        EXPECT_EQ(folder.bytes(QStringLiteral("socfam.dbf")), converted);
    }
}

TEST(FamilyConversion, LeavesFilesNotInTheOldLayoutAlone)
{
    TempDataFolder folder;
    EXPECT_EQ(AgregadosFamiliares::ConverterLayoutAntigo(), AgregadosFamiliares::Conversao::NadaAConverter);

    AgregadoFamiliar f;
    for (int i = 0; i < AgregadoFamiliar::Familiares; ++i)
        f.DataNascFamiliar[i] = QStringLiteral("14-12-2026");
    f.NomeFamiliar[0] = QStringLiteral("Rui");
    const QByteArray current = recordBytes(f);
    folder.writeBytes(QStringLiteral("SOCFAM.DBF"), current);
    EXPECT_EQ(AgregadosFamiliares::ConverterLayoutAntigo(), AgregadosFamiliares::Conversao::NadaAConverter);
    EXPECT_EQ(folder.bytes(QStringLiteral("SOCFAM.DBF")), current);
}

TEST(LocationMaps, LocalityLines)
{
    const LocalidadeMapa l{QStringLiteral("1250,5"), QStringLiteral("300"), QStringLiteral("8200514"), QStringLiteral("Albufeira")};
    EXPECT_EQ(l.linha(), QStringLiteral("\"1250,5\",\"300\",\"8200514\",\"Albufeira\""));
    EXPECT_EQ(LocalidadeMapa::ler(l.linha()), l);
    EXPECT_EQ(LocalidadeMapa::ler(QStringLiteral("1250, 300 ,8200,\"Vila Real, Sul\"")),
              (LocalidadeMapa{QStringLiteral("1250"), QStringLiteral("300"), QStringLiteral("8200"), QStringLiteral("Vila Real, Sul")}));
    EXPECT_FALSE(LocalidadeMapa::ler(QStringLiteral("\"1\",\"2\",\"8200\"")));

    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(1), QStringLiteral("socLocalPortugal.dat"));
    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(2), QStringLiteral("SocMapa2.db_"));
    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(12), QStringLiteral("SocMapa12.db_"));
}
