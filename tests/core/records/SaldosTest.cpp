#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "platform/Failure.h"
#include "platform/VbError.h"
#include "tests/support/BytesRead.h"
#include "tests/support/DataFolderBuilder.h"
#include "tests/support/PastaDanificada.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ValoresDanificados.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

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
    // The totals are damaged: they no longer confirm the ledger's sums either.
    for (const Saldos& s : {Saldos::DasContas(), Saldos::DoDiario(QDate(2026, 12, 31))})
        EXPECT_EQ(s.de(p.duarte).motivo(), QStringLiteral("Saldo desconhecido: os totais da conta estão danificados."));
    EXPECT_EQ(Saldos::DasContas().desconhecidos(), (QList<qint64>{p.carla, p.duarte}));
    // Limited to some members, the others are not taken for zero.
    EXPECT_FALSE(Saldos::DasContas({double(p.ana)}).de(p.bruno).conhecido());
    EXPECT_EQ(Saldos::DasContas({double(p.ana)}).de(p.ana).centimos(), 11000);
    EXPECT_EQ(Saldos::DasContas().de(p.ana).moeda(), QStringLiteral("110,00 €"));
    EXPECT_FALSE(Saldos().de(p.ana).conhecido()) << "nothing read, nothing known";
}

// A total of sound amounts may pass a single amount's ceiling; one beyond what
// a total holds is damaged.
TEST(Saldos, TotalsAreJudgedByTheBoundOfATotal)
{
    TempDataFolder data;
    DataFolderBuilder b;
    const int ana = b.member(QStringLiteral("Ana"));
    for (const char* dia : {"01-01-2026", "01-02-2026", "01-03-2026"})
        b.debit(ana, QString::fromLatin1(dia), 999'999'999.99);
    b.write();
    EXPECT_EQ(Saldos::DasContas().de(ana).centimos(), 299'999'999'997);
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    for (const double debitos : {1e300, -1e300}) {
        ContaCorrente t = contas.read<ContaCorrente>(ana);
        t.TotalDebitos = debitos;
        ASSERT_TRUE(contas.write(ana, t));
        EXPECT_EQ(Saldos::DasContas().de(ana).motivo(),
                  QStringLiteral("Saldo desconhecido: os totais da conta estão danificados."))
            << debitos;
    }
}

TEST(Saldos, ALedgerPassSumsUpToTheDayAndCountsMovementsOfNoMember)
{
    Pasta p;
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    MovimentoConta m = razao.read<MovimentoConta>(1);
    m.CodInt = 2e9;
    const qint64 semSocio = razao.ProximoRegisto();
    ASSERT_TRUE(razao.write(semSocio, m));
    const Saldos s = Saldos::DoDiario(QDate(2026, 12, 31), 2026);
    EXPECT_EQ(s.movimentosSemSocio(), QList<qint64>{semSocio});
    EXPECT_TRUE(s.avisoSemSocio().startsWith(QStringLiteral("O movimento nº %1 do diário").arg(semSocio)))
        << s.avisoSemSocio().toStdString();
    // Nobody's totals lack it: no member lost it.
    ASSERT_TRUE(s.somas(p.ana));
    EXPECT_EQ(s.somas(p.ana)->debitoAno, 1000);
    EXPECT_EQ(Saldos::DoDiario(QDate(2027, 12, 31)).de(p.ana).centimos(), 11000);
    EXPECT_TRUE(Saldos::DasContas().avisoSemSocio().isEmpty()) << "the totals sum no ledger";
}

// A movement is judged by every field that decides whether and to whom it
// counts. A status that is neither valid nor annulled, or a date that is no
// date, leaves its member's balance unknown, named by the movement; a member
// code that is no number takes the movement from its member: it is told by
// its number, and the member whose totals no longer agree with his movements
// has no balance, from the ledger or from his totals.
TEST(Saldos, EveryFieldThatDecidesWhetherAndToWhomAMovementCountsIsJudged)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct Caso {
        const char* qual;
        void (*estragar)(MovimentoConta&);
        const char* motivo;  // %1: the movement
        bool semSocio;
    } casos[] = {
        {"a status that is no number", [](MovimentoConta& m) { m.Estado = float(NaN); },
         "Saldo desconhecido: o movimento nº %1 do diário tem o estado danificado.", false},
        {"a status of 3", [](MovimentoConta& m) { m.Estado = 3; },
         "Saldo desconhecido: o movimento nº %1 do diário tem o estado danificado.", false},
        {"a date that is no date", [](MovimentoConta& m) { m.Data = QStringLiteral("31-02-2026"); },
         "Saldo desconhecido: o movimento nº %1 do diário tem a data danificada.", false},
        {"a member code that is no number", [](MovimentoConta& m) { m.CodInt = NaN; },
         "Saldo desconhecido: os totais da conta (débitos 5,00 €, créditos 5,00 €) não conferem com os movimentos "
         "do sócio no diário (débitos 0,00 €, créditos 5,00 €); o diário tem movimentos que não indicam nenhum "
         "sócio (nº %1).",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        Pasta p;
        // Bruno's quota, paid: without it his sums say he is 5,00 in credit.
        const qint64 quota = ValoresDanificados::MovimentosDe(p.bruno).first();
        RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
        MovimentoConta m = razao.read<MovimentoConta>(quota);
        c.estragar(m);
        ASSERT_TRUE(razao.write(quota, m));
        razao.close();
        const QString motivo = QString::fromUtf8(c.motivo).arg(quota);
        for (const Saldos& s : {Saldos::DoDiario(QDate(2026, 12, 31)), Saldos::DasContas(),
                                Saldos::DasContas({double(p.bruno), double(p.ana)})}) {
            EXPECT_EQ(s.de(p.bruno).motivo(), motivo);
            EXPECT_EQ(s.movimentoDanificado(p.bruno), c.semSocio ? 0 : quota);
            EXPECT_TRUE(s.de(p.ana).conhecido()) << "the other members are as they were";
        }
        EXPECT_EQ(Saldos::DoDiario(QDate(2026, 12, 31))
                      .avisoSemSocio()
                      .startsWith(QStringLiteral("O movimento nº %1 do diário não indica nenhum sócio").arg(quota)),
                  c.semSocio);
    }
}

// "socccr.db_" cut short: a member past its end whose valid movements are in
// the ledger has lost his totals, not his debts; one with no movement owes
// nothing.
TEST(Saldos, TotalsMissingPastTheEndOfTheirFileAreUnknownWhereTheLedgerHoldsMovements)
{
    TempDataFolder data;
    DataFolderBuilder b;
    int socios[5] = {};
    for (int i = 0; i < 5; ++i)
        socios[i] = b.member(QStringLiteral("Sócio %1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        b.debit(socios[i], QStringLiteral("01-01-2026"), 10.0 * (i + 1));
    b.payment(socios[3], QStringLiteral("02-01-2026"), {b.debit(socios[3], QStringLiteral("01-01-2026"), 5)});
    b.write();
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ASSERT_TRUE(contas.resize(2));
    contas.close();
    const QString falta =
        QStringLiteral("Saldo desconhecido: faltam os totais da conta no ficheiro \"socccr.db_\", e o diário tem "
                       "movimentos do sócio.");
    for (const Saldos& s : {Saldos::DasContas(), Saldos::DasContas({1, 2, 3, 4, 5})}) {
        EXPECT_EQ(s.de(socios[0]).centimos(), 1000);
        EXPECT_EQ(s.de(socios[1]).centimos(), 2000);
        EXPECT_EQ(s.de(socios[2]).motivo(), falta);
        EXPECT_EQ(s.de(socios[3]).motivo(), falta) << "movements that sum to nothing are movements";
        EXPECT_EQ(s.de(socios[4]).centimos(), 0) << "no movement, no totals: nothing owed";
    }
}

// The totals and the ledger are checked against each other, and a file cut
// inside its last record is read with that record damaged: in every shape of
// damage, the members it touches have no balance, told why, and every other
// member's balance is exact, from the totals and from the ledger alike.
TEST(Saldos, ABalanceIsKnownOnlyWhereTheTotalsAndTheLedgerAgree)
{
    using PastaDanificada::Deve;
    const QDate fim(2030, 1, 1);
    {
        PastaDanificada::Pasta p;
        for (const bool doDiario : {false, true}) {
            const Saldos s = doDiario ? Saldos::DoDiario(fim) : Saldos::DasContas();
            EXPECT_TRUE(s.desconhecidos().isEmpty())
                << "a sound folder: " << s.de(double(s.desconhecidos().value(0))).motivo().toStdString();
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(s.de(k).centimos(), Deve(k, doDiario)) << k;
        }
    }
    for (const PastaDanificada::Dano& d : PastaDanificada::Danos()) {
        SCOPED_TRACE(d.qual);
        PastaDanificada::Pasta p;
        d.fazer(p);
        for (const int como : {0, 1, 2}) {
            const Saldos s = como == 0   ? Saldos::DasContas()
                             : como == 1 ? Saldos::DasContas({1, 2, 3, 4, 5, 6, 7, 8})
                                         : Saldos::DoDiario(fim);
            QList<qint64> desconhecidos;  // the members of the member file among them
            for (const qint64 k : d.tocados)
                if (k < s.entradas())
                    desconhecidos << k;
            EXPECT_EQ(s.desconhecidos(), desconhecidos) << como;
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(s.de(k).centimos(), d.tocados.contains(k) ? std::nullopt : std::optional(Deve(k, como == 2)))
                    << k << " " << como;
            const QString motivo = s.de(double(d.tocados.first())).motivo();
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(d.motivo))) << motivo.toStdString();
        }
    }
}

// The ledger's judgement is kept from one member sheet to the next. After a
// movement is appended only it is read, once, for all the sheets that
// follow; after a change in place (an annulment), or one the same instant's
// stamp does not show, the member whose totals no longer agree with what was
// kept is judged on the ledger read whole: never a stale figure.
TEST(Saldos, AfterAChangeTheNextSheetReadsWhatChangedOnce)
{
    using PastaDanificada::Deve;
    PastaDanificada::Pasta p;
    {
        QFile razao(p.data.file(MovimentoConta::fileName));
        ASSERT_TRUE(razao.open(QIODevice::ReadWrite));
        ASSERT_TRUE(razao.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Saldos::DasContas({1}).de(1).centimos(), Deve(1, false));
    const qint64 diario = QFile(p.data.file(MovimentoConta::fileName)).size();

    // A quota of 1,00 posted to Nº 2: the movement appended, his totals and the counter.
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint32 n = razao.ProximoRegisto();
    MovimentoConta m = razao.read<MovimentoConta>(ValoresDanificados::MovimentosDe(2).value(0));
    m.NumReg = n;
    m.Debito = 1;
    m.Credito = 0;
    ASSERT_TRUE(razao.write(n, m));
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente c = contas.read<ContaCorrente>(2);
    c.TotalDebitos += 1;
    c.UltReg = n;
    ASSERT_TRUE(contas.write(2, c));
    ASSERT_TRUE(RecordFile(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length)
                    .write(1, ContadorRegistos{double(n)}));

    const qint64 antes = BytesReadSoFar();
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Saldos::DasContas({double(k)}).de(k).centimos(), k == 2 ? 350 : Deve(k, false)) << k;
    EXPECT_LT(BytesReadSoFar() - antes, diario) << "eight sheets read the appended movement, not the ledger";

    // Nº 4's quota annulled in place, his totals with it.
    const qint64 quota = ValoresDanificados::MovimentosDe(4).value(0);
    m = razao.read<MovimentoConta>(quota);
    m.Estado = MovimentoConta::EstadoAnulado;
    ASSERT_TRUE(razao.write(quota, m));
    c = contas.read<ContaCorrente>(4);
    c.TotalDebitos = 0;
    ASSERT_TRUE(contas.write(4, c));
    EXPECT_EQ(Saldos::DasContas({4}).de(4).centimos(), 0);
    EXPECT_EQ(Saldos::DasContas({2}).de(2).centimos(), 350);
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

// A member's movements are found on the chain his totals record marks: every
// record naming him (annulled ones too) lies from PrimReg to UltReg, his last.
// Totals that mark a chain not holding them leave his balance unknown, named,
// however sound the totals; a PrimReg of 0 reads from the ledger's first
// record, as older folders hold it, and is no damage.
TEST(Saldos, TotalsMarkingAChainThatDoesNotHoldTheMembersMovementsLeaveHisBalanceUnknown)
{
    const struct Caso {
        const char* qual;
        int socio;
        void (*mudar)(ContaCorrente&, qint64 primeiro, qint64 ultimo);
        const char* motivo;  // empty: known, as on the sound folder
    } casos[] = {
        {"PrimReg 0, as older folders hold it", 6, [](ContaCorrente& c, qint64, qint64) { c.PrimReg = 0; }, ""},
        {"PrimReg before his first", 6, [](ContaCorrente& c, qint64 p, qint64) { c.PrimReg = double(p - 1); }, ""},
        {"PrimReg and UltReg zeroed", 6, [](ContaCorrente& c, qint64, qint64) { c.PrimReg = c.UltReg = 0; },
         "os totais da conta não indicam onde estão os movimentos do sócio no diário (o primeiro e o último estão a "
         "zeros), e os seus movimentos vão do nº %1 ao nº %2."},
        {"UltReg short of his last", 6, [](ContaCorrente& c, qint64, qint64 u) { c.UltReg = double(u - 1); },
         "os totais da conta indicam os movimentos do sócio do nº %1 ao nº %3 do diário, e os seus movimentos vão do "
         "nº %1 ao nº %2."},
        {"PrimReg past his first", 6, [](ContaCorrente& c, qint64 p, qint64) { c.PrimReg = double(p + 1); },
         "os totais da conta indicam os movimentos do sócio do nº %4 ao nº %2 do diário"},
        {"UltReg past his last, on another's movement", 6,
         [](ContaCorrente& c, qint64, qint64 u) { c.UltReg = double(u + 1); }, "ao nº %5 do diário"},
        {"UltReg of a member without movements", 5, [](ContaCorrente& c, qint64, qint64) { c.UltReg = 3; },
         "os totais da conta indicam os movimentos do sócio até ao nº 3 do diário, e o diário não tem nenhum "
         "movimento dele."},
    };
    const QDate fim(2030, 1, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qual);
        PastaDanificada::Pasta p;
        const QList<qint64> dele = ValoresDanificados::MovimentosDe(6);
        const qint64 primeiro = dele.first(), ultimo = dele.last();
        RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
        ContaCorrente t = contas.read<ContaCorrente>(c.socio);
        c.mudar(t, primeiro, ultimo);
        ASSERT_TRUE(contas.write(c.socio, t));
        contas.close();
        // %1 his first movement, %2 his last, %3 the one before, %4 the one after his first, %5 after his last.
        QString motivo = QString::fromUtf8(c.motivo);
        const qint64 numeros[] = {primeiro, ultimo, ultimo - 1, primeiro + 1, ultimo + 1};
        for (int i = 0; i < 5; ++i)
            motivo.replace(QStringLiteral("%%1").arg(i + 1), QString::number(numeros[i]));
        for (const Saldos& s : {Saldos::DasContas(), Saldos::DasContas({double(c.socio), 1}), Saldos::DoDiario(fim)}) {
            if (motivo.isEmpty()) {
                EXPECT_EQ(s.de(c.socio).centimos(), PastaDanificada::Deve(c.socio))
                    << s.de(c.socio).motivo().toStdString();
            } else {
                EXPECT_EQ(s.de(c.socio).centimos(), std::nullopt);
                EXPECT_TRUE(s.de(c.socio).motivo().startsWith(QStringLiteral("Saldo desconhecido: ")));
                EXPECT_TRUE(s.de(c.socio).motivo().contains(motivo)) << s.de(c.socio).motivo().toStdString();
            }
            EXPECT_TRUE(s.de(1).conhecido()) << "the other members are as they were";
        }
    }
}

// A number a posting took and wrote no movement at leaves a slot of zeros
// below the ledger's counter that no member's account misses: told once, as
// what it may be, never as an account that no longer agrees. Where a member's
// totals do disagree, the slot is a movement lost and his balance unknown.
TEST(Saldos, ASlotOfZerosNoAccountMissesIsToldAsWhatItMayBe)
{
    PastaDanificada::Pasta p;
    RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    const qint64 tomado = razao.ProximoRegisto();
    // The next posting: a quota of 1,00 to Nº 1 past the number taken.
    MovimentoConta m = razao.read<MovimentoConta>(ValoresDanificados::MovimentosDe(1).value(0));
    m.NumReg = double(tomado + 1);
    m.Debito = 1;
    ASSERT_TRUE(razao.write(tomado + 1, m));
    razao.close();
    RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
    ContaCorrente c = contas.read<ContaCorrente>(1);
    c.TotalDebitos += 1;
    c.UltReg = m.NumReg;
    ASSERT_TRUE(contas.write(1, c));
    contas.close();
    ASSERT_TRUE(RecordFile(ContadorRegistos::ficheiroMovimentos, ContadorRegistos::length)
                    .write(1, ContadorRegistos{m.NumReg}));
    const QDate fim(2030, 1, 1);
    for (const Saldos& s : {Saldos::DasContas(), Saldos::DoDiario(fim)}) {
        EXPECT_TRUE(s.desconhecidos().isEmpty()) << s.de(double(s.desconhecidos().value(0))).motivo().toStdString();
        EXPECT_EQ(s.de(1).centimos(), 1100);
        EXPECT_EQ(s.avisoSemSocio(), QStringLiteral("O movimento nº %1 do diário está a zeros: perdeu-se, ou o seu "
                                                    "número foi tomado sem movimento.")
                                         .arg(tomado));
    }

    p.zeros(MovimentoConta::fileName, (p.movimentoDe7 - 1) * MovimentoConta::length,
            p.movimentoDe7 * MovimentoConta::length);
    const Saldos s = Saldos::DoDiario(fim);
    EXPECT_EQ(s.desconhecidos(), QList<qint64>{7});
    EXPECT_EQ(s.avisoSemSocio(), QStringLiteral("Os movimentos nº %1, %2 do diário perderam-se (estão a zeros ou "
                                                "cortados). O sócio cuja conta deixou de conferir com os seus "
                                                "movimentos fica sem saldo.")
                                     .arg(p.movimentoDe7)
                                     .arg(tomado));
}

// One member, one balance: amounts of more than two decimals (converted from
// another currency) summed as stored, then taken to the cent once, by his
// totals, by a ledger pass and by his statement's running balance alike.
TEST(Saldos, AmountsOfThreeDecimalsGiveAMemberOneBalanceWhicheverFileItIsReadFrom)
{
    const struct Caso {
        const char* qual;
        std::vector<double> debitos, creditos;
        qint64 deve;  // each amount to the cent first would give another figure
    } casos[] = {
        {"quotas each rounding down", {4.994, 4.994, 4.994}, {}, 1498},
        {"quotas each rounding up", {1.006, 1.006, 1.006}, {}, 302},
        {"three quotas of 3,333", {3.333, 3.333, 3.333}, {}, 1000},
        {"credits each rounding down", {5.02}, {1.004, 1.004, 1.004, 1.004, 1.004}, 0},
        {"both sides", {19.9985, 19.9985, 19.9984}, {0.004, 0.004}, 5999},
    };
    TempDataFolder data;
    DataFolderBuilder b;
    std::vector<int> socios;
    for (const Caso& c : casos) {
        const int k = b.member(QString::fromUtf8(c.qual));
        socios.push_back(k);
        for (const double d : c.debitos)
            b.debit(k, QStringLiteral("01-01-2026"), d);
        for (const double d : c.creditos)
            b.credit(k, QStringLiteral("02-01-2026"), d);
    }
    b.write();
    const Saldos contas = Saldos::DasContas(), diario = Saldos::DoDiario(QDate(2030, 1, 1));
    const RecordFile razao(MovimentoConta::fileName, MovimentoConta::length);
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].qual);
        const int k = socios[i];
        EXPECT_EQ(contas.de(k).centimos(), casos[i].deve) << contas.de(k).motivo().toStdString();
        EXPECT_EQ(diario.de(k).centimos(), casos[i].deve) << diario.de(k).motivo().toStdString();
        SaldoCorrido corrido(contas, k);
        for (const qint64 n : ValoresDanificados::MovimentosDe(k))
            corrido.acrescentar(razao.read<MovimentoConta>(n));
        EXPECT_EQ(corrido.totalSaldo(), casos[i].deve);
    }
}
