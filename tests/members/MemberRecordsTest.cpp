/*
 * Checks the member records as bytes on disk, and the functions that read them back. The layout
 * tests fill a record and compare its bytes, offset by offset, with an expected list; the others
 * mostly write small files and ask for values, damaged and out-of-range ones included. A test that
 * touches the disk creates its TempDataFolder before it opens a file, since the files are named
 * without a folder. Where members in use are needed, memberFile() builds them, because the
 * internal code counter and the observations file are both checked against the member file.
 */
#include "core/records/FichaSocio.h"
#include "core/records/NotaSocio.h"
#include "core/records/ObservacoesSocio.h"
#include "members/model/AgregadoFamiliar.h"
#include "members/model/FotografiaSocio.h"
#include "members/model/MapaLocalizacao.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace layout;

// Each offset is the previous one plus that field's width, with no alignment gaps: the 10-byte
// date at 710 puts Estado at 720, so the record ends at 722. Adding, widening or moving a field
// shifts what follows it, and files already written no longer match.
TEST(MemberRecordLayout, FichaSocio)
{
    FichaSocio s;
    s.CodInt = 137;
    s.NumSocio = QStringLiteral("0042");
    s.Nome = QStringLiteral("Conceição Gonçalves");
    s.Morada = QStringLiteral("Rua Nova, 5");
    s.Localidade = QStringLiteral("4700-321 Braga");
    s.DataAdmissao = QStringLiteral("01-02-2003");
    s.Categoria = 4;
    s.Profissao = QStringLiteral("Professora");
    s.EstadoCivil = QStringLiteral("Casada");
    s.NumBI = QStringLiteral("12345678");
    s.NIF = QStringLiteral("123456789");
    s.Telefone = QStringLiteral("253 000 111");
    s.TelefoneTrabalho = QStringLiteral("253 000 222");
    s.DataValidadeBI = QStringLiteral("01-01-2030");
    s.Telemovel = QStringLiteral("912 345 678");
    s.Nacionalidade = QStringLiteral("Portuguesa");
    s.DataNascimento = QStringLiteral("29-02-1980");
    s.Naturalidade = QStringLiteral("Évora");
    s.Sexo = QStringLiteral("Feminino");
    s.EmissorBI = QStringLiteral("Lisboa");
    s.DataEmissaoBI = QStringLiteral("01-01-2020");
    s.Estado = FichaSocio::EstadoAnulado;
    // The literal is split as "\xe7" "alves" because a hex escape takes in every hex digit that
    // follows it, and "a" is one.
    expectLayout(s, {{0, f64(137)}, {8, text("0042", 10)}, {18, text("Concei\xe7\xe3o Gon\xe7" "alves", 100)},
                     {118, text("Rua Nova, 5", 100)}, {218, text("4700-321 Braga", 100)}, {318, text("01-02-2003", 10)},
                     {328, i16(4)}, {330, text("Professora", 50)}, {380, text("Casada", 30)}, {410, text("12345678", 15)},
                     {425, text("123456789", 15)}, {440, text("253 000 111", 20)}, {460, text("253 000 222", 20)},
                     {480, text("01-01-2030", 10)}, {490, text("912 345 678", 20)}, {510, text("Portuguesa", 50)},
                     {560, text("29-02-1980", 10)}, {570, text("\xc9vora", 50)}, {620, text("Feminino", 40)},
                     {660, text("Lisboa", 50)}, {710, text("01-01-2020", 10)}, {720, i16(2)}});
}

TEST(MemberRecordLayout, SecondRecordExtraFieldsPhotoAndCollector)
{
    expectLayout(FichaSocio2{QStringLiteral("ana@exemplo.pt"), FichaSocio2::Mensal, 0},
                 {{0, text("ana@exemplo.pt", 100)}, {100, f32(4)}, {104, f64(0)}});

    SubFichaSocio sub;
    sub.Campo[0] = QStringLiteral("A+");
    sub.Campo[14] = QStringLiteral("12:30:00");
    // Campo[1] to Campo[13] are 13 empty texts, so they fill 1300 bytes from 102 and Campo[14]
    // begins at 1402.
    QByteArray middle;
    for (int n = 2; n <= 14; ++n)
        middle += text("", 100);
    expectLayout(sub, {{0, i16(0)}, {2, text("A+", 100)}, {102, middle}, {1402, text("12:30:00", 100)}});

    expectLayout(FotoSocio{7, QStringLiteral("fotos\\7.jpg"), 0}, {{0, f64(7)}, {8, text("fotos\\7.jpg", 60)}, {68, i16(0)}});

    expectLayout(CampoSubFicha{0, QStringLiteral("Grupo Sanguíneo"), 6, 1, 0, CampoSubFicha::Data},
                 {{0, i16(0)}, {2, text("Grupo Sangu\xedneo", 40)}, {42, i16(6)}, {44, i16(1)}, {46, i16(0)}, {48, i16(1)}}, 50);

    expectLayout(CobradorSocio{12, 3, 1}, {{0, f64(12)}, {8, f64(3)}, {16, f32(1)}});
}

TEST(MemberRecordLayout, ObservationsNotesAndMaps)
{
    ObservacoesSocio o{5, QStringLiteral("Outras"), QStringLiteral("Louvor\r\nDistinção"), QStringLiteral("Castigo"), QStringLiteral("Tesoureiro")};
    expectLayout(o, {{0, f64(5)}, {8, text("Outras", 1000)}, {1008, text("Louvor\r\nDistin\xe7\xe3o", 1000)},
                     {2008, text("Castigo", 1000)}, {3008, text("Tesoureiro", 1000)}});

    expectLayout(NotaSocio{3, 17, QStringLiteral("14-12-2026"), QStringLiteral("Ligar ao sócio"), NotaSocio::EstadoAnulada},
                 {{0, f64(3)}, {8, f64(17)}, {16, text("14-12-2026", 10)}, {26, text("Ligar ao s\xf3" "cio", 10000)}, {10026, i16(1)}});

    expectLayout(MapaLocalizacao{1, QStringLiteral("Concelho"), QStringLiteral("mapas\\braga.jpg"), 1},
                 {{0, f64(1)}, {8, text("Concelho", 100)}, {108, text("mapas\\braga.jpg", 1000)}, {1108, f32(1)}});
}

// Both layouts group by field, not by relative: ten names, then ten dates, then ten kinships. In
// the current one, relative i has the name at 100 * i, the date at 1000 + 10 * i and the kinship
// at 1100 + 50 * i, so the "Filha" of index 9 is at 1550.
TEST(MemberRecordLayout, FamilyInBothLayouts)
{
    AgregadoFamiliar f;
    f.NomeFamiliar[0] = QStringLiteral("Rui Silva");
    f.NomeFamiliar[9] = QStringLiteral("Inês Silva");
    f.DataNascFamiliar[1] = QStringLiteral("01-02-1990");
    f.Parentesco[9] = QStringLiteral("Filha");
    QByteArray names = text("Rui Silva", 100), dates, kin;
    for (int i = 1; i < 9; ++i)
        names += text("", 100);
    names += text("In\xeas Silva", 100);
    for (int i = 0; i < 10; ++i) {
        dates += text(i == 1 ? "01-02-1990" : "", 10);
        kin += text(i == 9 ? "Filha" : "", 50);
    }
    expectLayout(f, {{0, names}, {1000, dates}, {1100, kin}, {1600, zeros(1000)}});

    // The old layout keeps the same order with narrower texts: names of 40 and kinships of 15 put
    // the dates at 400, the kinships at 500 and the end at 650.
    AgregadoFamiliarAntigo old;
    old.NomeFamiliar[1] = QStringLiteral("Ana");
    old.DataNascFamiliar[0] = QStringLiteral("03-03-2003");
    old.Parentesco[0] = QStringLiteral("Esposa");
    QByteArray oldNames = text("", 40) + text("Ana", 40), oldDates = text("03-03-2003", 10), oldKin = text("Esposa", 15);
    for (int i = 2; i < 10; ++i)
        oldNames += text("", 40);
    for (int i = 1; i < 10; ++i) {
        oldDates += text("", 10);
        oldKin += text("", 15);
    }
    expectLayout(old, {{0, oldNames}, {400, oldDates}, {500, oldKin}});
}

// A round trip through the bytes. é takes one byte in the file, so 100 of the 120 letters fit; the
// blanks before "7" are part of the number, unlike the padding after it.
TEST(MemberRecords, TextsAreCutAtTheirWidthAndKeepLeadingBlanks)
{
    FichaSocio s;
    s.NumSocio = QStringLiteral("   7");
    s.Nome = QString(120, u'é');
    const FichaSocio back = recordFromBytes<FichaSocio>(recordBytes(s));
    EXPECT_EQ(back.NumSocio, QStringLiteral("   7"));
    EXPECT_EQ(back.Nome, QString(100, u'é'));
}

TEST(MemberRecords, RecordsPastTheEndAreEmptySlots)
{
    TempDataFolder folder;
    FichaSocio s;
    s.CodInt = 1;
    s.Nome = QStringLiteral("Ana");
    RecordFile members(FichaSocio::fileName, FichaSocio::length);
    ASSERT_TRUE(members.write(1, s));
    EXPECT_TRUE(members.read<FichaSocio>(1).activo());

    // Just record 1 was written, so record 9 comes back as an empty record instead of an error,
    // and emUso() is how a caller tells.
    const FichaSocio beyond = members.read<FichaSocio>(9);
    EXPECT_FALSE(beyond.emUso());
    EXPECT_FALSE(beyond.activo());
    EXPECT_TRUE(beyond.Nome.isEmpty());

    // A member beyond the end of "socsave2.dbf" has none of the four periodicities.
    const FichaSocio2 second = RecordFile(QStringLiteral("SocSave2.DBF"), FichaSocio2::length).read<FichaSocio2>(9);
    EXPECT_EQ(second.Periodicidade, 0);
    EXPECT_TRUE(second.Email.isEmpty());
}

TEST(MemberRecords, CollectorOfAMember)
{
    TempDataFolder folder;
    RecordFile f(CobradorSocio::fileName, CobradorSocio::length);
    // The record number is the member's code, and 4 is the collector's. Writing record 2 first
    // leaves record 1 as a gap, which reads as 0 like a record past the end.
    ASSERT_TRUE(f.write(2, CobradorSocio{2, 4, 1}));
    EXPECT_EQ(FichasSocios::CodCobradorDoSocio(2), 4);
    EXPECT_EQ(FichasSocios::CodCobradorDoSocio(1), 0);   // never written
    EXPECT_EQ(FichasSocios::CodCobradorDoSocio(50), 0);  // beyond the end
}

namespace {
// A member file of `inUse` members followed by `empty` never-used slots.
void memberFile(const TempDataFolder& folder, int inUse, int empty = 0)
{
    QByteArray bytes;
    for (int n = 1; n <= inUse; ++n) {
        FichaSocio s;
        // The code alone is enough here to make a slot count as in use; the empty slots that
        // follow are plain zero bytes.
        s.CodInt = n;
        bytes += recordBytes(s);
    }
    bytes += QByteArray(empty * FichaSocio::length, '\0');
    folder.writeBytes(FichaSocio::fileName, bytes);
}
}  // namespace

TEST(MemberRecords, InternalCodeCounterIsCheckedBeforeUse)
{
    TempDataFolder folder;
    EXPECT_EQ(ContadorCodInt::UltimoNum(), 0);
    // 15 slots with 12 in use: a counter below 12 is refused, and the 3 empty slots do not raise
    // that bound, since 12 itself is accepted.
    memberFile(folder, 12, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        TaggedValue stored;
        // No value means the counter must be refused. A whole number is accepted from each of the
        // stored types tried, text included, up to 2147483647, the largest qint32; one more would
        // not fit the result.
        std::optional<qint32> expected;
    } cases[] = {
        {qint16(12), 12}, {qint32(70000), 70000}, {250.0f, 250}, {1234.0, 1234}, {QStringLiteral("  88"), 88},
        {2147483647.0, 2147483647},
        {nan, {}}, {inf, {}}, {-inf, {}}, {-1.0, {}}, {12.5, {}}, {2147483648.0, {}}, {1e300, {}}, {qint16(-3), {}},
        {float(nan), {}}, {QStringLiteral("doze"), {}}, {QStringLiteral("-5"), {}},
        {11.0, {}}, {qint16(0), {}}, {std::monostate{}, {}},  // behind the member file: member 12 is in use
    };
    for (const Case& c : cases) {
        RecordFile f(ContadorCodInt::fileName);
        ASSERT_TRUE(f.writeTagged(1, c.stored));
        Failure why;
        EXPECT_EQ(ContadorCodInt::UltimoNum(&why), c.expected) << c.stored.index() << " " << why.text.toStdString();
        EXPECT_EQ(why.text.contains(QStringLiteral("Nada foi alterado")), !c.expected) << why.text.toStdString();
    }
    // The last case left an unusable counter on disk, and saving a new one must still work.
    ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(300));
    EXPECT_EQ(ContadorCodInt::UltimoNum(), 300);
}

TEST(MemberRecords, NumSocioValue)
{
    EXPECT_EQ(FichasSocios::ValorNumSocio(QStringLiteral("0012")), 12);
    EXPECT_EQ(FichasSocios::ValorNumSocio(QStringLiteral("   7 ")), 7);
    EXPECT_FALSE(FichasSocios::ValorNumSocio(QStringLiteral("abc")));
    EXPECT_FALSE(FichasSocios::ValorNumSocio(QString()));

    // From the stored bytes, padded with blanks or with the NULs of a record never written.
    const struct {
        // The length 8 is passed with "   7 " because a QByteArray made from a plain literal stops
        // at the first NUL.
        QByteArray guardado;
        // No value is not the same as 0: a record never written, all NULs, must not read as number
        // 0. A comma is taken as the decimal mark, a leading tab is skipped, and a blank between
        // digits makes the text no number. The sixteen digits still convert exactly, being below
        // 2^53.
        std::optional<double> valor;
    } casos[] = {
        {QByteArray("0012      "), 12},
        {QByteArray("   7 \0\0\0", 8), 7},
        {QByteArray("999999999999999"), 999999999999999.0},    // fifteen digits, exact
        {QByteArray("1234567890123456"), 1234567890123456.0},  // sixteen: read as a number all the same
        {QByteArray("12,5"), 12.5},
        {QByteArray("\t42"), 42},
        {QByteArray("1 2"), std::nullopt},
        {QByteArray("abc"), std::nullopt},
        {QByteArray("\xE9"), std::nullopt},
        {QByteArray(8, '\0'), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FichasSocios::ValorNumSocioGuardado(c.guardado), c.valor) << c.guardado.toStdString();
}

// Every reader takes the extra-field widths within their range: a width above
// 1000 is in twips, one still above a value's 100 characters is damaged,
// corrected and named in one message; the kind stays as stored.
TEST(MemberRecords, ExtraFieldDefinitionsAreReadWithinTheirRanges)
{
    // At 46 twips a character, 2000 twips give 43 characters, and 32767 give 712, still over 100
    // and so damaged. 1000 is not above 1000, so it counts as characters and is damaged too. A
    // negative width becomes 0 without being reported.
    const struct {
        qint16 largura, tipo;
        qint16 lida, tipoLido;
        bool danificado;
    } casos[] = {
        {30, CampoSubFicha::Data, 30, CampoSubFicha::Data, false},
        {0, CampoSubFicha::Texto, 0, CampoSubFicha::Texto, false},
        {-4, CampoSubFicha::Moeda, 0, CampoSubFicha::Moeda, false},
        {100, CampoSubFicha::Texto, 100, CampoSubFicha::Texto, false},
        {2000, CampoSubFicha::Numero, 43, CampoSubFicha::Numero, false},  // twips, as the viewer reads them
        {101, CampoSubFicha::Texto, 100, CampoSubFicha::Texto, true},
        {32767, CampoSubFicha::Hora, 100, CampoSubFicha::Hora, true},
        {1000, CampoSubFicha::Texto, 100, CampoSubFicha::Texto, true},
        {12, 7, 12, 7, false},
    };
    TempDataFolder data;
    // Reading must not create the file as a side effect, so both the default fields and its
    // absence are checked.
    EXPECT_EQ(LerDefinicoesSubFicha().campos[0], CampoSubFicha{});  // no file: blank text fields
    EXPECT_FALSE(QFile::exists(data.file("subficha.par")));
    RecordFile f(CampoSubFicha::fileName, CampoSubFicha::length);
    int n = 0;
    for (const auto& c : casos) {
        CampoSubFicha d;
        d.Titulo = QStringLiteral("Campo %1").arg(++n);
        d.Largura = c.largura;
        d.TipoCampo = c.tipo;
        ASSERT_TRUE(f.write(n, d));
    }
    const DefinicoesSubFicha lidas = LerDefinicoesSubFicha();
    n = 0;
    QList<int> danificados;
    for (const auto& c : casos) {
        // The index uses n before the increment; afterwards n is the field's 1-based number, as
        // written in its title and listed among the damaged ones.
        const CampoSubFicha& d = lidas.campos[size_t(n++)];
        EXPECT_EQ(d.Largura, c.lida) << c.largura;
        EXPECT_EQ(d.TipoCampo, c.tipoLido) << c.tipo;
        EXPECT_EQ(d.Titulo, QStringLiteral("Campo %1").arg(n));
        if (c.danificado)
            danificados << n;
    }
    EXPECT_EQ(lidas.danificados, danificados);
    EXPECT_EQ(lidas.aviso(),
              "O ficheiro \"subficha.par\" tinha larguras inválidas nos campos extra 6, 7 e 8, lidas como "
              "100 caracteres, a largura de um valor.");
}

TEST(MemberRecords, ExtraFieldWidthAndCaption)
{
    // A width up to 1000 is in characters of 46 twips, so 12 gives 552 and 1000 gives 46000. Above
    // that it is already in twips and comes back unchanged, so 1012 ends up far narrower than
    // 1000. Zero or less falls back to 460, the width of ten characters.
    const std::pair<qint16, int> widths[] = {{0, 460}, {-3, 460}, {12, 552}, {1000, 46000}, {1150, 1150}, {1012, 1012}};
    for (const auto& [largura, twips] : widths) {
        CampoSubFicha c;
        c.Largura = largura;
        EXPECT_EQ(c.larguraTwips(), twips) << largura;
    }
    CampoSubFicha c;
    EXPECT_EQ(c.tituloOuCampoLivre(7), QStringLiteral("Campo Livre 7"));
    c.Titulo = QStringLiteral("   ");
    EXPECT_EQ(c.tituloOuCampoLivre(7), QStringLiteral("Campo Livre 7"));
    c.Titulo = QStringLiteral("Clube");
    EXPECT_EQ(c.tituloOuCampoLivre(7), QStringLiteral("Clube"));
}

TEST(MemberRecords, DatesAreShownReformatted)
{
    EXPECT_EQ(FichasSocios::DataMostrada(QStringLiteral("1-2-1990")), QStringLiteral("01-02-1990"));
    // 2023 is not a leap year: a date that does not exist is shown as it was stored, not moved to
    // 1 March.
    EXPECT_EQ(FichasSocios::DataMostrada(QStringLiteral("29-02-2023")), QStringLiteral("29-02-2023"));
    EXPECT_EQ(FichasSocios::DataMostrada(QString()), QString());
}

TEST(MemberRecords, ObservationsFileIsCreatedOnceFromTheCounter)
{
    TempDataFolder folder;
    EXPECT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::SemSocios);
    EXPECT_FALSE(QFile::exists(folder.file(ObservacoesSocio::fileName)));

    memberFile(folder, 300);
    ASSERT_TRUE(ContadorCodInt::GravarUltimoNum(300));
    EXPECT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::Criado);
    const QByteArray bytes = folder.bytes(ObservacoesSocio::fileName);
    ASSERT_EQ(bytes.size(), 300 * ObservacoesSocio::length);
    // Record 300 starts at 299 * 4008 = 1198392. It holds its own code and then 4000 zero bytes,
    // which read back as four empty texts.
    const QByteArrayView last = QByteArrayView(bytes).sliced(299 * ObservacoesSocio::length);
    EXPECT_EQ(last.first(8), f64(300));
    EXPECT_EQ(last.sliced(8), zeros(4000));
    EXPECT_EQ(recordFromBytes<ObservacoesSocio>(last), (ObservacoesSocio{300, {}, {}, {}, {}}));

    EXPECT_EQ(ObservacoesSocios::CriarFicheiroSeFaltar(), ObservacoesSocios::Criacao::JaExistia);
}

TEST(MemberRecords, ObservationsFileIsBoundedByTheMemberFileAndNeverHalfMade)
{
    TempDataFolder folder;
    memberFile(folder, 20);
    struct Case {
        // 1e7 is a whole number in range, but the member file has 20 records, so 20 * 4008 = 80160
        // bytes are written instead of some 40 GB.
        double counter;
        ObservacoesSocios::Criacao expected;
        qint64 size;       // of the file made; -1: none
        // 10000 bytes hold two records of 4008 but not the 80160 needed, so the write cannot be
        // completed.
        rlim_t diskLimit;  // 0: no limit
    } cases[] = {
        {1e7, ObservacoesSocios::Criacao::Criado, 20 * ObservacoesSocio::length, 0},
        {std::numeric_limits<double>::quiet_NaN(), ObservacoesSocios::Criacao::Falhou, -1, 0},
        {20, ObservacoesSocios::Criacao::Falhou, -1, 10000},  // full disk
    };
    for (const Case& c : cases) {
        // A file left by the previous case would give JaExistia and hide the result under test.
        QFile::remove(folder.file(ObservacoesSocio::fileName));
        ASSERT_TRUE(RecordFile(ContadorCodInt::fileName).writeTagged(1, c.counter));
        Failure why;
        ObservacoesSocios::Criacao r;
        {
            // The limit ends with this block, so the checks below run without it.
            std::optional<FileSizeLimit> full;
            if (c.diskLimit)
                full.emplace(c.diskLimit);
            r = ObservacoesSocios::CriarFicheiroSeFaltar(&why);
        }
        EXPECT_EQ(r, c.expected) << c.counter;
        EXPECT_EQ(QFileInfo(folder.file(ObservacoesSocio::fileName)).exists()
                      ? QFileInfo(folder.file(ObservacoesSocio::fileName)).size()
                      : -1,
                  c.size)
            << c.counter;
        EXPECT_EQ(why.text.isEmpty(), c.expected != ObservacoesSocios::Criacao::Falhou) << why.text.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral(".tmp")), QStringList())
            << c.counter;
    }
}

TEST(MemberRecords, APhotoIsReadOnlyForAWholeRecordNumber)
{
    TempDataFolder folder;
    RecordFile fotos(FotoSocio::fileName, FotoSocio::length);
    // Record 2 has a photo so that 2.5 cut down to 2, or -2 without its sign, would return a path
    // and fail the test.
    ASSERT_TRUE(fotos.write(2, FotoSocio{2, QStringLiteral("fotos\\2.jpg"), 0}));
    EXPECT_EQ(FotografiaSocio::Caminho(2), "fotos\\2.jpg");
    // Codes from a damaged grid or record name no member, and convert nothing out of range.
    for (const double codigo : {2.5, -2.0, 0.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()})
        EXPECT_EQ(FotografiaSocio::Caminho(codigo), "") << codigo;
}
