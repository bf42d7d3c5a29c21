// The statistics' figures on small ledgers built with the real writers, checked
// cell by cell as the user reads them in the grids and captions.
#include "core/dates/ValorDatas.h"
#include "core/records/FichaSocio.h"
#include "statistics/model/Cobranca.h"
#include "statistics/model/EvolucaoSocios.h"
#include "statistics/model/MovimentosAnos.h"
#include "statistics/model/MovimentosMes.h"
#include "statistics/model/PorDescricao.h"
#include "tests/statistics/StatisticsSupport.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

using statstest::alterar;

namespace {

// One expected cell; the text is UTF-8, and row 0 is the header.
struct Celula {
    int linha, coluna;
    const char* texto;
};

// value() gives an empty text for a row or column that does not exist, so an expected "" also
// passes on a missing cell. The tests that depend on the shape check the grid's size as well.
void conferir(const QList<QStringList>& grelha, std::initializer_list<Celula> celulas)
{
    for (const Celula& c : celulas)
        EXPECT_EQ(grelha.value(c.linha).value(c.coluna), QString::fromUtf8(c.texto))
            << "row " << c.linha << " column " << c.coluna;
}

// Turns a date text into the number by which ranges are compared. Unreadable texts are passed
// through it on purpose in some tests.
double dia(const char* data) { return ValorDatas::ValorData(QString::fromLatin1(data)); }

}  // namespace

// soc367: active members' valid movements of the range, by code.
TEST(PorDescricao, GoldenGrid)
{
    statstest::DiaFixo hoje;
    TempDataFolder folder;
    DataFolderBuilder b;
    // A description of blanks shows as an empty cell, but the amounts under its code still count:
    // row 6 has 1,25.
    b.description(6, QStringLiteral("   "));
    const int ana = b.member("Ana"), rui = b.member("Rui"), eva = b.member("Eva");
    b.cancel(rui);
    const int quota = b.debit(ana, "01-01-2026", 5.0);                    // on "Desde.:"
    const int seguro = b.debit(ana, "15-03-2026", 10.0, 3);               // made net below
    b.credit(ana, "10-02-2026", 4.0, 22);
    b.payment(ana, "20-02-2026", {quota}, 33);
    b.debit(rui, "01-02-2026", 100.0);                                     // cancelled member
    b.debit(eva, "31-12-2025", 50.0);                                      // before the range
    // The inner debit is posted first and its number goes into the list of documents being paid.
    // Both movements lie on the last day of the range and count, as debit 02 and receipt 31.
    b.payment(eva, "15-06-2026", {b.debit(eva, "15-06-2026", 8.0, 2)}, 31);  // on "até"
    b.annul(b.debit(eva, "01-03-2026", 99.0));
    // This debit and the next are posted as ordinary ones and spoiled after the write, so row 4
    // must stay at zero.
    const int semSocio = b.debit(eva, "01-04-2026", 7.0, 4);
    const int foraDaTabela = b.debit(eva, "02-04-2026", 7.0, 4);
    b.debit(eva, "03-04-2026", 1.25, 6);                                   // blank description
    b.write();
    // The changes are made to the stored records, so they must come after b.write(). A debit with
    // a Credito of its own counts as the difference.
    alterar<MovimentoConta>(seguro, [](MovimentoConta& m) { m.Credito = 2.5; });
    alterar<MovimentoConta>(semSocio, [](MovimentoConta& m) { m.CodInt = 0; });
    alterar<MovimentoConta>(foraDaTabela, [](MovimentoConta& m) { m.CodDescricao = 55; });

    const auto figuras = PorDescricao::Calcular(dia("01-01-2026"), dia("15-06-2026"));
    const auto grelha = PorDescricao::Grelha(Estatisticas::LerDescricoes(), &figuras);
    // A header, twenty rows and three rows of totals. Row r holds code r on the left and code 20 +
    // r on the right, so receipt 33 is found in row 13. Debits are 5,00 + 8,00 + 7,50 + 1,25 =
    // 21,75, and the balance is 21,75 - 4,00 - 13,00 = 4,75.
    ASSERT_EQ(grelha.size(), 24);
    conferir(grelha, {{1, 0, "01"}, {1, 1, "Quota"}, {1, 2, "5,00"}, {1, 3, "1"},
                      {1, 4, "21"}, {1, 6, "0,00"}, {1, 7, "0"},
                      {2, 1, "Jóia de Inscrição"}, {2, 2, "8,00"}, {2, 3, "1"},
                      {2, 4, "22"}, {2, 5, "Crédito Extra"}, {2, 6, "4,00"}, {2, 7, "1"},
                      {3, 2, "7,50"}, {3, 3, "1"},                          // net: 10,00 less 2,50
                      {4, 2, "0,00"}, {4, 3, "0"},                          // CodInt 0 and code 55 nowhere
                      {6, 1, ""}, {6, 2, "1,25"},
                      {11, 4, "31"}, {11, 6, "8,00"}, {11, 7, "1"},
                      {13, 4, "33"}, {13, 5, "Multibanco"}, {13, 6, "5,00"}, {13, 7, "1"},
                      {21, 1, "Total dos Débitos"}, {21, 2, "21,75"}, {21, 3, "4"},
                      {21, 5, "Total dos Créditos"}, {21, 6, "4,00"}, {21, 7, "1"},
                      {22, 5, "Total dos Recebimentos"}, {22, 6, "13,00"}, {22, 7, "2"},
                      {23, 5, "Saldos C/c"}, {23, 6, "4,75"}, {23, 7, ""}});

    // An invalid "até" keeps only what has no date; an invalid "Desde.:" opens the range at the bottom.
    const auto nada = PorDescricao::Calcular(dia("01-01-2026"), dia("99-99-2026"));
    EXPECT_EQ(PorDescricao::Grelha(Estatisticas::LerDescricoes(), &nada)[21][3], "0");
    const auto tudo = PorDescricao::Calcular(dia("xx"), dia("15-06-2026"));
    // The 5,00 of Ana's quota and the 50,00 that Eva was debited in 2025, which the open lower
    // bound lets in.
    EXPECT_EQ(PorDescricao::Grelha(Estatisticas::LerDescricoes(), &tudo)[1][2], "55,00");
}

TEST(PorDescricao, OpeningGridAndEmptyFolder)
{
    TempDataFolder folder;
    // There are no data files at all here: the figures must come out as zeros and the descriptions
    // as empty texts, not as an error.
    const auto vazia = PorDescricao::Calcular(0, 99999);
    const auto grelha = PorDescricao::Grelha(Estatisticas::LerDescricoes(), &vazia);
    conferir(grelha, {{1, 1, ""}, {1, 2, "0,00"}, {20, 7, "0"}, {21, 2, "0,00"}, {23, 6, "0,00"}, {23, 7, ""}});
    conferir(PorDescricao::Grelha(Estatisticas::LerDescricoes(), nullptr),
             {{5, 0, "05"}, {5, 4, "25"}, {5, 2, "0,00"}, {5, 3, "0"}, {22, 7, "0"}});
}

namespace {

// Documents debited from 2025 to 2026, received in 2026 up to today.
struct Cobrancas : ::testing::Test {
    statstest::DiaFixo hoje;
    TempDataFolder folder;
    // First the range of the documents, then that of the receipts. A collected amount has to meet
    // both: its payment the second, its settled document the first.
    const Cobranca::Intervalos intervalos{dia("01-01-2025"), dia("31-12-2026"), dia("01-01-2026"), dia("15-06-2026")};

    // Each member's movements stand for one way in or out of the two ranges; the tests below share
    // this ledger and differ in what they ask of it.
    void SetUp() override
    {
        DataFolderBuilder b;
        const int ana = b.member("Ana"), rui = b.member("Rui"), eva = b.member("Eva");
        b.cancel(rui);
        // Two documents of different years settled by one payment, so a single receipt brings in
        // two collected records.
        const int q1 = b.debit(ana, "01-02-2026", 10.0), q2 = b.debit(ana, "01-03-2025", 10.0);
        b.debit(ana, "01-04-2026", 10.0);                                     // open
        b.payment(ana, "10-02-2026", {q1, q2});                               // both collected in range
        const int antigo = b.debit(ana, "01-12-2024", 10.0, 1);
        b.payment(ana, "20-12-2025", {antigo});                               // before both ranges
        const int velho = b.debit(eva, "01-06-2024", 12.0, 2);
        b.payment(eva, "10-03-2026", {velho});                                // settles a document out of range
        const int seguro = b.debit(eva, "01-05-2026", 7.0, 3);
        // Keeps the payment's record number for the test that wipes that record out.
        pagamento = b.payment(eva, "05-05-2026", {seguro});
        b.debit(eva, "02-05-2026", 3.0, 5);                                   // blank description
        const int r = b.debit(rui, "01-02-2026", 20.0, 4);
        b.payment(rui, "02-02-2026", {r});
        // A credit is used up by settling it together with a debit. The debits' grid sees the 9,00
        // collected, the credits' grid the 6,00 used.
        const int credito = b.credit(eva, "01-02-2026", 6.0, 22);
        const int quota = b.debit(eva, "01-02-2026", 9.0);
        b.payment(eva, "03-02-2026", {quota, credito});
        b.write();
        // A settled document annulled afterwards still counts as collected.
        alterar<MovimentoConta>(seguro, [](MovimentoConta& m) { m.Estado = MovimentoConta::EstadoAnulado; });
    }
    int pagamento = 0;  // Eva's 7,00
};

}  // namespace

TEST_F(Cobrancas, DebitsCollectedGrid)
{
    const auto descricoes = Estatisticas::LerDescricoes();
    const auto grelha =
        Cobranca::Grelha(Cobranca::Tipo::Debitos, descricoes, Cobranca::Calcular(Cobranca::Tipo::Debitos, intervalos, false));
    // Only the codes with a description keep their rows, then the totals.
    ASSERT_EQ(grelha.size(), 6);
    // Code 1 has documents of 10 + 10 + 10 + 9 = 39,00, of which 10 + 10 + 9 = 29,00 were
    // collected. The 10,00 left are 25,6% of 39,00 and show as 25%, cut and not rounded. Code 3
    // goes negative because its annulled document no longer counts while its collection does. Code
    // 5 has no row of its own, but its 3,00 are in the total: 39,00 + 3,00 = 42,00.
    conferir(grelha, {{1, 0, "01"}, {1, 2, "39,00"}, {1, 3, "4"}, {1, 4, "29,00"}, {1, 5, "3"},
                      {1, 6, "10,00"}, {1, 7, "1"}, {1, 8, "25%"},
                      {2, 2, "0,00"}, {2, 3, "0"}, {2, 4, "0,00"}, {2, 8, ""},  // settled out of the debit range
                      {3, 2, "0,00"}, {3, 4, "7,00"}, {3, 6, "-7,00"}, {3, 7, "-1"}, {3, 8, ""},
                      {4, 2, "0,00"},                                          // a cancelled member's
                      {5, 1, "T O T A I S   "}, {5, 2, "42,00"}, {5, 3, "5"}, {5, 4, "36,00"}, {5, 5, "4"},
                      {5, 6, "6,00"}, {5, 7, "1"}, {5, 8, ""}});

    const auto comAnulados =
        Cobranca::Grelha(Cobranca::Tipo::Debitos, descricoes, Cobranca::Calcular(Cobranca::Tipo::Debitos, intervalos, true));
    // With cancelled members included, Rui's 20,00 appear as fully collected: nothing is left, so
    // the share is "0%" and not the empty text of a row without documents.
    conferir(comAnulados, {{4, 2, "20,00"}, {4, 3, "1"}, {4, 4, "20,00"}, {4, 8, "0%"}});
    // A second run must give the same grid, so nothing may be carried over from one calculation to
    // the next.
    EXPECT_EQ(comAnulados, Cobranca::Grelha(Cobranca::Tipo::Debitos, descricoes,
                                            Cobranca::Calcular(Cobranca::Tipo::Debitos, intervalos, true)));
}

// A payment lost (its record zeroed), the ledger cut inside its last
// movement, the settlement lines under a block of zeros: each statistic
// names what it left out before its figures, which are short of it.
TEST_F(Cobrancas, WhatAStatisticCannotJudgeIsNamed)
{
    // Records are numbered from 1, so their count is also the number of the last one.
    const qint64 ultimo = folder.bytes(MovimentoConta::fileName).size() / MovimentoConta::length;
    const QByteArray razao = folder.bytes(MovimentoConta::fileName), linhas = folder.bytes(LinhaLiquidacao::fileName);
    // Takes the bytes by value, so the good copy stays whole for the next case. As many zeros go
    // in as bytes come out, which keeps every later record in its place.
    const auto zeros = [&](const QString& ficheiro, QByteArray b, qint64 de, qint64 bytes) {
        b.replace(de, bytes, QByteArray(bytes, '\0'));
        folder.writeBytes(ficheiro, b);
    };
    const struct {
        const char* qual;
        std::function<void()> danificar;
        const char* nomeia;
        // The record number to be named; 0 marks the case of the settlement lines, which has its
        // numbers in the text itself.
        qint64 numero;
    } casos[] = {
        {"a payment zeroed",
         [&] {
             // Record n begins at (n - 1) times the record length.
             zeros(MovimentoConta::fileName, razao, (pagamento - 1) * MovimentoConta::length, MovimentoConta::length);
         },
         "os movimentos nº %1 do ficheiro \"sochis.db_\": estão a zeros", pagamento},
        {"the ledger cut inside its last movement",
         [&] { folder.writeBytes(MovimentoConta::fileName, razao.chopped(30)); },
         "os movimentos nº %1 do ficheiro \"sochis.db_\": estão a zeros ou cortados", ultimo},
        {"a block of zeros over the settlement lines",
         [&] { zeros(LinhaLiquidacao::fileName, linhas, 0, linhas.size()); }, "as linhas de liquidação nº 1, 2, 3", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        // Both files are put back before each case, so that the damages do not add up.
        folder.writeBytes(MovimentoConta::fileName, razao);
        folder.writeBytes(LinhaLiquidacao::fileName, linhas);
        c.danificar();
        // Without a %1 in the text, arg() leaves it as it is, which is what the third case needs.
        const QString nomeia = QString::fromUtf8(c.nomeia).arg(c.numero);
        const PorDescricao::Figuras porDescricao =
            PorDescricao::Calcular(intervalos.documentosDesde, intervalos.documentosAte);
        const Cobranca::Figuras cobranca = Cobranca::Calcular(Cobranca::Tipo::Debitos, intervalos, false);
        const MovimentosAnos::Soma anos = MovimentosAnos::Calcular();
        const MovimentosMes::Soma mes = MovimentosMes::Calcular(QStringLiteral("2026"));
        for (const Estatisticas::Deixados* d :
             {&cobranca.deixados, &porDescricao.deixados, &anos.deixados, &mes.deixados}) {
            // Compares addresses, to tell which statistic the entry belongs to.
            if (c.numero == 0 && d != &cobranca.deixados)
                continue;  // the lines are the collection's alone
            EXPECT_TRUE(d->Aviso().contains(nomeia)) << d->Aviso().toStdString();
        }
    }
}

TEST_F(Cobrancas, CreditsUsedGrid)
{
    const auto grelha = Cobranca::Grelha(Cobranca::Tipo::Creditos, Estatisticas::LerDescricoes(),
                                         Cobranca::Calcular(Cobranca::Tipo::Creditos, intervalos, false));
    // The credits' rows have eight columns, one fewer than the debits', whose ninth holds the
    // percentage.
    ASSERT_EQ(grelha.size(), 4);  // "Nota de Crédito", "Crédito Extra", then the totals
    EXPECT_EQ(grelha[0].size(), 8);
    conferir(grelha, {{1, 0, "21"}, {2, 0, "22"}, {2, 2, "6,00"}, {2, 3, "1"}, {2, 4, "6,00"}, {2, 5, "1"},
                      {2, 6, "0,00"}, {3, 1, "T O T A I S   "}, {3, 2, "6,00"}, {3, 4, "6,00"}});
}

namespace {

// The walk over the settlement lines exactly as the window always did it: one
// line at a time from the payment's first line, a member read per movement.
Cobranca::Figuras percursoLiteral(const Cobranca::Intervalos& iv, bool anulados)
{
    // Indexed by the code itself, so 51 places take the codes 0 to 50.
    Cobranca::Figuras f{
        std::vector<double>(51), std::vector<double>(51), std::vector<double>(51), std::vector<double>(51), {}};
    const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
    const RecordFile linhas(LinhaLiquidacao::fileName, LinhaLiquidacao::length);
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 L = linhas.recordCount();
    for (qint64 i = 1; i <= razao.recordCount(); ++i) {
        const auto m = razao.read<MovimentoConta>(i);
        // A movement counts if it belongs to a member and has Estado 1.
        if (m.CodInt <= 0 || m.Estado != 1)
            continue;
        // The member's internal number is also the number of the record to read.
        if (!anulados && socios.read<FichaSocio>(qint64(m.CodInt)).Estado != 0)
            continue;
        const double d = ValorDatas::ValorData(m.Data);
        // Codes up to 20 are the documents, counted by their own date whether they were paid or
        // not.
        if (m.CodDescricao <= 20 && d >= iv.documentosDesde && d <= iv.documentosAte) {
            f.valorDocumentos[size_t(m.CodDescricao)] += m.Debito;
            f.registosDocumentos[size_t(m.CodDescricao)] += 1;
        }
        // Codes from 31 are the payments. A first line of 0 or one past the end gives no turn of
        // the loop, so such a payment collects nothing.
        if (m.CodDescricao >= 31 && d >= iv.recebimentosDesde && d <= iv.recebimentosAte)
            for (qint64 j = qint64(m.PrimLinhaLiq); j >= 1 && j <= L; ++j) {
                const auto l = linhas.read<LinhaLiquidacao>(j);
                const double dl = ValorDatas::ValorData(l.Data);
                // This test must stay before the one on the payment number. An unsettled or
                // out-of-range line is passed over even if it belongs to another payment, while a
                // line that qualifies and belongs to another ends the walk. With lines of payments
                // 7, 8, 7, both lines of 7 count if that of 8 is unsettled; if it is settled and
                // in range, just the first does.
                if (l.Pago != 1 || dl < iv.documentosDesde || dl > iv.documentosAte)
                    continue;
                if (l.RegPagamento != m.NumReg)
                    break;
                // Booked under the code of the settled document, not under that of the payment.
                f.valorCobrado[size_t(l.CodDescricao)] += l.Debito;
                f.registosCobrado[size_t(l.CodDescricao)] += 1;
            }
    }
    return f;
}

}  // namespace

// Payments posted from two workstations at once leave their lines interleaved;
// lines of old, unsettled or out-of-range documents lie between them.
TEST(CobrancaIndexada, EqualsTheLiteralWalkOnInterleavedLines)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    for (int i = 0; i < 6; ++i)
        b.member(QStringLiteral("Sócio %1").arg(i + 1));
    b.cancel(4);
    // A fixed seed gives the same ledger on each run, so a failure can be repeated. Adding,
    // removing or moving a draw changes everything drawn after it.
    QRandomGenerator aleatorio(41);
    std::vector<int> pagamentos;
    for (int k = 0; k < 120; ++k) {
        const int socio = 1 + int(aleatorio.bounded(6));
        // Days stop at 28, so the date exists in any month.
        const QString data = QStringLiteral("%1-%2-%3")
                                 .arg(1 + aleatorio.bounded(28), 2, 10, QChar('0'))
                                 .arg(1 + aleatorio.bounded(12), 2, 10, QChar('0'))
                                 .arg(2024 + aleatorio.bounded(3));
        std::vector<int> docs;
        // The limit is drawn again at each check. The first check passes whatever is drawn and the
        // fourth cannot, which gives one to three documents per payment.
        for (int n = 0; n < 1 + int(aleatorio.bounded(3)); ++n)
            docs.push_back(b.debit(socio, data, 1 + aleatorio.bounded(50), 1 + int(aleatorio.bounded(20))));
        // The payment has the same date as its documents and a code from 31 to 40, while the
        // documents have codes from 1 to 20.
        pagamentos.push_back(b.payment(socio, data, docs, 31 + int(aleatorio.bounded(10))));
    }
    b.write();
    // Interleave: every line gets the number of a neighbour's payment now and then,
    // some are unsettled, and a few payments point past the end or at nothing.
    const qint64 linhas = RecordFile(LinhaLiquidacao::fileName, LinhaLiquidacao::length).recordCount();
    for (qint64 j = 1; j <= linhas; ++j)
        alterar<LinhaLiquidacao>(j, [&](LinhaLiquidacao& l) {
            // About one line in four gets a payment number drawn from them all, which may by
            // chance be its own.
            if (aleatorio.bounded(4) == 0)
                l.RegPagamento = pagamentos[size_t(aleatorio.bounded(int(pagamentos.size())))];
            if (aleatorio.bounded(10) == 0)
                l.Pago = 0;
        });
    // Every seventeenth payment loses its way: for k = 0 the first line becomes 0, for k = 17 it
    // lies three past the end, and so on in turn.
    for (size_t k = 0; k < pagamentos.size(); k += 17)
        alterar<MovimentoConta>(pagamentos[k], [&](MovimentoConta& m) { m.PrimLinhaLiq = k % 2 ? linhas + 3 : 0; });

    // One case with both ranges wide, one with the documents' range inside the receipts', and one
    // where the receipts' year is the narrower.
    const Cobranca::Intervalos casos[] = {{dia("01-01-2024"), dia("31-12-2026"), dia("01-01-2024"), dia("31-12-2026")},
                                          {dia("01-03-2025"), dia("30-09-2025"), dia("01-01-2025"), dia("31-12-2026")},
                                          {dia("01-01-2024"), dia("31-12-2025"), dia("01-06-2024"), dia("31-12-2024")}};
    for (const auto& iv : casos)
        for (bool anulados : {false, true}) {
            const auto indexada = Cobranca::Calcular(Cobranca::Tipo::Debitos, iv, anulados);
            const auto literal = percursoLiteral(iv, anulados);
            // The doubles can be compared exactly, because all amounts are whole numbers: their
            // sums have no rounding, in whatever order they are added.
            EXPECT_EQ(indexada.valorCobrado, literal.valorCobrado);
            EXPECT_EQ(indexada.registosCobrado, literal.registosCobrado);
            EXPECT_EQ(indexada.valorDocumentos, literal.valorDocumentos);
            // Makes sure the walk collected something, so that two empty results do not pass as
            // equal.
            EXPECT_GT(std::accumulate(literal.registosCobrado.begin(), literal.registosCobrado.end(), 0.0), 0);
        }
}

// soc369: ten year slots ending in today's year.
TEST(MovimentosAnos, SlotsAndShares)
{
    // The slots end in today's year; with a moving today, the expected "<=2017" to "2026" would
    // shift.
    statstest::DiaFixo hoje;
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member("Ana"), rui = b.member("Rui");
    b.cancel(rui);
    b.debit(ana, "10-10-2012", 10.0);                 // five years before the first slot
    b.debit(ana, "01-01-2027", 99.0);                 // next year: nowhere
    const int quota = b.debit(ana, "01-02-2024", 50.0);
    // The receipt goes into a column of its own and is not counted among the credits.
    b.payment(ana, "02-02-2024", {quota}, 35);             // receipts of 2024 grow by 50
    const int c22 = b.credit(ana, "03-03-2025", 1.0, 22);
    b.debit(rui, "01-01-2026", 70.0);                 // cancelled member
    b.annul(b.debit(ana, "02-01-2026", 70.0));
    const int semSocio = b.debit(ana, "03-01-2026", 70.0);
    b.debit(ana, "04-01-2026", 0.105);                // kept to the cent as the caption holds it
    b.write();
    // A movement with a credit's code but its amount on the debit side: it stays among the credits
    // and counts there as -10,00.
    alterar<MovimentoConta>(c22, [](MovimentoConta& m) { m.Debito = 10; m.Credito = 0; });
    alterar<MovimentoConta>(semSocio, [](MovimentoConta& m) { m.CodInt = 0; });

    const auto soma = MovimentosAnos::Calcular();
    const auto q = MovimentosAnos::Legendas(&soma);
    // Each year's balance is its debits less credits less receipts, and is not carried forward: 50
    // - 0 - 50 = 0 for 2024, 0 + 10 - 0 = 10 for 2025. Slot 0 gathers all earlier years, so it
    // takes the movement of 2012.
    const struct {
        int slot;
        const char *ano, *vd, *vc, *sd, *ac;
    } casos[] = {{0, "<=2017", "10,00", "0,00", "0,00", "10,00"},  {6, "2023", "0,00", "0,00", "0,00", "0,00"},
                 {7, "2024", "50,00", "0,00", "50,00", "0,00"},   {8, "2025", "0,00", "-10,00", "0,00", "10,00"},
                 {9, "2026", "0,11", "0,00", "0,00", "0,11"}};
    for (const auto& c : casos) {
        const auto& l = q.linhas[size_t(c.slot)];
        EXPECT_EQ(QStringList({l.ano, l.vd, l.vc, l.sd, l.ac}),
                  QStringList({c.ano, c.vd, c.vc, c.sd, c.ac}));
    }
    // The four totals add up the slots: 60,11 + 10,00 - 50,00 = 20,11.
    EXPECT_EQ(QStringList({q.vdt, q.vct, q.sdt, q.act}), QStringList({"60,11", "-10,00", "50,00", "20,11"}));
    // Shares of total debits less total credits (70,11).
    EXPECT_EQ(QStringList({q.linhas[0].pd, q.linhas[7].pd, q.linhas[7].ps, q.linhas[8].pc, q.linhas[8].ap}),
              QStringList({"14,26", "71,32", "71,32", "-14,26", "14,26"}));
}

TEST(MovimentosAnos, ZeroBaseKeepsTheSharesAndUnreadableDatesAsk)
{
    statstest::DiaFixo hoje;
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member("Ana");
    b.debit(ana, "01-01-2026", 5.0);
    b.credit(ana, "02-01-2026", 5.0);
    const int estragado = b.debit(ana, "03-01-2026", 1.0);
    b.debit(ana, "04-01-2026", 2.0);
    b.write();
    // Has the form of a date, but February has no such day, so the calculation must ask what to
    // do.
    alterar<MovimentoConta>(estragado, [](MovimentoConta& m) { m.Data = "31-02-2026"; });

    // Ignored, the movement is named and left out; "Abortar" leaves no figure at all.
    for (const auto& [escolhas, vd, interrompida] :
         {std::tuple{QList{MovimentosAnos::Escolha::Ignorar}, "7,00", false},
          std::tuple{QList{MovimentosAnos::Escolha::Repetir, MovimentosAnos::Escolha::Abortar}, "0,00", true}}) {
        // A copy, because the answers are taken out one by one while the list above is const.
        QList<MovimentosAnos::Escolha> respostas = escolhas;
        QList<int> erros;
        // The callback is asked once per failure and again after "Repetir", each time about the
        // same movement. There must be an answer left for each question, as takeFirst needs a list
        // that is not empty.
        const auto soma = MovimentosAnos::Calcular([&](int numero, qint64 movimento, const QString& data) {
            erros << numero;
            EXPECT_EQ(movimento, estragado);
            EXPECT_EQ(data, QStringLiteral("31-02-2026"));
            return respostas.takeFirst();
        });
        // As many questions as answers: one when the movement is ignored, two when it is tried
        // again and then aborted.
        EXPECT_EQ(erros, QList<int>(escolhas.size(), 13));
        EXPECT_EQ(soma.interrompida, interrompida);
        const auto q = MovimentosAnos::Legendas(&soma);
        // Ignoring gives 5,00 + 2,00 = 7,00. Aborting gives 0,00, although the first 5,00 had been
        // read before the bad date.
        EXPECT_EQ(q.linhas[9].vd, vd);
        EXPECT_EQ(q.vdt, vd);
        if (!interrompida) {
            EXPECT_EQ(soma.deixados.movimentos.movimentos(), QList<qint64>{estragado});
        }
    }
    // With no figures yet, amounts open as "0,00" but shares as "0", without decimals.
    const auto q = MovimentosAnos::Legendas(nullptr);
    EXPECT_EQ(QStringList({q.linhas[0].ano, q.linhas[9].vd, q.linhas[9].pd}), QStringList({"<=2017", "0,00", "0"}));
    // Total debits equal to total credits: every share stays "0".
    const auto igual = MovimentosAnos::Calcular();
    auto zero = igual;
    // All movements of this ledger fall in 2026, so setting this one slot makes the totals equal
    // and the base of the shares zero.
    zero.debitos[9] = 500;
    zero.creditos[9] = 500;
    EXPECT_EQ(MovimentosAnos::Legendas(&zero).linhas[9].pd, "0");
}

// soc396: one year by month.
TEST(MovimentosMes, TheYearsMonths)
{
    statstest::DiaFixo hoje;
    TempDataFolder folder;
    DataFolderBuilder b;
    const int ana = b.member("Ana");
    b.debit(ana, "15-03-2023", 20.0, 5);
    b.debit(ana, "16-03-2024", 30.0);                     // another year
    const int soCredito = b.debit(ana, "17-03-2023", 1.0);
    b.credit(ana, "01-05-2023", 1500.0, 21);
    b.write();
    // A debit's code with its amount on the credit side. It is not taken off March's debits, which
    // stay at 20,00 and do not become 15,00.
    alterar<MovimentoConta>(soCredito, [](MovimentoConta& m) { m.Debito = 0; m.Credito = 5; });

    const auto soma = MovimentosMes::Calcular("2023");
    const auto q = MovimentosMes::Legendas(&soma);
    // The months count from 0, so index 2 is March and 4 is May.
    EXPECT_EQ(q.vd[2], "20,00");     // March's debits: the total is above 0
    EXPECT_EQ(q.vd[0], "0,00");
    EXPECT_EQ(q.vc[4], "1.500,00");
    EXPECT_EQ(q.sd[0], "0,00");      // never added to: the reset value
    // The running balance ends negative: plain number texts, no grouping.
    EXPECT_EQ(QStringList({q.ac[0], q.ac[2], q.ac[4], q.ac[11]}), QStringList({"0", "20", "-1480", "-1480"}));
    // The totals are formatted as money even when negative, unlike the monthly balances.
    EXPECT_EQ(QStringList({q.vdt, q.vct, q.sdt, q.act}), QStringList({"20,00", "1.500,00", "0,00", "-1.480,00"}));

    const auto nenhum = MovimentosMes::Legendas(nullptr);
    EXPECT_EQ(nenhum.vd[3], "0,00");
    EXPECT_EQ(nenhum.act, "0,00");
}

// soc392: admissions, cancellations and the running number of members.
TEST(EvolucaoSocios, YearsAndTheRunningTotal)
{
    TempDataFolder folder;
    DataFolderBuilder b;
    const struct {
        const char* admissao;
        bool anulado;
        const char* anulacao;
    } socios[] = {{"10-01-2000", false, ""},   {"11-02-2000", true, "05-05-2003"},  // cancelled in 2003
                  {"12-03-2001", true, ""},    // no cancellation date: its admission year
                  {"01-01-1799", false, ""},   {"01-01-2301", true, ""},           // counted nowhere
                  {"nunca", true, "01-01-2001"}, {"05-05-2001", true, "01-01-2400"}};
    // Members are numbered from 1 in the order of creation, so row n - 1 of the table is member n;
    // the loop after the write relies on it.
    for (const auto& s : socios) {
        const int n = b.member("S");
        b.ficha(n).DataAdmissao = QString::fromLatin1(s.admissao);
        if (s.anulado)
            b.cancel(n);
    }
    b.write();
    // Runs after the write, as it changes stored records. An empty text in the table is skipped,
    // so that member stays cancelled without a date.
    for (int n = 1; n <= int(std::size(socios)); ++n)
        if (*socios[n - 1].anulacao)
            statstest::anulacao(n, QString::fromLatin1(socios[n - 1].anulacao));

    const auto grelha = EvolucaoSocios::Grelha(EvolucaoSocios::Contar());
    // 2001 gains two members, of whom the one without a cancellation date leaves in the same year:
    // 2 + 2 - 1 = 3. The member admitted "nunca" is left out whole, even the cancellation of 2001.
    // The one cancelled in 2400 counts as new but not as cancelled. 2002 has no movement and gets
    // no row.
    EXPECT_EQ(grelha, (QList<QStringList>{{"  Ano  ", "Novos", "Anulados", "Total"},
                                         {"2000", "2", "0", "2"},
                                         {"2001", "2", "1", "3"},
                                         {"2003", "0", "1", "2"}}));  // a year with cancellations only
}
