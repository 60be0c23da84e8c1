// The engine on the largest model: 1000 records of 50 values, 40 moves,
// NV = 40, stepping to its end with FIN = FOUT = 0, the residual table on,
// the report written to a console whose terminal shows nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_data.hpp"
#include "engine/data_pass.hpp"
#include "engine/regression.hpp"
#include "engine/stepwise.hpp"

namespace regstep::bench {
namespace {

// Answers every end question with "3" and Enter; drains what was written.
class SinkTerminal : public Terminal {
 public:
  int readKey() override { return "3\r"[next_++ % 2]; }
  void show(Screen& screen) override {
    benchmark::DoNotOptimize(screen.takeTranscript());
    screen.takeScrolledRows();
  }

 private:
  unsigned next_ = 0;
};

class NullPrinter : public PrinterDevice {
 public:
  void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

// One program's records over the benchmark folder.
struct Fixture {
  Fixture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "regstep-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    WriteLargestData(folder);
    files.observationFileName = folder + "/spare.dat";
    files.transformedFileName = folder + "/loads.dat";
    files.observationFile.setName(files.observationFileName);
    files.transformedFile.setName(files.transformedFileName);
    cards = LargestModel();
    options.printerCopy = 1;
    options.deleteZeroSets = 2;
    options.residualTable = 1;
  }
  ~Fixture() { std::filesystem::remove_all(folder); }
  bool pass() {
    return RunDataPass(DataPassContext{cards, options, files, console, input, model, accumulators});
  }
  int regression() {
    return RunRegression(RegressionContext{accumulators, cards, options, files, console, model});
  }

  std::string folder;
  Screen screen;
  SinkTerminal terminal;
  NullPrinter printer;
  Console console{screen, terminal, printer};
  JobFiles files;
  ControlCards cards;
  JobOptions options;
  InputRecord input;
  ModelRecord model;
  Accumulators accumulators;
};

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
