/*
 * Exercises the one-time conversion of the family file from 650-byte old records to 2600-byte
 * current ones, the judging of which layout a file has, and the text form of map localities. The
 * helpers build raw record images from short lists of people, and the family tests write these
 * into a temporary folder, run the converter or open the file, then compare bytes and decoded
 * fields. The converter takes no path, so the folder has to exist and hold its file before the
 * call. File lengths matter throughout: 2600 is also four times 650, so length alone often cannot
 * tell the layouts apart.
 */
#include "core/files/RecordFile.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/MapaLocalizacao.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct Familiar {
    const char* nome;
    const char* data;
    const char* parentesco;
};

// A record as a family window writes it: the given family members first, every
// other row blank with the day's date (`blankDates` false: blank dates too).
// Texts are padded with spaces; an old record has no unused bytes, a current
// one ends in 1000 zero bytes.
template <class R> QByteArray familyRecord(std::initializer_list<Familiar> people, bool blankDates = true)
{
    R r;
    int i = 0;
    // The list must not be longer than the record's rows, as the index is not checked here. The
    // count carries on into the next loop, which fills only the rows after the last given person.
    for (const Familiar& f : people) {
        r.NomeFamiliar[i] = QString::fromUtf8(f.nome);
        r.DataNascFamiliar[i] = QString::fromUtf8(f.data);
        r.Parentesco[i] = QString::fromUtf8(f.parentesco);
        ++i;
    }
    for (; i < AgregadoFamiliar::Familiares; ++i)
        r.DataNascFamiliar[i] = blankDates ? QStringLiteral("14-03-2009") : QString();
    return recordBytes(r);
}
QByteArray oldRec(std::initializer_list<Familiar> people, bool blankDates = true)
{
    return familyRecord<AgregadoFamiliarAntigo>(people, blankDates);
}
QByteArray newRec(std::initializer_list<Familiar> people) { return familyRecord<AgregadoFamiliar>(people); }
// Stands for records never written. In old files the length is a multiple of 650, so hole(1950) is
// three empty records; hole(2600) is one current record.
QByteArray hole(int length) { return QByteArray(length, '\0'); }

const Familiar maria{"Maria Fernanda Sousa", "12-05-1998", "Filha"};
const Familiar joao{"João Sousa", "03-11-1971", "Cônjuge"};
const Familiar avo{"Albertina Rosa da Conceição Gonçalves", "30-01-1931", "Sogra"};

}  // namespace

TEST(FamilyConversion, OldFilesAreConvertedWhateverTheirRecordCount)
{
    // Differs from both a hole and oldRec({}): it holds padded text rather than zero bytes, yet
    // has no date in any row to hint at the layout.
    const QByteArray allBlank = oldRec({}, false);
    // Three old records make 1950 bytes, which is no multiple of 2600, but four make 2600 and
    // eight make 5200, the lengths of one and two current records. Those files can be recognised
    // only by their content, and some begin with a hole or a blank record that offers no date.
    const QByteArray files[] = {
        oldRec({maria, joao}) + hole(650) + oldRec({avo}),                                         // 3 records
        hole(650) + oldRec({joao}) + hole(650) + oldRec({maria, joao, avo}),                       // 4
        oldRec({maria}) + oldRec({joao, avo}) + oldRec({}) + oldRec({avo}, false),                 // 4, no holes
        oldRec({maria}) + hole(1950) + oldRec({}) + hole(1300) + oldRec({joao}),                   // 8
        allBlank + oldRec({maria}) + hole(650) + allBlank + oldRec({}) + allBlank + allBlank + oldRec({avo}),  // 8
    };
    int n = 0;
    for (const QByteArray& old : files) {
        SCOPED_TRACE(n++);
        TempDataFolder folder;
        folder.writeBytes(QStringLiteral("socfam.dbf"), old);
        const auto r = AgregadosFamiliares::ConverterLayoutAntigo();
        ASSERT_EQ(r.estado, AgregadosFamiliares::Conversao::Convertido) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, QStringLiteral("Finalizado"));
        const QByteArray converted = folder.bytes(QStringLiteral("socfam.dbf"));
        const int records = int(old.size()) / 650;
        // Has to be an ASSERT, because the loop below slices the converted bytes at k * 2600 and a
        // shorter file would be read out of range.
        ASSERT_EQ(converted.size(), records * 2600);
        EXPECT_EQ(folder.bytes(QStringLiteral("socfam_new.dbf")), converted);
        for (int k = 0; k < records; ++k) {
            // Record k keeps its position, holes included: k = 2 is read from byte 1300 of the old
            // file and from byte 5200 of the converted one.
            const QByteArrayView rec = QByteArrayView(converted).sliced(k * 2600, 2600);
            const auto was = recordFromBytes<AgregadoFamiliarAntigo>(QByteArrayView(old).sliced(k * 650, 650));
            const auto now = recordFromBytes<AgregadoFamiliar>(rec);
            EXPECT_EQ(now.NomeFamiliar, was.NomeFamiliar);
            EXPECT_EQ(now.DataNascFamiliar, was.DataNascFamiliar);
            EXPECT_EQ(now.Parentesco, was.Parentesco);
            // The converter fills the last 1000 bytes with spaces where newRec leaves zeros, so
            // the layout check must accept both kinds of ending.
            EXPECT_EQ(rec.sliced(1600), QByteArray(1000, ' '));
            EXPECT_EQ(rec[99], ' ');  // names padded with spaces to 100
        }
        // Converted once only.
        EXPECT_EQ(AgregadosFamiliares::ConverterLayoutAntigo().estado, AgregadosFamiliares::Conversao::NadaAConverter);
        EXPECT_EQ(folder.bytes(QStringLiteral("socfam.dbf")), converted);
    }
}

TEST(FamilyConversion, CurrentFilesAndFilesOfUnknownLayoutAreLeftAlone)
{
    QByteArray notADate = newRec({{"Rui", "desconhecida", ""}, {"Ana", "nascida 1990", ""}});
    using C = AgregadosFamiliares::Conversao;
    struct Case {
        QByteArray file;
        C expected;
    } cases[] = {
        {notADate, C::NadaAConverter},                                             // 2600 = 4 old records
        {notADate + hole(2600) + newRec({}) + newRec({{"Rui", "x", ""}}), C::NadaAConverter},
        {newRec({joao, avo}) + newRec({}), C::NadaAConverter},
        {QByteArray(2600, ' '), C::FormatoDesconhecido},                           // nothing tells
        {newRec({maria, joao}).left(1950), C::FormatoDesconhecido},                // a current file cut short
        {QByteArray(), C::NadaAConverter},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        TempDataFolder folder;
        // The results of unknown layout show that the file is found under its upper-case name too.
        folder.writeBytes(QStringLiteral("SOCFAM.DBF"), c.file);
        const auto r = AgregadosFamiliares::ConverterLayoutAntigo();
        EXPECT_EQ(r.estado, c.expected) << r.mensagem.toStdString();
        // An empty file is exempt from the wording, though it still counts as nothing to convert.
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Nada foi convertido")) || c.file.isEmpty()) << r.mensagem.toStdString();
        EXPECT_EQ(folder.bytes(QStringLiteral("SOCFAM.DBF")), c.file);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("socfam_new.dbf"))));
    }
    // A converted file, whose unused bytes are spaces, is not converted again;
    // nor is one without birth dates whose fifth family member's name is a date
    // (it lies where the old layout keeps a date), which once was, scrambling it.
    const struct {
        QByteArray old;
        C again;
    } converted[] = {
        {oldRec({maria}) + oldRec({joao, avo}), C::NadaAConverter},
        {oldRec({{"Ana", "", ""}, {"Rui", "", ""}, {"Eva", "", ""}, {"Luís", "", ""}, {"12-03-1980", "", ""}}, false),
         C::FormatoDesconhecido},
    };
    for (const auto& c : converted) {
        // The counter runs on from the six cases above, so these traces are numbered 6 and 7.
        SCOPED_TRACE(n++);
        TempDataFolder folder;
        folder.writeBytes(QStringLiteral("socfam.dbf"), c.old);
        ASSERT_EQ(AgregadosFamiliares::ConverterLayoutAntigo().estado, C::Convertido);
        const QByteArray once = folder.bytes(QStringLiteral("socfam.dbf"));
        EXPECT_EQ(AgregadosFamiliares::ConverterLayoutAntigo().estado, c.again);
        EXPECT_EQ(folder.bytes(QStringLiteral("socfam.dbf")), once);
    }
}

TEST(FamilyConversion, AFailedWriteLeavesTheOldFile)
{
    TempDataFolder outside;
    outside.writeBytes(QStringLiteral("privado.dbf"), "private");
    TempDataFolder folder;
    const QByteArray old = oldRec({maria, joao}) + hole(650) + oldRec({avo});
    folder.writeBytes(QStringLiteral("socfam.dbf"), old);
    AgregadosFamiliares::Resultado r;
    {
        // The three old records would grow to 7800 bytes, so a limit of 4000 stops the write
        // inside the second record. The inner block lifts the limit before the checks and the
        // second attempt.
        FileSizeLimit full(4000);
        ASSERT_TRUE(full.active());
        r = AgregadosFamiliares::ConverterLayoutAntigo();
    }
    EXPECT_EQ(r.estado, AgregadosFamiliares::Conversao::Falhou);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("o disco está cheio"))) << r.mensagem.toStdString();
    EXPECT_EQ(folder.bytes(QStringLiteral("socfam.dbf")), old);

    // A link planted at the new file's name is not written through.
    QFile::remove(folder.file(QStringLiteral("socfam_new.dbf")));
    ASSERT_TRUE(QFile::link(outside.file("privado.dbf"), folder.file(QStringLiteral("socfam_new.dbf"))));
    EXPECT_EQ(AgregadosFamiliares::ConverterLayoutAntigo().estado, AgregadosFamiliares::Conversao::Falhou);
    EXPECT_EQ(outside.bytes(QStringLiteral("privado.dbf")), "private");
    EXPECT_EQ(folder.bytes(QStringLiteral("socfam.dbf")), old);
}

// The layout is judged once and kept while the file is the one judged; a
// file put in its place of the same length (another workstation's copy, a
// backup put back) is judged again, and this program's own save keeps it.
TEST(FamilyConversion, AFileReplacedInItsPlaceIsJudgedAgain)
{
    using AgregadosFamiliares::FicheiroFamilias;
    using AgregadosFamiliares::Layout;
    TempDataFolder folder;
    const QString name = QStringLiteral("socfam.dbf");
    const QByteArray current = newRec({maria, joao}) + newRec({avo});
    // Eight old records, 8 * 650 = 5200 bytes, match the two current ones, so a swap cannot be
    // noticed from the length.
    const QByteArray old = (oldRec({maria}) + oldRec({joao}) + oldRec({avo}) + oldRec({maria, avo})).repeated(2);
    ASSERT_EQ(current.size(), old.size());
    // Sets the modification time explicitly, since writes made in quick succession could otherwise
    // carry the same one. An ASSERT failing in here leaves only the lambda, not the test.
    const auto putInPlace = [&](const QByteArray& bytes, int secondsAgo) {
        folder.writeBytes(name, bytes);
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    };

    putInPlace(current, 60);
    EXPECT_EQ(FicheiroFamilias::Abrir().layout(), Layout::Actual);
    putInPlace(old, 30);
    EXPECT_EQ(FicheiroFamilias::Abrir().layout(), Layout::Antigo);
    putInPlace(current, 10);
    const FicheiroFamilias f = FicheiroFamilias::Abrir();
    ASSERT_EQ(f.layout(), Layout::Actual);
    AgregadoFamiliar r;
    r.NomeFamiliar[0] = QStringLiteral("Rui Sousa");
    // A false result means the save succeeded. Record numbers start at 1, so record 3 is appended
    // to the two-record file and is read back below from byte 2 * 2600. The file is then 7800
    // bytes, still a multiple of 650.
    ASSERT_FALSE(f.gravar(3, r, QStringLiteral("o agregado familiar")));
    EXPECT_EQ(FicheiroFamilias::Abrir().layout(), Layout::Actual);
    EXPECT_EQ(FicheiroFamilias::Abrir().registo(folder.bytes(name).mid(2 * 2600, 2600)).NomeFamiliar[0],
              QStringLiteral("Rui Sousa"));
}

TEST(LocationMaps, LocalityLines)
{
    // The decimal comma in the first field is why the fields are quoted: unquoted, 1250,5 would
    // split in two.
    const LocalidadeMapa l{QStringLiteral("1250,5"), QStringLiteral("300"), QStringLiteral("8200514"), QStringLiteral("Albufeira")};
    EXPECT_EQ(l.linha(), QStringLiteral("\"1250,5\",\"300\",\"8200514\",\"Albufeira\""));
    EXPECT_EQ(LocalidadeMapa::ler(l.linha()), l);
    // Unquoted fields are accepted and lose their surrounding spaces, while a comma inside quotes
    // stays part of the name.
    EXPECT_EQ(LocalidadeMapa::ler(QStringLiteral("1250, 300 ,8200,\"Vila Real, Sul\"")),
              (LocalidadeMapa{QStringLiteral("1250"), QStringLiteral("300"), QStringLiteral("8200"), QStringLiteral("Vila Real, Sul")}));
    // Three fields instead of four give an empty result rather than a partly filled locality.
    EXPECT_FALSE(LocalidadeMapa::ler(QStringLiteral("\"1\",\"2\",\"8200\"")));

    // Map 1 has a file name of its own; the other numbers tried go into the name without zero
    // padding.
    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(1), QStringLiteral("socLocalPortugal.dat"));
    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(2), QStringLiteral("SocMapa2.db_"));
    EXPECT_EQ(MapasLocalizacao::FicheiroLocalidades(12), QStringLiteral("SocMapa12.db_"));
}
