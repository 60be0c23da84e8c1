// The engine on the largest model: 1000 records of 50 values, 40 moves,
// NV = 40, stepping to its end with FIN = FOUT = 0, the residual table on,
// the report written to a console whose terminal shows nothing.
#include <benchmark/benchmark.h>

#include "engine/stepwise.hpp"
#include "engine_fixture.hpp"

namespace regstep::bench {
namespace {

using Fixture = EngineFixture;

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_DataPass(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.pass());
}
BENCHMARK(BM_DataPass)->Unit(benchmark::kMillisecond);

// The stepwise core alone: summary statistics and every step, no text.
void BM_StepwiseCore(benchmark::State& state) {
  Fixture& f = Shared();
  f.pass();
  int steps = 0;
  for (auto _ : state) {
    SummaryStatistics summary;
    WorkingMatrix A;
    ComputeSummary(f.accumulators, summary, A);
    Stepwise stepwise(summary, A, 0, 0);
    steps = 0;
    for (;;) {
      const StepRecord& record = stepwise.step();
      ++steps;
      if (record.outcome == StepOutcome::kDegreesOfFreedom || EndsNormally(record.outcome)) break;
    }
    benchmark::DoNotOptimize(A);
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_StepwiseCore)->Unit(benchmark::kMicrosecond);

// RunRegression with the report and the end question; with the argument 1
// also the table of residuals read back from loads.dat.
void BM_RunRegression(benchmark::State& state) {
  Fixture& f = Shared();
  f.pass();
  f.options.residualTable = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    f.cards.residualFlag = 1;  // the pass's flag, as after each data pass
    benchmark::DoNotOptimize(f.regression());
  }
  f.options.residualTable = 1;
  f.cards.residualFlag = 1;
}
BENCHMARK(BM_RunRegression)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PassAndRegression(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.pass();
    benchmark::DoNotOptimize(f.regression());
  }
}
BENCHMARK(BM_PassAndRegression)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace regstep::bench

BENCHMARK_MAIN();
