// The photo listing's balance pass and the location maps' member count, on a
// generated association (100,000 members, a ten-year ledger), each against
// its baseline in the same run:
// - the balances of every member (debits and credits of valid movements up to
//   today) against a bulk read of "sochis.db_"; target at most 1.5x;
// - counting the members of 300 localities (one pass into postal keys, then
//   each locality's range of keys) against a bulk read of "socsave.dbf";
//   target at most 2x.
// A plain decoding scan of the same fields of each file is shown beside them.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "core/records/Saldos.h"
#include "members/model/ListagemFotografias.h"
#include "members/model/MapasSocios.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <set>

namespace {

const QDate UltimoDia(2026, 12, 14);

struct Folder {
    BenchSupport::DemoFolder demo{100000, 10, UltimoDia};
    std::vector<MapasSocios::Linha> localidades;
    Folder()
    {
        Clock::pin(QDateTime(UltimoDia, QTime(18, 0)));
        // 300 localities: every postal zone of the members, then 7-digit codes of them.
        std::set<QString> zonas, codigos;
        RecordFile(FichaSocio::fileName, FichaSocio::length)
            .scanFields<&FichaSocio::Localidade>([&](qint64, const FichaSocio& f) {
                if (const std::optional<QString> k = MapasSocios::ChavePostal(f.Localidade)) {
                    zonas.insert(k->left(4));
                    codigos.insert(*k);
                }
                return true;
            });
        for (const QString& z : zonas)
            localidades.push_back({z, z, QStringLiteral("0"), QStringLiteral("0"), 0});
        for (auto it = codigos.begin(); it != codigos.end() && localidades.size() < 300; ++it)
            localidades.push_back({*it, *it, QStringLiteral("0"), QStringLiteral("0"), 0});
        std::fprintf(stderr, "%zu localities\n", localidades.size());
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

}  // namespace

static void BM_SaldosListagem(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        const Saldos s = Saldos::DoDiario(UltimoDia);
        benchmark::DoNotOptimize(&s);
        state.counters["members"] = double(s.entradas());
    }
}
BENCHMARK(BM_SaldosListagem)->Unit(benchmark::kMillisecond);

static void BM_SaldosListagem_BulkRead(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchSupport::bulkRead(MovimentoConta::fileName));
}
BENCHMARK(BM_SaldosListagem_BulkRead)->Unit(benchmark::kMillisecond);

static void BM_SaldosListagem_Baseline(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        double total = 0;
        const RecordFile f(MovimentoConta::fileName, MovimentoConta::length);
        f.scanFields<&MovimentoConta::Data, &MovimentoConta::CodInt, &MovimentoConta::Debito, &MovimentoConta::Credito,
                     &MovimentoConta::Estado>([&](qint64, const MovimentoConta& m) {
            total += m.Debito - m.Credito;
            return true;
        });
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SaldosListagem_Baseline)->Unit(benchmark::kMillisecond);

static void BM_ContagemMapa(benchmark::State& state)
{
    Folder& f = folder();
    for (auto _ : state) {
        std::vector<MapasSocios::Linha> linhas = f.localidades;
        MapasSocios::Contar(linhas, MapasSocios::ContagemPostal::Ler());
        benchmark::DoNotOptimize(linhas.data());
        int soma = 0;
        for (const MapasSocios::Linha& l : linhas)
            soma += l.socios;
        state.counters["counted"] = soma;
    }
}
BENCHMARK(BM_ContagemMapa)->Unit(benchmark::kMillisecond);

static void BM_ContagemMapa_BulkRead(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchSupport::bulkRead(FichaSocio::fileName));
}
BENCHMARK(BM_ContagemMapa_BulkRead)->Unit(benchmark::kMillisecond);

static void BM_ContagemMapa_Baseline(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        int activos = 0;
        RecordFile(FichaSocio::fileName, FichaSocio::length)
            .scanFields<&FichaSocio::CodInt, &FichaSocio::Localidade, &FichaSocio::Estado>(
                [&](qint64, const FichaSocio& s) {
                    activos += s.activo() && !s.Localidade.isEmpty();
                    return true;
                });
        benchmark::DoNotOptimize(activos);
    }
}
BENCHMARK(BM_ContagemMapa_Baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_SaldosListagem", "BM_SaldosListagem_BulkRead", 1.5},
                              {"BM_ContagemMapa", "BM_ContagemMapa_BulkRead", 2.0},
                              {"BM_SaldosListagem", "BM_SaldosListagem_Baseline", 0},
                              {"BM_ContagemMapa", "BM_ContagemMapa_Baseline", 0}});
}
