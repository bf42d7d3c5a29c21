// The receipts register's default search on a generated association (100,000
// members, ten years of movements up to a fixed last day, the clock pinned to
// it), filling the grid the way the window does; against its baseline in the
// same run: a bulk read of the files it reads (the receipt headers, both
// member files, the payment documents) plus the same rows, made beforehand,
// handed to the grid the same way. Target: at most twice the baseline.
#include "accounts/model/RegistoRecibos.h"
#include "accounts/windows/EnchimentoGrelha.h"
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Ultimosocio.h"
#include "platform/fs/Paths.h"
#include "platform/time/Clock.h"
#include "platform/widgets/grid/GridModel.h"
#include "platform/widgets/grid/MSFlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace RegistoRecibos;

const QDate UltimoDia(2026, 12, 14);

struct Folder {
    BenchSupport::DemoFolder demo{100000, 10, UltimoDia};
    Criterios inicial;
    Folder()
    {
        Clock::pin(QDateTime(UltimoDia, QTime(18, 0)));
        const NumeracaoRecibos n =
            RecordFile(NumeracaoRecibos::fileName, NumeracaoRecibos::length).read<NumeracaoRecibos>(1);
        inicial = CriteriosIniciais(Clock::today(), Ultimosocio::UltimoSocio(), n);
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void procurar(const Criterios& c, MSFlexGrid& grid)
{
    grid.setCols(Colunas);
    grid.setRows(1);
    EnchimentoGrelha enchimento(grid);
    Procurar(c, [&](QStringList&& l) { enchimento.acrescentar(std::move(l)); });
    enchimento.terminar();
}

}  // namespace

static void BM_RegistoRecibos_Consulta(benchmark::State& state)
{
    const Criterios c = folder().inicial;
    for (auto _ : state) {
        MSFlexGrid grid;
        procurar(c, grid);
        state.counters["rows"] = grid.Rows() - 1;
    }
}
BENCHMARK(BM_RegistoRecibos_Consulta)->Unit(benchmark::kMillisecond);

static void BM_RegistoRecibos_Baseline(benchmark::State& state)
{
    std::vector<QStringList> prontas;
    {
        MSFlexGrid grid;
        procurar(folder().inicial, grid);
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList l;
            for (int c = 0; c < Colunas; ++c)
                l << grid.TextMatrix(r, c);
            prontas.push_back(l);
        }
    }
    for (auto _ : state) {
        for (const QString& f :
             {CabecalhoRecibo::fileName, FichaSocio::fileName, FichaSocio2::fileName, DocPagamentoRecibo::fileName})
            if (BenchSupport::bulkRead(Paths::resolve(f)) <= 0)  // a name in another case is the same file
                state.SkipWithError("a file could not be read");
        MSFlexGrid grid;
        grid.setCols(Colunas);
        grid.setRows(1);
        EnchimentoGrelha enchimento(grid);
        for (const QStringList& l : prontas)
            enchimento.acrescentar(l);
        enchimento.terminar();
        state.counters["rows"] = double(prontas.size());
    }
}
BENCHMARK(BM_RegistoRecibos_Baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::run(argc, argv, {{"BM_RegistoRecibos_Consulta", "BM_RegistoRecibos_Baseline", 2}});
}
