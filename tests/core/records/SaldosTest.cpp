#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Ana owes 10,00; Bruno paid what he owed; Carla has a damaged quota; Duarte
// damaged totals.
struct Pasta {
    TempDataFolder data;
    int ana = 0, bruno = 0, carla = 0, duarte = 0;
    qint64 danificado = 0;
    Pasta()
    {
        DataFolderBuilder b;
        b.category(1, QStringLiteral("Efectivo"), 60.0);
        ana = b.member(QStringLiteral("Ana"));
        bruno = b.member(QStringLiteral("Bruno"));
        carla = b.member(QStringLiteral("Carla"));
        duarte = b.member(QStringLiteral("Duarte"));
        b.debit(ana, QStringLiteral("01-01-2026"), 7.5);
        b.debit(ana, QStringLiteral("01-02-2026"), 2.5);
        b.debit(ana, QStringLiteral("01-03-2027"), 100);  // after the day asked below
        b.payment(bruno, QStringLiteral("10-01-2026"), {b.debit(bruno, QStringLiteral("01-01-2026"), 5)});
        danificado = b.debit(carla, QStringLiteral("01-01-2026"), 5);
        b.debit(carla, QStringLiteral("01-02-2026"), 5);
        b.debit(duarte, QStringLiteral("01-01-2026"), 5);
        b.write();
        EXPECT_TRUE(ValoresDanificados::Movimento(danificado));
        EXPECT_TRUE(ValoresDanificados::Totais(duarte));
    }
};

}  // namespace

TEST(Saldos, EachMemberHasHisBalanceOrWhyNot)
{
    Pasta p;
    // The totals hold every movement; the ledger pass stops at the day.
    EXPECT_EQ(Saldos::DasContas().de(p.ana).centimos(), 11000);
    EXPECT_EQ(Saldos::DoDiario(QDate(2026, 12, 31)).de(p.ana).centimos(), 1000);
    for (const Saldos& s : {Saldos::DasContas(), Saldos::DoDiario(QDate(2026, 12, 31))}) {
        EXPECT_EQ(s.de(p.bruno).centimos(), 0);
        EXPECT_EQ(s.de(p.carla).centimos(), std::nullopt) << "a sum that skipped the damaged quota is no balance";
        EXPECT_EQ(s.de(p.carla).motivo(),
                  QStringLiteral("Saldo desconhecido: o movimento nº %1 do diário tem o valor danificado.")
                      .arg(p.danificado));
        EXPECT_EQ(s.de(p.carla).moeda(), ValorDanificado);
        for (const QString& nenhum : {QStringLiteral("0"), QString(), QStringLiteral("abc"), QStringLiteral("99")})
            EXPECT_EQ(s.deTexto(nenhum).motivo(), Saldos::SemSocio) << nenhum.toStdString();
    }
    // The totals are damaged, the ledger is not: only the totals' balance is unknown.
    EXPECT_EQ(Saldos::DasContas().de(p.duarte).motivo(),
              QStringLiteral("Saldo desconhecido: os totais da conta estão danificados."));
    EXPECT_EQ(Saldos::DoDiario(QDate(2026, 12, 31)).de(p.duarte).centimos(), 500);
    EXPECT_EQ(Saldos::DasContas().desconhecidos(), (QList<qint64>{p.carla, p.duarte}));
    // Limited to some members, the others are not taken for zero.
    EXPECT_FALSE(Saldos::DasContas({double(p.ana)}).de(p.bruno).conhecido());
    EXPECT_EQ(Saldos::DasContas({double(p.ana)}).de(p.ana).centimos(), 11000);
    EXPECT_EQ(Saldos::DasContas().de(p.ana).moeda(), QStringLiteral("110,00 €"));
    EXPECT_FALSE(Saldos().de(p.ana).conhecido()) << "nothing read, nothing known";
}

TEST(Saldos, TotalsAreJudgedByTheBoundOfATotal)
{
    Pasta p;
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    struct Caso {
        double debitos;
        std::optional<qint64> centimos;
    } casos[] = {{2'000'000'000.5, 200'000'000'050}, {1e300, std::nullopt}, {-1e300, std::nullopt}};
    for (const Caso& c : casos) {
        ContaCorrente t = contas.read<ContaCorrente>(p.ana);
        t.TotalDebitos = c.debitos;
        ASSERT_TRUE(contas.write(p.ana, t));
        EXPECT_EQ(Saldos::DasContas().de(p.ana).centimos(), c.centimos) << c.debitos;
    }
}

TEST(Saldos, ALedgerPassSumsUpToTheDayAndCountsMovementsOfNoMember)
{
    Pasta p;
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(1);
    m.CodInt = 2e9;
    ASSERT_TRUE(razao.write(razao.ProximoRegisto(), m));
    const Saldos s = Saldos::DoDiario(QDate(2026, 12, 31), 2026);
    EXPECT_EQ(s.movimentosSemSocio(), 1);
    EXPECT_TRUE(s.avisoSemSocio().startsWith(QStringLiteral("1 movimento(s) do diário"))) << s.avisoSemSocio().toStdString();
    EXPECT_EQ(s.somas(p.ana).debitoAno, 1000);
    EXPECT_EQ(Saldos::DoDiario(QDate(2027, 12, 31)).de(p.ana).centimos(), 11000);
    EXPECT_TRUE(Saldos::DasContas().avisoSemSocio().isEmpty()) << "the totals sum no ledger";
}

TEST(Saldos, AFileThatIsThereButCannotBeReadStopsTheJob)
{
    // A folder where the file should be: no account can read it, root included.
    const struct {
        QString ficheiro;
        void (*ler)();
    } casos[] = {
        {MovimentoConta::fileName, [] { (void)Saldos::DasContas(); }},
        {MovimentoConta::fileName, [] { (void)Saldos::DoDiario(QDate(2026, 12, 31)); }},
        {ContaCorrente::fileName, [] { (void)Saldos::DasContas(); }},
        {ContaCorrente::fileName, [] { (void)Saldos::DasContas({1.0}); }},
    };
    for (const auto& c : casos) {
        Pasta p;
        ASSERT_TRUE(QFile::remove(p.data.file(c.ficheiro)));
        ASSERT_TRUE(QDir(p.data.path()).mkdir(c.ficheiro));
        try {
            c.ler();
            ADD_FAILURE() << c.ficheiro.toStdString() << " read as if empty";
        } catch (const VbError& e) {
            EXPECT_TRUE(e.description.contains(c.ficheiro)) << e.description.toStdString();
        } catch (const Failure& f) {
            EXPECT_TRUE(f.text.contains(c.ficheiro)) << f.text.toStdString();
        }
    }
}

TEST(Saldos, ABatchMessageNamesAsManyAsAScreenShows)
{
    QStringList numeros;
    for (int i = 1; i <= 3000; ++i)
        numeros << QString::number(i);
    const QString m = Saldos::MensagemLote(numeros, QStringLiteral("do envio"));
    EXPECT_TRUE(m.contains(QStringLiteral("Nº 1, 2,"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("20 … e mais 2980:"))) << m.toStdString();
    EXPECT_LT(m.size(), 400);
    EXPECT_EQ(Saldos::MensagemLote({}, QStringLiteral("do envio")), QString());
}
