/*
 * Pins the byte layout of the ledger records and the rules for numbers, balances and member codes
 * built on them. The layout tests fill a record and compare its bytes with a list of offsets and
 * encoded fields. The others work on real files in a temporary data folder, which has to exist
 * before a record file is named, because files are given by name without a path. Several write raw
 * bytes or damaged values first, call the ledger code, then read the files back to see what
 * changed.
 */
#include "accounts/model/ContasCorrentes.h"
#include "core/records/Cobrador.h"
#include "core/records/DadosColectividade.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "core/records/TabelaSaldos.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/RecordLayout.h"
#include "tests/support/TempDataFolder.h"

#include <QProcess>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace layout;

// Fields follow one another without padding, so each offset is the previous one plus its width:
// CodDescricao at 36 takes 4 bytes and NumDoc starts at 40. The last field starts at 114 and ends
// the record at 118. Moving or widening one field shifts everything behind it in existing files.
TEST(LedgerRecordLayout, MovimentoConta)
{
    MovimentoConta m;
    m.NumReg = 812;
    m.Data = QStringLiteral("01-03-2026");
    m.CodInt = 44;
    m.NumSocio = QStringLiteral("1044");
    m.CodDescricao = 33;
    // Fills the 18-byte field exactly, because º is stored as the single byte BA. Encoded as UTF-8
    // the text would take 19 bytes and lose its last digit.
    m.NumDoc = QStringLiteral("Cheque nº 12345678");
    m.Debito = 0;
    m.Credito = 37.5;
    m.RegPagamento = 0;
    m.PrimLinhaLiq = 96;
    m.Pago = 0;
    m.CodOperador = 3;
    m.DataOp = QStringLiteral("02-03-2026");
    m.HoraOp = QStringLiteral("10:15:00");
    m.Estado = MovimentoConta::EstadoAnulado;
    expectLayout(m, {{0, f64(812)}, {8, text("01-03-2026", 10)}, {18, f64(44)}, {26, text("1044", 10)}, {36, f32(33)},
                     {40, text("Cheque n\xba 12345678", 18)}, {58, f64(0)}, {66, f64(37.5)}, {74, f64(0)}, {82, f64(96)},
                     {90, f32(0)}, {94, i16(3)}, {96, text("02-03-2026", 10)}, {106, text("10:15:00", 8)}, {114, f32(2)}});
}

TEST(LedgerRecordLayout, TotalsCountersAndSettlementLines)
{
    // The 2-byte integer is followed at once by a double at offset 2, where a compiler would
    // normally align it to 8. The record therefore has to be encoded field by field and cannot be
    // copied from memory as a struct.
    expectLayout(ContaCorrente{0, 120.5, 60.25, 3, 4000}, {{0, i16(0)}, {2, f64(120.5)}, {10, f64(60.25)}, {18, f64(3)}, {26, f64(4000)}});
    expectLayout(ContadorRegistos{41}, {{0, f64(41)}});
    expectLayout(LinhaLiquidacao{7, QStringLiteral("01-01-2026"), 44, QStringLiteral("1044"), 1, QStringLiteral("Quota 2026/01"), 5, 0, 801, 812, 1},
                 {{0, f64(7)}, {8, text("01-01-2026", 10)}, {18, f64(44)}, {26, text("1044", 10)}, {36, f32(1)},
                  {40, text("Quota 2026/01", 18)}, {58, f64(5)}, {66, f64(0)}, {74, f64(801)}, {82, f64(812)}, {90, f32(1)}});
    // The closing 52 agrees with the end of the last field: 2 bytes of code plus 50 of text.
    expectLayout(DescricaoMovimento{0, QStringLiteral("Jóia de Inscrição")},
                 {{0, i16(0)}, {2, text("J\xf3ia de Inscri\xe7\xe3o", 50)}}, 52);
}

TEST(LedgerRecordLayout, Receipts)
{
    // The flag is a signed 16-bit value, so -1 has to survive the trip; the receipt number tests
    // show that -1 is what adds the year.
    expectLayout(NumeracaoRecibos{QStringLiteral("Recibo"), 41, QStringLiteral("/A"), -1},
                 {{0, text("Recibo", 100)}, {100, f64(41)}, {108, text("/A", 10)}, {118, i16(-1)}});
    expectLayout(CabecalhoRecibo{5, 44, QStringLiteral("02-03-2026"), QStringLiteral("042/A2026"), 37.5, QStringLiteral("Multibanco"), 9, 11, 1},
                 {{0, f64(5)}, {8, f64(44)}, {16, text("02-03-2026", 10)}, {26, text("042/A2026", 10)}, {36, f64(37.5)},
                  {44, text("Multibanco", 20)}, {64, f64(9)}, {72, f64(11)}, {80, f32(1)}});
    expectLayout(DocPagamentoRecibo{QStringLiteral("12345678")}, {{0, text("12345678", 10)}});
    expectLayout(LinhaRecibo{9, QStringLiteral("01-01-2026"), QStringLiteral("Quota"), QStringLiteral("Quota 2026/01"), 12.5, 1},
                 {{0, f64(9)}, {8, text("01-01-2026", 10)}, {18, text("Quota", 100)}, {118, text("Quota 2026/01", 50)},
                  {168, f64(12.5)}, {176, f32(1)}});
}

TEST(LedgerRecordLayout, CollectorAndAssociation)
{
    Cobrador c;
    c.CodCobrador = 12;
    c.Nome = QStringLiteral("Café Central");
    c.Morada = QStringLiteral("Praça da República, 3");
    c.Morada2 = QStringLiteral("Loja B");
    c.Localidade = QStringLiteral("4700-221 Braga");
    c.Telefone = QStringLiteral("253217845");
    c.Fax = QStringLiteral("253217846");
    c.Telemovel = QStringLiteral("912000000");
    c.Email = QStringLiteral("cafe@exemplo.pt");
    c.Estado = Cobrador::EstadoApagado;
    // The literals are split after \xe7 and \xfa because the next letters, a and b, are hex digits
    // and would be read as part of the escape. The zeros at 323 and 331 are numeric fields left
    // unset above, which still take their 8 bytes.
    expectLayout(c, {{0, f64(12)}, {8, text("Caf\xe9 Central", 70)}, {78, text("Pra\xe7" "a da Rep\xfa" "blica, 3", 50)},
                     {128, text("Loja B", 50)}, {178, text("4700-221 Braga", 50)}, {228, text("253217845", 15)},
                     {243, text("253217846", 15)}, {258, text("912000000", 15)}, {273, text("cafe@exemplo.pt", 50)},
                     {323, f64(0)}, {331, f64(0)}, {339, f32(2)}});

    DadosColectividade d;
    d.Nome = QStringLiteral("Associação");
    d.Morada = QStringLiteral("Rua Dom Pedro V, 125");
    d.Localidade = QStringLiteral("4710-374 Braga");
    d.NIF = QStringLiteral("501234560");
    d.Telefone = QStringLiteral("253215640");
    d.Email = QStringLiteral("geral@exemplo.pt");
    // Texts left unset keep their full width in the record, as at 312, 344 and 364, so the fields
    // behind them stay at fixed offsets.
    expectLayout(d, {{0, text("Associa\xe7\xe3o", 100)}, {100, text("Rua Dom Pedro V, 125", 100)}, {200, text("4710-374 Braga", 100)},
                     {300, text("501234560", 12)}, {312, text("", 12)}, {324, text("253215640", 20)}, {344, text("", 20)},
                     {364, text("", 20)}, {384, text("", 12)}, {396, text("geral@exemplo.pt", 50)}, {446, text("", 50)},
                     {496, text("", 50)}});
}

TEST(Ledger, EmptySlotsAndCollectorEntries)
{
    TempDataFolder folder;
    // Reading a record from a file that was never written gives a default record, not an error.
    // Callers tell it apart by valido(), which is false for NumReg 0.
    const MovimentoConta none = RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(3);
    EXPECT_EQ(none.NumReg, 0);
    EXPECT_FALSE(none.valido());
    EXPECT_TRUE(none.NumDoc.isEmpty());

    Cobrador c;
    c.CodCobrador = 5;
    c.Nome = QStringLiteral("  Café Central ");
    RecordFile f(QStringLiteral("SOCCOBRA.DB_"), Cobrador::length);
    // Writing record 5 into an empty file leaves slots 1 to 4 without a collector; such a slot
    // must not be listed.
    ASSERT_TRUE(f.write(5, c));
    EXPECT_FALSE(f.read<Cobrador>(2).listado());
    // The name is trimmed and the code padded to two digits. Code 0 gives Secretaria although no
    // record was written for it. For code 2 the entry shows 00, the code held by the empty slot,
    // and not the code asked for.
    EXPECT_EQ(Cobradores::EntradaCobrador(5), QStringLiteral("05 - Café Central"));
    EXPECT_EQ(Cobradores::EntradaCobrador(0), QStringLiteral("00 - Secretaria"));
    EXPECT_EQ(Cobradores::EntradaCobrador(2), QStringLiteral("00 - "));  // a code never written
}

TEST(Ledger, CountersStartAtOne)
{
    TempDataFolder folder;
    // A missing counter file counts as 0, so the first number is 1. The second call gives 2
    // although no movement was written: a counter may run ahead of its file, but not behind it.
    // The settlement lines count separately and start at 1 again.
    EXPECT_EQ(ContasCorrentes::TomarNumero(ContadorRegistos::ficheiroMovimentos), 1);
    EXPECT_EQ(ContasCorrentes::TomarNumero(ContadorRegistos::ficheiroMovimentos), 2);
    EXPECT_EQ(ContasCorrentes::TomarNumero(ContadorRegistos::ficheiroLinhas), 1);
    // Two numbers were taken, yet the file holds one record: the counter is rewritten in place,
    // not appended to.
    EXPECT_EQ(folder.bytes(ContadorRegistos::ficheiroMovimentos).size(), ContadorRegistos::length);
}

// A usable counter is a whole number from 0 up to one below the largest int. 2147483647 is still
// valid but has no successor, so it gets its own message, while 2147483648 counts as damaged. A
// counter of 2 with 3 movements would hand out 3, which already belongs to a record, so it is
// refused too.
TEST(Ledger, DamagedCountersHandOutNothingAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        QString counter;
        double stored;
        int recordsInFile;  // records already in the file the counter numbers
        const char* expected;
    } cases[] = {
        {ContadorRegistos::ficheiroMovimentos, nan, 0, "danificado"},
        {ContadorRegistos::ficheiroMovimentos, inf, 0, "danificado"},
        {ContadorRegistos::ficheiroMovimentos, -1, 0, "danificado"},
        {ContadorRegistos::ficheiroMovimentos, 2.5, 0, "danificado"},
        {ContadorRegistos::ficheiroMovimentos, 2147483648.0, 0, "danificado"},
        {ContadorRegistos::ficheiroMovimentos, -9.3e18, 0, "danificado"},
        {ContadorRegistos::ficheiroMovimentos, 2147483647.0, 0, "último número"},
        // Restored from an older copy: the next number already has a movement.
        {ContadorRegistos::ficheiroMovimentos, 2, 3, "atrás do ficheiro \"sochis.db_\", que já tem 3 registos"},
        {ContadorRegistos::ficheiroLinhas, 0, 1, "atrás do ficheiro \"socrec.db_\""},
        {NumeracaoRecibos::fileName, nan, 0, "danificado"},
        {NumeracaoRecibos::fileName, -1, 0, "danificado"},
        {NumeracaoRecibos::fileName, 1e300, 0, "danificado"},
    };
    for (const Case& c : cases) {
        TempDataFolder folder;
        const bool receipts = c.counter == NumeracaoRecibos::fileName;
        // The receipt counter sits inside a larger record, behind a 100-byte name, so its damaged
        // value needs the whole record around it.
        const QByteArray stored = receipts ? recordBytes(NumeracaoRecibos{QStringLiteral("Recibo"), c.stored, {}, 0})
                                           : recordBytes(ContadorRegistos{c.stored});
        folder.writeBytes(c.counter, stored);
        // Receipt cases also fall to the settlement lines here, but with no records, so the file
        // written for them is empty.
        const QString numbered = c.counter == ContadorRegistos::ficheiroMovimentos ? MovimentoConta::fileName : LinhaLiquidacao::fileName;
        const int length = c.counter == ContadorRegistos::ficheiroMovimentos ? MovimentoConta::length : LinhaLiquidacao::length;
        // The file's size decides how many records it has: 3 movements of 118 bytes make the 354
        // bytes behind "já tem 3 registos".
        folder.writeBytes(numbered, QByteArray(c.recordsInFile * length, '\1'));
        Failure why;
        const bool taken = receipts ? ContasCorrentes::EmitirNumeroRecibo(2026, &why).has_value()
                                    : ContasCorrentes::TomarNumero(c.counter, &why).has_value();
        EXPECT_FALSE(taken) << c.counter.toStdString() << " " << c.stored;
        EXPECT_TRUE(why.text.contains(QString::fromUtf8(c.expected)) && why.text.endsWith(QStringLiteral("Nada foi alterado.")))
            << why.text.toStdString();
        // Compares bytes and not the number, since NaN is never equal to itself and would fail
        // even when the file was left alone.
        EXPECT_EQ(folder.bytes(c.counter), stored);
        if (receipts) {
            // Formatting a number without issuing it has to refuse the same damaged values, so
            // that no receipt text is made from them.
            NumeracaoRecibos n;
            n.UltimoNum = c.stored;
            EXPECT_FALSE(ContasCorrentes::NumeroRecibo(n, 2026)) << c.stored;
        }
    }
    // A counter level with its file is fine.
    TempDataFolder folder;
    folder.writeBytes(ContadorRegistos::ficheiroMovimentos, recordBytes(ContadorRegistos{3}));
    folder.writeBytes(MovimentoConta::fileName, QByteArray(3 * MovimentoConta::length, '\1'));
    EXPECT_EQ(ContasCorrentes::TomarNumero(ContadorRegistos::ficheiroMovimentos), 4);
}

TEST(Ledger, TwoProcessesNeverTakeTheSameNumber)
{
    TempDataFolder data;
    for (const char* counter : {"sochisreg.db_", "recibos"}) {
        QProcess a, b;
        const QStringList args{data.path(), QStringLiteral("1500"), QString::fromLatin1(counter)};
        // Both processes are started before either is waited for, so that their runs can overlap
        // and compete for the counter.
        a.start(QStringLiteral(COUNTER_CONTENDER), args);
        b.start(QStringLiteral(COUNTER_CONTENDER), args);
        ASSERT_TRUE(a.waitForFinished(120000));
        ASSERT_TRUE(b.waitForFinished(120000));
        EXPECT_EQ(a.exitCode(), 0) << counter;
        EXPECT_EQ(b.exitCode(), 0) << counter;
        const QStringList numbers = QString::fromLatin1(a.readAllStandardOutput() + b.readAllStandardOutput())
                                        .split(u'\n', Qt::SkipEmptyParts);
        // Three checks together: 3000 lines mean each request got an answer, 3000 distinct ones
        // mean none was repeated, and the stored counters at 3000 below mean no increment was lost
        // or skipped.
        EXPECT_EQ(numbers.size(), 3000) << counter;
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 3000) << counter << ": numbers issued twice";
    }
    EXPECT_EQ(RecordFile(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length).read<ContadorRegistos>(1).UltimoNum, 3000);
    EXPECT_EQ(RecordFile(NumeracaoRecibos::fileName, NumeracaoRecibos::length).read<NumeracaoRecibos>(1).UltimoNum, 3000);
}

// The next number is padded to three digits, then comes the series without trailing blanks, then
// the year if JuntarAno is -1. So 41 with "/A" gives 042/A2026, and 999 simply grows to 1000. With
// JuntarAno 1 the year stays out: 6 with "B   " gives 007B.
TEST(Ledger, ReceiptNumbers)
{
    struct Case {
        double last;
        const char* serie;
        qint16 juntarAno;
        const char* expected;
    } cases[] = {
        {41, "/A", -1, "042/A2026"}, {999, "", 0, "1000"}, {0, "", 0, "001"}, {6, "B   ", 1, "007B"}, {6, "", -1, "0072026"},
    };
    for (const Case& c : cases) {
        NumeracaoRecibos n;
        n.UltimoNum = c.last;
        n.Serie = QString::fromUtf8(c.serie);
        n.JuntarAno = c.juntarAno;
        EXPECT_EQ(ContasCorrentes::NumeroRecibo(n, 2026), QString::fromUtf8(c.expected));
    }
    // A long number is cut to 10 characters in the receipt.
    const CabecalhoRecibo h{1, 1, {}, QStringLiteral("0042/SERIE2026"), 1, {}, 1, 1, 1};
    // The cut falls on the end of the number, so here the year is lost while number and series
    // stay.
    EXPECT_EQ(recordFromBytes<CabecalhoRecibo>(recordBytes(h)).NumRecibo, QStringLiteral("0042/SERIE"));
}

// The totals' balance is taken in whole cents: a trace left by binary
// fractions is no balance, a cent is one; damaged totals have none.
TEST(Ledger, BalanceInWholeCents)
{
    // Debits less credits, so a member in credit is negative: 5 paid and nothing owed is -500.
    // Twelve times 2.1 and four times 6.3 both make 25.2, but their binary sums may differ by a
    // trace. 10.0001 against 10 is a hundredth of a cent and still rounds to 0.
    const struct {
        QList<double> debitos, creditos;
        std::optional<qint64> centimos;
    } casos[] = {{QList<double>(12, 2.1), QList<double>(4, 6.3), 0},
                 {{10.00004}, {10}, 0},
                 {{10.0001}, {10}, 0},
                 {{10.01}, {10}, 1},
                 {{}, {5}, -500}};
    for (const auto& c : casos) {
        TempDataFolder folder;
        DataFolderBuilder b;
        const int ana = b.member(QStringLiteral("Ana"));
        for (const double d : c.debitos)
            b.debit(ana, QStringLiteral("01-01-2026"), d);
        for (const double d : c.creditos)
            b.credit(ana, QStringLiteral("02-01-2026"), d, 21);
        b.write();
        EXPECT_EQ(Saldos::DasContas().de(ana).centimos(), c.centimos) << c.debitos.size() << " " << c.creditos.size();
        // 1e308 is a finite number, so testing for NaN or infinity alone would let it through; in
        // cents it is far beyond a 64-bit integer. The balance must come out as unknown, not as 0.
        for (const double damaged : {std::numeric_limits<double>::quiet_NaN(), 1e308}) {
            RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
            ContaCorrente t = contas.read<ContaCorrente>(ana);
            t.TotalDebitos = damaged;
            ASSERT_TRUE(contas.write(ana, t));
            EXPECT_EQ(Saldos::DasContas().de(ana).centimos(), std::nullopt) << damaged;
        }
    }
}

TEST(Ledger, IssuingReceiptNumbersKeepsTheOtherFields)
{
    TempDataFolder folder;
    // With no numbering file, the first issue creates the record with empty texts and flag 0. The
    // second half starts from a filled record and expects only UltimoNum to move, from 41 to 42.
    EXPECT_EQ(ContasCorrentes::EmitirNumeroRecibo(2026), QStringLiteral("001"));
    EXPECT_EQ(RecordFile(NumeracaoRecibos::fileName, NumeracaoRecibos::length).read<NumeracaoRecibos>(1),
              (NumeracaoRecibos{QString(), 1, QString(), 0}));

    RecordFile f(NumeracaoRecibos::fileName, NumeracaoRecibos::length);
    ASSERT_TRUE(f.write(1, NumeracaoRecibos{QStringLiteral("Recibo de Quotas"), 41, QStringLiteral("/A"), -1}));
    EXPECT_EQ(ContasCorrentes::EmitirNumeroRecibo(2026), QStringLiteral("042/A2026"));
    EXPECT_EQ(f.read<NumeracaoRecibos>(1), (NumeracaoRecibos{QStringLiteral("Recibo de Quotas"), 42, QStringLiteral("/A"), -1}));
}

// A stored member code finds an entry only when it names a record of the
// member file; anything else is skipped and counted, and the table never grows.
TEST(TabelaPorSocio, OnlyCodesOfTheMemberFileFindAnEntry)
{
    const struct {
        double codigo;
        bool entrada;
    } casos[] = {
        {1, true},
        {4, true},
        {0, false},
        {-1, false},
        {5, false},
        {1.5, false},
        {3.999, false},
        {2e9, false},
        {5e7, false},
        {-0.0, false},
        {std::nan(""), false},
        {HUGE_VAL, false},
        {-HUGE_VAL, false},
        {1e300, false},
    };
    // Five entries are indexes 0 to 4. Index 0 belongs to no member, so code 0 is refused like 5,
    // and 3.999 is not rounded or cut to a neighbour. NaN, infinities and huge values have to be
    // ruled out before conversion, because turning them into an integer is undefined in C++.
    TabelaPorSocio<double> t(5);  // a member file of four records
    qint64 ignorados = 0;
    for (const auto& c : casos) {
        double* e = t.em(c.codigo);
        EXPECT_EQ(e != nullptr, c.entrada) << c.codigo;
        if (e)
            *e += 1;
        else
            ++ignorados;
        // The free function applies the same rule without a table and answers above 0 only for a
        // usable entry.
        EXPECT_EQ(EntradaDoCodigo(c.codigo, 5) > 0, c.entrada) << c.codigo;
    }
    // Twelve of the fourteen codes are refused, and each refusal by em() is counted once. Reading
    // with valor() gives 0 for such codes and adds no entry.
    EXPECT_EQ(t.ignorados(), ignorados);
    EXPECT_EQ(t.entradas(), 5);
    EXPECT_EQ(t.valor(1), 1);
    EXPECT_EQ(t.valor(2e9), 0);
    EXPECT_EQ(t.valor(std::nan("")), 0);

    // Sized by the member file as it is, whatever else the folder holds.
    TempDataFolder pasta;
    // Without a member file only the unused entry 0 remains.
    EXPECT_EQ(EntradasPorSocio(), 1);
    // 2266 bytes hold three whole records of 722; the last 100 bytes are no record, so the table
    // gets 3 + 1 entries.
    pasta.writeBytes("socsave.dbf", QByteArray(3 * 722 + 100, '\0'));  // three records and the cut end of one
    EXPECT_EQ(EntradasPorSocio(), 4);
}
