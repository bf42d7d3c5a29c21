/*
 * Checks the bank records at three levels: the bytes of each layout, the files they are saved in,
 * and the lookups and conversion built on them. Tests that touch the disk work in a temporary
 * folder of their own, filled either through DataFolderBuilder or with raw bytes when a damaged or
 * half-written file is needed. Results are read back with the program's own routines and, where
 * the format matters, compared as bytes. Records have a fixed length and are numbered from 1, so
 * record n starts at (n - 1) x length. Several tests rely on this to reach gaps, cut tails and the
 * end of a file.
 */
#include "bank/model/BalcaoBanco.h"
#include "bank/model/DefinicoesPS2.h"
#include "core/records/FichaBancaria.h"
#include "core/records/SituacaoMovimento.h"
#include "platform/fs/Paths.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace layout;

namespace {

// A filled record whose four account fields make up a whole 21-digit NIB. The situation keeps its
// default of 0, which the conversion tests count on; a test that needs another value sets it
// itself.
FichaBancaria exemplo()
{
    FichaBancaria f;
    f.CodInt = 44;
    f.NomeBanco = QStringLiteral("Caixa Geral de Depósitos");
    f.MoradaBanco = QStringLiteral("Avenida João XXI, 63");
    f.LocalidadeBanco = QStringLiteral("1000-300 Lisboa");
    f.Agencia = QStringLiteral("Sede");
    f.NomeTitular = QStringLiteral("Ana Conceição");
    f.MoradaTitular = QStringLiteral("Rua do Sol, 3");
    f.LocalidadeTitular = QStringLiteral("4700-221 Braga");
    f.CodBanco = QStringLiteral("0035");
    f.CodBalcao = QStringLiteral("0234");
    f.NumConta = QStringLiteral("00123456789");
    f.DigitosControlo = QStringLiteral("88");
    return f;
}

// A data file as the program finds it: a new file gets its name in lower case.
QByteArray onDisk(const QString& name)
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile f(Paths::resolve(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}
// Lists the whole folder, so a temporary file left behind by a failed save shows up. Both sides of
// a comparison are sorted, which keeps the order of entryList out of it.
QStringList filesIn(const TempDataFolder& folder) { return sorted(QDir(folder.path()).entryList(QDir::Files)); }

TEST(BankRecordLayout, FichaBancariaAndItsOlderLayout)
{
    FichaBancaria f = exemplo();
    f.SituacaoUltMov = 12;
    // Each field starts where the one before it ends, with no padding between them: 2 + 60 = 62,
    // 62 + 50 = 112, and so on to the situation at 313, whose four bytes bring the record to 317.
    // Text takes one byte per character, so "ó" is the single byte f3.
    expectLayout(f, {{0, i16(44)}, {2, text("Caixa Geral de Dep\xf3sitos", 60)}, {62, text("Avenida Jo\xe3o XXI, 63", 50)},
                     {112, text("1000-300 Lisboa", 40)}, {152, text("Sede", 30)}, {182, text("Ana Concei\xe7\xe3o", 40)},
                     {222, text("Rua do Sol, 3", 40)}, {262, text("4700-221 Braga", 30)}, {292, text("0035", 4)},
                     {296, text("0234", 4)}, {300, text("00123456789", 11)}, {311, text("88", 2)}, {313, f32(12)}});
    // Bank 0035, branch 0234, account 00123456789 and check digits 88, joined: 4 + 4 + 11 + 2 = 21
    // digits.
    EXPECT_EQ(f.NIB(), QStringLiteral("003502340012345678988"));

    // The older layout is the same fields at the same offsets, without the situation.
    const QByteArray antiga = recordBytes(FichaBancariaAntiga{f});
    EXPECT_EQ(antiga, recordBytes(f).left(313));
    // The old bytes carry no situation, so reading them back gives 0 instead of 12.
    f.SituacaoUltMov = 0;
    EXPECT_EQ(recordFromBytes<FichaBancariaAntiga>(antiga).ficha, f);
}

TEST(BankRecordLayout, BranchSituationAndPS2Settings)
{
    // Two 16-bit codes and four texts of 70 bytes. In the expected address the literal is split
    // after \xc7 because the "A" that follows is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    expectLayout(BalcaoBanco{35, QStringLiteral("CAIXA GERAL DE DEPÓSITOS"), 234, QStringLiteral("AGÊNCIA DO ROSSIO"),
                             QStringLiteral("PRAÇA D. PEDRO IV, 1"), QStringLiteral("1100-200 LISBOA")},
                 {{0, i16(35)}, {2, text("CAIXA GERAL DE DEP\xd3SITOS", 70)}, {72, i16(234)},
                  {74, text("AG\xcaNCIA DO ROSSIO", 70)},
                  {144, text("PRA\xc7" "A D. PEDRO IV, 1", 70)}, {214, text("1100-200 LISBOA", 70)}});
    expectLayout(SituacaoMovimento{QStringLiteral("Saldo insuficiente")}, {{0, text("Saldo insuficiente", 100)}});

    TempDataFolder folder;
    DefinicoesPS2 d;
    d.CodBanco = QStringLiteral("0035");
    d.CodBalcao = QStringLiteral("0234");
    d.NumConta = QStringLiteral("00123456789");
    d.DigitosControlo = QStringLiteral("88");
    d.CodMoeda = QStringLiteral("EUR");
    d.CodEntidadeCredora = QStringLiteral("012345");
    ASSERT_TRUE(d.Gravar());
    // The settings are six records of 100 bytes, one value in each and in this order, so the file
    // is 600 bytes long.
    EXPECT_EQ(onDisk(DefinicoesPS2::fileName),
              text("0035", 100) + text("0234", 100) + text("00123456789", 100) + text("88", 100) + text("EUR", 100)
                  + text("012345", 100));
    EXPECT_EQ(DefinicoesPS2::Ler(), d);
}

TEST(DefinicoesPS2, RecordsTheFileDoesNotHoldKeepTheirDesignValues)
{
    TempDataFolder folder;
    EXPECT_EQ(DefinicoesPS2::Ler(), DefinicoesPS2{}) << "no file";
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(folder.file(DefinicoesPS2::fileName)));

    // Records 1-3 written, 4 never written (zeros), 5 written blank, 6 cut short.
    folder.writeBytes(DefinicoesPS2::fileName, text("0007", 100) + text("0001", 100) + text("12345678901", 100)
                                                   + zeros(100) + text("", 100) + text("999999", 60));
    // Zeros and blanks differ: record 4 holds only zeros and keeps its design value, while record
    // 5 was saved blank and reads as an empty currency. Record 6 has 60 of its 100 bytes and is
    // ignored, so the entity code keeps its design value too.
    DefinicoesPS2 expected;
    expected.CodBanco = QStringLiteral("0007");
    expected.CodBalcao = QStringLiteral("0001");
    expected.NumConta = QStringLiteral("12345678901");
    expected.CodMoeda = QString();
    EXPECT_EQ(DefinicoesPS2::Ler(), expected);
}

TEST(DefinicoesPS2, ASaveKeepsWhatFollowsAndFailsWholeOnAFullDisk)
{
    TempDataFolder folder;
    // 700 bytes: the six settings records and 100 bytes more, which a save must carry over.
    const QByteArray old = text("0007", 100) + text("0001", 100) + QByteArray(500, 'x');
    folder.writeBytes(DefinicoesPS2::fileName, old);
    DefinicoesPS2 d = DefinicoesPS2::Ler();
    d.CodEntidadeCredora = QStringLiteral("543210");
    {
        // The limit of 300 bytes is below the 700 the file needs, so the save cannot finish. The
        // old content must survive whole, with no second file beside it.
        FileSizeLimit full(300);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(d.Gravar());
    }
    EXPECT_EQ(folder.bytes(DefinicoesPS2::fileName), old);
    EXPECT_EQ(filesIn(folder), QStringList{DefinicoesPS2::fileName});

    ASSERT_TRUE(d.Gravar());
    // Record 6 starts at 500, so the last 200 bytes are the new entity code followed by the 100
    // bytes that lie beyond the settings.
    EXPECT_EQ(folder.bytes(DefinicoesPS2::fileName).mid(500), text("543210", 100) + QByteArray(100, 'x'));
}

class BankLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataFolderBuilder b;
        // Bank 35 has two different branches and then a second row for branch 500, which shows
        // which of two equal rows is found. The blanks around "Cobrado" show that the text is
        // trimmed when read.
        b.bankBranch(7, QStringLiteral("NOVO BANCO"), 1, QStringLiteral("SEDE"))
            .bankBranch(35, QStringLiteral("CAIXA GERAL DE DEPOSITOS"), 234, QStringLiteral("ROSSIO"),
                        QStringLiteral("PRACA D. PEDRO IV, 1"), QStringLiteral("1100-200 LISBOA"))
            .bankBranch(35, QStringLiteral("CAIXA GERAL DE DEPOSITOS"), 500, QStringLiteral("BRAGA"),
                        QStringLiteral("AVENIDA CENTRAL, 9"), QStringLiteral("4710-229 BRAGA"))
            .bankBranch(35, QStringLiteral("CAIXA GERAL DE DEPOSITOS"), 500, QStringLiteral("BRAGA REPETIDA"))
            .situationText(0, QStringLiteral("  Cobrado  "))
            .situationText(4, QStringLiteral("Saldo insuficiente"))
            .situationText(99, QStringLiteral("Outros motivos"));
        b.write();
    }
    TempDataFolder folder;
};

TEST_F(BankLookups, BankByCode)
{
    // Codes are compared as numbers, so "0035" and "35" find the same bank. A null name stands for
    // no result, which the loop turns into nullopt, so it cannot be confused with an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"0035", "CAIXA GERAL DE DEPOSITOS"}, {"35", "CAIXA GERAL DE DEPOSITOS"}, {"0007", "NOVO BANCO"},
        {"0099", nullptr},  // not in the table
        {"0000", nullptr},  // no lookup at all
        {"", nullptr},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(BalcoesBanco::NomeDoBanco(QString::fromLatin1(code)),
                  name ? std::optional(QString::fromLatin1(name)) : std::nullopt)
            << code;
}

TEST_F(BankLookups, BranchByBankAndBranchCode)
{
    const BalcoesBanco::Procura rossio = BalcoesBanco::ProcurarBalcao(QStringLiteral("0035"), QStringLiteral("0234"));
    EXPECT_EQ(rossio.NomeBanco, QStringLiteral("CAIXA GERAL DE DEPOSITOS"));
    ASSERT_TRUE(rossio.Balcao);
    EXPECT_EQ(rossio.Balcao->NomeBalcao, QStringLiteral("ROSSIO"));
    EXPECT_EQ(rossio.Balcao->Morada, QStringLiteral("PRACA D. PEDRO IV, 1"));
    EXPECT_EQ(rossio.Balcao->Localidade, QStringLiteral("1100-200 LISBOA"));

    const auto braga = BalcoesBanco::ProcurarBalcao(QStringLiteral("0035"), QStringLiteral("0500"));
    ASSERT_TRUE(braga.Balcao);
    EXPECT_EQ(braga.Balcao->NomeBalcao, QStringLiteral("BRAGA")) << "the first of two equal branches wins";

    // The bank and the branch are found separately: an unknown branch still gives the name of the
    // bank.
    const auto semBalcao = BalcoesBanco::ProcurarBalcao(QStringLiteral("0035"), QStringLiteral("0999"));
    EXPECT_EQ(semBalcao.NomeBanco, QStringLiteral("CAIXA GERAL DE DEPOSITOS"));
    EXPECT_FALSE(semBalcao.Balcao);

    EXPECT_FALSE(BalcoesBanco::ProcurarBalcao(QStringLiteral("0099"), QStringLiteral("0001")).NomeBanco);
    // Branch 0 differs from an unknown branch such as 0999: the search is not made at all, so even
    // the name of bank 35 stays empty.
    const auto balcaoZero = BalcoesBanco::ProcurarBalcao(QStringLiteral("0035"), QStringLiteral("0000"));
    EXPECT_FALSE(balcaoZero.NomeBanco || balcaoZero.Balcao) << "branch 0: no lookup";
}

TEST_F(BankLookups, AMissingTableFindsNothingAndIsNotCreated)
{
    // The fixture has just written the table, so it is removed here. Neither lookup may bring it
    // back by opening it.
    ASSERT_TRUE(QFile::remove(Paths::resolve(BalcaoBanco::fileName)));
    EXPECT_FALSE(BalcoesBanco::NomeDoBanco(QStringLiteral("0035")));
    const auto r = BalcoesBanco::ProcurarBalcao(QStringLiteral("0035"), QStringLiteral("0234"));
    EXPECT_FALSE(r.NomeBanco || r.Balcao);
    EXPECT_FALSE(QFile::exists(Paths::resolve(BalcaoBanco::fileName)));
}

TEST_F(BankLookups, SituationTextOfACode)
{
    // Code n is kept in record n + 1, so code 0 is record 1 and -1 would be record 0, which does
    // not exist. Codes without a text give an empty string and no error.
    const std::pair<double, const char*> cases[] = {
        {0, "Cobrado"}, {4, "Saldo insuficiente"}, {99, "Outros motivos"},
        {3, ""},    // a record saved empty
        {100, ""},  // beyond the end
        {-1, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(SituacoesMovimento::TextoSituacao(code), QString::fromLatin1(text)) << code;
    EXPECT_EQ(onDisk(SituacaoMovimento::fileName).size(), 100 * 100) << "code 99 is record 100";
}

TEST(FichasBancarias, ReadAndSaveForAnyInternalCode)
{
    TempDataFolder folder;
    EXPECT_EQ(FichasBancarias::Ler(3), FichaBancaria{}) << "never written: blanks and situation 0";

    FichaBancaria f = exemplo();
    f.SituacaoUltMov = 4;
    f.CodInt = 1;  // whatever the caller left, the saved code follows the record number
    // 32767 is the largest code a signed 16-bit field can hold, so it is stored as it is.
    ASSERT_TRUE(FichasBancarias::Gravar(32767, f));
    EXPECT_EQ(FichasBancarias::Ler(32767).CodInt, 32767);
    // The record number decides the position, not the stored code: 40000 does not fit the field,
    // yet the record is found again by its number.
    ASSERT_TRUE(FichasBancarias::Gravar(40000, f));
    const FichaBancaria lido = FichasBancarias::Ler(40000);
    EXPECT_EQ(lido.CodInt, 0) << "a code beyond 16 bits is stored as 0";
    EXPECT_EQ(lido.NIB(), f.NIB());
    EXPECT_EQ(lido.SituacaoUltMov, 4);
    EXPECT_EQ(folder.bytes(FichaBancaria::fileName).size(), 40000 * FichaBancaria::length);
    // Record 3 now lies inside the file, in the gap before record 32767, and must still read as a
    // blank record.
    EXPECT_EQ(FichasBancarias::Ler(3), FichaBancaria{});
}

TEST(FichasBancarias, MembersOfABuiltFolder)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana Conceição"));
    const int rui = b.member(QStringLiteral("Rui Sá"));
    const int eva = b.member(QStringLiteral("Eva Lopes"));
    // The digits are cut by position into 4 + 4 + 11 + 2. Rui's 20 digits leave one for the check
    // digits, "6", and Eva's eight stop after the branch, so without an account she has no
    // authorisation.
    b.bankData(ana, QStringLiteral("Caixa Geral de Depósitos"), QStringLiteral("003502340012345678988"));
    b.bankData(rui, QStringLiteral("Novo Banco"), QStringLiteral("00070000123456789016"));  // a digit short
    b.bankData(eva, QStringLiteral("Novo Banco"), QStringLiteral("00070000"));             // no account
    DefinicoesPS2 ps2;
    ps2.CodEntidadeCredora = QStringLiteral("012345");
    b.ps2Settings(ps2);
    b.write();

    const FichaBancaria a = FichasBancarias::Ler(ana);
    EXPECT_EQ(a.NomeBanco, QStringLiteral("Caixa Geral de Depósitos"));
    EXPECT_EQ(a.NomeTitular, QStringLiteral("Ana Conceição"));
    EXPECT_EQ(a.NIB(), QStringLiteral("003502340012345678988"));
    EXPECT_EQ(a.CodInt, ana);
    EXPECT_TRUE(a.temAutorizacao());
    EXPECT_EQ(FichasBancarias::Ler(rui).NIB(), QStringLiteral("00070000123456789016"));
    EXPECT_EQ(FichasBancarias::Ler(rui).DigitosControlo, QStringLiteral("6"));
    EXPECT_FALSE(FichasBancarias::Ler(eva).temAutorizacao());
    EXPECT_EQ(DefinicoesPS2::Ler(), ps2);
}

TEST(FichasBancarias, ConversionOfAnEmptyOrMissingFile)
{
    for (bool present : {false, true}) {
        TempDataFolder folder;
        if (present)
            folder.writeBytes(FichaBancaria::fileName, {});
        // An older result is put there first, so the test shows that it is replaced and not kept
        // or added to.
        folder.writeBytes(FichasBancarias::ficheiroNovo, "left from before");
        EXPECT_EQ(FichasBancarias::ConverterLayoutAntigo(), QStringLiteral("Finalizado!"));
        // The result must be an empty file, not a missing one, so its existence is checked as well
        // as its content.
        EXPECT_TRUE(QFile::exists(folder.file(FichasBancarias::ficheiroNovo)));
        EXPECT_EQ(folder.bytes(FichasBancarias::ficheiroNovo), QByteArray());
    }
}

TEST(FichasBancarias, ConversionCopiesEveryRecordWithSituationZero)
{
    TempDataFolder folder;
    const FichaBancaria a = exemplo();
    FichaBancaria b = exemplo();
    b.CodInt = 3;
    b.NomeBanco = QStringLiteral("Novo Banco");
    // Records 1 and 3, record 2 never written, and a last record cut after 190
    // of its 313 bytes, which still counts (more than half a record).
    const QByteArray old = recordBytes(FichaBancariaAntiga{a}) + zeros(313) + recordBytes(FichaBancariaAntiga{b})
                           + recordBytes(FichaBancariaAntiga{a}).left(190);
    folder.writeBytes(FichaBancaria::fileName, old);

    EXPECT_EQ(FichasBancarias::ConverterLayoutAntigo(), QStringLiteral("Finalizado!"));
    // The conversion writes to a separate file and leaves its source as it was.
    EXPECT_EQ(folder.bytes(FichaBancaria::fileName), old);
    const QByteArray converted = folder.bytes(FichasBancarias::ficheiroNovo);
    ASSERT_EQ(converted.size(), 4 * 317);
    // 190 bytes reach 8 bytes into the holder's name, which starts at 182, so "Ana Conceição"
    // becomes "Ana Conc" and the fields after it are blank.
    FichaBancaria cut = recordFromBytes<FichaBancariaAntiga>(recordBytes(FichaBancariaAntiga{a}).left(190)).ficha;
    ASSERT_EQ(cut.NomeTitular, QStringLiteral("Ana Conc")) << "the cut falls inside the holder's name";
    // The record that was never written keeps its place as a blank one, so record numbers stay the
    // same after the conversion.
    const FichaBancaria expected[] = {a, FichaBancaria{}, b, cut};
    for (int n = 0; n < 4; ++n) {
        const QByteArrayView record = QByteArrayView(converted).sliced(n * 317, 317);
        EXPECT_EQ(recordFromBytes<FichaBancaria>(record), expected[n]) << "record " << n + 1;
        EXPECT_EQ(record.sliced(313), f32(0)) << "record " << n + 1;
    }

    // Half of 313 is 156.5: the tail of 190 bytes counted as a record, and this one of 100 does
    // not, which leaves three.
    folder.writeBytes(FichaBancaria::fileName, old.left(3 * 313 + 100));  // a short tail under half a record
    EXPECT_EQ(FichasBancarias::ConverterLayoutAntigo(), QStringLiteral("Finalizado!"));
    EXPECT_EQ(folder.bytes(FichasBancarias::ficheiroNovo).size(), 3 * 317);
}

TEST(FichasBancarias, AConversionCutShortByAFullDiskIsToldAndChangesNothing)
{
    TempDataFolder folder;
    QByteArray old;
    for (int i = 0; i < 20; ++i)
        old += recordBytes(FichaBancariaAntiga{exemplo()});
    folder.writeBytes(FichaBancaria::fileName, old);
    folder.writeBytes(FichasBancarias::ficheiroNovo, "left from before");
    QString said;
    {
        // Twenty old records take 20 x 313 = 6260 bytes and the converted ones 20 x 317 = 6340.
        // With the limit at the old size, 19 new records fit (6023 bytes) and the last does not,
        // so the failure comes only near the end.
        FileSizeLimit full(old.size());
        ASSERT_TRUE(full.active());
        said = FichasBancarias::ConverterLayoutAntigo();
    }
    EXPECT_NE(said, QStringLiteral("Finalizado!"));
    EXPECT_TRUE(said.contains(QStringLiteral("socbnk_new.dbf"))) << said.toStdString();
    // The earlier result must still be whole and the folder must hold just the two files, so a
    // partial conversion neither replaces it nor stays behind under another name.
    EXPECT_EQ(folder.bytes(FichasBancarias::ficheiroNovo), QByteArray("left from before"));
    EXPECT_EQ(folder.bytes(FichaBancaria::fileName), old);
    EXPECT_EQ(filesIn(folder), sorted({FichasBancarias::ficheiroNovo, FichaBancaria::fileName}));
}

}  // namespace
