// Each stage of a run on the largest model beside its bare limit (limits.hpp),
// timed in interleaved rounds; prints the medians and the ratio of each stage
// to its limit, with the target where there is one:
//   (a) the data pass without loads.dat: parse, moves, the square;
//   (b) the data pass writing loads.dat, as every run with a table does;
//   (c) the table of residuals: loads.dat read back, the rows formatted and
//       written to the screen.
// Usage: bench_stages [rounds [stage]]   (default 41 rounds, every stage;
// a stage letter a, b or c times that stage alone, for a profiler)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/residual_table.hpp"
#include "engine_fixture.hpp"
#include "limits.hpp"
#include "support/largest_model.hpp"
#include "timing.hpp"

namespace regstep::bench {
namespace {

// The final regression of the table: every independent variable in, with the
// coefficients and constant the limit uses, so both do the same arithmetic.
StepStatistics AllVariablesIn(int nv) {
  StepStatistics final;
  final.constantTerm = 1.5;
  final.p = nv - 1;
  for (int j = 0; j < nv - 1; ++j) {
    final.inRegression[static_cast<std::size_t>(j)].variable = j + 1;
    final.inRegression[static_cast<std::size_t>(j)].coefficient = 0.01 * (j + 1);
  }
  return final;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empties a file the timed work is about to write, outside the timing: a
// file system takes time to free the blocks of a file it truncates, and the
// program and the limit must meet the same state.
void Empty(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::resize_file(path, 0, ignored);
}

struct Stage {
  const char* name;
  double target;  // 0: none
  std::function<double()> program, limit;
  std::string programOutput, limitOutput;  // emptied before each timing
  std::vector<double> programTimes, limitTimes;
};

}  // namespace
}  // namespace regstep::bench

int main(int argc, char** argv) {
  using namespace regstep;
  using namespace regstep::bench;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
  EngineFixture f;
  f.options.printerCopy = 0;
  const int nv = f.cards.NV;
  const int values = f.cards.NVAL;
  const std::string spare = f.files.observationFileName;
  const std::string loads = f.files.transformedFileName;
  const std::string limitLoads = f.folder + "/limit-loads.dat";
  const StepStatistics final = AllVariablesIn(nv);

  auto pass = [&f](int16_t residualFlag) {
    f.cards.residualFlag = residualFlag;
    const bool complete = f.pass();
    f.console.show();  // the terminal takes the printout, as at the next key
    return complete ? f.accumulators.correctedProduct(1, 1) : -1.0;
  };
  auto table = [&]() {
    f.cards.residualFlag = 1;
    RunResidualTable(ResidualTableContext{f.cards, f.options, f.files, f.console, f.model,
                                          test::kLargestModelRecords, 1, final});
    f.console.show();
    return f.model.X(1);
  };

  LimitBuffers buffers;
  std::vector<Stage> stages;
  stages.push_back({"(a) data pass, no loads.dat",
                    0,
                    [&] { return pass(0); },
                    [&] { return LimitPass(buffers, spare, values, nv, ""); },
                    loads,
                    "",
                    {},
                    {}});
  stages.push_back({"(b) data pass with loads.dat",
                    1.5,
                    [&] { return pass(1); },
                    [&] { return LimitPass(buffers, spare, values, nv, limitLoads); },
                    loads,
                    limitLoads,
                    {},
                    {}});
  // The table reads the loads.dat that pass (b) wrote last.
  stages.push_back({"(c) table of residuals",
                    1.5,
                    table,
                    [&] { return LimitTable(buffers, loads, test::kLargestModelRecords, nv); },
                    "",
                    "",
                    {},
                    {}});

  if (argc > 2) {
    // One stage alone: the others are dropped before any timing.
    const std::size_t only = static_cast<std::size_t>(argv[2][0] - 'a');
    if (only >= stages.size()) {
      std::fprintf(stderr, "no stage %s: a, b or c\n", argv[2]);
      return 2;
    }
    Stage kept = stages[only];
    stages.assign(1, kept);
  }
  volatile double sink = 0;
  pass(1);  // loads.dat for the first table, and a warm start for every file
  for (int r = 0; r < rounds; ++r) {
    for (Stage& s : stages) {
      // Alternate which goes first, so neither always meets a cold cache.
      const bool programFirst = r % 2 == 0;
      for (int k = 0; k < 2; ++k) {
        if ((k == 0) == programFirst) {
          Empty(s.programOutput);
          s.programTimes.push_back(SecondsOf([&] { sink = sink + s.program(); }));
        } else {
          Empty(s.limitOutput);
          s.limitTimes.push_back(SecondsOf([&] { sink = sink + s.limit(); }));
        }
      }
    }
  }

  std::printf("largest model: %d records of %d values, NV %d; medians of %d interleaved rounds\n",
              test::kLargestModelRecords, values, nv, rounds);
  std::printf("%-30s %10s %10s %7s %7s\n", "stage", "program", "limit", "ratio", "target");
  bool met = true;
  for (const Stage& s : stages) {
    const double program = Median(s.programTimes), limit = Median(s.limitTimes);
    const double ratio = program / limit;
    char target[24] = "-";
    if (s.target > 0) {
      std::snprintf(target, sizeof target, "%.2f %s", s.target,
                    ratio <= s.target ? "met" : "NOT met");
      met = met && ratio <= s.target;
    }
    std::printf("%-30s %7.3f ms %7.3f ms %7.2f %s\n", s.name, program * 1e3, limit * 1e3, ratio,
                target);
  }
  // The limit is only a fair measure if it does the same work: its loads.dat
  // must be the program's, byte for byte.
  const bool loadsWritten = argc <= 2 || argv[2][0] == 'b';
  if (loadsWritten)
    std::printf("limit (b) writes the program's loads.dat byte for byte: %s\n",
                ReadWhole(limitLoads) == ReadWhole(loads) ? "yes" : "NO");
  std::printf("%s\n", met ? "every target met" : "a target is not met");
  return 0;
}
