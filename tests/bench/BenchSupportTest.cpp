// The benchmarks' verdict: a target stands only on repetitions that all ran.
#include "bench/BenchSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs one measured benchmark and its baseline, three repetitions each, the
// measured one failing in the repetitions `falhas` names (1 to 3); whether
// every target was met.
bool veredicto(std::set<int> falhas)
{
    static bool iniciado = false;
    if (!iniciado) {
        int argc = 1;
        static char nome[] = "tests_bench";  // kept: the library keeps argv[0]
        static char* argv[] = {nome, nullptr};
        benchmark::Initialize(&argc, argv);
        iniciado = true;
    }
    benchmark::ClearRegisteredBenchmarks();
    int repeticao = 0;
    benchmark::RegisterBenchmark("BM_Medido",
                                 [&](benchmark::State& state) {
                                     const bool falha = falhas.count(++repeticao) > 0;
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(repeticao);
                                     if (falha)
                                         state.SkipWithError("a repetition failed");
                                 })
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("BM_Base",
                                 [](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(state.iterations());
                                 })
        ->Iterations(1)
        ->Repetitions(3);
    BenchSupport::Reporter r({{"BM_Medido", "BM_Base", 1e9}}, "tests_bench");
    benchmark::RunSpecifiedBenchmarks(&r);
    return r.allMet();
}

TEST(BenchSupport, ATargetStandsOnlyWhenEveryRepetitionRan)
{
    EXPECT_TRUE(veredicto({}));
    EXPECT_FALSE(veredicto({2}));        // one repetition of three failed
    EXPECT_FALSE(veredicto({1, 2, 3}));  // none ran: "NOT RUN"
}

}  // namespace
