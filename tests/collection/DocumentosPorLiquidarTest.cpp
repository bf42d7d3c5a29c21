// A member's documents to settle on a small ledger: only his valid, unpaid
// debits and credits, within the dates and codes (bounds included), oldest
// first with the running balance worked out by hand.
#include "collection/model/DocumentosPorLiquidar.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <gtest/gtest.h>

namespace {

using namespace DocumentosPorLiquidar;

struct DocumentosPorLiquidarTest : ::testing::Test {
    void SetUp() override
    {
        ana = b.member(QStringLiteral("Ana Silva"));
        rui = b.member(QStringLiteral("Rui Costa"));
        q1 = b.debit(ana, "01-03-2025", 10.0);
        q2 = b.debit(ana, "15-01-2025", 20.0, 1, "Q-02");
        c1 = b.credit(ana, "01-02-2025", 5.0, 21);
        b.debit(rui, "01-02-2025", 7.0);
        q3 = b.debit(ana, "10-01-2025", 3.0, 3);
        const int q4 = b.debit(ana, "20-02-2025", 8.0);
        pagamento = b.payment(ana, "21-02-2025", {q4});
        b.annul(b.debit(ana, "05-02-2025", 4.0));
        q6 = b.debit(ana, "01-04-2025", 2.5, 4);
        b.debit(ana, "31-12-2024", 1.0);
        b.collector(3, QStringLiteral("Zé Cobrador"));
        b.assignCollector(rui, 3);
        b.write();
    }
    static QStringList coluna(const std::vector<QStringList>& linhas, int c)
    {
        QStringList r;
        for (const QStringList& l : linhas)
            r << l[c];
        return r;
    }

    TempDataFolder folder;
    DataFolderBuilder b;
    int ana = 0, rui = 0, q1 = 0, q2 = 0, c1 = 0, q3 = 0, q6 = 0, pagamento = 0;
};

}  // namespace

TEST_F(DocumentosPorLiquidarTest, DateOrderRunningBalanceAndInclusiveBounds)
{
    const std::vector<QStringList> l = Consultar(ana, {"10-01-2025", "01-04-2025", 1, 40});
    EXPECT_EQ(coluna(l, ColNumReg), (QStringList{QString::number(q3), QString::number(q2), QString::number(c1),
                                                 QString::number(q1), QString::number(q6)}));
    EXPECT_EQ(coluna(l, ColData), (QStringList{"10-01-2025", "15-01-2025", "01-02-2025", "01-03-2025", "01-04-2025"}));
    EXPECT_EQ(coluna(l, ColDescricao),
              (QStringList{"Seguro Desportivo", "Quota", "Nota de Crédito", "Quota", "Actividades"}));
    EXPECT_EQ(l[1][ColNumDoc], QStringLiteral("Q-02"));
    EXPECT_EQ(coluna(l, ColDebito), (QStringList{"3,00", "20,00", "0,00", "10,00", "2,50"}));
    EXPECT_EQ(coluna(l, ColCredito), (QStringList{"0,00", "0,00", "5,00", "0,00", "0,00"}));
    // 3 + 20 = 23; - 5 = 18; + 10 = 28; + 2,5 = 30,5.
    EXPECT_EQ(coluna(l, ColSaldo), (QStringList{"3,00", "23,00", "18,00", "28,00", "30,50"}));
    // The hidden sort key: the day number (days since 30-12-1899).
    EXPECT_EQ(l[0][ColDia], QStringLiteral("45667"));
}

TEST_F(DocumentosPorLiquidarTest, DescriptionRangesAndWhatNeverCounts)
{
    struct Caso {
        Intervalo intervalo;
        QStringList saldos;
    };
    const Caso casos[] = {
        {{"01-01-2020", "31-12-2030", 3, 4}, {"3,00", "5,50"}},  // codes on both bounds
        {{"01-01-2020", "31-12-2030", 4, 3}, {}},                // reversed: nothing
        {{"01-01-2020", "31-12-2030", 21, 30}, {"-5,00"}},       // an unpaid credit
        {{"01-01-2020", "31-12-2030", 31, 40}, {}},              // payments never
        {{"02-04-2025", "31-12-2030", 1, 40}, {}},               // after the last
        {{"01-01-2020", "31-12-2024", 1, 40}, {"1,00"}},         // only the December one
    };
    for (const Caso& c : casos)
        EXPECT_EQ(coluna(Consultar(ana, c.intervalo), ColSaldo), c.saldos)
            << c.intervalo.desde.toStdString() << " " << c.intervalo.codigoDe << "-" << c.intervalo.codigoAte;
    // The paid, the annulled and the other member's movements are never pending.
    EXPECT_EQ(Pendentes(ana).size(), 6u);
    EXPECT_EQ(Pendentes(rui).size(), 1u);
    EXPECT_TRUE(Pendentes(99).empty());
    EXPECT_EQ(CobradorDoSocio(rui), 3);
    EXPECT_EQ(CobradorDoSocio(ana), 0);
    EXPECT_EQ(ListaDescricoes(Descricoes()).first(), QStringLiteral("01-Quota"));
    EXPECT_EQ(ListaDescricoes(Descricoes()).last(), QStringLiteral("35-Débito Directo"));
}

// A member whose balance cannot be known has no running balance on any row,
// whether the movement that makes it so is among the rows or not (a damaged
// payment is no pending document); the screen is told why.
TEST_F(DocumentosPorLiquidarTest, NoRunningBalanceForAMemberWhoseBalanceCannotBeKnown)
{
    for (const int estragado : {pagamento, q2}) {
        b.write();
        ASSERT_TRUE(ValoresDanificados::Movimento(estragado));
        QString semSaldo;
        const std::vector<QStringList> l = Consultar(ana, {"01-01-2020", "31-12-2030", 1, 40}, &semSaldo);
        ASSERT_EQ(l.size(), 6u) << estragado;
        EXPECT_EQ(coluna(l, ColSaldo), QStringList(6, QString())) << estragado;
        EXPECT_TRUE(semSaldo.contains(QStringLiteral("movimento nº %1 ").arg(estragado))) << semSaldo.toStdString();
        // The other member's screen is as before.
        EXPECT_EQ(coluna(Consultar(rui, {"01-01-2020", "31-12-2030", 1, 40}, &semSaldo), ColSaldo),
                  QStringList{"7,00"});
        EXPECT_TRUE(semSaldo.isEmpty());
    }
}
