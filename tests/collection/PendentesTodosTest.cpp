// The pending documents of all members and the detailed collection map, off
// screen: which movements are listed, the subtotals and running totals, the
// pages the reports take, and the paid mark, byte for byte.
#include "accounts/model/LedgerCheck.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/PostingJournal.h"
#include "collection/model/PedidosLote.h"
#include "collection/model/PendentesTodos.h"
#include "core/files/RecordFile.h"
#include "core/print/ImpreCxTxt.h"
#include "core/records/LedgerRecords.h"
#include "core/records/TabelaSaldos.h"
#include "platform/fs/WriteFaults.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PT = PendentesTodos;

namespace {

constexpr int Movimento = 118, PagoEm = 90;  // "sochis.db_" record length and the place of Pago

QByteArray razao()
{
    QFile f(QStringLiteral("sochis.db_"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

PT::Filtro tudo()
{
    PT::Filtro f;
    f.dia1 = 0;
    f.dia2 = 1e9;
    f.socio1 = 0;
    f.socio2 = 1e9;
    return f;
}

QStringList coluna(const std::vector<QStringList>& linhas, int c)
{
    QStringList r;
    for (const QStringList& l : linhas)
        r << l.value(c);
    return r;
}

struct PendentesTodosTest : ::testing::Test {
    void SetUp() override
    {
        b.category(1, QStringLiteral("Efectivo"), 60);
        b.category(2, QStringLiteral("Juvenil"), 30);
        b.collector(3, QStringLiteral("Rua Alta"));
        bruno = b.member(QStringLiteral("Bruno Costa"), QStringLiteral("20"));
        ana = b.member(QStringLiteral("Ana Dias"), QStringLiteral("3"));
        b.ficha(ana).Morada = QStringLiteral("Rua A, 1");
        b.ficha(ana).Localidade = QStringLiteral("1000-001 LISBOA");
        b.ficha(ana).Telefone = QStringLiteral("210000000");
        b.ficha(bruno).Telemovel = QStringLiteral("910000000");
        b.ficha(bruno).Telefone = QStringLiteral("220000000");
        b.ficha(bruno).Categoria = 2;
        b.assignCollector(bruno, 3);
        anulado = b.member(QStringLiteral("Carlos Saiu"), QStringLiteral("7"));
        b.cancel(anulado);
        bq1 = b.debit(bruno, "01-01-2025", 10.0);
        aq2 = b.debit(ana, "01-03-2025", 5.0);
        aq1 = b.debit(ana, "01-02-2025", 4.0);
        anc = b.credit(ana, "05-03-2025", 1.5);
        paga = b.debit(ana, "01-01-2025", 2.0);
        b.payment(ana, "02-01-2025", {paga});
        anul = b.debit(bruno, "02-01-2025", 9.0);
        b.annul(anul);
        b.debit(anulado, "01-01-2025", 3.0);
        b.write();
    }
    void TearDown() override { ImpreCxTxt::closeSpool(); }

    TempDataFolder folder;
    DataFolderBuilder b;
    int bruno = 0, ana = 0, anulado = 0;
    int bq1 = 0, aq1 = 0, aq2 = 0, anc = 0, paga = 0, anul = 0;
};

}  // namespace

TEST_F(PendentesTodosTest, NumberOrderSubtotalsAndTheRunningTotal)
{
    PT::Resultado r = PT::Consultar(PT::Variante::Documentos, tudo());
    // Ana (3) before Bruno (20); her documents by date; payments, settled,
    // annulled documents and the cancelled member are not listed.
    EXPECT_EQ(coluna(r.linhas, PT::ColReg),
              QStringList({QString::number(aq1), QString::number(aq2), QString::number(anc), QString::number(bq1)}));
    EXPECT_EQ(r.documentos, 4);
    EXPECT_DOUBLE_EQ(r.debitos, 19.0);
    EXPECT_DOUBLE_EQ(r.creditos, 1.5);
    const Saldos contas = Saldos::DasContas();
    const std::vector<int> rosa = PT::SomarGrid(PT::Variante::Documentos, r.linhas, &contas);
    EXPECT_EQ(coluna(r.linhas, PT::ColSaldo), QStringList({"", "", "7,50", "10,00"}));
    EXPECT_EQ(coluna(r.linhas, PT::ColSoma), QStringList({"", "", "7,50", "17,50"}));
    // Column 1 holds the name on every row (the merge shows it once).
    EXPECT_EQ(coluna(r.linhas, PT::ColNome), QStringList({"Ana Dias", "Ana Dias", "Ana Dias", "Bruno Costa"}));
    EXPECT_TRUE(rosa.empty()) << "the subtotals match the accounts";

    // The name order keeps each member's documents together.
    PT::Ordenar(PT::Variante::Documentos, r.linhas, 1);
    PT::SomarGrid(PT::Variante::Documentos, r.linhas);
    EXPECT_EQ(coluna(r.linhas, PT::ColNumero), QStringList({"3", "3", "3", "20"}));

    // Bounds: category 2 only, collector 3 only, a date range.
    PT::Filtro f = tudo();
    f.categoria1 = f.categoria2 = 2;
    EXPECT_EQ(coluna(PT::Consultar(PT::Variante::Documentos, f).linhas, PT::ColNumero), QStringList({"20"}));
    f = tudo();
    f.cobrador1 = f.cobrador2 = 0;
    EXPECT_EQ(coluna(PT::Consultar(PT::Variante::Documentos, f).linhas, PT::ColNumero), QStringList({"3", "3", "3"}));
    f = tudo();
    f.descricao1 = 21;
    EXPECT_EQ(coluna(PT::Consultar(PT::Variante::Documentos, f).linhas, PT::ColReg),
              QStringList({QString::number(anc)}));
}

TEST_F(PendentesTodosTest, TheMapRunsBalancesOnEveryRowAndShowsAddressAndPhone)
{
    PT::Resultado r = PT::Consultar(PT::Variante::Mapa, tudo());
    PT::SomarGrid(PT::Variante::Mapa, r.linhas);
    // By internal code then date: Bruno (code 1) first.
    EXPECT_EQ(coluna(r.linhas, PT::ColNumero), QStringList({"20", "3", "3", "3"}));
    EXPECT_EQ(coluna(r.linhas, PT::ColSaldo), QStringList({"10,00", "4,00", "9,00", "7,50"}));
    EXPECT_EQ(coluna(r.linhas, PT::ColSoma), QStringList({"10,00", "14,00", "19,00", "17,50"}));
    EXPECT_EQ(r.linhas[0][PT::ColTelefone], "910000000") << "the mobile first";
    EXPECT_EQ(r.linhas[1][PT::ColTelefone], "210000000") << "else the phone";
    EXPECT_EQ(r.linhas[1][PT::ColLocalidade], "LISBOA");
    EXPECT_EQ(r.linhas[1][PT::ColMorada], "Rua A, 1");

    PT::Ordenar(PT::Variante::Mapa, r.linhas, 0);
    PT::SomarGrid(PT::Variante::Mapa, r.linhas);
    EXPECT_EQ(coluna(r.linhas, PT::ColNumero), QStringList({"3", "3", "3", "20"}));
    EXPECT_EQ(coluna(r.linhas, PT::ColSoma), QStringList({"4,00", "9,00", "7,50", "17,50"}));
    PT::Ordenar(PT::Variante::Mapa, r.linhas, 2);
    EXPECT_EQ(coluna(r.linhas, PT::ColNumero), QStringList({"20", "3", "3", "3"})) << "blank locality first";

    // The printed member line.
    const QString spool = folder.file("mapa.spl");
    ASSERT_EQ(PT::Compor(PT::Variante::Mapa, {}, r.linhas, spool), 1);
    ImpreCxTxt::closeSpool();
    QStringList textos;
    for (const CxTxt& c : ImpreCxTxt::readSpool(spool))
        textos << c.Texto;
    EXPECT_TRUE(textos.contains("Rua A, 1 - LISBOA"));
    EXPECT_TRUE(textos.contains("Mapa de Cobrança"));
    EXPECT_TRUE(textos.contains(" €___________"));
    EXPECT_TRUE(textos.contains("Página nº 1 de 1"));
}

TEST_F(PendentesTodosTest, ALastRowThatFillsThePageAddsAPageTheTotalCounts)
{
    // One member: the first row stands 0.4 cm down and each row adds 0.5; the
    // page ends when the offset reaches 20.5 (the list) or, from 0.7, 21 (the map).
    for (const auto& [variante, cheia] : {std::pair{PT::Variante::Documentos, 41}, std::pair{PT::Variante::Mapa, 41}}) {
        for (const int linhas : {cheia - 1, cheia}) {
            std::vector<QStringList> r(static_cast<size_t>(linhas));
            for (QStringList& l : r)
                for (int c = 0; c < PT::ColunasMapa; ++c)
                    l << (c == PT::ColNumero ? QStringLiteral("3") : QString());
            EXPECT_EQ(PT::Paginas(variante, {}, r), linhas == cheia ? 2 : 1) << linhas;
        }
    }
}

TEST_F(PendentesTodosTest, ThePaidMarkWritesTheFourBytesOfPagoAndNothingElse)
{
    const QByteArray antes = razao();
    ASSERT_EQ(PT::MarcarPago(aq2, ana), PT::Marca::Feito);
    const QByteArray depois = razao();
    ASSERT_EQ(antes.size(), depois.size());
    const qsizetype em = qsizetype(aq2 - 1) * Movimento + PagoEm;
    for (qsizetype i = 0; i < antes.size(); ++i)
        if (i < em || i >= em + 4) {
            ASSERT_EQ(antes[i], depois[i]) << "byte " << i;
        }
    EXPECT_EQ(depois.mid(em, 4), QByteArray::fromHex("0000803f")) << "1 as a 32-bit float";

    // No payment was posted: the account still holds the document, so the
    // next query no longer lists it and shows Ana's subtotal apart from it.
    PT::Resultado r = PT::Consultar(PT::Variante::Documentos, tudo());
    EXPECT_FALSE(coluna(r.linhas, PT::ColReg).contains(QString::number(aq2)));
    const Saldos contas = Saldos::DasContas();
    EXPECT_EQ(PT::SomarGrid(PT::Variante::Documentos, r.linhas, &contas), std::vector<int>({1}));
    // The ledger checker reports the state apart from violations.
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    EXPECT_EQ(LedgerCheck::markedByHand().size(), 1);

    // Refused: settled meanwhile, a settled document, an annulled one, another
    // member's register, registers outside the ledger. Nothing is written.
    const QByteArray marcado = razao();
    EXPECT_EQ(PT::MarcarPago(aq2, ana), PT::Marca::JaLiquidado);
    EXPECT_EQ(PT::MarcarPago(paga, ana), PT::Marca::JaLiquidado);
    EXPECT_EQ(PT::MarcarPago(anul, bruno), PT::Marca::JaLiquidado);
    EXPECT_EQ(PT::MarcarPago(bq1, ana), PT::Marca::OutroSocio);
    for (const double reg : {0.0, -1.0, 2.5, 1e6})
        EXPECT_EQ(PT::MarcarPago(reg, ana), PT::Marca::SemRegisto) << reg;
    {
        WriteFaults falha(1);
        EXPECT_EQ(PT::MarcarPago(aq1, ana), PT::Marca::Falhou);
    }
    EXPECT_EQ(razao(), marcado);
}

void morrer() { ::kill(::getpid(), SIGKILL); }

// A payment of the document killed at its first record write leaves its
// journal behind; the paid mark completes it before it looks at the document.
TEST_F(PendentesTodosTest, ThePaidMarkFirstCompletesAPostingLeftHalfDone)
{
    PedidoPagamento p;
    p.CodInt = ana;
    p.NumSocio = QStringLiteral("3");
    p.Data = QStringLiteral("10-03-2025");
    p.CodigoModo = 31;
    p.NumDocPag = QStringLiteral("CH 1");
    p.Valor = 4;
    p.ComRecibo = false;
    p.Documentos.push_back({double(aq1), QStringLiteral("01-02-2025"), {}, {}, 4});
    fflush(nullptr);
    const pid_t filho = fork();
    if (filho == 0) {
        WriteFaults::setRecordWriteHook(&morrer);
        (void)PaymentPosting(p).run();
        _exit(0);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado));
    ASSERT_TRUE(PostingJournal::pending());

    EXPECT_EQ(PT::MarcarPago(aq1, ana), PT::Marca::JaLiquidado);
    EXPECT_FALSE(PostingJournal::pending());
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
    EXPECT_TRUE(LedgerCheck::markedByHand().isEmpty());
}

TEST_F(PendentesTodosTest, BandsSwitchPerMemberAndStopFromTenThousandRows)
{
    PT::Resultado r = PT::Consultar(PT::Variante::Documentos, tudo());
    PT::SomarGrid(PT::Variante::Documentos, r.linhas);
    const PT::Bandas faixas = PT::Faixas(r.linhas);
    EXPECT_EQ(faixas.socios, 2);
    EXPECT_EQ(faixas.cor, std::vector<double>({PT::BandaA, PT::BandaA, PT::BandaA, PT::BandaB}));
    EXPECT_EQ(faixas.meio, std::vector<bool>({false, true, false, true}));
    const std::vector<QStringList> muitas(9999, QStringList(PT::Colunas, QStringLiteral("1")));
    EXPECT_EQ(PT::Faixas(muitas).cor.back(), 0.0);
    const std::vector<QStringList> menos(9998, QStringList(PT::Colunas, QStringLiteral("1")));
    EXPECT_EQ(PT::Faixas(menos).cor.back(), PT::BandaA);
}

TEST_F(PendentesTodosTest, BatchDocumentsUpToTheCutOffInDateOrder)
{
    const std::vector<QString> descricoes(41);
    const PedidosLote::Documentos d = PedidosLote::DocumentosAte(ana, 46000 + 1e6, descricoes);
    EXPECT_EQ(coluna(d.linhas, PedidosLote::DocData), QStringList({"01-02-2025", "01-03-2025", "05-03-2025"}));
    EXPECT_EQ(coluna(d.linhas, PedidosLote::DocSaldo), QStringList({"4,00", "9,00", "7,50"}));
    EXPECT_EQ(d.total, 750);
    // No date ("00-00-0000" is day 0): nothing.
    EXPECT_TRUE(PedidosLote::DocumentosAte(ana, 0, descricoes).linhas.empty());

    // Several members in one pass give each his own documents; the cancelled
    // member's and a code never used are absent when they have none.
    const auto todos = PedidosLote::DocumentosDe({double(ana), double(bruno), 999.0}, 46000 + 1e6, descricoes);
    ASSERT_EQ(todos.size(), 2u);
    EXPECT_EQ(todos.at(ana).linhas, d.linhas);
    EXPECT_EQ(coluna(todos.at(bruno).linhas, PedidosLote::DocSaldo), QStringList({"10,00"}));
}

// Ana's pending 4,00 quota with a damaged status, date or member code: it
// cannot be judged, so it is named by number, never listed or dropped in
// silence; Ana's balance cannot be known, so neither list states or sums a
// total of hers, and the totals hold Bruno's documents alone.
TEST_F(PendentesTodosTest, APendingDocumentThatCannotBeJudgedIsNamedAndItsMemberNotTotalled)
{
    const QByteArray sao = razao();
    const std::function<void(MovimentoConta&)> danos[] = {
        [](MovimentoConta& m) { m.Estado = 7; },
        [](MovimentoConta& m) { m.Data = QStringLiteral("31-02-2025"); },
        [](MovimentoConta& m) { m.CodInt = 999; },
    };
    for (size_t d = 0; d < std::size(danos); ++d) {
        SCOPED_TRACE(d);
        folder.writeBytes(QStringLiteral("sochis.db_"), sao);
        RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = f.read<MovimentoConta>(aq1);
        danos[d](m);
        ASSERT_TRUE(f.write(aq1, m));
        const Saldos contas = Saldos::DasContas();
        for (const PT::Variante v : {PT::Variante::Documentos, PT::Variante::Mapa}) {
            PT::Resultado r = PT::Consultar(v, tudo());
            EXPECT_EQ(r.naoJulgados, QList<qint64>{aq1});
            EXPECT_FALSE(coluna(r.linhas, PT::ColReg).contains(QString::number(aq1)));
            EXPECT_EQ(r.semSaldo, QStringList{"3"});
            EXPECT_EQ(r.debitos, 10.0);
            EXPECT_EQ(r.creditos, 0.0);
            EXPECT_TRUE(PT::Aviso(r).contains(QStringLiteral("nº %1 ").arg(aq1))) << PT::Aviso(r).toStdString();
            PT::SomarGrid(v, r.linhas, &contas);
            for (const QStringList& l : r.linhas) {
                const bool daAna = l[PT::ColCodInt] == QString::number(ana);
                const bool comTotal = v == PT::Variante::Mapa || &l == &r.linhas.back() ||
                                      l[PT::ColCodInt] != (&l + 1)->value(PT::ColCodInt);
                if (!comTotal)
                    continue;
                EXPECT_EQ(l[PT::ColSaldo] == ValorDanificado, daAna) << l.join(u'|').toStdString();
                if (daAna) {
                    EXPECT_EQ(l[PT::ColSoma], QString());
                }
            }
        }
    }
}

// Bruno's only pending document lost (its record zeroed), and the ledger cut
// inside its last movement: neither can be listed, so both lists name the
// movement before anything is listed, and Bruno, on neither list, by his
// number; the print says it below its last row.
TEST_F(PendentesTodosTest, ALostPendingDocumentIsNamedWithItsMember)
{
    const qint64 ultimo = QFile(QStringLiteral("sochis.db_")).size() / Movimento;
    const struct {
        const char* qual;
        std::function<void(QByteArray&)> danificar;
        qint64 movimento;
        QStringList socios;
    } casos[] = {
        {"a pending document zeroed",
         [&](QByteArray& r) { r.replace((bq1 - 1) * Movimento, Movimento, QByteArray(Movimento, '\0')); },
         bq1,
         {"20"}},
        {"the ledger cut inside its last movement", [](QByteArray& r) { r.chop(50); }, ultimo, {}},
    };
    const QByteArray sao = razao();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qual);
        QByteArray danificado = sao;
        c.danificar(danificado);
        folder.writeBytes(QStringLiteral("sochis.db_"), danificado);
        for (const PT::Variante v : {PT::Variante::Documentos, PT::Variante::Mapa}) {
            const PT::Resultado r = PT::Consultar(v, tudo());
            EXPECT_EQ(r.naoJulgados, QList<qint64>{c.movimento});
            EXPECT_EQ(r.deixados.socios(), c.socios);
            const QString aviso = PT::Aviso(r);
            EXPECT_TRUE(aviso.contains(QStringLiteral("movimentos nº %1 do ficheiro").arg(c.movimento)))
                << aviso.toStdString();
            for (const QString& s : c.socios)
                EXPECT_TRUE(aviso.contains(QStringLiteral("sócios Nº %1:").arg(s))) << aviso.toStdString();
            PT::Impressao im;
            im.deixados = aviso;
            const QString spool = folder.file(QStringLiteral("spool.tmp"));
            ASSERT_GT(PT::Compor(v, im, r.linhas, spool), 0);
            ImpreCxTxt::closeSpool();
            QStringList textos;
            for (const CxTxt& x : ImpreCxTxt::readSpool(spool))
                textos << x.Texto;
            EXPECT_TRUE(textos.join(u' ').simplified().contains(aviso.simplified())) << textos.join(u'|').toStdString();
            QFile::remove(spool);
        }
    }
}
