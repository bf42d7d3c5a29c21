// The e-mail window's two paths over many members, on a generated association
// of 100,000 members:
// - "Consultar" (every valid member with a usable address) against a bulk
//   read of the three files it reads ("socsave.dbf", "socsave2.dbf",
//   "SocLcCbr.db_") in the same run. Target: at most 2 times the read. The
//   projecting scan of the fields it reads is shown beside it.
// - 1,000 personal messages (each member's keyword values put into the body,
//   then composed as the server receives it) against one message composed
//   1,000 times. Target: at most 2 times.
#include "bench/BenchSupport.h"
#include "bench/DemoFolder.h"
#include "communication/model/ConsultaEmail.h"
#include "communication/model/MensagemEmail.h"
#include "core/files/RecordFile.h"
#include "core/records/FichaSocio.h"
#include "platform/fs/Paths.h"

#include <QGuiApplication>

namespace {

const QDate Hoje(2026, 12, 14);
constexpr int Mensagens = 1000;

BenchSupport::DemoFolder& pasta()
{
    static BenchSupport::DemoFolder p(100000, 1, Hoje);
    return p;
}

const QString Corpo =
    QStringLiteral("<html><body><p>Caro [Nome1],</p><p>Sócio nº [NSocio], [Nome], [Morada], [Localidade].</p>"
                   "<p>O seu saldo em [DataLc] é de [Saldo]. Admitido em [Admitido]; contribuinte [Contrib]; telefones "
                   "[Telefone] e [Telemovel].</p><p>Com os melhores cumprimentos,<br>A direcção</p></body></html>");

MensagemEmail::Opcoes opcoes()
{
    MensagemEmail::Opcoes o;
    o.de = QStringLiteral("geral@clube.pt");
    o.nome = QStringLiteral("Clube");
    return o;
}

void BM_Baseline_BulkRead3(benchmark::State& s)
{
    pasta();
    for (auto _ : s)
        for (const QString& f : {FichaSocio::fileName, FichaSocio2::fileName, CobradorSocio::fileName})
            if (BenchSupport::bulkRead(Paths::resolve(f)) <= 0)  // a name in another case is the same file
                s.SkipWithError("a file could not be read");
}

void BM_Baseline_Scan3(benchmark::State& s)
{
    pasta();
    for (auto _ : s) {
        qint64 n = 0;
        // The projecting scan of the fields the query reads, in each file.
        RecordFile(FichaSocio::fileName, FichaSocio::length)
            .scanFields<&FichaSocio::CodInt, &FichaSocio::NumSocio, &FichaSocio::Nome, &FichaSocio::Categoria,
                        &FichaSocio::Estado>([&](qint64, const FichaSocio& f) {
                n += f.Nome.size();
                return true;
            });
        RecordFile(FichaSocio2::fileName, FichaSocio2::length)
            .scanFields<&FichaSocio2::Email>([&](qint64, const FichaSocio2& f) {
                n += f.Email.size();
                return true;
            });
        RecordFile(CobradorSocio::fileName, CobradorSocio::length)
            .scanFields<&CobradorSocio::CodCobrador>([&](qint64, const CobradorSocio& f) {
                n += qint64(f.CodCobrador);
                return true;
            });
        benchmark::DoNotOptimize(n);
    }
}

void BM_Consultar(benchmark::State& s)
{
    pasta();
    qsizetype linhas = 0;
    for (auto _ : s) {
        const auto r = ConsultaEmail::Consultar({1, 1e9, 0, 99, 0, 9999, true}, {});
        linhas = r.linhas.rows();
        benchmark::DoNotOptimize(linhas);
    }
    s.counters["linhas"] = double(linhas);
}

void BM_Baseline_UmaMensagem1000(benchmark::State& s)
{
    pasta();
    const QDateTime data(Hoje, QTime(10, 0));
    for (auto _ : s)
        for (int i = 0; i < Mensagens; ++i) {
            const auto m = MensagemEmail::Compor(opcoes(), QStringLiteral("socio@exemplo.pt"), QStringLiteral("Aviso"),
                                                 Corpo, {}, data);
            benchmark::DoNotOptimize(m.bytes.data());
        }
}

void BM_Pessoais1000(benchmark::State& s)
{
    pasta();
    const QDateTime data(Hoje, QTime(10, 0));
    for (auto _ : s) {
        // The run's members, as the window takes them from its grid, spread
        // over the member file; the values are told the body, as there.
        QList<double> codigos;
        codigos.reserve(Mensagens);
        for (int i = 1; i <= Mensagens; ++i)
            codigos << i * 97;
        MensagemEmail::FonteValores fonte(Corpo, codigos);
        for (const double cod : std::as_const(codigos)) {
            const QString corpo = MensagemEmail::Personalizar(Corpo, fonte.Valores(cod, {}, {}, Hoje));
            const auto m = MensagemEmail::Compor(opcoes(), QStringLiteral("socio@exemplo.pt"), QStringLiteral("Aviso"),
                                                 corpo, {}, data);
            benchmark::DoNotOptimize(m.bytes.data());
        }
    }
}

}  // namespace

BENCHMARK(BM_Baseline_BulkRead3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Baseline_Scan3)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Consultar)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Baseline_UmaMensagem1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pessoais1000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return BenchSupport::run(argc, argv,
                             {{"BM_Consultar", "BM_Baseline_BulkRead3", 2},
                              {"BM_Consultar", "BM_Baseline_Scan3", 0},
                              {"BM_Pessoais1000/iterations:3", "BM_Baseline_UmaMensagem1000/iterations:3", 2}});
}
