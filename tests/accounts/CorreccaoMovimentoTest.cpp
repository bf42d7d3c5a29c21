#include "accounts/model/CorreccaoMovimento.h"

#include "accounts/model/ExtractoConta.h"
#include "accounts/model/LedgerCheck.h"
#include "accounts/model/PostingJournal.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/fs/Paths.h"
#include "platform/regional/Regional.h"
#include "platform/time/Clock.h"
#include "tests/accounts/PaymentRequest.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"

#include "platform/fs/WriteFaults.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

using Snapshot = std::map<QString, QByteArray>;

// Ana owes a quota of 10,00 and an insurance; three quotas were paid by one
// payment; a debit and a credit were settled by an "Acerto c/c".
struct Correccao : ::testing::Test {
    TempDataFolder folder;
    DataFolderBuilder b;
    int ana = 0, quota = 0, seguro = 0, pagamento = 0, acerto = 0;
    std::vector<int> pagos, acertados;

    void SetUp() override
    {
        Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
        ana = b.member(QStringLiteral("Ana Silva"));
        for (int m = 1; m <= 3; ++m)
            pagos.push_back(b.debit(ana, QStringLiteral("01-%1-2025").arg(m, 2, 10, QChar(u'0')), 5.0 * m));
        pagamento = b.payment(ana, QStringLiteral("10-04-2025"), pagos);
        acertados = {b.debit(ana, QStringLiteral("01-05-2025"), 4.0), b.credit(ana, QStringLiteral("02-05-2025"), 4.0)};
        acerto = b.payment(ana, QStringLiteral("03-05-2025"), acertados);
        quota = b.debit(ana, QStringLiteral("01-01-2026"), 10.0, 1, QStringLiteral("Q26"));
        seguro = b.debit(ana, QStringLiteral("01-02-2026"), 6.0, 3);
        b.write();
    }
    void TearDown() override { Clock::unpin(); }

    MovimentoConta mov(int n) const { return RecordFile(MovimentoConta::fileName, MovimentoConta::length).read<MovimentoConta>(n); }
    ContaCorrente conta() const { return RecordFile(ContaCorrente::fileName, ContaCorrente::length).read<ContaCorrente>(ana); }
    Snapshot snapshot() const
    {
        Snapshot s;
        for (const QString& f : AccountFiles)
            s[f] = folder.bytes(f);
        return s;
    }
    PedidoAlteracao pedido(int numReg, const QString& valor, int codigo = 1) const
    {
        return {double(numReg), QStringLiteral("05-01-2026"), codigo, QStringLiteral("Q26-A"), valor, 7};
    }
};

TEST_F(Correccao, AlterationMovesTheAmountAndTheTotals)
{
    const ContaCorrente antes = conta();
    const QByteArray bytesAntes = folder.bytes(MovimentoConta::fileName).mid((quota - 1) * 118, 118);
    AlteracaoMovimento alterar(pedido(quota, QStringLiteral("12,50")));
    ASSERT_EQ(alterar.run().text, QString());
    MovimentoConta m = mov(quota);
    EXPECT_EQ((std::tuple{m.Data, m.NumDoc.trimmed(), m.Debito, m.Credito, m.CodOperador, m.DataOp, m.HoraOp}),
              (std::tuple{QStringLiteral("05-01-2026"), QStringLiteral("Q26-A"), 12.5, 0.0, qint16(7),
                          QStringLiteral("15-03-2026"), QStringLiteral("10:20:30")}));
    EXPECT_DOUBLE_EQ(conta().TotalDebitos, antes.TotalDebitos + 2.5);
    EXPECT_DOUBLE_EQ(conta().TotalCreditos, antes.TotalCreditos);
    // Fields not named keep their bytes (NumReg..NumSocio, RegPagamento..Pago, Estado).
    const QByteArray bytesDepois = folder.bytes(MovimentoConta::fileName).mid((quota - 1) * 118, 118);
    EXPECT_EQ(bytesDepois.left(8), bytesAntes.left(8));
    EXPECT_EQ(bytesDepois.mid(18, 18), bytesAntes.mid(18, 18));
    EXPECT_EQ(bytesDepois.mid(74, 20), bytesAntes.mid(74, 20));
    EXPECT_EQ(bytesDepois.right(4), bytesAntes.right(4));
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // Into a credit code: the amount goes to Credito and to TotalCreditos.
    ASSERT_EQ(AlteracaoMovimento(pedido(quota, QStringLiteral("12,50"), 21)).run().text, QString());
    m = mov(quota);
    EXPECT_EQ((std::pair{m.Debito, m.Credito}), (std::pair{0.0, 12.5}));
    EXPECT_DOUBLE_EQ(conta().TotalDebitos, antes.TotalDebitos - 10);
    EXPECT_DOUBLE_EQ(conta().TotalCreditos, antes.TotalCreditos + 12.5);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Correccao, RefusalsChangeNothing)
{
    const Snapshot antes = snapshot();
    struct Caso {
        PedidoAlteracao pedido;
        QString texto;
    };
    const Caso casos[] = {
        {pedido(quota, QStringLiteral("doze")),
         QStringLiteral("O valor indicado em \"Valor\" (doze) não é um número. Nada foi alterado.")},
        {pedido(quota, QString()),
         QStringLiteral("O valor indicado em \"Valor\" () não é um número. Nada foi alterado.")},
        // A thousand read as one euro, or a fraction of a cent left in the totals.
        {pedido(quota, QStringLiteral("1,000")),
         QStringLiteral("O valor indicado em \"Valor\" (1,000) tem mais de duas casas decimais. Nada foi alterado.")},
        {pedido(quota, QStringLiteral("12,505")),
         QStringLiteral("O valor indicado em \"Valor\" (12,505) tem mais de duas casas decimais. Nada foi alterado.")},
        {pedido(quota, QStringLiteral("-12,50")),
         QStringLiteral("O valor indicado em \"Valor\" (-12,50) não pode ser negativo. Nada foi alterado.")},
        {{double(quota), QStringLiteral("31-02-2026"), 1, {}, QStringLiteral("1"), 0},
         QStringLiteral("A data indicada (31-02-2026) não é uma data válida.")},
        {pedido(pagamento, QStringLiteral("1")), CorreccaoMovimento::EhPagamento},
        {pedido(pagos[0], QStringLiteral("1")), CorreccaoMovimento::JaPago},
        {pedido(999, QStringLiteral("1")), QStringLiteral("O registo nº 999 não existe no diário. Nada foi alterado.")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AlteracaoMovimento(c.pedido).run().text, c.texto);
    EXPECT_EQ(AnulacaoMovimento(pagos[1], 1).run().text, CorreccaoMovimento::JaPago);
    EXPECT_EQ(MarcacaoPorPagar(pagos[1]).run().text, CorreccaoMovimento::JaPago);  // its payment is valid
    EXPECT_EQ(snapshot(), antes);
}

// The account totals lost Ana's record, or the ledger was cut inside its last
// movement: an alteration or an annulment would write totals made up, or onto
// a torn ledger. Nothing is changed, and the file is named.
TEST_F(Correccao, LostTotalsOrATornLedgerChangeNothing)
{
    const Snapshot sao = snapshot();
    const struct {
        QString ficheiro;
        qsizetype manter;
        QString dito;
    } casos[] = {
        {ContaCorrente::fileName, 0, QStringLiteral("\"socccr.db_\" acaba no registo 0")},
        {MovimentoConta::fileName, sao.at(MovimentoConta::fileName).size() - 50,
         QStringLiteral("o último do ficheiro \"sochis.db_\", está cortado a meio")},
    };
    for (const auto& c : casos) {
        for (const auto& [f, bytes] : sao)
            folder.writeBytes(f, bytes);
        folder.writeBytes(c.ficheiro, sao.at(c.ficheiro).left(c.manter));
        const Snapshot antes = snapshot();
        EXPECT_TRUE(AlteracaoMovimento(pedido(quota, QStringLiteral("12,00"))).run().text.contains(c.dito))
            << c.ficheiro.toStdString();
        EXPECT_TRUE(AnulacaoMovimento(quota, 2).run().text.contains(c.dito)) << c.ficheiro.toStdString();
        EXPECT_EQ(snapshot(), antes);
    }
}

TEST_F(Correccao, AnnulmentsReopenAPaymentsDocuments)
{
    const ContaCorrente antes = conta();
    // An open document: it leaves the totals and the statement.
    ASSERT_EQ(AnulacaoMovimento(seguro, 2).run().text, QString());
    EXPECT_EQ(mov(seguro).Estado, MovimentoConta::EstadoAnulado);
    EXPECT_EQ(mov(seguro).Debito, 6.0);
    EXPECT_DOUBLE_EQ(conta().TotalDebitos, antes.TotalDebitos - 6);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // A payment of three documents: they are open again, only TotalCreditos falls.
    AnulacaoMovimento anular(pagamento, 2);
    ASSERT_EQ(anular.run().text, QString());
    EXPECT_EQ(anular.reabertos(), 3);
    for (int d : pagos)
        EXPECT_EQ((std::pair{mov(d).Pago, mov(d).RegPagamento}), (std::pair{0.0f, double(pagamento)})) << d;
    EXPECT_DOUBLE_EQ(conta().TotalDebitos, antes.TotalDebitos - 6);
    EXPECT_DOUBLE_EQ(conta().TotalCreditos, antes.TotalCreditos - 30);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    // An "Acerto c/c" of value 0: its debit and credit are open again.
    ASSERT_EQ(AnulacaoMovimento(acerto, 2).run().text, QString());
    for (int d : acertados)
        EXPECT_EQ(mov(d).Pago, 0.0f);
    EXPECT_DOUBLE_EQ(conta().TotalCreditos, antes.TotalCreditos - 30);
    EXPECT_EQ(LedgerCheck::violations(), QStringList());

    const ExtractoConta::Extracto e = ExtractoConta::Construir(ana, "01-01-2025", "31-12-2026");
    EXPECT_EQ(e.linhas.size(), 6u);  // 3 + 2 re-opened, the quota; neither payment nor the insurance
    EXPECT_EQ(e.Saldos, QStringLiteral("40,00"));
}

// A record posted sound and damaged since (a NaN where its amount lies), or
// the member's totals damaged: what it counted in the totals cannot be known,
// so altering or annulling it rebuilds the totals from the sound movements,
// says so, and leaves nothing for the ledger check.
TEST_F(Correccao, ChangingADamagedAmountRebuildsTheTotalsFromTheSoundMovements)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    enum class Dano { Movimento, Totais };
    struct Caso {
        Dano dano;
        bool anular;
        double debitos;  // the totals after it: 10 + 6 debited less what changed
    };
    // Debits 5 + 10 + 15 + 4 paid (34), the quota 10, the insurance 6; credits 30 + 4.
    for (const Caso& c : {Caso{Dano::Movimento, false, 34 + 10 + 6}, Caso{Dano::Movimento, true, 34 + 10},
                          Caso{Dano::Totais, false, 34 + 10 + 6}, Caso{Dano::Totais, true, 34 + 10}}) {
        SCOPED_TRACE(testing::Message() << (c.dano == Dano::Movimento ? "movement" : "totals")
                                        << (c.anular ? " annulled" : " altered"));
        const QByteArray razao = folder.bytes(MovimentoConta::fileName), contas = folder.bytes(ContaCorrente::fileName);
        if (c.dano == Dano::Movimento) {
            MovimentoConta m = mov(seguro);
            m.Debito = nan;
            ASSERT_TRUE(RecordFile(MovimentoConta::fileName, MovimentoConta::length).write(seguro, m));
        } else {
            ContaCorrente t = conta();
            t.TotalDebitos = nan;
            ASSERT_TRUE(RecordFile(ContaCorrente::fileName, ContaCorrente::length).write(ana, t));
        }
        bool reconstruidos = false;
        if (c.anular) {
            AnulacaoMovimento anular(seguro, 2);
            ASSERT_EQ(anular.run().text, QString());
            reconstruidos = anular.reconstruidos();
        } else {
            AlteracaoMovimento alterar(pedido(seguro, QStringLiteral("6,00"), 3));
            ASSERT_EQ(alterar.run().text, QString());
            reconstruidos = alterar.reconstruidos();
        }
        EXPECT_TRUE(reconstruidos);
        EXPECT_EQ((std::pair{conta().TotalDebitos, conta().TotalCreditos}), (std::pair{c.debitos, 34.0}));
        EXPECT_EQ(LedgerCheck::violations(), QStringList());
        EXPECT_EQ(ExtractoConta::Construir(ana, "01-01-2025", "31-12-2026").Saldos,
                  Regional::formatNumber(c.debitos - 34, u"###,##0.00"));
        folder.writeBytes(MovimentoConta::fileName, razao);
        folder.writeBytes(ContaCorrente::fileName, contas);
    }
    // A sound change keeps adding and taking away, and says nothing.
    AlteracaoMovimento alterar(pedido(seguro, QStringLiteral("7,00"), 3));
    ASSERT_EQ(alterar.run().text, QString());
    EXPECT_FALSE(alterar.reconstruidos());
    EXPECT_EQ(conta().TotalDebitos, 34 + 10 + 7.0);
}

TEST_F(Correccao, PaymentWhoseLinesDoNotAddUpIsAnnulledOnlyWhenConfirmed)
{
    // The second line claims 1,00 more than the document it settled.
    QByteArray linhas = folder.bytes(LinhaLiquidacao::fileName);
    const double mais = 11.0;
    linhas.replace(94 + 58, 8, QByteArray(reinterpret_cast<const char*>(&mais), 8));
    folder.writeBytes(LinhaLiquidacao::fileName, linhas);
    const Snapshot antes = snapshot();

    AnulacaoMovimento anular(pagamento, 2);
    EXPECT_EQ(anular.run(false).text, CorreccaoMovimento::ProblemasAnulacao);
    EXPECT_TRUE(anular.diferenca());
    EXPECT_EQ(snapshot(), antes);
    ASSERT_EQ(anular.run(true).text, QString());
    EXPECT_EQ(mov(pagamento).Estado, MovimentoConta::EstadoAnulado);
    EXPECT_EQ(mov(pagos[1]).Pago, 0.0f);
}

TEST_F(Correccao, MarkUnpaidRepairsADocumentWhosePaymentIsAnnulled)
{
    // Left settled by a payment annulled elsewhere (a stopped older program).
    QByteArray razao = folder.bytes(MovimentoConta::fileName);
    const float anulado = 2;
    razao.replace((pagamento - 1) * 118 + 114, 4, QByteArray(reinterpret_cast<const char*>(&anulado), 4));
    folder.writeBytes(MovimentoConta::fileName, razao);
    ASSERT_EQ(MarcacaoPorPagar(pagos[0]).run().text, QString());
    EXPECT_EQ((std::pair{mov(pagos[0]).Pago, mov(pagos[0]).RegPagamento}), (std::pair{0.0f, double(pagamento)}));
    EXPECT_EQ(mov(pagos[1]).Pago, 1.0f);
}

// Amounts converted from another currency carry more than two decimals, and
// the totals the postings built hold them summed as stored. Altered or
// annulled one after another, they leave totals whose balance is the one the
// ledger gives (the amounts as stored summed, then taken to the cent once):
// the member stays known at each step.
TEST(CorreccaoDecimais, ChangesOfThreeDecimalAmountsKeepTheTotalsOfTheLedger)
{
    struct Caso {
        const char* nome;
        std::function<Failure(int numReg)> mudar;
        qint64 saldo;  // cents, after three of the four quotas changed
    };
    const Caso casos[] = {
        // 6,00 + 6,00 + 6,00 + 5,004 is 23,004.
        {"alterations to 6,00",
         [](int n) {
             return AlteracaoMovimento(
                        {double(n), QStringLiteral("01-01-2026"), 1, QStringLiteral("Q"), QStringLiteral("6,00"), 7})
                 .run();
         },
         2300},
        {"annulments", [](int n) { return AnulacaoMovimento(n, 7).run(); }, 500},
    };
    Clock::pin(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TempDataFolder folder;
        DataFolderBuilder b;
        const int ze = b.member(QStringLiteral("José Prata"));
        // Four quotas of 5,004: 20,016, which is 20,02.
        std::vector<int> quotas;
        for (int m = 1; m <= 4; ++m)
            quotas.push_back(b.debit(ze, QStringLiteral("01-%1-2026").arg(m, 2, 10, QChar(u'0')), 5.004));
        b.write();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(c.mudar(quotas[i]).text, QString());
            const Saldo dasContas = Saldos::DasContas().de(ze);
            EXPECT_TRUE(dasContas.conhecido()) << dasContas.motivo().toStdString();
            EXPECT_EQ(dasContas.centimos(), Saldos::DoDiario(QDate(9999, 12, 31)).de(ze).centimos());
        }
        EXPECT_EQ(Saldos::DasContas().de(ze).centimos(), std::optional<qint64>(c.saldo));
        EXPECT_EQ(LedgerCheck::violations().join(u'\n'), QString());
    }
    Clock::unpin();
}

TEST_F(Correccao, AFailedWriteLeavesEveryFileAsItWas)
{
    const Snapshot antes = snapshot();
    int writes = 0;
    for (int k = 1; k < 20; ++k) {
        const Failure f = [&] {
            const WriteFaults fault(k);
            return AnulacaoMovimento(pagamento, 2).run();
        }();
        if (!f) {
            writes = k - 1;
            break;
        }
        EXPECT_FALSE(f.text.isEmpty());
        EXPECT_EQ(snapshot(), antes) << "write " << k;
        EXPECT_FALSE(QFile::exists(PostingJournal::fileName)) << "write " << k;
    }
    EXPECT_EQ(writes, 5);  // the payment, the totals, three documents
    EXPECT_EQ(LedgerCheck::violations(), QStringList());
}

TEST_F(Correccao, KilledAtEachWriteTheNextStartCompletesTheAnnulment)
{
    const auto copiar = [](const QString& de, const QString& para) {
        for (const QString& n : QDir(de).entryList(QDir::Files))
            QFile::copy(QDir(de).filePath(n), QDir(para).filePath(n));
    };
    const auto correr = [](const QString& pasta, int k, int numReg) {
        QProcess p;
        p.start(QStringLiteral(STATEMENT_CONTENDER), {pasta, QString::number(k), QString::number(numReg)});
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitStatus(), p.readAllStandardOutput().trimmed().toInt()};
    };
    QTemporaryDir inteira;
    copiar(folder.path(), inteira.path());
    const auto [estado, writes] = correr(inteira.path(), 0, pagamento);
    ASSERT_EQ(estado, QProcess::NormalExit);
    ASSERT_EQ(writes, 5);
    Snapshot anulada;
    for (const QString& f : AccountFiles) {
        QFile ficheiro(QDir(inteira.path()).filePath(f));
        anulada[f] = ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray();
    }
    for (int k = 1; k <= writes; ++k) {
        QTemporaryDir dir;
        copiar(folder.path(), dir.path());
        EXPECT_EQ(correr(dir.path(), k, pagamento).first, QProcess::CrashExit) << k;
        const QString antes = QDir::currentPath();
        Paths::setCurrent(dir.path());
        EXPECT_TRUE(PostingJournal::pending()) << k;
        EXPECT_EQ(MarcacaoPorPagar(quota).run().text, QString());  // the next change completes it first
        Snapshot s;
        for (const QString& f : AccountFiles) {
            QFile ficheiro(f);
            s[f] = ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray();
        }
        EXPECT_EQ(s, anulada) << k;
        EXPECT_EQ(LedgerCheck::violations(), QStringList()) << k;
        Paths::setCurrent(antes);
    }
}

}  // namespace
