// The check-digit routines against values worked out independently: each MOD
// 97-10 value below is 98 - (N x 100 mod 97) for the number N the digits form,
// the remainder computed on the whole number (not with the weights), and the
// random comparison asks python3-stdnum.
#include "core/records/nibS.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

struct NibCase {
    const char* nib;
    int expected;
    const char* why;
};

TEST(CheckDigits, ValidaNIB)
{
    const NibCase cases[] = {
        {"", 2, "empty"},
        {"12345678901234567", 2, "17 digits"},
        {"00350234001234567898", 2, "20 digits"},
        {"0035023400123456789880", 2, "22 digits"},
        {"0035023400123456789 8", 2, "a blank inside"},
        {"003502340012345678A88", 2, "a letter"},
        {"+03502340012345678988", 2, "a sign"},
        // 22 characters starting "00" are below 10^21 as a number, yet no NIB.
        {"0000350234001234567888", 2, "22 characters with two leading zeros"},
        {"000012345678901234567", 2, "bank 0000: below 10^17, not a bank"},
        {"000112345678901234567", 3, "bank 0001: in range, not a listed bank"},
        // The registry's example IBAN PT50 0002 0123 1234 5678 9015 4: N = 0002012312345678901,
        // N x 100 mod 97 = 44, 98 - 44 = 54; a sound NIB, but bank 0002 is not listed.
        {"000201231234567890154", 3, "valid digits, unlisted bank"},
        // N = 0035023400123456789: N x 100 mod 97 = 10, so the digits are 98 - 10 = 88.
        {"003502340012345678988", 0, "valid"},
        {"003502340012345678987", 1, "check digits one off"},
        {"003502340012345678989", 1, "check digits one off"},
        {"003502341012345678988", 1, "digit 9 changed"},
        {"003502340012345678088", 1, "digit 19 changed"},
        {"003602340012345678988", 1, "bank changed to another listed bank"},
        {"003702340012345678988", 3, "bank changed to an unlisted one"},
        // N = 0007000012345678901: N x 100 mod 97 = 38, 98 - 38 = 60.
        {"000700001234567890160", 0, "valid"},
        // N = 0035023400123456752: N x 100 mod 97 = 93, 98 - 93 = 5, written "05".
        {"003502340012345675205", 0, "check value below 10 with its leading zero"},
        // N = 0035023400123456721: N x 100 is a multiple of 97, so the digits are 98.
        {"003502340012345672198", 0, "remainder 0 gives 98"},
        {"003502340012345672100", 1, "remainder 0 is never 00"},
    };
    for (const NibCase& c : cases)
        EXPECT_EQ(nibS::ValidaNIB(QString::fromLatin1(c.nib)), c.expected) << c.nib << " (" << c.why << ")";
}

TEST(CheckDigits, DigitosNIB)
{
    const std::pair<const char*, int> cases[] = {
        {"0000000000000000097", 98},  // 9700 mod 97 = 0: never 0, 1 or 99
        {"0000000000000000001", 95},  // 100 mod 97 = 3
        {"0035023400123456789", 88},
        {"0002012312345678901", 54},
        {"0035023400123456752", 5},
    };
    for (const auto& [digits, expected] : cases)
        EXPECT_EQ(nibS::DigitosNIB(QString::fromLatin1(digits)), expected) << digits;
}

TEST(CheckDigits, RefADCPadsTheEntityAndKeepsTheReference)
{
    // 012345 100000123: N x 100 mod 97 = 63, 98 - 63 = 35.
    QString entity = QStringLiteral("12345");
    EXPECT_EQ(nibS::RefADC(entity, QStringLiteral("100000123")), QStringLiteral("10000012335"));
    EXPECT_EQ(entity, QStringLiteral("012345"));

    // 054321 100000007: 98 - (N x 100 mod 97) = 23; the six-digit form stays.
    entity = QStringLiteral("054321");
    EXPECT_EQ(nibS::RefADC(entity, QStringLiteral("100000007")), QStringLiteral("10000000723"));
    EXPECT_EQ(entity, QStringLiteral("054321"));

    // A code that is no number is left as it is and weighs as zeros.
    entity = QStringLiteral("AB");
    QString zeros = QStringLiteral("000000");
    EXPECT_EQ(nibS::RefADC(entity, QStringLiteral("100000123")), nibS::RefADC(zeros, QStringLiteral("100000123")));
    EXPECT_EQ(entity, QStringLiteral("AB"));
}

TEST(CheckDigits, DigitosRefMBCountsMissingPlacesAsZero)
{
    // Entity 12345, prefix 0000, member digits 007, 12,50 in cents: 98 - (N x 100 mod 97) = 61.
    EXPECT_EQ(nibS::DigitosRefMB(QStringLiteral("12345000000700001250")), QStringLiteral("61"));
    // "12345" weighs as 12345 followed by fifteen zeros: 98 - 18 = 80.
    EXPECT_EQ(nibS::DigitosRefMB(QStringLiteral("12345")), QStringLiteral("80"));
    EXPECT_EQ(nibS::DigitosRefMB(QStringLiteral("12345000000000000000")), QStringLiteral("80"));
}

TEST(CheckDigits, NIF)
{
    // 1x9 + 2x8 + 3x7 + 4x6 + 5x5 + 6x4 + 7x3 + 8x2 = 156; 156 mod 11 = 2; 11 - 2 = 9.
    EXPECT_TRUE(nibS::ValidaNIF(QStringLiteral("123456789")));
    EXPECT_FALSE(nibS::ValidaNIF(QStringLiteral("123456780")));
    EXPECT_TRUE(nibS::ValidaNIF(QStringLiteral("501964843")));  // 184 mod 11 = 8 -> 3
    EXPECT_TRUE(nibS::ValidaNIF(QStringLiteral("500000000")));  // 45 mod 11 = 1 -> 0
    EXPECT_TRUE(nibS::ValidaNIF(QStringLiteral("100000010")));  // 11 mod 11 = 0 -> 0
    EXPECT_FALSE(nibS::ValidaNIF(QStringLiteral("10000001X")));

    const std::pair<const char*, const char*> generated[] = {
        {"12345678", "123456789"},
        {"1234", "000012343"},      // 1x5 + 2x4 + 3x3 + 4x2 = 30 -> 3
        {"1234abcd", "000012343"},  // the leading number of the eight characters
        {"123456789", "123456789"}, // only the first eight count
    };
    for (const auto& [in, out] : generated) {
        EXPECT_EQ(nibS::GeraNIF(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
        EXPECT_TRUE(nibS::ValidaNIF(QString::fromLatin1(out)));
    }
}

// A few thousand random inputs, checked by python3-stdnum: its ISO 7064 MOD 97-10
// digits (NIB, ADC, Multibanco), its NIF check digit, and its IBAN test of
// "PT50" + every NIB graded 0 (and of a one-digit change of it, graded 1).
TEST(CheckDigits, AgreeWithStdnum)
{
    std::mt19937 random(2026);
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + char16_t(random() % 10));
        return s;
    };
    const QStringList listedBanks = {"0007", "0010", "0018", "0033", "0035", "0036", "0045", "0079", "0160", "0848"};

    struct Case {
        QString nib, changed, adcEntity, adcReference, mb, nif;
    };
    std::vector<Case> cases;
    QByteArray input;
    for (int i = 0; i < 3000; ++i) {
        Case c;
        const QString prefix = listedBanks[int(random() % listedBanks.size())] + digits(15);
        c.nib = prefix + QStringLiteral("%1").arg(nibS::DigitosNIB(prefix), 2, 10, QLatin1Char('0'));
        c.changed = c.nib;
        const int at = 4 + int(random() % 15);
        c.changed[at] = QChar(u'0' + char16_t((c.changed[at].unicode() - u'0' + 1 + random() % 9) % 10));
        c.adcEntity = digits(6);
        c.adcReference = QStringLiteral("1") + digits(8);
        c.mb = digits(20);
        c.nif = digits(8);
        input += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                     .arg(prefix, c.nib, c.changed, c.adcEntity + c.adcReference, c.mb, c.nif)
                     .toLatin1();
        cases.push_back(c);
    }

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from stdnum import iban
from stdnum.iso7064 import mod_97_10
from stdnum.pt import nif
for line in sys.stdin:
    prefix, nib, changed, adc, mb, base = line.split()
    print(mod_97_10.calc_check_digits(prefix), int(iban.is_valid('PT50' + nib)), int(iban.is_valid('PT50' + changed)),
          mod_97_10.calc_check_digits(adc), mod_97_10.calc_check_digits(mb), nif.calc_check_digit(base))
)")});
    ASSERT_TRUE(python.waitForStarted()) << "python3 is needed (scripts/bootstrap installs python3-stdnum)";
    python.write(input);
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), qsizetype(cases.size()));

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QList<QByteArray> o = lines[qsizetype(i)].split(' ');
        ASSERT_EQ(o.size(), 6);
        SCOPED_TRACE(c.nib.toStdString());
        EXPECT_EQ(c.nib.right(2).toLatin1(), o[0]);
        EXPECT_EQ(nibS::ValidaNIB(c.nib), 0);
        EXPECT_EQ(o[1], "1");
        EXPECT_EQ(nibS::ValidaNIB(c.changed), 1);
        EXPECT_EQ(o[2], "0");
        QString entity = c.adcEntity;
        EXPECT_EQ(nibS::RefADC(entity, c.adcReference).right(2).toLatin1(), o[3]);
        EXPECT_EQ(nibS::DigitosRefMB(c.mb).toLatin1(), o[4]);
        EXPECT_EQ(nibS::GeraNIF(c.nif), c.nif + QString::fromLatin1(o[5]));
        EXPECT_TRUE(nibS::ValidaNIF(c.nif + QString::fromLatin1(o[5])));
    }
}

}  // namespace
