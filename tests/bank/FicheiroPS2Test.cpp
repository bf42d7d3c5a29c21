/*
 * Pins down the direct-debit file byte by byte, and the messages given when no file may be made. A
 * baseline operation and rows from small helpers go to Construir, which returns the bytes or a
 * refusal, and to Exportar, which puts those bytes on disk or leaves the folder as it was.
 * Together the tests fix the order of judgement: the association's settings, the header, the file
 * name, then the rows. The last two tests cover the references and the totals worked out for the
 * rows.
 */
#include "bank/model/FicheiroPS2.h"
#include "bank/model/LinhaDebito.h"
#include "platform/text/Cp1252.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A header that passes the checks, so a test can spoil one field and know where the refusal comes
// from. The values are given by position and must follow the order of the fields of DadosOperacao.
// Only the first two characters of "61-Quota" reach the file, and 01-04-2026 is written as
// 20260401.
FicheiroPS2::DadosOperacao operacao()
{
    return {QStringLiteral("61-Quota"),    QStringLiteral("0035"),    QStringLiteral("0234"),
            QStringLiteral("00123456789"), QStringLiteral("88"),      QStringLiteral("EUR"),
            QStringLiteral("01-04-2026"),  QStringLiteral("ABR2026"), QStringLiteral("012345")};
}

// EstadoDebito is left at its default, which these tests need to mean accepted. NumSocio is
// whatever follows the last N of the transfer reference: "ABR2026N0007" gives "0007", and an empty
// reference gives an empty number.
LinhaDebito aceite(const QString& nib, qint64 cents, const QString& refEmpresa, const QString& refTransf)
{
    LinhaDebito l;
    l.NumSocio = refTransf.section(u'N', -1);
    l.NIB = nib;
    l.Valor = cents;
    l.RefEmpresa = refEmpresa;
    l.RefTransferencia = refTransf;
    return l;
}

// An accepted row with its state changed and no references. Callers can give it a NIB or an amount
// that would stop the file in an accepted row, to show that refused rows are not judged.
LinhaDebito recusada(const QString& nib, qint64 cents)
{
    LinhaDebito l = aceite(nib, cents, {}, {});
    l.EstadoDebito = LinhaDebito::Recusado;
    return l;
}

// 80 characters and CR LF: 4 + 2 + 3 + 4 + 4 + 11 + 2 + 3 + 8 + 20 + 19. The operation reference
// therefore starts at offset 41 and the next record at offset 82, positions that later tests use.
const QByteArray header =
    "PS21" "61" "000" "0035" "0234" "00123456789" "88" "EUR" "20260401" "ABR2026             " "0000000000000000000" "\r\n";

// The NIBs are in no sorted order, so the writer has to keep the order of the list. The trailer
// counts 3 rows and 1250 + 10000 + 1 = 11251 cents; the refused -4500 takes nothing away.
TEST(FicheiroPS2, GoldenFileInTheListsOrder)
{
    const std::vector<LinhaDebito> linhas = {
        aceite("000700001234567890160", 1250, "10000012335", "ABR2026N0007"),
        recusada("123", 0),                           // refused rows are not written, whatever they hold
        aceite("003502340012345675205", 10000, "10000000723", "ABR2026N12345"),
        aceite("003502340012345672198", 1, "10012345607", "ABCDEFGHIJN12345"),  // 16 characters: cut to 15
        recusada("003502340012345672198", -4500),
    };
    const FicheiroPS2::Resultado r = FicheiroPS2::Construir(operacao(), linhas);
    ASSERT_EQ(r.recusa, QString());
    const QByteArray expected = header
        // tag, operation, return code, NIB, cents in 13 digits, company reference in 20, transfer reference in 15, "00"
        + "PS22" "61" "000" "000700001234567890160" "0000000001250" "10000012335         " "ABR2026N0007   " "00" "\r\n"
        + "PS22" "61" "000" "003502340012345675205" "0000000010000" "10000000723         " "ABR2026N12345  " "00" "\r\n"
        + "PS22" "61" "000" "003502340012345672198" "0000000000001" "10012345607         " "ABCDEFGHIJN1234" "00" "\r\n"
        // tag, operation, 9 zeros, count in 14, total in 13, 38 zeros
        + "PS29" "61" "000000000" "00000000000003" "0000000011251" "00000000000000000000000000000000000000" "\r\n";
    EXPECT_EQ(r.bytes, expected);
    // chopped(1) drops the last LF, or split would give an empty piece after it and fail the size
    // check. Each piece keeps its CR, hence 81.
    for (const QByteArray& line : r.bytes.chopped(1).split('\n'))
        EXPECT_EQ(line.size(), 81) << "80 characters and the CR: " << line.toStdString();
}

// An operation with nothing to collect still gives a file, not a refusal. The second list holds a
// refused row with an empty NIB and an amount of 0, either of which would stop the file in an
// accepted row.
TEST(FicheiroPS2, NoAcceptedRowGivesHeaderAndAZeroTrailer)
{
    for (const std::vector<LinhaDebito>& linhas : {std::vector<LinhaDebito>{}, {recusada("", 0)}}) {
        const FicheiroPS2::Resultado r = FicheiroPS2::Construir(operacao(), linhas);
        EXPECT_EQ(r.bytes, header + "PS29" "61" "000000000" "00000000000000" "0000000000000"
                                    "00000000000000000000000000000000000000" "\r\n");
    }
}

TEST(FicheiroPS2, TextsAreWrittenInWindows1252)
{
    FicheiroPS2::DadosOperacao d = operacao();
    d.RefOperacao = QStringLiteral("Quotas Março");
    const QByteArray bytes = FicheiroPS2::Construir(d, {}).bytes;
    // The ç must take one byte, so that 12 characters and 8 spaces fill the field. In UTF-8 it
    // would take two, and a field padded by characters would push the line break from offset 80 to
    // 81.
    EXPECT_EQ(bytes.mid(41, 20), QByteArray("Quotas Mar\xe7o        "));
    EXPECT_EQ(bytes.indexOf("\r\n"), 80);
}

// Every accepted row written the plainest way (texts cut, padded and encoded
// whole), against the file's own writer, on texts that are not plain ASCII.
TEST(FicheiroPS2, DetailLinesMatchThePlainWayOnHostileTexts)
{
    FicheiroPS2::DadosOperacao d = operacao();
    // Both of the first two characters lie outside ASCII, so the operation code of the details and
    // the trailer has to be encoded too.
    d.Operacao = QStringLiteral("Çé-Operação");
    const QString nib = QStringLiteral("003502340012345672198");
    // The accepted amounts add up to 9999999999977 cents, 22 below the largest total of 13 digits,
    // so big numbers are tried without a refusal. The references are shorter than their fields of
    // 20 and 15 characters, just as long, or longer.
    const std::vector<LinhaDebito> linhas = {
        aceite(nib, 1, QStringLiteral("Março€"), QStringLiteral("ÁÉÍÓÚçãõ")),
        recusada(nib, 0),
        aceite(nib, 8'765'432'109'876, QStringLiteral("José Conceição de Magalhães"),
               QStringLiteral("ñÿ•…‰ŒœŽ—™ABCDEFGH")),
        aceite(nib, 1'234'567'890'000, QString(), QStringLiteral("日本 ł")),  // outside the code page
        recusada(nib, -5),
        aceite(nib, 100, QStringLiteral("12345678901234567890X"), QStringLiteral("123456789012345")),
    };
    const FicheiroPS2::Resultado r = FicheiroPS2::Construir(d, linhas);
    ASSERT_EQ(r.recusa, QString());

    // Built as Unicode text and encoded once at the end, so cuts and padding count characters, not
    // bytes. rightJustified does not shorten a number that is too long, so this way holds only for
    // amounts within 13 digits.
    QString plain;
    qint64 count = 0, total = 0;
    for (const LinhaDebito& l : linhas) {
        if (!l.aceite())
            continue;
        ++count;
        total += l.Valor;
        plain += QStringLiteral("PS22") + d.Operacao.left(2) + QStringLiteral("000") + l.NIB +
                 QString::number(l.Valor).rightJustified(13, u'0') + l.RefEmpresa.left(20).leftJustified(20, u' ') +
                 l.RefTransferencia.left(15).leftJustified(15, u' ') + QStringLiteral("00\r\n");
    }
    plain += QStringLiteral("PS29") + d.Operacao.left(2) + QString(9, u'0') +
             QString::number(count).rightJustified(14, u'0') + QString::number(total).rightJustified(13, u'0') +
             QString(38, u'0') + QStringLiteral("\r\n");
    const QByteArray expected = Cp1252::encode(plain);
    // Header, four accepted rows and trailer, 82 bytes each. This also needs the characters
    // outside the code page to become one byte apiece.
    ASSERT_EQ(r.bytes.size(), 82 * 6);
    EXPECT_EQ(r.bytes.mid(82), expected);
    EXPECT_EQ(r.bytes.mid(82, 6), QByteArray("PS22\xc7\xe9"));
}

// One way to spoil a good operation: change edits the header or the rows in place before they are
// judged, and why names the case in a failure.
struct Refusal {
    const char* why;
    std::function<void(FicheiroPS2::DadosOperacao&, std::vector<LinhaDebito>&)> change;
    QString message;  // empty: any text naming the problem
};

// Single-row faults go into l[1], so a good row stands before the bad one. 31-02-2026 has the
// right shape but is no day of the calendar. In the total case both rows hold 9999999999999 cents:
// each fits 13 digits, but their sum, 19999999999998, needs 14.
TEST(FicheiroPS2, RefusalsWriteNothing)
{
    const QString cabecalho = QStringLiteral("Verifique os dados da colectividade e da transação");
    const QString nib = QStringLiteral("Nib Inválido");
    const Refusal cases[] = {
        {"a bank code longer than 4", [](auto& d, auto&) { d.CodBanco = "00351"; }, cabecalho},
        {"an account shorter than 11", [](auto& d, auto&) { d.NumConta = "0012345678"; }, cabecalho},
        {"a currency left empty", [](auto& d, auto&) { d.CodMoeda = ""; }, cabecalho},
        {"a one-character operation", [](auto& d, auto&) { d.Operacao = "6"; }, cabecalho},
        {"an operation date that is no date", [](auto& d, auto&) { d.DataOperacao = "31-02-2026"; }, cabecalho},
        {"an empty operation date", [](auto& d, auto&) { d.DataOperacao = ""; }, cabecalho},
        {"an accepted NIB of 20 digits", [](auto&, auto& l) { l[1].NIB.chop(1); }, nib},
        {"an accepted NIB with a letter", [](auto&, auto& l) { l[1].NIB[5] = u'X'; }, nib},
        {"an accepted amount of 0", [](auto&, auto& l) { l[1].Valor = 0; }, {}},
        {"an accepted credit", [](auto&, auto& l) { l[1].Valor = -1250; }, {}},
        {"an accepted amount beyond 13 digits", [](auto&, auto& l) { l[1].Valor = 10'000'000'000'000; }, {}},
        {"a total beyond 13 digits", [](auto&, auto& l) { l[0].Valor = l[1].Valor = 9'999'999'999'999; }, {}},
        {"a bad NIB after a total beyond 13 digits",
         [](auto&, auto& l) {
             // The total passes its limit at the second row and the bad NIB comes only in the
             // third. The NIB message is still expected, so an overflow must not end the look at
             // the remaining rows.
             l[0].Valor = l[1].Valor = 9'999'999'999'999;
             l.push_back(l[1]);
             l.back().NIB.chop(1);
         },
         nib},
    };
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("Soc_deb.ps2"));
    const QByteArray before = "the file of the last operation\r\n";
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.why);
        FicheiroPS2::DadosOperacao d = operacao();
        std::vector<LinhaDebito> linhas = {aceite("000700001234567890160", 1250, "10000012335", "ABR2026N0007"),
                                           aceite("003502340012345675205", 500, "10000000723", "ABR2026N0008")};
        c.change(d, linhas);
        const QString said = FicheiroPS2::Construir(d, linhas).recusa;
        // An empty message stands for the amount refusals, which must quote the limit:
        // 9999999999999 cents, the largest amount of 13 digits.
        if (c.message.isEmpty())
            EXPECT_TRUE(said.contains(QStringLiteral("99.999.999.999,99"))) << said.toStdString();
        else
            EXPECT_EQ(said, c.message);
        // Written again for each case, so a case that damages the file does not make the later
        // ones fail as well.
        folder.writeBytes(QStringLiteral("Soc_deb.ps2"), before);
        EXPECT_EQ(FicheiroPS2::Exportar(path, d, linhas), said);
        EXPECT_EQ(folder.bytes(QStringLiteral("Soc_deb.ps2")), before);
    }
}

// The association's NIB or the creditor code missing (the zeros a folder
// without settings shows), blank or zeros: one state, one message naming the
// setting, before the header and the name are judged, and no file.
TEST(FicheiroPS2, NoFileWithoutTheAssociationsNibAndCreditorCode)
{
    // Both pieces stop before their closing bracket because the cases go on differently: a single
    // missing setting names its file inside the bracket, while two share one "guardados em" after
    // it.
    const QString credor = QStringLiteral("o código da entidade credora (\"Cód. Entidade Cred.:\"");
    const QString nib = QStringLiteral("o N.I.B. da colectividade (\"N.I.B. da Colectividade\"");
    // Zeros count as missing even with spaces round them. The blank NIB puts four spaces in an
    // account field that needs 11 characters, so getting the settings message also shows that the
    // header is judged later.
    const struct {
        const char* why;
        std::function<void(FicheiroPS2::DadosOperacao&)> change;
        QString falta;
    } cases[] = {
        {"the creditor code blank", [](auto& d) { d.CodEntidadeCredora = ""; },
         credor + QStringLiteral(", guardado em \"Soc814.db_\")")},
        {"the creditor code zeros", [](auto& d) { d.CodEntidadeCredora = " 000000 "; },
         credor + QStringLiteral(", guardado em \"Soc814.db_\")")},
        {"the NIB blank",
         [](auto& d) { d.CodBanco = d.CodBalcao = d.NumConta = d.DigitosControlo = QStringLiteral("    "); },
         nib + QStringLiteral(", guardado em \"Soc814.db_\")")},
        {"no settings: both zeros",
         [](auto& d) {
             d.CodBanco = d.CodBalcao = QStringLiteral("0000");
             d.NumConta = QStringLiteral("00000000000");
             d.DigitosControlo = QStringLiteral("00");
             d.CodEntidadeCredora = QStringLiteral("000000");
             d.DataOperacao = QStringLiteral("x");  // judged after the settings
         },
         nib + QStringLiteral(") e ") + credor + QStringLiteral("), guardados em \"Soc814.db_\"")},
    };
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("Soc_deb.ps2"));
    const std::vector<LinhaDebito> linhas = {aceite("000700001234567890160", 1250, "10000012335", "ABR2026N0007")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        FicheiroPS2::DadosOperacao d = operacao();
        c.change(d);
        const QString said = FicheiroPS2::SemDefinicoes(d);
        EXPECT_EQ(said, QStringLiteral("O ficheiro não foi criado: esta pasta de dados não tem %1. O banco só aceita o "
                                       "ficheiro com o N.I.B. da colectividade e o código da entidade credora, e só "
                                       "com eles se confere o seu retorno. Indique-os em \"Dados da colectividade e da "
                                       "Transferência\", ao abrir esta janela, e seleccione os sócios de novo.")
                            .arg(c.falta));
        EXPECT_EQ(FicheiroPS2::Construir(d, linhas).recusa, said);
        EXPECT_TRUE(FicheiroPS2::Construir(d, linhas).bytes.isEmpty());
        EXPECT_EQ(FicheiroPS2::Exportar(path, d, linhas), said);
        // With complete settings, an empty name would give an empty answer, as for a cancelled
        // dialog; missing settings are told all the same.
        EXPECT_EQ(FicheiroPS2::Exportar(QString(), d, linhas), said);
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }
    EXPECT_EQ(FicheiroPS2::SemDefinicoes(operacao()), QString());
}

// A blank name stands for a cancelled dialog and gives an empty text, just as a successful export
// does, so the answer alone does not tell the two apart. The NIB "12345" would be refused if the
// rows were judged before the name; a bad header is told even without one.
TEST(FicheiroPS2, ACancelledDialogWritesNothingAfterAGoodHeader)
{
    TempDataFolder folder;
    std::vector<LinhaDebito> linhas = {aceite("12345", 1250, "10000012335", "ABR2026N0007")};
    EXPECT_EQ(FicheiroPS2::Exportar(QStringLiteral("  "), operacao(), linhas), QString())
        << "the rows are judged after the name";
    FicheiroPS2::DadosOperacao d = operacao();
    d.DataOperacao = QStringLiteral("x");
    EXPECT_EQ(FicheiroPS2::Exportar(QString(), d, linhas), FicheiroPS2::MensagemCabecalho);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// 40 rows, a header and a trailer make 42 x 82 = 3444 bytes, which is over the limit of 2000, so
// the write fails part way. The old file of 5000 bytes has to be written before the limit is set,
// as it would not fit either.
TEST(FicheiroPS2, ExportReplacesTheFileWholeOrLeavesItOnAFullDisk)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("Soc_deb.ps2"));
    const std::vector<LinhaDebito> linhas(40, aceite("000700001234567890160", 1250, "10000012335", "ABR2026N0007"));
    const QByteArray before(5000, 'x');
    folder.writeBytes(QStringLiteral("Soc_deb.ps2"), before);
    QString said;
    {
        // The limit lasts only for this block, so the second export below can succeed.
        FileSizeLimit full(2000);
        ASSERT_TRUE(full.active());
        said = FicheiroPS2::Exportar(path, operacao(), linhas);
    }
    EXPECT_TRUE(said.contains(path)) << "the failure is told: " << said.toStdString();
    EXPECT_EQ(folder.bytes(QStringLiteral("Soc_deb.ps2")), before);
    // No half-written file may stay beside the old one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Soc_deb.ps2")});

    EXPECT_EQ(FicheiroPS2::Exportar(path, operacao(), linhas), QString());
    EXPECT_EQ(folder.bytes(QStringLiteral("Soc_deb.ps2")), FicheiroPS2::Construir(operacao(), linhas).bytes);
    // The new file is shorter than the 5000 bytes it replaces, so no tail of the old one may
    // remain.
    EXPECT_EQ(folder.bytes(QStringLiteral("Soc_deb.ps2")).size(), 42 * 82);
}

TEST(DebitosDirectos, References)
{
    // Entity 012345 and "1" + code 123 in eight digits: 98 - (N x 100 mod 97) = 35.
    EXPECT_EQ(DebitosDirectos::RefEmpresa(QStringLiteral("12345"), 123), QStringLiteral("10000012335"));
    // Check digits take two places: the remainder here is 91, and 98 - 91 = 7 is written "07".
    EXPECT_EQ(DebitosDirectos::RefEmpresa(QStringLiteral("012345"), 12345678), QStringLiteral("11234567807"));
    // A code that is no number counts as 0: 000000 100000123 gives 68.
    EXPECT_EQ(DebitosDirectos::RefEmpresa(QString(), 123), QStringLiteral("10000012368"));

    // The operation reference is cut to 10 characters, then come N and the trimmed member number,
    // filled with zeros to four digits if it is numeric. Ten characters, N and five digits make
    // 16, one more than the file's field holds, hence the cut in the golden file above.
    const std::tuple<const char*, const char*, const char*> transfers[] = {
        {"ABR2026", "7", "ABR2026N0007"},
        {"ABR2026", " 12 ", "ABR2026N0012"},
        {"QUOTAS-ABRIL-2026", "12345", "QUOTAS-ABRN12345"},
        {"ABR2026", "A7", "ABR2026NA7"},
    };
    for (const auto& [ref, num, expected] : transfers)
        EXPECT_EQ(DebitosDirectos::RefTransferencia(QString::fromLatin1(ref), QString::fromLatin1(num)),
                  QString::fromLatin1(expected));
}

// SomasCorridas gives one entry per row, so its result lines up with the list. A refused row gets
// no value and leaves the sum as it was: 1250, then 1250 + 100 = 1350.
TEST(DebitosDirectos, TotalsCountAndSumAcceptedRowsInTheirOrder)
{
    const std::vector<LinhaDebito> linhas = {aceite("", 1250, {}, {}), recusada("", 999), aceite("", 100, {}, {}),
                                             recusada("", -300)};
    EXPECT_EQ(DebitosDirectos::Somar(linhas), (DebitosDirectos::Totais{2, 1350}));
    EXPECT_EQ(DebitosDirectos::SomasCorridas(linhas),
              (std::vector<std::optional<qint64>>{1250, std::nullopt, 1350, std::nullopt}));
}

}  // namespace
