/*
 * Checks the record structures and helpers that several programs share, by comparing raw bytes and
 * by writing small data files and reading them back. Tests that touch the disk first create a
 * TempDataFolder, then fill it through RecordFile or writeBytes, and only then call the lookup
 * under test, because the lookups open their files by fixed name. Besides the results, the tests
 * pin which failures must reach the caller as exceptions and that the busy pointer is put back
 * afterwards.
 */
#include "core/records/CategoriaSocio.h"
#include "core/records/CoresListagem.h"
#include "core/records/EncriptarTxt.h"
#include "core/records/EntradasCodigo.h"
#include "core/records/FichaOperador.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/SociosTipos.h"
#include "core/records/Ultimosocio.h"
#include "platform/fs/WriteFaults.h"
#include "platform/ui/BusyPointer.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace layout;

TEST(SharedRecordLayout, CategoryOperatorAndListingColours)
{
    // Fields are packed without padding: the number takes bytes 0-1, the 35-byte name 2-36, so the
    // double starts at the odd offset 37 and ends at 45. The é must be the single Windows-1252
    // byte E9.
    expectLayout(CategoriaSocio{0, QStringLiteral("Sénior"), 30.5}, {{0, i16(0)}, {2, text("S\xe9nior", 35)}, {37, f64(30.5)}}, 45);
    expectLayout(FichaOperador{3, QStringLiteral("Zh"), {}, 0, 1},
                 {{0, i16(3)}, {2, text("Zh", 50)}, {52, text("", 30)}, {82, i16(0)}, {84, f32(1)}});
    expectLayout(CoresListagem{1, 2, 3, 4, 5, 6, 0x800000, QStringLiteral("BarrasLst.jpg")},
                 {{0, f64(1)}, {8, f64(2)}, {16, f64(3)}, {24, f64(4)}, {32, f64(5)}, {40, f64(6)}, {48, f64(0x800000)},
                  {56, text("BarrasLst.jpg", 300)}});
}

TEST(ListingColours, AFolderWithoutSavedColoursPrintsInTheBuiltInOnes)
{
    TempDataFolder data;
    const CoresListagem padrao = CoresListagem::Padrao();
    // The three parts sit in one number, 67 in the low byte, then 152, then 222: 67 + 38912 +
    // 14548992 = 14587971.
    EXPECT_EQ(padrao.CorTitulo, 67 + 256 * 152 + 65536 * 222);
    EXPECT_EQ(padrao.CorFundoDados, 0xFFFFFF);
    EXPECT_EQ(CoresListagem::Ler(), padrao);
    EXPECT_FALSE(QFile::exists(data.file(CoresListagem::fileName))) << "reading must not create the file";

    // The file now exists with its full length but holds only zero bytes, which Ler has to treat
    // like a missing file. Otherwise each colour would come back as 0.
    data.writeBytes(CoresListagem::fileName, QByteArray(CoresListagem::length, '\0'));
    EXPECT_EQ(CoresListagem::Ler(), padrao) << "a record never written";

    CoresListagem black{};  // saved on purpose: black texts, one picture
    // The picture name is the only thing that sets this record apart from the zero-filled one
    // above, so Ler may not judge by the colours alone.
    black.ImagemFundoFixo = QStringLiteral("BarrasLst.jpg");
    data.writeBytes(CoresListagem::fileName, recordBytes(black));
    EXPECT_EQ(CoresListagem::Ler(), black);
}

TEST(SharedRecordLayout, SlotRecordsWriteOnlyTheirOwnBytes)
{
    // Slots whose unused bytes hold something another program keeps there.
    TempDataFolder data;
    // Three slots of 128 bytes. Record 2 is the one written, so an overrun in either direction
    // would damage filler that the test can see.
    const QByteArray filled(3 * 128, '\x7f');
    struct Case {
        QString file;
        // Bytes the record itself occupies at the start of its slot; the rest of the 128 belongs
        // to others.
        int used;
        std::function<bool(RecordFile&)> write;
    } cases[] = {
        {CategoriaSocio::fileName, 45, [](RecordFile& f) { return f.write(2, CategoriaSocio{0, QStringLiteral("Juvenil"), 24}); }},
        {CampoSubFicha::fileName, 50, [](RecordFile& f) { return f.write(2, CampoSubFicha{0, QStringLiteral("Grupo"), 6, 1, 0, 0}); }},
        {DescricaoMovimento::fileName, 52, [](RecordFile& f) { return f.write(2, DescricaoMovimento{0, QStringLiteral("Quota")}); }},
    };
    for (const Case& c : cases) {
        data.writeBytes(c.file, filled);
        RecordFile f(c.file);
        ASSERT_TRUE(c.write(f));
        // The file is read while f is still open, so the write must have reached it by the time
        // write returns.
        const QByteArray after = data.bytes(c.file);
        EXPECT_EQ(after.size(), filled.size()) << c.file.toStdString();
        // Cuts out bytes 128 to 128 + used - 1, for a category 128 to 172. No filler may survive
        // there, which proves that short texts are padded over their whole field.
        EXPECT_EQ(after.left(128 + c.used).right(c.used).contains('\x7f'), false) << c.file.toStdString();
        EXPECT_EQ(after.mid(128 + c.used), filled.mid(128 + c.used)) << c.file.toStdString();
        EXPECT_EQ(after.left(128), filled.left(128)) << c.file.toStdString();
    }
}

TEST(EncriptarTxt, ShiftsWindows1252Codes)
{
    // With a shift of 3, A (41 hex) becomes D (44) and é (E9) becomes ì (EC).
    qint16 shift = 3;
    EXPECT_EQ(EncriptarTxt::Baralhar(QStringLiteral("Aé"), shift), QStringLiteral("Dì"));
    for (const QString& t : {QStringLiteral("Administrador"), QStringLiteral("José Conceição"), QString()})
        EXPECT_EQ(EncriptarTxt::Desbaralhar(EncriptarTxt::Baralhar(t, shift), shift), t);
    // Every name the code page can write is storable, and comes back from the file.
    TempDataFolder data;
    RecordFile f(FichaOperador::fileName, FichaOperador::length);
    const char* names[] = {"Tesouraria", "Lúcia Araújo", "Júlio", "Raúl Müller", "Ÿvonne d'Ávila-Øster"};
    for (const char* name : names) {
        const QString n = QString::fromUtf8(name);
        ASSERT_NO_THROW(EncriptarTxt::NomeOperadorGuardado(n)) << name;
        // Each name overwrites slot 1, so the read below can only see the name of this pass.
        ASSERT_TRUE(f.write(1, FichaOperador{1, EncriptarTxt::NomeOperadorGuardado(n), {}, 0, 1}));
        EXPECT_EQ(EncriptarTxt::NomeOperador(f.read<FichaOperador>(1).NomeOperador), n) << name;
    }

    // Scrambling past 255 is an error for the caller; unscrambling drops what it cannot shift.
    EXPECT_THROW(EncriptarTxt::Baralhar(QStringLiteral("ÿ"), shift), VbError);
    // The literal is split because \x would otherwise take the D as another hex digit. Code 1 less
    // 3 falls below zero and is dropped, while D goes back to A.
    EXPECT_EQ(EncriptarTxt::Desbaralhar(QStringLiteral("\x01" "D"), shift), QStringLiteral("A"));
}

TEST(Ultimosocio, HighestNumberOfTheValidMembers)
{
    TempDataFolder folder;
    EXPECT_EQ(Ultimosocio::UltimoSocio(), QStringLiteral("0"));  // missing file

    RecordFile f(FichaSocio::fileName, FichaSocio::length);
    // Number and state of each member. "12" and "0012" have the same value, "abc" has none, and
    // state 2 takes "99" out of the running.
    const std::pair<const char*, qint16> members[] = {{"12", 0}, {"0012", 0}, {"   7", 0}, {"abc", 0}, {"99", 2}};
    qint64 n = 0;
    for (const auto& [numero, estado] : members) {
        FichaSocio s;
        // CodInt equals the slot number, 1 to 5. It marks the slot as in use and is what
        // NumeroSocioExiste compares with its second argument.
        s.CodInt = double(++n);
        s.NumSocio = QString::fromLatin1(numero);
        s.Estado = estado;
        ASSERT_TRUE(f.write(n, s));
    }
    // CodInt keeps its default here, so the slot counts as unused and its 500 must not become the
    // highest number.
    FichaSocio emptySlot;
    emptySlot.NumSocio = QStringLiteral("500");
    ASSERT_TRUE(f.write(++n, emptySlot));
    EXPECT_EQ(Ultimosocio::UltimoSocio(), QStringLiteral("12"));
    EXPECT_FALSE(BusyPointer::isSet());

    // The second argument is the member who asks. Member 1 holds "12", so it is taken for member 3
    // but free for member 1, even though member 2 has "0012": numbers are compared as text, not by
    // value.
    EXPECT_TRUE(Ultimosocio::NumeroSocioExiste(QStringLiteral("12"), 3));
    EXPECT_FALSE(Ultimosocio::NumeroSocioExiste(QStringLiteral("12"), 1));   // itself
    EXPECT_FALSE(Ultimosocio::NumeroSocioExiste(QStringLiteral("99"), 1));   // cancelled
    EXPECT_TRUE(Ultimosocio::NumeroSocioExiste(QStringLiteral("7"), 1));     // blanks around the stored number
    EXPECT_FALSE(Ultimosocio::NumeroSocioExiste(QStringLiteral("ABC"), 1));  // case counts
}

TEST(SociosTipos, NamesAndNumbers)
{
    TempDataFolder folder;
    RecordFile f(CategoriaSocio::fileName);
    ASSERT_TRUE(f.write(1, CategoriaSocio{0, QStringLiteral(" Efectivo "), 60}));
    ASSERT_TRUE(f.write(3, CategoriaSocio{0, QStringLiteral("Juvenil"), 24}));
    // Slot 31 lies beyond the codes that the lookups accept. The record is really in the file, so
    // the empty name and the fallback to 1 below come from the range check, not from missing data.
    ASSERT_TRUE(f.write(31, CategoriaSocio{0, QStringLiteral("Fora"), 1}));

    for (const auto& [numero, nome] : std::initializer_list<std::pair<qint16, const char*>>{
             {1, "Efectivo"}, {3, "Juvenil"}, {2, ""}, {0, ""}, {31, ""}, {-4, ""}}) {
        // The bound numero is const, so the call gets a modifiable copy.
        qint16 n = numero;
        EXPECT_EQ(SociosTipos::NomeCategoria(n), QString::fromUtf8(nome)) << numero;
    }
    EXPECT_EQ(SociosTipos::NumeroCategoria(QStringLiteral("Juvenil ")), 3);
    // An unknown name gives 1, the same answer as a real match on category 1; callers cannot tell
    // the two apart.
    EXPECT_EQ(SociosTipos::NumeroCategoria(QStringLiteral("juvenil")), 1);  // no match
    EXPECT_EQ(SociosTipos::NumeroCategoria(QStringLiteral("Fora")), 1);
}

// A member file or category table that cannot be read must not pass for an
// empty one: a taken number would look free, every name would be category 1.
TEST(SharedRecordErrors, ReachTheCallerWhereTheyMust)
{
    // Member 2 holds "20" and "Juvenil" is in slot 3, so with readable files these lookups would
    // give true and 3. A swallowed error would show as false or 1.
    const auto numeroTomado = [] { return Ultimosocio::NumeroSocioExiste(QStringLiteral("20"), 1); };
    const auto categoria = [] { return SociosTipos::NumeroCategoria(QStringLiteral("Juvenil")); };
    struct Case {
        const char* what;
        QString folderInstead;  // a folder where this file is expected
        std::function<void()> lookup;
        int error;
    } cases[] = {
        {"member file unreadable", FichaSocio::fileName, numeroTomado, VbErrors::PathFileAccess},
        {"category table unreadable", CategoriaSocio::fileName, categoria, VbErrors::PathFileAccess},
        {"member file, the disk fails", {}, numeroTomado, VbErrors::DeviceIO},
        {"category table, the disk fails", {}, categoria, VbErrors::DeviceIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder folder;
        {
            // The inner block ends both RecordFile objects before their files are removed and
            // replaced by folders.
            RecordFile members(FichaSocio::fileName, FichaSocio::length);
            for (qint64 n = 1; n <= 2; ++n) {
                FichaSocio s;
                s.CodInt = double(n);
                s.NumSocio = QString::number(n * 10);
                ASSERT_TRUE(members.write(n, s));
            }
            RecordFile categories(CategoriaSocio::fileName);
            ASSERT_TRUE(categories.write(3, CategoriaSocio{0, QStringLiteral("Juvenil"), 24}));
        }
        if (!c.folderInstead.isEmpty()) {
            ASSERT_TRUE(QFile::remove(c.folderInstead));
            ASSERT_TRUE(QDir().mkdir(c.folderInstead));
        }
        // Declared outside the if so that the fault lasts through the lookup, and filled only now
        // so that it cannot hit the set-up above. It goes away at the end of the pass, before the
        // folder does.
        std::optional<WriteFaults> failingRead;
        if (c.folderInstead.isEmpty())
            failingRead.emplace(WriteFaults::Counts{.read = 1});
        try {
            c.lookup();
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, c.error);
        }
        // The pointer has to be restored on the error path too, not just after a normal return.
        EXPECT_FALSE(BusyPointer::isSet());
    }
    // The lookups that once gave what they had (a last member "0", a category
    // without a name) tell the file instead: those were an unreadable file shown as empty.
    TempDataFolder folder;
    QDir().mkdir(FichaSocio::fileName);
    QDir().mkdir(CategoriaSocio::fileName);
    qint16 three = 3;
    EXPECT_THROW(Ultimosocio::UltimoSocio(), RaisedFailure);
    EXPECT_THROW(SociosTipos::NomeCategoria(three), RaisedFailure);
}

TEST(EntradasCodigo, CodesInLists)
{
    // Codes are padded to two digits, and " - " is the separator unless another is passed. Longer
    // codes such as 100 stay whole.
    EXPECT_EQ(EntradasCodigo::Entrada(5, QStringLiteral("Quota")), QStringLiteral("05 - Quota"));
    EXPECT_EQ(EntradasCodigo::Entrada(31, QStringLiteral("Numerário"), u"-"), QStringLiteral("31-Numerário"));
    EXPECT_EQ(EntradasCodigo::Entrada(100, QStringLiteral("Praça")), QStringLiteral("100 - Praça"));
    // Codigo reads the leading digits and stops at the first other character, so it undoes Entrada
    // whatever the separator. Text without leading digits gives 0, and so does a number too large
    // for an int instead of a wrapped value.
    const struct {
        const char* entrada;
        int codigo;
    } casos[] = {
        {"05 - Quota", 5},       {"31-Numerário", 31}, {"5 - Quota", 5}, {"7", 7},  {"ab", 0}, {"", 0},
        {"100 - Praça", 100},    {"123-Longo", 123},   {"1000 - Mil", 1000},  // every leading digit above 99
        {"99999999999 - x", 0},  // beyond any code
    };
    for (const auto& c : casos)
        EXPECT_EQ(EntradasCodigo::Codigo(QString::fromUtf8(c.entrada)), c.codigo) << c.entrada;
}
