/*
 * Generates whole demonstration data folders and reads them back through the program's own record
 * types, to see that they are consistent and varied enough to be of use. Every test first makes a
 * temporary folder, which becomes the current one, and the generator writes there. One set of
 * options serves them all, so the expected counts and ranges belong to that size and end date. The
 * later tests turn to failure and repetition: a write cut short, a folder already filled, the same
 * options used twice and a full disk.
 */
#include "accounts/model/LedgerCheck.h"
#include "bank/model/BalcaoBanco.h"
#include "bank/model/DefinicoesPS2.h"
#include "core/dates/ValorDatas.h"
#include "core/records/FichaBancaria.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/NotaSocio.h"
#include "core/records/SituacaoMovimento.h"
#include "core/records/nibS.h"
#include "core/startup/Arranque.h"
#include "platform/regional/Regional.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
// The bounds in the tests are tuned to these values: changing the members, the years or the end
// date means going through the expected numbers again.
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
    // More than three movements a member on average, 900 in all.
    EXPECT_GT(summary.movements, 300 * 3);
    EXPECT_GT(summary.receipts, 300);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    // The counter must stand at the last code given out, or the next new member would get a code
    // already in use.
    EXPECT_EQ(ContadorCodInt::UltimoNum(), 300);

    const QDate until = options().until;
    int cancelled = 0, renumbered = 0, minors = 0;
    double lastAdmission = 0;
    std::set<int> birthMonths, categories;
    std::set<QString> activeNumbers;
    RecordFile(FichaSocio::fileName, FichaSocio::length).scanRecords<FichaSocio>([&](qint64 n, const FichaSocio& s) {
        // A member's internal code is also the number of its record, counted from 1.
        EXPECT_EQ(s.CodInt, n);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{3} \\S")).match(s.Localidade).hasMatch()) << s.Localidade.toStdString();
        cancelled += s.anulado();
        // NumSocio is text and may differ from the record number. It has to be unique among active
        // members only, so a number may turn up again on a member who is no longer active.
        renumbered += s.NumSocio != QString::number(n);
        if (s.activo()) {
            EXPECT_TRUE(activeNumbers.insert(s.NumSocio).second) << "number " << s.NumSocio.toStdString() << " given twice";
        }
        // Codes follow admission.
        const double admission = ValorDatas::ValorData(s.DataAdmissao);
        // Equal dates pass: several members may be admitted on one day, but none before the member
        // with the preceding code.
        EXPECT_GE(admission, lastAdmission) << n;
        lastAdmission = admission;
        if (const auto birth = Regional::parseDate(s.DataNascimento)) {
            birthMonths.insert(birth->month());
            // Takes a year off when the birthday is still to come, comparing month * 100 + day.
            // Born on 15-12-2008, the age at 14-12-2026 is 18 less 1, as 1214 < 1215, so 17; born
            // a day earlier it is 18.
            const int age = until.year() - birth->year() - (until.month() * 100 + until.day() < birth->month() * 100 + birth->day());
            // Holds both ways: everyone under 18 is in category 2, and nobody else is.
            EXPECT_EQ(s.Categoria == 2, age < 18) << s.Nome.toStdString() << " aged " << age;
            minors += age < 18;
        }
        categories.insert(s.Categoria);
        return true;
    });
    EXPECT_GT(cancelled, 0);
    EXPECT_LT(cancelled, 30);
    EXPECT_GT(renumbered, 10);
    EXPECT_GT(minors, 10);
    // With 300 members every month should occur; a generator stuck on a few dates would fail here.
    EXPECT_EQ(birthMonths.size(), 12u);
    EXPECT_GE(categories.size(), 3u);

    std::set<int> modes, monthDays, paymentWeekdays;
    int annulledPayments = 0;
    std::map<double, MovimentoConta> reopened;
    RecordFile(MovimentoConta::fileName, MovimentoConta::length).scanRecords<MovimentoConta>([&](qint64, const MovimentoConta& m) {
        const QDate day = *Regional::parseDate(m.Data);
        monthDays.insert(day.day());
        if (m.pagamento()) {
            modes.insert(int(m.CodDescricao));
            paymentWeekdays.insert(day.dayOfWeek());
            annulledPayments += !m.valido();
        } else if (m.Pago == 0 && m.RegPagamento != 0) {
            // Unpaid, yet still naming a payment: this is how a document looks after its payment
            // was annulled, since the annulment clears Pago and keeps RegPagamento.
            reopened[m.NumReg] = m;
        }
        return true;
    });
    EXPECT_GE(modes.size(), 4u);
    EXPECT_GE(monthDays.size(), 28u);
    // Qt counts the days from 1 for Monday to 7 for Sunday. The sets must be equal, so each day
    // from Monday to Saturday has to occur as well.
    EXPECT_EQ(paymentWeekdays, (std::set<int>{1, 2, 3, 4, 5, 6}));  // never on Sunday
    EXPECT_GT(annulledPayments, 3);
    EXPECT_GT(reopened.size(), 0u);

    // A few notes, one of them today's: the main window's note light is on.
    EXPECT_GE(RecordFile(NotaSocio::fileName, NotaSocio::length).recordCount(), 4);
    EXPECT_TRUE(Arranque::HaNotas(until));
}

// About a third pay by direct debit, through banks the branch table knows; a
// few NIBs are wrong, so the PS2 window has something to refuse.
TEST(DemoData, SomeMembersPayByBank)
{
    TempDataFolder folder;
    ASSERT_TRUE(DemoData::generate(options()));
    int payers = 0, wrong = 0;
    std::set<QString> banks;
    RecordFile(FichaBancaria::fileName, FichaBancaria::length).scanRecords<FichaBancaria>([&](qint64, const FichaBancaria& f) {
        // Members without an authorisation are passed over and count neither as payers nor as
        // wrong.
        if (!f.temAutorizacao())
            return true;
        ++payers;
        wrong += nibS::ValidaNIB(f.NIB()) != nibS::NIBValido;
        banks.insert(f.NomeBanco.trimmed());
        // The bank's name on the record must be the one the branch table gives for its code.
        EXPECT_EQ(BalcoesBanco::NomeDoBanco(f.CodBanco), f.NomeBanco.trimmed());
        return true;
    });
    EXPECT_GT(payers, 60);
    EXPECT_LT(payers, 150);
    // Whole-number division: with 99 payers, at most 8 may have a wrong NIB.
    EXPECT_LT(wrong, payers / 10);
    EXPECT_GE(banks.size(), 3u);
    // toInt gives 0 for text that is not a number, so a blank creditor code fails too.
    EXPECT_NE(DefinicoesPS2::Ler().CodEntidadeCredora.toInt(), 0);
    EXPECT_FALSE(SituacoesMovimento::TextoSituacao(1).isEmpty());
}

TEST(DemoData, AFolderIsNeverLeftHalfMade)
{
    TempDataFolder parent;
    QString error;
    {
        // The limit lasts to the end of this block, so the rerun further down can write in full.
        FileSizeLimit full(256 * 1024);
        // If the limit did not take hold, the generation would succeed and the test would show
        // nothing about a write cut short.
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(DemoData::generateFolder(options(), QStringLiteral("demo"), nullptr, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    // Hidden entries are listed too, so a working folder left behind under a hidden name would be
    // noticed.
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // A rerun makes it whole; a folder that holds anything is never written into.
    ASSERT_TRUE(DemoData::generateFolder(options(), QStringLiteral("demo"), nullptr, &error)) << error.toStdString();
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"demo"});
    EXPECT_EQ(LedgerCheck::violations(parent.file("demo")), QStringList());
    // The caller's current folder is the same after a failed run and a good one. The canonical
    // path is compared because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(parent.path()).canonicalPath());
    // The folder is now full of good data, so a second run into it must be refused.
    EXPECT_FALSE(DemoData::generateFolder(options(), QStringLiteral("demo"), nullptr, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not an empty folder")));
}

TEST(DemoData, SameSeedSameFolder)
{
    TempDataFolder a;
    ASSERT_TRUE(DemoData::generate(options()));
    // Making the second folder turns the generator to it, while the first stays on disk for the
    // comparison.
    TempDataFolder b;
    ASSERT_TRUE(DemoData::generate(options()));
    const QStringList files = QDir(a.path()).entryList(QDir::Files);
    // Without this, an empty listing would let the loop below pass with nothing compared.
    EXPECT_GE(files.size(), 18);
    for (const QString& f : files)
        EXPECT_TRUE(a.bytes(f) == b.bytes(f)) << f.toStdString();
}

TEST(DemoData, AFullDiskIsReported)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TempDataFolder folder;
    // /dev/full accepts being opened and fails each write as a disk with no space left would. The
    // link stands under the ledger's name before the generator runs, so only that file meets the
    // full disk.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), folder.file(QStringLiteral("sochis.db_"))));
    QString error;
    EXPECT_FALSE(DemoData::generate(options(), nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("could not write the account files"));
}
