// Posting a payment of three documents (PaymentPosting, with its lock, journal
// and syncs) into a generated data folder of about 500,000 movements against
// posting the same into one of about 1,000: the cost of a posting must not grow
// with the ledger (at most 1.2 times). Each measure is the median of 15
// postings. Also: filling the payment window's members grid (Grid2: the
// members with a balance, listed and sorted by name) for 100,000 members,
// against a bulk read of the member and account files.
#include "accounts/model/ContasCorrentes.h"
#include "accounts/model/PaymentPosting.h"
#include "accounts/model/Recebimentos.h"
#include "bench/BenchSupport.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/fs/Paths.h"
#include "platform/widgets/grid/MSFlexGrid.h"
#include "tools/demodata/DemoGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int PostingsPerMeasure = 15;
constexpr int Measures = 5;

struct Folder {
    QTemporaryDir dir;
    qint64 movements = 0;
    std::vector<PedidoPagamento> payments;  // each settles three documents of its own

    Folder(int members, int years)
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = members;
        o.years = years;
        o.until = QDate(2026, 12, 14);
        DemoData::Summary summary;
        QString error;
        QElapsedTimer t;
        t.start();
        if (!DemoData::generate(o, &summary, &error))
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        movements = summary.movements;
        std::fprintf(stderr, "%d members, %lld movements, made in %.1f s\n", members, summary.movements,
                     t.elapsed() / 1000.0);
        BenchSupport::writeOutAll();
    }

    // Debits of member 1 posted the way a debit posting keeps the account files
    // (number from the counter, totals and UltReg), three for each payment.
    void addDocuments(int count)
    {
        Paths::setCurrent(dir.path());
        const double codInt = 1;
        RecordFile ledger(MovimentoConta::fileName, MovimentoConta::length);
        RecordFile accounts(ContaCorrente::fileName, ContaCorrente::length);
        const QString numSocio =
            RecordFile(FichaSocio::fileName, FichaSocio::length).readFields<&FichaSocio::NumSocio>(1).NumSocio;
        ContaCorrente account = accounts.read<ContaCorrente>(1);
        for (int p = 0; p < count; ++p) {
            PedidoPagamento payment;
            payment.CodInt = codInt;
            payment.NumSocio = numSocio;
            payment.Data = QStringLiteral("15-12-2026");
            payment.CodigoModo = 31;
            payment.Modo = QStringLiteral("Numerário");
            for (int d = 0; d < 3; ++d) {
                MovimentoConta m;
                m.NumReg = ContasCorrentes::TomarNumero(ContadorRegistos::ficheiroMovimentos).value_or(0);
                m.Data = QStringLiteral("01-12-2026");
                m.CodInt = codInt;
                m.NumSocio = numSocio;
                m.CodDescricao = 1;
                m.NumDoc = QStringLiteral("B%1").arg(qint64(m.NumReg));
                m.Debito = 5 + d;
                if (!ledger.write(qint64(m.NumReg), m))
                    std::fprintf(stderr, "could not write a debit\n");
                account.TotalDebitos += m.Debito;
                account.UltReg = m.NumReg;
                if (account.PrimReg == 0)
                    account.PrimReg = m.NumReg;
                payment.Documentos.push_back({m.NumReg, m.Data, QStringLiteral("Quota"), m.NumDoc, m.Debito});
                payment.Valor += m.Debito;
            }
            payment.NumDocPag = Recebimentos::NumeroReciboProposto();
            payments.push_back(payment);
        }
        if (!accounts.write(1, account))
            std::fprintf(stderr, "could not write the totals\n");
        std::reverse(payments.begin(), payments.end());  // taken from the back
    }
};

Folder& large()
{
    static Folder f(62500, 2);
    return f;
}
Folder& small()
{
    static Folder f(230, 1);
    return f;
}

void post(benchmark::State& state, Folder& folder)
{
    for (auto _ : state) {
        Paths::setCurrent(folder.dir.path());
        std::vector<double> seconds;
        for (int i = 0; i < PostingsPerMeasure && !folder.payments.empty(); ++i) {
            PaymentPosting posting(folder.payments.back());
            folder.payments.pop_back();
            QElapsedTimer t;
            t.start();
            const Failure f = posting.run();
            seconds.push_back(t.nsecsElapsed() / 1e9);
            if (f) {
                state.SkipWithError(qPrintable(f.text));
                return;
            }
        }
        std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
        state.SetIterationTime(seconds[seconds.size() / 2]);
    }
    state.counters["movements"] = double(folder.movements);
}

void BM_Posting_500kMovements(benchmark::State& state) { post(state, large()); }
void BM_Posting_1kMovements(benchmark::State& state) { post(state, small()); }

// The members grid of 100,000 members.
Folder& members()
{
    static Folder f(100000, 1);
    return f;
}

void BM_Grid2_100kMembers(benchmark::State& state)
{
    Paths::setCurrent(members().dir.path());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        MSFlexGrid grid;
        const QList<QStringList> rows = Recebimentos::SociosComSaldo();
        grid.setCols(Recebimentos::ColunasSocio);
        grid.setRows(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i)
            grid.gridModel()->setRowTexts(i + 1, rows[i]);
        grid.sortColumns(Recebimentos::SocioNome, Recebimentos::SocioNome, 1);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["rows"] = double(rows.size());
    }
}

void BM_BulkRead_MembersAndAccounts(benchmark::State& state)
{
    Paths::setCurrent(members().dir.path());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(BenchSupport::bulkRead(FichaSocio::fileName) +
                                 BenchSupport::bulkRead(ContaCorrente::fileName));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

}  // namespace

BENCHMARK(BM_Posting_1kMovements)
    ->UseManualTime()->Iterations(1)->Repetitions(Measures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Posting_500kMovements)
    ->UseManualTime()->Iterations(1)->Repetitions(Measures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkRead_MembersAndAccounts)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid2_100kMembers)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folders and their documents are made before anything is timed.
    for (Folder* f : {&small(), &large()})
        f->addDocuments(PostingsPerMeasure * Measures + 1);
    members();
    return BenchSupport::run(argc, argv,
                             {{"BM_Posting_500kMovements", "BM_Posting_1kMovements", 1.2},
                              {"BM_Grid2_100kMembers", "BM_BulkRead_MembersAndAccounts", 0}});
}
