/*
 * Checks how return files and payroll lists are read, from raw bytes to the rows and totals of an
 * import. LerPS2 and LerFolha work on bytes alone and give either parsed lines or bad lines with a
 * reason. ImportacoesRetorno::Importar takes a path, chooses between the two kinds and joins the
 * lines with the members of the data folder. A PS2 file is taken whole or refused with its bad
 * lines, so many cases spoil one column of a good record and expect the line number and the
 * reason.
 */
#include "bank/model/FicheiroRetorno.h"
#include "bank/model/ImportacaoRetorno.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/ReturnFile.h"
#include "tests/support/TempDataFolder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using namespace FicheiroRetorno;

// The references in these files carry check digits worked out with this code, so reader, writer
// and folder settings must agree on it.
const QString Entidade = QStringLiteral("012345");

// A detail of member 7 for 12,50 (check digits 98 - (012345·10^11 + 100000007·100) mod 97 = 92).
// clang-format off
const QByteArray Detalhe7 =
    "PS22" "61" "04" "0" "003502340012345678988" "0000000001250" "10000000792         " "ABR2026N0007   " "00";
// None of the three records carries its line break, so a case can end them with CR LF, LF or
// nothing.
const QByteArray Cabecalho =
    "PS21" "61" "000" "0035" "0234" "00123456789" "88" "EUR" "20260401" "ABR2026             " "0000000000000000000";
const QByteArray Rodape =
    "PS29" "61" "000000000" "00000000000001" "0000000001250" "00000000000000000000000000000000000000";
// clang-format on

QByteArray com(QByteArray linha, int coluna, const QByteArray& texto)
{
    // Columns count from 1. The text replaces as many bytes as it has, so a record stays at 80
    // characters and only the chosen field is wrong: column 53 with "93" turns the check digits 92
    // into 93.
    return linha.replace(coluna - 1, texto.size(), texto);
}

TEST(FicheiroRetorno, ReturnFileLinesGoodAndBad)
{
    ASSERT_EQ(Detalhe7.size(), 80);
    ASSERT_EQ(Cabecalho.size(), 80);
    ASSERT_EQ(Rodape.size(), 80);
    // A good file is judged by its number of details alone. A bad one is judged by its first bad
    // line: the number must match and motivo must appear somewhere in the reason.
    struct Caso {
        const char* nome;
        QByteArray ficheiro;
        int detalhes;
        int linhaMa;  // 0: no bad line
        const char* motivo;
    };
    // A file of these lines, each ended by CR LF: the header, `linhas`, the trailer.
    const auto inteiro = [](const QByteArray& linhas, const QByteArray& rodape = Rodape) {
        return Cabecalho + "\r\n" + linhas + rodape + "\r\n";
    };
    const QByteArray d = Detalhe7 + "\r\n";
    const Caso casos[] = {
        {"whole file with CR LF", inteiro(d), 1, 0, ""},
        {"LF only, no final break", Cabecalho + "\n" + Detalhe7 + "\n" + Rodape, 1, 0, ""},
        {"no details, a trailer of none", inteiro({}, com(com(Rodape, 16, "00000000000000"), 30, "0000000000000")), 0,
         0, ""},
        {"an empty line inside", Cabecalho + "\r\n\r\n" + d + Rodape, 0, 2, "tem 0 caracteres"},
        // After the trailer: blank lines and a DOS end-of-file mark are passed over.
        {"a blank line after the trailer", inteiro(d) + "\r\n", 1, 0, ""},
        {"blank lines of spaces after the trailer", inteiro(d) + "   \r\n\t\r\n\r\n", 1, 0, ""},
        {"an end-of-file mark after the last break", inteiro(d) + "\x1A", 1, 0, ""},
        {"an end-of-file mark right after the trailer", Cabecalho + "\r\n" + d + Rodape + "\x1A", 1, 0, ""},
        {"blank lines, then the mark", inteiro(d) + "\r\n\r\n\x1A", 1, 0, ""},
        {"the mark before a line", inteiro({}) + "\x1A" + d, 0, 3, "tem 81 caracteres"},
        {"the mark inside the details", Cabecalho + "\r\n\x1A\r\n" + d + Rodape, 0, 2, "tem 1 caracteres"},
        {"only blank lines", "\r\n  \r\n\x1A", 0, 1, "o ficheiro está vazio"},
        // NULs after the mark pad the file out; before it they are the file's own bytes.
        {"NULs after the mark", inteiro(d) + "\x1A" + QByteArray(31, '\0'), 1, 0, ""},
        {"NULs after the mark right after the trailer",
         Cabecalho + "\r\n" + d + Rodape + "\x1A" + QByteArray(512, '\0'), 1, 0, ""},
        {"NULs, then the mark", inteiro(d) + QByteArray(3, '\0') + "\x1A", 0, 4, "tem 3 caracteres"},
        {"NULs and no mark", inteiro(d) + QByteArray(3, '\0'), 0, 4, "tem 3 caracteres"},
        {"short detail", inteiro(Detalhe7.left(79) + "\r\n"), 0, 2, "tem 79 caracteres"},
        {"long detail", inteiro(Detalhe7 + " \r\n"), 0, 2, "tem 81 caracteres"},
        {"unknown record", inteiro(com(Detalhe7, 4, "3") + "\r\n"), 0, 2, "não é um registo"},
        {"lower-case tag", inteiro(com(Detalhe7, 1, "ps22") + "\r\n"), 0, 2, "não é um registo"},
        {"code with a blank", inteiro(com(Detalhe7, 7, " 4") + "\r\n"), 0, 2, "código de retorno"},
        {"amount with a letter", inteiro(com(Detalhe7, 40, "x") + "\r\n"), 0, 2, "valor"},
        {"amount with a sign", inteiro(com(Detalhe7, 31, "-") + "\r\n"), 0, 2, "valor"},
        {"member not numeric", inteiro(com(Detalhe7, 45, "0000000A") + "\r\n"), 0, 2, "código do sócio"},
        {"member 0", inteiro(com(Detalhe7, 45, "00000000") + "\r\n"), 0, 2, "código do sócio"},
        {"wrong check digits", inteiro(com(Detalhe7, 53, "93") + "\r\n"), 0, 2, "referência"},
        {"another member, same digits", inteiro(com(Detalhe7, 52, "8") + "\r\n"), 0, 2, "referência"},
        {"reference without its leading 1", inteiro(com(Detalhe7, 44, "2") + "\r\n"), 0, 2, "referência"},
        {"bad line after good ones", Cabecalho + "\r\n" + d + Detalhe7.left(40), 0, 3, "tem 40"},
        // Whole or nothing.
        {"empty file", "", 0, 1, "o ficheiro está vazio"},
        {"detail alone", Detalhe7, 0, 1, "o ficheiro não começa pelo registo inicial PS21"},
        {"no header", d + Rodape, 0, 1, "o ficheiro não começa pelo registo inicial PS21"},
        {"cut after a detail", Cabecalho + "\r\n" + d, 0, 2,
         "falta o registo final PS29: o ficheiro acaba nesta linha, talvez cortado"},
        {"a second header", inteiro(Cabecalho + "\r\n" + d), 0, 2,
         "o registo inicial PS21 só pode estar na primeira linha"},
        {"a detail after the trailer", inteiro({}) + d, 0, 3, "vem depois do registo final PS29 da linha 2"},
        {"two trailers", inteiro(d) + Rodape, 0, 4, "vem depois do registo final PS29 da linha 3"},
        {"trailer counts two", inteiro(d, com(Rodape, 16, "00000000000002")), 0, 3,
         "o registo final indica 2 registos e o ficheiro tem 1"},
        {"trailer total one cent more", inteiro(d, com(Rodape, 30, "0000000001251")), 0, 3,
         "o registo final indica o total 12,51 e os registos somam 12,50"},
        {"trailer count not numeric", inteiro(d, com(Rodape, 20, "x")), 0, 3, "número de registos do registo final"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LeituraPS2 r = LerPS2(c.ficheiro, Entidade);
        if (c.linhaMa == 0) {
            EXPECT_TRUE(r.invalidas.empty()) << MensagemInvalidas(r.invalidas).toStdString();
            EXPECT_EQ(int(r.detalhes.size()), c.detalhes);
        } else {
            ASSERT_FALSE(r.invalidas.empty());
            EXPECT_EQ(r.invalidas.front().linha, c.linhaMa);
            EXPECT_TRUE(r.invalidas.front().motivo.contains(QString::fromUtf8(c.motivo)))
                << r.invalidas.front().motivo.toStdString();
        }
    }
    // A damaged trailer is told once, with its one true reason.
    for (const QByteArray& rodape : {Rodape + "  ", Rodape.left(79)}) {
        // One trailer is two characters too long, the other one too short. Neither may also be
        // told as a missing trailer, and the blank line after it must not add a second reason.
        const LeituraPS2 m = LerPS2(inteiro(d, rodape) + "\r\n", Entidade);
        ASSERT_EQ(m.invalidas.size(), 1u) << MensagemInvalidas(m.invalidas).toStdString();
        EXPECT_EQ(m.invalidas[0],
                  (LinhaInvalida{3, QStringLiteral("tem %1 caracteres em vez de 80").arg(rodape.size())}));
    }
    const LeituraPS2 r = LerPS2(inteiro(d), Entidade);
    // The date stays in the file's year-month-day form, while the operation reference loses its
    // padding.
    EXPECT_EQ(r.DataOperacao, QStringLiteral("20260401"));
    EXPECT_EQ(r.RefOperacao, QStringLiteral("ABR2026"));
    ASSERT_EQ(r.detalhes.size(), 1u);
    EXPECT_EQ(r.detalhes[0], (DetalheRetorno{2, 4, 1250, 7, QStringLiteral("ABR2026N0007  ")}));
    // Another creditor code gives other check digits: the file is not this association's.
    EXPECT_FALSE(LerPS2(inteiro(d), QStringLiteral("012346")).invalidas.empty());
    // A five-digit code is the same code with its leading zero.
    EXPECT_TRUE(LerPS2(inteiro(d), QStringLiteral("12345")).invalidas.empty());
}

TEST(FicheiroRetorno, TheExportOfTheSameMembersReadsBack)
{
    // Each entry is a member code, an amount in cents and, where given, a return code. 12345678
    // fills all eight digits of the code field, so nothing may be lost at its widest.
    const QByteArray f = ReturnFile::write({{7, 1250}, {12345678, 99, 4}, {3, 1}}, Entidade);
    const LeituraPS2 r = LerPS2(f, Entidade);
    ASSERT_TRUE(r.invalidas.empty()) << MensagemInvalidas(r.invalidas).toStdString();
    ASSERT_EQ(r.detalhes.size(), 3u);
    EXPECT_EQ(r.detalhes[1].CodInt, 12345678);
    EXPECT_EQ(r.detalhes[1].Codigo, 4);
    EXPECT_EQ(r.detalhes[1].Valor, 99);
    EXPECT_EQ(r.detalhes[2].linha, 4);
}

// A line has three possible outcomes: a row, a bad line with its reason, or neither, as for a
// heading or an empty line. A first field that is no positive number makes the line a heading, so
// "-5;Ana;;1,00" is passed over without a reason.
TEST(FicheiroRetorno, PayrollLinesGoodAndBad)
{
    struct Caso {
        const char* linha;
        bool lida;          // a row comes out
        const char* valor;  // its amount in cents, or the bad line's reason
    };
    // The sign of an amount is dropped: "-7,5" gives 750 cents. Dots may only part groups of three
    // digits, and the comma starts the decimals, so "12.50" is refused, not read as 12,50 or 1250.
    // Rounding goes to the nearest cent: 0,1251 is 12,51 cents and gives 13, while the exact
    // halves 12,5 and 13,5 give 12 and 14. The largest amount is 9999999999999 cents, and fields
    // after the fourth are ignored.
    const Caso casos[] = {
        {"101;Ana Lopes;x;12,50", true, "1250"},
        {" 101 ; Ana ; ; 1.234,56 ", true, "123456"},
        {"101;Ana;;-7,5", true, "750"},
        {"101;Ana;;+7", true, "700"},
        {"101;Ana;;12.345.678,9;extra", true, "1234567890"},
        {"101;Ana;;0,125", true, "12"},  // halves to the even cent
        {"101;Ana;;0,135", true, "14"},
        {"101;Ana;;0,1251", true, "13"},
        {"101;Ana;;0", true, "0"},
        {"Nº;Nome;Secção;Valor", false, ""},  // a heading
        {";;;", false, ""},
        {"", false, ""},
        {"-5;Ana;;1,00", false, ""},
        {"101;Ana;12,50", false, "tem 3 campos"},
        {"101", false, "tem 1 campos"},
        {"101;Ana;;12.50", false, "não é um valor"},
        {"101;Ana;;1.23,00", false, "não é um valor"},
        {"101;Ana;;1234.567", false, "não é um valor"},
        {"101;Ana;;12,5,0", false, "não é um valor"},
        {"101;Ana;;", false, "não é um valor"},
        {"101;Ana;;doze", false, "não é um valor"},
        {"101;Ana;;1e3", false, "não é um valor"},
        {"101;Ana;;--1", false, "não é um valor"},
        {"101;Ana;;123456789012,00", false, "não é um valor"},
        {"101;Ana;;99.999.999.999,99", true, "9999999999999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        // The cases are UTF-8 in the source but go in with one byte per character, so "Nº" and
        // "Secção" arrive as they would in a file without a UTF-8 mark.
        const LeituraFolha r = LerFolha(QString::fromUtf8(c.linha).toLatin1());
        if (c.lida) {
            ASSERT_EQ(r.linhas.size(), 1u);
            EXPECT_TRUE(r.invalidas.empty());
            EXPECT_EQ(r.linhas[0].Valor, QByteArray(c.valor).toLongLong());
        } else if (*c.valor) {
            // A bad line must give its reason and no row, so an unreadable amount cannot turn up
            // as 0.
            ASSERT_EQ(r.invalidas.size(), 1u);
            EXPECT_TRUE(r.invalidas[0].motivo.contains(QString::fromUtf8(c.valor)))
                << r.invalidas[0].motivo.toStdString();
            EXPECT_TRUE(r.linhas.empty());
        } else {
            EXPECT_TRUE(r.linhas.empty());
            EXPECT_TRUE(r.invalidas.empty());
        }
    }
    // A UTF-8 mark before the first employee does not turn his line into a heading.
    const LeituraFolha bom = LerFolha("\xEF\xBB\xBF"
                                      "101;Jos\xC3\xA9;;1,00\r\n102;Ana;;2,00\r\n");
    // The literal above is cut in two because the digits of 101 would otherwise be taken as part
    // of the last hex escape. The mark also settles the encoding: the bytes C3 A9 must come out as
    // a single é.
    ASSERT_EQ(bom.linhas.size(), 2u);
    EXPECT_EQ(bom.linhas[0].Nome, QStringLiteral("José"));
    EXPECT_EQ(bom.linhas[1].linha, 2);
}

TEST(FicheiroRetorno, PayrollNameEndingsInAnyCase)
{
    // Only the last three letters count, and no dot is needed before them, as "semponto_csv"
    // shows.
    for (const char* nome : {"folha.csv", "FOLHA.CSV", "a/b.Csv", "semponto_csv"})
        EXPECT_TRUE(EFolhaPagamentos(QString::fromLatin1(nome))) << nome;
    // "csv" at the start or in the middle of a name does not make it a payroll file, and neither
    // does an empty name.
    for (const char* nome : {"retorno.ps2", "csv.ps2", "folha.csv.txt", ""})
        EXPECT_FALSE(EFolhaPagamentos(QString::fromLatin1(nome))) << nome;
}

TEST(FicheiroRetorno, RefusalListsEveryBadLineUpToThirty)
{
    std::vector<LinhaInvalida> mas;
    for (int i = 1; i <= 32; ++i)
        mas.push_back({i * 2, QStringLiteral("tem 3 caracteres em vez de 80")});
    const QString m = MensagemInvalidas(mas);
    EXPECT_TRUE(m.startsWith(QStringLiteral("O ficheiro não foi importado: tem 32 linhas inválidas.\n")));
    EXPECT_TRUE(m.contains(QStringLiteral("\nLinha 2: tem 3 caracteres em vez de 80")));
    EXPECT_TRUE(m.contains(QStringLiteral("\nLinha 60: ")));
    EXPECT_FALSE(m.contains(QStringLiteral("\nLinha 62: ")));
    EXPECT_TRUE(m.endsWith(QStringLiteral("\n... e mais 2.")));
}

// Thousands of damaged files: each is read without a crash, and is either
// refused with at least one bad line or gives details that are all sound.
TEST(FicheiroRetorno, MutatedFilesAreParsedOrRefused)
{
    // A fixed seed gives the same damaged files on each run, so a failure can be repeated.
    QRandomGenerator rnd(20260401);
    const QByteArray base = ReturnFile::write({{7, 1250}, {8, 3000, 4}, {9, 1}, {1234, 500, 10}}, Entidade);
    const QByteArray folha = "Nº;Nome;;Valor\r\n101;Ana;;12,50\r\n102;Rui;x;1.000,00\r\n";
    int recusados = 0, lidos = 0;
    // Odd rounds start from the return file and even ones from the payroll list, but both readers
    // get each result, so each also meets files of the other kind.
    for (int i = 0; i < 4000; ++i) {
        QByteArray f = (i % 2) ? base : folha;
        const int mudancas = 1 + int(rnd.bounded(4));
        for (int k = 0; k < mudancas; ++k) {
            // An empty file, which an earlier cut can leave, has no position to draw, so 0 is
            // used; inserting there still works.
            const qsizetype at = f.isEmpty() ? 0 : qsizetype(rnd.bounded(int(f.size())));
            switch (rnd.bounded(6)) {
            case 0:  // a flipped byte
                // The shift picks one of the eight bits, so the byte always changes.
                if (!f.isEmpty())
                    f[at] = char(f[at] ^ char(1 << rnd.bounded(8)));
                break;
            case 1:  // a cut
                f.truncate(at);
                break;
            case 2:  // two lines joined
                // Removes the first line break at or after the chosen position, a CR LF pair
                // together or an LF alone. The nl > 0 test comes first so that the byte before the
                // start is never read.
                if (const qsizetype nl = f.indexOf('\n', at); nl >= 0)
                    f.remove(nl - (nl > 0 && f[nl - 1] == '\r' ? 1 : 0), nl > 0 && f[nl - 1] == '\r' ? 2 : 1);
                break;
            case 3:  // a huge line
                // Up to 199999 copies of one digit, which can land inside a number as well as
                // between fields.
                f.insert(at, QByteArray(int(rnd.bounded(200000)), char('0' + rnd.bounded(10))));
                break;
            case 4: {  // junk
                QByteArray junk(int(rnd.bounded(64)), Qt::Uninitialized);
                for (char& c : junk)
                    c = char(rnd.bounded(256));
                f.insert(at, junk);
                break;
            }
            default:  // a line duplicated
                // 82 is a record with its CR LF, but the copy starts at any byte, so it can hold
                // pieces of two lines.
                f += f.mid(at, 82);
            }
        }
        const LeituraPS2 r = LerPS2(f, Entidade);
        if (!r.invalidas.empty()) {
            ++recusados;
            EXPECT_FALSE(MensagemInvalidas(r.invalidas).isEmpty());
        } else {
            ++lidos;
            // What a file without bad lines must hold: a real member code, no negative amount, a
            // return code of two digits and a reference of full length.
            for (const DetalheRetorno& d : r.detalhes) {
                EXPECT_GT(d.CodInt, 0);
                EXPECT_GE(d.Valor, 0);
                EXPECT_TRUE(d.Codigo >= 0 && d.Codigo <= 99);
                EXPECT_EQ(d.Referencia.size(), 14);
            }
        }
        const LeituraFolha fo = LerFolha(f);
        // The payroll reader can give good rows and bad lines from the same file, so its rows are
        // checked whether or not a line was refused.
        for (const LinhaFolha& l : fo.linhas)
            EXPECT_GE(l.Valor, 0);
    }
    // These floors keep the test from passing with one branch hardly used. The payroll rounds lack
    // the PS21 header and feed the refusals, so files read without complaint have to come from the
    // return-file rounds whose changes did no harm.
    EXPECT_GT(recusados, 1000);
    EXPECT_GT(lidos, 100);
}

// Amounts are summed by return code, not by whether the member is known. Code 0 rows give 1250,
// 1250 + 700 = 1950 and 1950 + 125 = 2075; the row with code 4 goes to the other total and leaves
// the running sum alone.
TEST(ImportacaoRetorno, RowsTotalsAndMembers)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    DefinicoesPS2 d;
    // Must be the code ReturnFile::write gets below, or the check digits would not match and the
    // import would be refused.
    d.CodEntidadeCredora = Entidade;
    b.ps2Settings(d);
    // The member number "15" is text set apart from the internal code that member returns. The
    // file carries the internal code, and the import has to find the number from it.
    const int ana = b.member(QStringLiteral("Ana Lopes"), QStringLiteral("15"));
    const int rui = b.member(QStringLiteral("Rui Costa"));
    // The country prefix is expected to be gone from the imported row, which shows 912345678.
    b.ficha(rui).Telemovel = QStringLiteral("+351 912345678");
    b.email(rui, QStringLiteral("rui@exemplo.pt"));
    b.situationText(0, QStringLiteral("Cobrado"));
    b.situationText(4, QStringLiteral("Saldo insuficiente"));
    b.write();
    pasta.writeBytes(
        QStringLiteral("r.ps2"),
        ReturnFile::write({{double(ana), 1250}, {double(rui), 3000, 4}, {99, 700}, {double(rui), 125}}, Entidade));
    const ImportacaoRetorno r = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
    ASSERT_EQ(r.recusa, QString());
    ASSERT_EQ(r.linhas.size(), 4u);
    EXPECT_EQ(r.linhas[0].NumSocio, QStringLiteral("15"));
    EXPECT_EQ(r.linhas[0].TextoSituacao, QStringLiteral("Cobrado"));
    EXPECT_EQ(r.linhas[0].Soma, 1250);
    EXPECT_EQ(r.linhas[1].TextoSituacao, QStringLiteral("Saldo insuficiente"));
    EXPECT_EQ(r.linhas[1].Soma, std::nullopt);  // refused rows have no running total
    EXPECT_EQ(r.linhas[1].Telemovel, QStringLiteral("912345678"));
    EXPECT_EQ(r.linhas[1].Email, QStringLiteral("rui@exemplo.pt"));
    EXPECT_EQ(r.linhas[2].CodInt, 0);  // no member 99: a row the posting passes over
    EXPECT_EQ(r.linhas[2].Soma, 1950);
    EXPECT_EQ(r.linhas[3].Soma, 2075);
    EXPECT_EQ(r.TotalDebitado, 2075);
    EXPECT_EQ(r.TotalNaoDebitado, 3000);
    // Three debits went through, the one for the unknown member 99 included, and one did not.
    EXPECT_EQ(r.NumOperacoes, 3);
    EXPECT_EQ(r.NumNaoEfectuadas, 1);

    // One bad line: nothing is imported.
    QByteArray mau = ReturnFile::write({{double(ana), 1250}}, Entidade);
    mau.insert(82, "PS22\r\n");
    pasta.writeBytes(QStringLiteral("m.ps2"), mau);
    const ImportacaoRetorno m = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("m.ps2")));
    EXPECT_TRUE(m.linhas.empty());
    EXPECT_TRUE(m.recusa.contains(QStringLiteral("Linha 2: tem 4 caracteres em vez de 80"))) << m.recusa.toStdString();
}

TEST(ImportacaoRetorno, ADetailRepeatedInTheFileIsShownAndCountedOnce)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    DefinicoesPS2 d;
    d.CodEntidadeCredora = Entidade;
    b.ps2Settings(d);
    const int ana = b.member(QStringLiteral("Ana Lopes"), QStringLiteral("15"));
    const int rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("16"));
    b.write();
    // Ana's debit three times; Rui's refused debit, then another of his, of another amount.
    pasta.writeBytes(
        QStringLiteral("r.ps2"),
        ReturnFile::write(
            {{double(ana), 1250}, {double(rui), 3000, 4}, {double(ana), 1250}, {double(ana), 1250}, {double(rui), 125}},
            Entidade));
    const ImportacaoRetorno r = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("r.ps2")));
    ASSERT_EQ(r.recusa, QString());
    ASSERT_EQ(r.linhas.size(), 3u);
    // The row that stays is the first, and it keeps the line numbers of its repeats, which
    // MarcaRepetida turns into text. A row without repeats gives an empty mark.
    EXPECT_EQ(r.linhas[0].Repeticoes, (QList<int>{4, 5}));
    EXPECT_EQ(ImportacoesRetorno::MarcaRepetida(r.linhas[0]), QStringLiteral(" (repetido no ficheiro: linha 4, 5)"));
    EXPECT_EQ(ImportacoesRetorno::MarcaRepetida(r.linhas[1]), QString());
    EXPECT_EQ(r.linhas[2].Valor, 125);  // another amount: another debit
    EXPECT_EQ(r.linhas[2].Soma, 1375);
    EXPECT_EQ(r.TotalDebitado, 1375);
    EXPECT_EQ(r.NumOperacoes, 2);
    EXPECT_EQ(r.NumNaoEfectuadas, 1);
    EXPECT_EQ(r.repetidos, QStringLiteral("Linha 4: repete a linha 2 (Sócio Nº 15, referência ABR2026N0001)\n"
                                          "Linha 5: repete a linha 2 (Sócio Nº 15, referência ABR2026N0001)\n"));
}

// Members are found by the first extra field, with the spaces round its value ignored, so " 501 "
// matches 501. No PS2 settings are written here: a payroll list needs no creditor code.
TEST(ImportacaoRetorno, PayrollMatchesExtraFieldOne)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    const int ana = b.member(QStringLiteral("Ana Lopes"));
    const int rui = b.member(QStringLiteral("Rui Costa"));
    const int eva = b.member(QStringLiteral("Eva Reis"));
    b.extraValue(ana, 1, QStringLiteral(" 501 "));
    b.extraValue(rui, 1, QStringLiteral("502"));
    b.extraValue(eva, 1, QStringLiteral("502"));  // the lowest code is taken
    b.write();
    // The capital ending checks that Importar itself takes the name for a payroll list. The
    // heading and the unknown employee 777 give no row, so five lines leave three.
    pasta.writeBytes(
        QStringLiteral("folha.CSV"),
        "Num;Nome;Sec;Valor\r\n501;Ana;A;-12,50\r\n502;Rui;B;3,00\r\n777;Z\xe9;C;1,00\r\n501;Ana;A;1,00\r\n");
    const ImportacaoRetorno r = ImportacoesRetorno::Importar(pasta.file(QStringLiteral("folha.CSV")));
    ASSERT_EQ(r.recusa, QString());
    ASSERT_EQ(r.linhas.size(), 3u);
    EXPECT_EQ(r.linhas[0].CodInt, ana);
    EXPECT_EQ(r.linhas[0].Valor, 1250);
    EXPECT_TRUE(r.linhas[0].Folha);
    EXPECT_EQ(r.linhas[1].CodInt, rui);
    EXPECT_EQ(r.linhas[2].CodInt, ana);  // two lines of one employee: two rows
    // 1250 + 300 + 100 = 1650 cents. The 1,00 of employee 777 is left out, unlike the unknown
    // member of a PS2 file, whose row stays and is counted.
    EXPECT_EQ(r.TotalDebitado, 1650);
    EXPECT_EQ(r.NumOperacoes, 3);
    // The file has no UTF-8 mark, so the single byte E9 in the name has to be read as é.
    EXPECT_EQ(r.naoEncontrados, QStringLiteral("Funcionário.:777 Nome:Zé\n"));
}

// Payroll files as other systems write them: a DOS end-of-file mark after the
// last amount, with or without a line break, ends the file; a file of no
// readable line is refused with its first lines and why, never shown as an
// empty list.
TEST(ImportacaoRetorno, PayrollFilesFromElsewhere)
{
    TempDataFolder pasta;
    DataFolderBuilder b;
    b.category(1, QStringLiteral("Efectivo"), 60.0);
    const int ana = b.member(QStringLiteral("Ana Lopes"));
    b.extraValue(ana, 1, QStringLiteral("501"));
    b.write();
    // Writes each list over the same file name, so one folder and one member serve all the cases.
    const auto importar = [&](const QByteArray& bytes) {
        pasta.writeBytes(QStringLiteral("folha.csv"), bytes);
        return ImportacoesRetorno::Importar(pasta.file(QStringLiteral("folha.csv")));
    };
    // The last ending needs its length given, 2 + 1 + 3 = 6, because a literal passed without one
    // stops at the first NUL.
    for (const QByteArray& fim : {QByteArray("\x1A"), QByteArray("\r\n\x1A"), QByteArray("\x1A\r\n"),
                                  QByteArray("\x1A\x1A"), QByteArray("\r\n\x1A\0\0\0", 6)}) {
        SCOPED_TRACE(fim.toHex().toStdString());
        // The mark comes straight after the amount in some cases; if it stayed there, "12,50"
        // would no longer read as a value.
        const ImportacaoRetorno r = importar("Num;Nome;Sec;Valor\r\n501;Ana;A;12,50" + fim);
        ASSERT_EQ(r.recusa, QString());
        ASSERT_EQ(r.linhas.size(), 1u);
        EXPECT_EQ(r.linhas[0].Valor, 1250);
    }
    const struct {
        const char* nome;
        QByteArray bytes;
        const char* recusa;
    } semLinhas[] = {
        {"quoted fields", "\"Num\";\"Nome\";\"Sec\";\"Valor\"\r\n\"501\";\"Ana\";\"A\";\"12,50\"\r\n",
         "O ficheiro não foi importado: nenhuma linha tem o número do funcionário, o nome, um campo e o valor "
         "separados por \";\".\n\n"
         "Linha 1: o primeiro campo, \"\"Num\"\", não é um número de funcionário\n"
         "Linha 2: o primeiro campo, \"\"501\"\", não é um número de funcionário"},
        {"commas", "Num,Nome,Sec,Valor\n\n501,Ana,A,12.50\n",
         "O ficheiro não foi importado: nenhuma linha tem o número do funcionário, o nome, um campo e o valor "
         "separados por \";\".\n\n"
         "Linha 1: o primeiro campo, \"Num,Nome,Sec,Valor\", não é um número de funcionário\n"
         "Linha 3: o primeiro campo, \"501,Ana,A,12.50\", não é um número de funcionário"},
        {"a mistyped employee number", "5O1;Ana;A;12,50\r\n",
         "O ficheiro não foi importado: nenhuma linha tem o número do funcionário, o nome, um campo e o valor "
         "separados por \";\".\n\n"
         "Linha 1: o primeiro campo, \"5O1\", não é um número de funcionário"},
        {"blank lines only", "\r\n  \r\n\x1A", "O ficheiro não foi importado: não tem nenhuma linha."},
    };
    for (const auto& c : semLinhas) {
        SCOPED_TRACE(c.nome);
        const ImportacaoRetorno r = importar(c.bytes);
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.recusa));
        EXPECT_TRUE(r.linhas.empty());
    }
    // Many such lines: the first ten, and how many more.
    QByteArray muitas;
    for (int i = 0; i < 25; ++i)
        muitas += "x" + QByteArray::number(i) + ";A;;1,00\n";
    const QString recusa = importar(muitas).recusa;
    EXPECT_TRUE(recusa.contains(QStringLiteral("Linha 10: o primeiro campo, \"x9\"")));
    EXPECT_FALSE(recusa.contains(QStringLiteral("Linha 11:")));
    EXPECT_TRUE(recusa.endsWith(QStringLiteral("\n... e mais 15."))) << recusa.toStdString();
}

}  // namespace
