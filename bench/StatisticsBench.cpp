// The statistics' calculations on a generated association of 100,000 members
// with five years of movements, each against its baseline measured in the same
// run: a plain scan, in large blocks, of the same files reading the same fields
// (numbers straight from the bytes, texts decoded). Targets: soc367, soc369,
// soc396 and soc392 at most twice their baseline, soc367a at most three times
// (ledger and settlement lines).
#include "bench/BenchSupport.h"
#include "core/dates/ValorDatas.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/fs/Paths.h"
#include "statistics/model/Cobranca.h"
#include "statistics/model/EvolucaoSocios.h"
#include "statistics/model/MovimentosAnos.h"
#include "statistics/model/MovimentosMes.h"
#include "statistics/model/PorDescricao.h"
#include "tools/demodata/DemoGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        Paths::setCurrent(dir.path());
        DemoData::Options o;
        o.members = 100000;
        o.years = 5;
        o.until = QDate(2026, 12, 14);
        QElapsedTimer t;
        t.start();
        DemoData::Summary s;
        if (!DemoData::generate(o, &s))
            std::fprintf(stderr, "generation failed\n");
        std::fprintf(stderr, "generated %lld members, %lld movements, %lld settlement lines in %.1f s\n", s.members,
                     s.movements, s.settlementLines, t.elapsed() / 1000.0);
        BenchSupport::writeOutAll();
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// A field to read from each record: its offset, and 0 for a number or its width for a text.
struct Campo {
    int offset, texto;
};

// The baseline: the file read in 4 MB blocks, the fields taken from each record.
qint64 lerCampos(const QString& nome, int comprimento, std::initializer_list<Campo> campos)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QByteArray bloco((4 << 20) / comprimento * comprimento, '\0');
    qint64 soma = 0;
    for (qint64 lidos; (lidos = f.read(bloco.data(), bloco.size())) > 0;)
        for (qint64 r = 0; r + comprimento <= lidos; r += comprimento) {
            const char* p = bloco.constData() + r;
            for (const Campo& c : campos) {
                if (c.texto)
                    soma += RecordReader::decodeText(QByteArrayView(p + c.offset, c.texto)).size();
                else
                    soma += qint64(qFromLittleEndian<double>(p + c.offset));
            }
        }
    return soma;
}

// CodInt, Data, CodDescricao, Debito, Credito, Estado.
const std::initializer_list<Campo> CamposRazao = {{18, 0}, {8, 10}, {36, 0}, {58, 0}, {66, 0}, {114, 0}};

void medir(benchmark::State& state, const std::function<qint64()>& trabalho)
{
    folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(trabalho());
}

const double Desde = ValorDatas::ValorData("01-01-2024"), Ate = ValorDatas::ValorData("31-12-2026");

}  // namespace

static void BM_Baseline_Ledger(benchmark::State& s)
{
    medir(s, [] { return lerCampos(MovimentoConta::fileName, MovimentoConta::length, CamposRazao); });
}
static void BM_Baseline_LedgerAndLines(benchmark::State& s)
{
    medir(s, [] {
        return lerCampos(MovimentoConta::fileName, MovimentoConta::length,
                         {{0, 0}, {18, 0}, {8, 10}, {36, 0}, {58, 0}, {82, 0}, {114, 0}}) +
               lerCampos(LinhaLiquidacao::fileName, LinhaLiquidacao::length,
                         {{8, 10}, {36, 0}, {58, 0}, {82, 0}, {90, 0}});
    });
}
static void BM_Baseline_Members(benchmark::State& s)
{
    medir(s, [] { return lerCampos(FichaSocio::fileName, FichaSocio::length, {{0, 0}, {318, 10}, {720, 0}}); });
}
static void BM_soc367(benchmark::State& s)
{
    medir(s, [] { return qint64(PorDescricao::Calcular(Desde, Ate).registos[1]); });
}
static void BM_soc367a(benchmark::State& s)
{
    medir(s, [] {
        return qint64(Cobranca::Calcular(Cobranca::Tipo::Debitos, {Desde, Ate, Desde, Ate}, false).registosCobrado[1]);
    });
}
static void BM_soc369(benchmark::State& s)
{
    medir(s, [] { return MovimentosAnos::Calcular().debitos[9]; });
}
static void BM_soc396(benchmark::State& s)
{
    medir(s, [] { return qint64(MovimentosMes::Calcular("2025").debitos[0]); });
}
static void BM_soc392(benchmark::State& s)
{
    medir(s, [] { return qint64(EvolucaoSocios::Contar().size()); });
}

BENCHMARK(BM_Baseline_Ledger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_soc367)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_soc369)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_soc396)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_LedgerAndLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_soc367a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_Members)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_soc392)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_soc367", "BM_Baseline_Ledger", 2},
                              {"BM_soc369", "BM_Baseline_Ledger", 2},
                              {"BM_soc396", "BM_Baseline_Ledger", 2},
                              {"BM_soc367a", "BM_Baseline_LedgerAndLines", 3},
                              {"BM_soc392", "BM_Baseline_Members", 2}});
}
