// The SMS selection and the attendance save over a generated association of
// 100,000 members, each against its baseline measured in the same run:
// - "Consultar" of the SMS window (every member, the e-mail filter off and the
//   balance bounds wide, so every member with a mobile number is a row)
//   against a bulk read of the four files it reads, in wall time and in the
//   CPU time of the whole process (its threads too), and, for comparison only,
//   the record-file scans of those files alone (the fields the selection
//   reads, no test and no row): what is left of "Consultar" beyond them is
//   its own work;
// - saving 10,000 members present in an attendance file of 100,000 records
//   against writing the same bytes once as a whole file (new file, flush,
//   sync, rename), and, for comparison only, a plain write of them.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "communication/model/Eventos.h"
#include "communication/model/SeleccaoSms.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "core/records/LedgerRecords.h"
#include "platform/fs/Paths.h"
#include "platform/fs/SaveWholeFile.h"
#include "platform/widgets/grid/GridModel.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

const QString Evento = QStringLiteral("2026-12-01 - Assembleia Geral");

BenchSupport::DemoFolder& folder()
{
    static BenchSupport::DemoFolder f(100000, 1, QDate(2026, 12, 14));
    static const bool evento = [] {
        const Eventos::Criacao c = Eventos::Criar(QDate(2026, 12, 1), QStringLiteral("Assembleia Geral"), 100000);
        if (c.falha)
            std::fprintf(stderr, "event not created: %s\n", qPrintable(c.falha.text));
        return !c.falha;
    }();
    (void)evento;
    return f;
}

QList<qint64> presentes()
{
    QList<qint64> c;
    for (qint64 i = 1; i <= 10000; ++i)
        c << i * 10 - 3;
    return c;
}

}  // namespace

static void BM_Sms_BulkRead(benchmark::State& s)
{
    folder();
    qint64 bytes = 0;
    for (auto _ : s) {
        bytes = 0;
        for (const QString& n :
             {FichaSocio::fileName, FichaSocio2::fileName, ContaCorrente::fileName, CobradorSocio::fileName})
            bytes += BenchSupport::bulkRead(Paths::resolve(n));
    }
    s.SetBytesProcessed(s.iterations() * bytes);
}

static void BM_Sms_Consultar(benchmark::State& s)
{
    folder();
    SeleccaoSms::Criterios c;
    c.socioAte = 1e9;
    c.cobradorAte = 999;
    c.saldoDe = -1e12;
    c.saldoAte = 1e12;
    c.soSemEmail = true;
    // The grid of the window: its heading row, and the rows handed over whole;
    // the progress heard as the window hears it (where it draws its bar).
    const SeleccaoSms::ColunasGrelha g{9, 5, 6, QStringLiteral("✔"), QStringLiteral("✖")};
    qsizetype linhas = 0;
    qint64 ouvido = 0;
    for (auto _ : s) {
        GridModel grelha;
        grelha.setCols(g.colunas);
        grelha.setRows(1);
        grelha.replaceRowsFrom(1, SeleccaoSms::ConsultarGrelha(c, g, [&](qint64 lidos, qint64) {
                                   ouvido = lidos;
                                   return true;
                               }));
        linhas = grelha.rows() - 1;
        benchmark::DoNotOptimize(linhas);
        benchmark::DoNotOptimize(ouvido);
    }
    s.counters["rows"] = double(linhas);
}

static void BM_Sms_SoLeituras(benchmark::State& s)
{
    folder();
    std::vector<double> porSocio(100001);
    for (auto _ : s) {
        const RecordFile contas(ContaCorrente::fileName, ContaCorrente::length);
        contas.scanFields<&ContaCorrente::TotalDebitos, &ContaCorrente::TotalCreditos>(
            [&](qint64 n, const ContaCorrente& r) {
                porSocio[size_t(n) % porSocio.size()] = r.TotalDebitos - r.TotalCreditos;
                return true;
            });
        const RecordFile cobradores(CobradorSocio::fileName, CobradorSocio::length);
        cobradores.scanFields<&CobradorSocio::CodCobrador>([&](qint64 n, const CobradorSocio& r) {
            porSocio[size_t(n) % porSocio.size()] += r.CodCobrador;
            return true;
        });
        const RecordFile emails(FichaSocio2::fileName, FichaSocio2::length);
        emails.scan([&](qint64 n, QByteArrayView r) {
            porSocio[size_t(n) % porSocio.size()] += r[0];
            return true;
        });
        const RecordFile socios(FichaSocio::fileName, FichaSocio::length);
        qint64 soma = 0;
        socios.scan([&](qint64, QByteArrayView r) {
            soma += r[0] + r[8] + r[117] + r[328] + r[490] + r[720];
            return true;
        });
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(porSocio.data());
    }
}

static void BM_Presencas_EscritaInteira(benchmark::State& s)
{
    folder();
    const QByteArray bytes = Eventos::BytesPresencas(100000, presentes());
    for (auto _ : s)
        if (saveWholeFile(Eventos::FicheiroPresencas(Evento), bytes))
            s.SkipWithError("write failed");
    s.SetBytesProcessed(s.iterations() * bytes.size());
}

static void BM_Presencas_EscritaSimples(benchmark::State& s)
{
    folder();
    const QByteArray bytes = Eventos::BytesPresencas(100000, presentes());
    for (auto _ : s) {
        QFile f(QStringLiteral("simples.db_"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            s.SkipWithError("write failed");
    }
    BenchSupport::writeOut(QStringLiteral("simples.db_"));
    s.SetBytesProcessed(s.iterations() * bytes.size());
}

static void BM_Presencas_Gravar(benchmark::State& s)
{
    folder();
    const QList<qint64> codigos = presentes();
    for (auto _ : s)
        if (Eventos::Gravar(Evento, codigos))
            s.SkipWithError("save failed");
}

BENCHMARK(BM_Sms_BulkRead)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sms_Consultar)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sms_SoLeituras)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Presencas_EscritaInteira)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Presencas_EscritaSimples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Presencas_Gravar)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchSupport::run(argc, argv,
                             {{"BM_Sms_Consultar", "BM_Sms_BulkRead", 2},
                              {"BM_Sms_Consultar (cpu)", "BM_Sms_BulkRead (cpu)", 2},
                              {"BM_Sms_SoLeituras", "BM_Sms_BulkRead", 0},
                              {"BM_Presencas_Gravar", "BM_Presencas_EscritaInteira", 2},
                              {"BM_Presencas_Gravar", "BM_Presencas_EscritaSimples", 0}});
}
