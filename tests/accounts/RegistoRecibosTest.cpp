// The receipts register's rules without its window: the receipt-number
// order, the annulment (one field, all or nothing) and the printed list.
#include "accounts/model/RegistoRecibos.h"
#include "core/files/GerirFicheiros.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/LedgerRecords.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include "platform/fs/WriteFaults.h"
#include <QFile>

#include <gtest/gtest.h>

using namespace RegistoRecibos;

namespace {

// Each pair is compared in both directions, so the order has to hold whichever side a number
// stands on.
TEST(RegistoRecibos, ReceiptNumbersCompareNumberFirst)
{
    // sinal is the expected sign of comparing a with b. The empty text sorts below a number and
    // "zzz" above one, which is what lets the searches below use them as open lower and upper
    // bounds.
    const struct {
        const char* a;
        const char* b;
        int sinal;
    } casos[] = {
        {"042/A2026", "1000/A2026", -1},  // a text comparison would put 042 above 1000
        {"999/A2026", "1000/A2026", -1},
        {"043/A2025", "042/A2026", 1},    // an earlier year with a higher number stays above
        {"042/A2025", "042/A2026", -1},
        {"0042/A2026", "042/A2026", 0},
        {"", "001", -1},
        {"1000/A2026", "zzz", -1},
        {"abc", "abd", -1},
    };
    for (const auto& c : casos) {
        const int r = CompararRecibos(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign counts, so the result is reduced to -1, 0 or 1 and any size of difference
        // passes.
        EXPECT_EQ((r > 0) - (r < 0), c.sinal) << c.a << " vs " << c.b;
        // The swapped comparison, negated, must give the same sign. An order that is not
        // antisymmetric could pass the table in one direction and still sort wrongly.
        EXPECT_EQ((-CompararRecibos(QString::fromUtf8(c.b), QString::fromUtf8(c.a)) > 0) -
                      (-CompararRecibos(QString::fromUtf8(c.b), QString::fromUtf8(c.a)) < 0),
                  c.sinal);
    }
}

// The clock stands at 15-03-2026, so "today" in the criteria is fixed. A test first fills the
// builder, then calls b.write(), and only then searches, because the functions under test read the
// files on disk.
class RegistoRecibosTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
    void TearDown() override
    {
        Clock::unpin();
    }
    // Collects the rows in the order the search delivers them and expects no failure. A test in
    // which the search is meant to fail has to call Procurar itself, as this helper would mark it
    // failed.
    std::vector<QStringList> procurar(const Criterios& c) const
    {
        std::vector<QStringList> linhas;
        const Failure f = Procurar(c, [&](QStringList&& l) { linhas.push_back(std::move(l)); });
        EXPECT_FALSE(f) << f.text.toStdString();
        return linhas;
    }
    // The receipts issued this year to members 1 to 9, any number.
    static Criterios doAno()
    {
        // The values are matched to the fields by position: dates, member numbers, receipt
        // numbers, then the state. Six of them are texts, so a change in the order of the fields
        // would still compile and search for something else.
        return {QStringLiteral("01-01-2026"),
                QStringLiteral("31-12-2026"),
                QStringLiteral("1"),
                QStringLiteral("9"),
                {},
                QStringLiteral("zzz"),
                Emitidos};
    }
    // Reads record 1 of the numbering file as it is on disk, so it shows the builder's numbers
    // only after b.write().
    NumeracaoRecibos numeracao() const
    {
        return RecordFile(NumeracaoRecibos::fileName, NumeracaoRecibos::length).read<NumeracaoRecibos>(1);
    }

    TempDataFolder folder;
    DataFolderBuilder b;
};

TEST_F(RegistoRecibosTest, DefaultCriteriaListThisYearsReceiptsPastNumber999)
{
    // Starting from 997, the four payments below take 998 to 1001, so the list crosses from three
    // digits to four.
    b.receiptNumbering(997, QStringLiteral("/A"), true);
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
    const int rui = b.member(QStringLiteral("Rui Costa"), QStringLiteral("12"));
    b.payment(ana, QStringLiteral("20-12-2025"), {b.debit(ana, QStringLiteral("01-12-2025"), 5)});   // 998/A2025
    b.payment(rui, QStringLiteral("10-01-2026"), {b.debit(rui, QStringLiteral("01-01-2026"), 7.5)});  // 999/A2026
    b.payment(ana, QStringLiteral("11-01-2026"), {b.debit(ana, QStringLiteral("01-01-2026"), 5)});   // 1000/A2026
    b.payment(ana, QStringLiteral("20-03-2026"), {b.debit(ana, QStringLiteral("01-02-2026"), 5)});   // tomorrow
    b.write();

    const Criterios c = CriteriosIniciais(Clock::today(), QStringLiteral("12"), numeracao());
    // The default range runs from 1 January to the pinned day, up to the member number passed in,
    // and up to the last receipt issued. That is 1001, although its own date lies past the end of
    // the range.
    EXPECT_EQ(std::tuple(c.dataDe, c.dataAte, c.socioDe, c.socioAte, c.reciboDe, c.reciboAte),
              std::tuple(QString("01-01-2026"), QString("15-03-2026"), QString("1"), QString("12"), QString(),
                         QString("1001/A2026")));
    const std::vector<QStringList> linhas = procurar(c);
    // Of the four receipts the start date drops 998/A2025 and the end date drops the one of
    // 20-03-2026.
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].mid(ColData, 3), QStringList({"10-01-2026", "12", "Rui Costa"}));
    EXPECT_EQ(linhas[0][ColNumRecibo], QStringLiteral("999/A2026"));
    EXPECT_EQ(linhas[1][ColNumRecibo], QStringLiteral("1000/A2026"));
    EXPECT_EQ(linhas[1][ColValor], QStringLiteral("5,00 €"));
    // ColSoma is a running total over the listed rows: 7.50 from the first and 5.00 from the
    // second. The receipt of 2025, which is not listed, adds nothing to it.
    EXPECT_EQ(linhas[1][ColSoma], QStringLiteral("12,50 €"));
    // The row's date as a day number: 11-01-2026 gives 46033, one more than the 46032 expected for
    // 10-01-2026 in a later test.
    EXPECT_EQ(linhas[1][ColDia], QStringLiteral("46033"));
    EXPECT_EQ(linhas[1].size(), Colunas);

    // Without the year appended every number up to "zzz"; a date that is no date is the bound 0.
    Criterios outros = c;
    outros.reciboAte = QStringLiteral("zzz");
    outros.dataDe = QStringLiteral("xx");
    // With 0 as the start date the receipt of 2025 comes in as the third row. The one of
    // 20-03-2026 stays out because of the end date.
    EXPECT_EQ(procurar(outros).size(), 3u);
    outros.dataAte.clear();
    // An empty end date is 0 as well, and no receipt is dated that early.
    EXPECT_EQ(procurar(outros).size(), 0u);
}

TEST_F(RegistoRecibosTest, AReceiptHeaderCutAtTheEndIsNamedAfterTheWholeOnes)
{
    const int ana = b.member(QStringLiteral("Ana Silva"), QStringLiteral("7"));
    for (const char* dia : {"10-01-2026", "11-01-2026", "12-01-2026"})
        b.payment(ana, QString::fromLatin1(dia), {b.debit(ana, QStringLiteral("01-01-2026"), 5)});
    b.write();
    // Taking 7 bytes off the end leaves headers 1 and 2 whole and only the third incomplete.
    folder.writeBytes(CabecalhoRecibo::fileName, folder.bytes(CabecalhoRecibo::fileName).chopped(7));
    std::vector<QStringList> linhas;
    // Called directly because both results matter here: the rows handed over before the cut and
    // the failure returned afterwards.
    const Failure f = Procurar(doAno(), [&](QStringList&& l) { linhas.push_back(std::move(l)); });
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1][ColData], QStringLiteral("11-01-2026"));
    EXPECT_EQ(f.text, QStringLiteral("O registo nº 3, o último do ficheiro \"socreccab.db_\", está cortado a meio (o "
                                     "ficheiro não termina num registo inteiro): o recibo que guardava não é listado. "
                                     "Reponha uma cópia de segurança do ficheiro."));
}

// Every column comes straight from the stored bytes: blanks, tabs and hard
// spaces around the texts, a receipt past the member file (listed only when
// member 0 is asked for, with empty member fields), and rows past the first
// few hundred, where the search takes its headers in batches.
TEST_F(RegistoRecibosTest, EveryColumnAsStoredOnEveryRow)
{
    // The stray blanks are chosen to tell trimming at the end from trimming at both ends: the tab
    // inside the name and the blank before the number must survive, the tabs at the end must not.
    const int ana = b.member(QStringLiteral("Ana\tSilva\t"), QStringLiteral(" 7\t"));
    b.ficha(ana).Morada = QStringLiteral("  Rua A, 1  ");
    b.ficha(ana).Localidade = QStringLiteral("\tÉvora");
    b.ficha(ana).NIF = QStringLiteral(" 123 456\u00A0");
    b.email(ana, QStringLiteral("  ana@exemplo.pt"));
    const int rui = b.member(QStringLiteral("Rui Costa"));
    constexpr int Recibos = 600;
    for (int i = 0; i < Recibos; ++i) {
        const int quem = i % 3 == 0 ? ana : rui;
        // The amounts go 1, 2, up to 7 and start again, so neighbouring rows differ and a row that
        // is skipped or repeated shows in the running total. They are whole numbers, which a
        // double adds exactly.
        b.payment(quem, QStringLiteral("10-01-2026"), {b.debit(quem, QStringLiteral("01-01-2026"), 1 + i % 7)});
    }
    b.write();
    // A header of a member the member file does not hold.
    RecordFile cabecalhos(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
    // Copying header 1 keeps the date, state and amount valid, so only the unknown member 99 can
    // keep this receipt out of the list. It goes in as record 601, after b.write() has made the
    // file.
    CabecalhoRecibo fora = cabecalhos.read<CabecalhoRecibo>(1);
    fora.CodInt = 99;
    fora.NumCab = Recibos + 1;
    ASSERT_TRUE(cabecalhos.write(Recibos + 1, fora) && cabecalhos.flush());

    Criterios c = doAno();
    const std::vector<QStringList> linhas = procurar(c);
    ASSERT_EQ(linhas.size(), size_t(Recibos));
    double soma = 0;
    for (int i = 0; i < Recibos; ++i) {
        const QStringList& l = linhas[size_t(i)];
        ASSERT_EQ(l.size(), Colunas);
        soma += 1 + i % 7;
        EXPECT_EQ(l[ColNumCab], QString::number(i + 1));
        EXPECT_EQ(l[ColSoma], Regional::formatNumber(soma, u"#,##0.00 €")) << i;
        EXPECT_EQ(l[ColNumDocPag], l[ColNumRecibo]) << i;
        if (i % 3 == 0)
            EXPECT_EQ(l.mid(ColCodInt, 4), QStringList({"1", "10-01-2026", " 7", "Ana\tSilva"})) << i;
        else
            EXPECT_EQ(l.mid(ColCodInt, 4), QStringList({"2", "10-01-2026", "2", "Rui Costa"})) << i;
    }
    const QStringList& primeira = linhas[0];
    // The tax number appears twice: ColNif keeps its leading blank, while the last column is
    // trimmed at both ends, as are the address, the locality and the e-mail.
    EXPECT_EQ(primeira.mid(ColNif, 1) + primeira.mid(ColMorada),
              QStringList({" 123 456", "Rua A, 1", "Évora", "ana@exemplo.pt", "123 456"}));
    EXPECT_EQ(primeira.mid(ColEstado, 2), QStringList({"1", "1,00 €"}));
    EXPECT_EQ(primeira[ColDia], QStringLiteral("46032"));
    EXPECT_EQ(linhas[1].mid(ColNif, 1) + linhas[1].mid(ColMorada), QStringList({"", "", "", "", ""}));

    c.socioDe = QStringLiteral("0");
    const std::vector<QStringList> todas = procurar(c);
    ASSERT_EQ(todas.size(), size_t(Recibos + 1));
    EXPECT_EQ(todas.back().mid(ColCodInt, 4), QStringList({"99", "10-01-2026", "", ""}));
    EXPECT_EQ(todas.back()[ColNumCab], QString::number(Recibos + 1));
}

// The line numbers a header stores are written as whole numbers the way the
// grid always showed them, whatever the file holds: zero of either sign,
// negatives, the largest exact ones, past them, and fractions rounded.
TEST_F(RegistoRecibosTest, LineNumbersOfAnyStoredValue)
{
    const int ana = b.member(QStringLiteral("Ana Silva"));
    const double valores[] = {0.0, -0.0, 7, -7, 999999999999999, -999999999999999, 1e15, -1e15, 1e20, 2.5, -2.5, 3.7};
    // Two values go into each header, so 12 values need 6 receipts. The rounding up and the
    // std::min further down keep the indexes in range if the table gets an odd number of values.
    constexpr int Quantos = int(std::size(valores));
    for (int i = 0; i < (Quantos + 1) / 2; ++i)
        b.payment(ana, QStringLiteral("10-01-2026"), {b.debit(ana, QStringLiteral("01-01-2026"), 1)});
    b.write();
    RecordFile cabecalhos(CabecalhoRecibo::fileName, CabecalhoRecibo::length);
    for (int i = 0; i < (Quantos + 1) / 2; ++i) {
        CabecalhoRecibo h = cabecalhos.read<CabecalhoRecibo>(i + 1);
        h.PrimLinha = valores[2 * i];
        h.UltLinha = valores[std::min(2 * i + 1, Quantos - 1)];
        ASSERT_TRUE(cabecalhos.write(i + 1, h));
    }
    ASSERT_TRUE(cabecalhos.flush());

    const Criterios c = doAno();
    const std::vector<QStringList> linhas = procurar(c);
    ASSERT_EQ(linhas.size(), size_t((Quantos + 1) / 2));
    // Value i is in row i / 2, the even ones in ColPrimLinha and the odd ones in ColUltLinha. For
    // example, i = 7 looks for -1e15 in the last-line column of the fourth row.
    for (int i = 0; i < Quantos; ++i)
        EXPECT_EQ(linhas[size_t(i / 2)][i % 2 ? ColUltLinha : ColPrimLinha], QString::number(valores[i], 'f', 0))
            << valores[i];
    EXPECT_EQ(linhas[0][ColCodInt], QStringLiteral("1"));
}

TEST_F(RegistoRecibosTest, AnnulmentChangesOnlyTheState)
{
    const int ana = b.member(QStringLiteral("Ana Silva"));
    b.payment(ana, QStringLiteral("10-01-2026"), {b.debit(ana, QStringLiteral("01-01-2026"), 5)});
    b.payment(ana, QStringLiteral("11-01-2026"), {b.debit(ana, QStringLiteral("01-02-2026"), 5)});
    b.write();
    const QStringList ficheiros = {CabecalhoRecibo::fileName, DocPagamentoRecibo::fileName, LinhaRecibo::fileName,
                                   MovimentoConta::fileName, ContaCorrente::fileName, NumeracaoRecibos::fileName};
    // The bytes of all six files before the annulment. Comparing whole files also catches a change
    // in a field that no list shows.
    QList<QByteArray> antes;
    for (const QString& f : ficheiros)
        antes << folder.bytes(f);

    // A full disk: nothing changes and the user learns why.
    const Failure cheio = [&] {
        // The fault lives only inside this lambda, so writes work again as soon as the failure has
        // been returned.
        const WriteFaults fault(1);
        return Anular(2);
    }();
    EXPECT_FALSE(cheio.text.isEmpty());
    EXPECT_TRUE(cheio.text.endsWith(QStringLiteral("O recibo não foi anulado."))) << cheio.text.toStdString();
    for (int i = 0; i < ficheiros.size(); ++i)
        EXPECT_EQ(folder.bytes(ficheiros[i]), antes[i]) << ficheiros[i].toStdString();

    ASSERT_FALSE(Anular(2));
    QByteArray esperado = antes[0];
    const float anulado = 2;
    // Records count from 1, so receipt 2 starts one record length into the file. Its state is the
    // four-byte float 80 bytes further on, and everything around it must stay as it was.
    esperado.replace(CabecalhoRecibo::length + 80, 4, reinterpret_cast<const char*>(&anulado), 4);
    EXPECT_EQ(folder.bytes(ficheiros[0]), esperado);
    for (int i = 1; i < ficheiros.size(); ++i)
        EXPECT_EQ(folder.bytes(ficheiros[i]), antes[i]) << ficheiros[i].toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("posting.journal")));

    ASSERT_FALSE(Anular(2));  // again, in the annulled list: the same bytes
    EXPECT_EQ(folder.bytes(ficheiros[0]), esperado);
    // Receipt 0 is accepted and does nothing, whereas 9, past the two receipts on file, is refused
    // with a text. Neither touches the file.
    EXPECT_FALSE(Anular(0));
    EXPECT_FALSE(Anular(9).text.isEmpty());
    EXPECT_EQ(folder.bytes(ficheiros[0]), esperado);
}

TEST_F(RegistoRecibosTest, PrintedListWithEachReceiptsLines)
{
    const int ana = b.member(QStringLiteral("Ana Silva"));
    b.payment(ana, QStringLiteral("10-01-2026"),
              {b.debit(ana, QStringLiteral("01-01-2026"), 5), b.debit(ana, QStringLiteral("02-01-2026"), 7, 4)});
    b.write();
    const QString spool = GerirFicheiros::FicheiroTemporario();
    // The spool is closed before it is read, and removed afterwards so that the boxes of one list
    // cannot turn up in the next.
    const auto ler = [&] {
        ImpreCxTxt::closeSpool();
        QList<CxTxt> caixas = ImpreCxTxt::readSpool(spool);
        QFile::remove(spool);
        return caixas;
    };

    // Row 0 stands for the heading row of the grid, so the row count given to ComporListagem
    // includes it. A count of 1 is an empty list, which still prints one page with its title,
    // headings and total.
    std::vector<QStringList> grelha = {QStringList(Colunas)};
    const auto texto = [&](int r, int c) { return grelha[size_t(r)][c]; };
    ASSERT_EQ(ComporListagem(1, texto, TituloAnulados, {}, spool), 1);
    QStringList textos;
    for (const CxTxt& c : ler())
        if (!c.Texto.isEmpty())
            textos << c.Texto;
    EXPECT_EQ(textos, QStringList({TituloAnulados, "Data", "NºSócio", "Nome do Sócio", "NºContrib.", "Modo Pagtº",
                                   "NºDoc.", "Valor Rec.", "Soma", "Página Nº1 de 1"}));

    Procurar({QString(), QStringLiteral("31-12-2026"), QStringLiteral("0"), QStringLiteral("9"), {}, "zzz", 1},
             [&](QStringList&& l) { grelha.push_back(l); });
    ASSERT_EQ(grelha.size(), 2u);
    ASSERT_EQ(ComporListagem(2, texto, QStringLiteral("Relação"), {}, spool), 1);
    QStringList linhas;
    // Selects boxes by where they stand on the page: this strip holds the descriptions of the
    // receipt's own lines. The position is kept in the text to show that the second line is 0.5
    // below the first.
    for (const CxTxt& c : ler())
        if (c.Topo >= 6 && c.Esquerda >= 10 && c.Esquerda < 14)
            linhas << QStringLiteral("%1@%2").arg(c.Texto).arg(c.Topo);
    EXPECT_EQ(linhas, QStringList({"Quota@6", "Actividades@6.5"}));

    // 40 receipts of two lines each: three pages, each numbered of 3.
    for (int i = 0; i < 39; ++i)
        grelha.push_back(grelha[1]);
    // The grid now has 41 rows, the heading and 40 receipts. Every footer carries the total of 3,
    // the first page's too, so the total cannot be a count of the pages printed so far.
    ASSERT_EQ(ComporListagem(int(grelha.size()), texto, QStringLiteral("Relação"), {}, spool), 3);
    QStringList rodapes;
    for (const CxTxt& c : ler())
        if (c.Texto.startsWith(QStringLiteral("Página")))
            rodapes << c.Texto;
    EXPECT_EQ(rodapes, QStringList({"Página Nº1 de 3", "Página Nº2 de 3", "Página Nº3 de 3"}));
}

}  // namespace
