// Whole runs of the built regstep as a user makes them, keys piped in: the
// largest session (the largest model, stepping to its end, the table of
// residuals, then the repeat with FIN = FOUT = 0, then End of Job) on 10, 100
// and 1000 records, and a session that only quits. Prints each one's wall
// time and peak resident memory (getrusage of the child), medians of
// interleaved rounds; then the largest session beyond the start-up against
// the sum of the bare limits of its stages (two passes writing loads.dat, two
// tables), and the growth of the peak memory from 10 to 1000 records. With
// --results: the largest session writing its results against the same
// session without them, and the cost of the results of a session of 30
// runs against that of the first two and 28 times a later run's (from a
// session of 10).
// Usage: bench_process [rounds]   (default 11)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "limits.hpp"
#include "support/largest_model.hpp"
#include "timing.hpp"

namespace fs = std::filesystem;

namespace {

// Main menu 1 (regression), 2 (data file), preset file, no printing, no
// zero-set deletion, residual table yes; model menu 4 (stepwise), source 3
// (stored model), model 1; at the end question 2 (the repeat with FIN = FOUT
// = 0), then 3 (End of Job).
constexpr const char* kSessionKeys =
    "12ynny43"
    "1\r"
    "2\r"
    "3\r";
// With no more records than variables the stepping stops at the
// degrees-of-freedom error, before any table, and the job goes back to the
// model menu: 5 (End of Job) there.
constexpr const char* kShortSessionKeys =
    "12ynny43"
    "1\r"
    "5";
// A session of `runs` runs: the repeat with FIN = FOUT = 0 asked for at
// every end question but the last.
constexpr int kSomeRuns = 10, kManyRuns = 30;
std::string RunKeys(int runs) {
  std::string keys = "12ynny431\r";
  for (int run = 1; run < runs; ++run) keys += "2\r";
  return keys + "3\r";
}
// Main menu 4: End of Job at once.
constexpr const char* kQuitKeys = "4";

// What each kind of run must have shown for its time to count.
constexpr const char* kEndQuestion = "Enter: 1 - more calc.";
constexpr const char* kDegreesOfFreedom = "degrees of freedom";
constexpr const char* kMainMenu = "4 - End of Job";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct Measure {
  double seconds = 0;
  long peakKiB = 0;
  int status = -1;
  std::string screen;  // what the run wrote
};

Measure RunOnce(const fs::path& folder, bool results) {
  const fs::path keys = folder / "keys.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int in = open(keys.c_str(), O_RDONLY);
    const int out = open("screen.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    if (results) {
      fs::remove_all("results");  // each round writes its results anew
      execl(REGSTEP_BINARY, "regstep", "--results", "results", static_cast<char*>(nullptr));
    } else {
      execl(REGSTEP_BINARY, "regstep", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Measure m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKiB = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream screen(folder / "screen.txt", std::ios::binary);
  m.screen.assign(std::istreambuf_iterator<char>(screen), std::istreambuf_iterator<char>());
  return m;
}

// A folder with the configuration, the keys and, for a session, the first
// `records` records of the largest data and the largest model.
fs::path PrepareFolder(const fs::path& root, const std::string& name, int records,
                       const std::string& keys = "") {
  const fs::path folder = root / name;
  fs::create_directories(folder);
  fs::copy_file(fs::path(REGSTEP_DEMO_DIR) / "korval.cfg", folder / "korval.cfg");
  WriteFile(folder / "loads.dat", "");
  if (records > 0) {
    regstep::test::WriteLargestData(folder.string(), records);
    WriteFile(folder / "model.dat", regstep::test::LargestModelFile());
    WriteFile(folder / "keys.txt", !keys.empty()                           ? keys
                                   : records > regstep::kMaxRegressionVars ? kSessionKeys
                                                                           : kShortSessionKeys);
  } else {
    regstep::test::WriteLargestData(folder.string(), 1);
    WriteFile(folder / "model.dat", "   0\r\n");
    WriteFile(folder / "keys.txt", kQuitKeys);
  }
  return folder;
}

struct Series {
  std::string name;
  int records;  // 0: the session that only quits
  const char* mustShow;
  bool results = false;  // with --results
  std::string keys;      // other than the session's own
  fs::path folder;
  std::vector<double> seconds, peakKiB;
  int failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  using regstep::bench::Median;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  std::string pattern = (fs::temp_directory_path() / "regstep-process-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());

  const std::string two = RunKeys(2), ten = RunKeys(kSomeRuns), many = RunKeys(kManyRuns);
  const int all = regstep::test::kLargestModelRecords;
  std::vector<Series> series = {
      {"start-up, End of Job at once", 0, kMainMenu, false, "", {}, {}, {}, 0},
      {"10 records (degrees of freedom)", 10, kDegreesOfFreedom, false, "", {}, {}, {}, 0},
      {"100 records", 100, kEndQuestion, false, "", {}, {}, {}, 0},
      {"1000 records", all, kEndQuestion, false, "", {}, {}, {}, 0},
      {"1000 records, --results", all, kEndQuestion, true, "", {}, {}, {}, 0},
      {"100 records, 2 runs, --results", 100, kEndQuestion, true, two, {}, {}, {}, 0},
      {"100 records, 10 runs", 100, kEndQuestion, false, ten, {}, {}, {}, 0},
      {"100 records, 10 runs, --results", 100, kEndQuestion, true, ten, {}, {}, {}, 0},
      {"100 records, 30 runs", 100, kEndQuestion, false, many, {}, {}, {}, 0},
      {"100 records, 30 runs, --results", 100, kEndQuestion, true, many, {}, {}, {}, 0}};
  for (size_t i = 0; i < series.size(); ++i) {
    Series& s = series[i];
    s.folder = PrepareFolder(root, "s" + std::to_string(i), s.records, s.keys);
  }
  const Series& largest = series[3];
  const Series& largestWithResults = series[4];
  const Series& twoRuns = series[2];
  const Series& twoRunsWithResults = series[5];
  const Series& someRuns = series[6];
  const Series& someRunsWithResults = series[7];
  const Series& manyRuns = series[8];
  const Series& manyRunsWithResults = series[9];
  const std::string spare = (largest.folder / "spare.dat").string();
  const std::string loads = (largest.folder / "loads.dat").string();
  const std::string limitLoads = (root / "limit-loads.dat").string();
  std::vector<double> limits;
  regstep::bench::LimitBuffers buffers;

  volatile double sink = 0;
  for (int r = 0; r < rounds; ++r) {
    for (Series& s : series) {
      const Measure m = RunOnce(s.folder, s.results);
      s.seconds.push_back(m.seconds);
      s.peakKiB.push_back(static_cast<double>(m.peakKiB));
      if (m.status != 0 || m.screen.find(s.mustShow) == std::string::npos) ++s.failures;
    }
    // The largest session's stages at their limits: two passes writing
    // loads.dat, two tables read back from it.
    limits.push_back(regstep::bench::SecondsOf([&] {
      for (int run = 0; run < 2; ++run) {
        sink = sink + regstep::bench::LimitPass(buffers, spare, 50, 40, limitLoads);
        sink = sink +
               regstep::bench::LimitTable(buffers, loads, regstep::test::kLargestModelRecords, 40);
      }
    }));
  }

  std::printf("medians of %d interleaved rounds\n", rounds);
  std::printf("%-32s %10s %12s\n", "session", "wall", "peak RSS");
  int failures = 0;
  for (const Series& s : series) {
    std::printf("%-32s %7.1f ms %8.0f KiB\n", s.name.c_str(), Median(s.seconds) * 1e3,
                Median(s.peakKiB));
    failures += s.failures;
  }
  const double startup = Median(series.front().seconds);
  const double beyond = Median(largest.seconds) - startup;
  const double limit = Median(limits);
  const double ratio = beyond / limit;
  std::printf(
      "largest session beyond start-up %.1f ms, sum of stage limits %.1f ms: ratio %.2f "
      "(target 1.50 %s)\n",
      beyond * 1e3, limit * 1e3, ratio, ratio <= 1.5 ? "met" : "NOT met");
  const double growth = Median(largest.peakKiB) / Median(series[1].peakKiB) - 1;
  std::printf("peak RSS from 10 to 1000 records: %+.1f %% (target at most 5 %% %s)\n", growth * 100,
              growth <= 0.05 ? "met" : "NOT met");
  const double withResults = Median(largestWithResults.seconds) / Median(largest.seconds);
  std::printf("largest session with --results against without: ratio %.2f (target 1.25 %s)\n",
              withResults, withResults <= 1.25 ? "met" : "NOT met");
  // The results' own cost, a session's with them less the same session's
  // without. The first run of a session costs more than the others (the
  // best-subsets search of the repeat, on the same data, is the first
  // run's), so a run's cost is taken from the runs 3 to 10: 30 runs may
  // cost the session of two runs and 28 times that, plus a constant, and
  // no more.
  const auto resultsCost = [&](const Series& with, const Series& without) {
    return Median(with.seconds) - Median(without.seconds);
  };
  const double first = resultsCost(twoRunsWithResults, twoRuns);
  const double next = (resultsCost(someRunsWithResults, someRuns) - first) / (kSomeRuns - 2);
  const double thirty = resultsCost(manyRunsWithResults, manyRuns);
  const double bound = first + (kManyRuns - 2) * next;
  std::printf(
      "results of %d runs %.1f ms, the first two runs' %.1f ms and %d times a later one's %.1f "
      "ms: ratio %.2f (target 1.00 plus a constant %s)\n",
      kManyRuns, thirty * 1e3, first * 1e3, kManyRuns - 2, next * 1e3, thirty / bound,
      thirty <= bound * 1.1 + 0.005 ? "met" : "NOT met");
  if (failures > 0) {
    std::printf(
        "a run did not reach the end question or its status was not 0; the screens are in %s\n",
        root.c_str());
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
