// Whole runs of the built regstep as a user makes them, keys piped in: a
// regression job on the largest model (1000 records of 50 values, NV = 40,
// stepping to its end, table of residuals on), then End of Job. Prints the
// wall time and the peak resident memory of each run (getrusage of the child).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_data.hpp"

namespace fs = std::filesystem;

namespace {

// Main menu 1 (regression), 2 (data file), preset file, no printing, no
// zero-set deletion, residual table yes; model menu 4 (stepwise), source 3
// (stored model), model 1; at the end question 3 (End of Job).
constexpr const char* kKeys =
    "12ynny43"
    "1\r"
    "3\r";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct Measure {
  double seconds = 0;
  long peakKiB = 0;
  int status = -1;
  bool reachedEnd = false;
};

Measure RunOnce(const fs::path& folder) {
  const fs::path keys = folder / "keys.txt";
  WriteFile(keys, kKeys);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int in = open(keys.c_str(), O_RDONLY);
    const int out = open("screen.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    execl(REGSTEP_BINARY, "regstep", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Measure m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKiB = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A run counts only when it reached the end question of the regression.
  std::ifstream screen(folder / "screen.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(screen)),
                         std::istreambuf_iterator<char>());
  m.reachedEnd = text.find("Enter: 1 - more calc.") != std::string::npos;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  std::string pattern = (fs::temp_directory_path() / "regstep-process-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  fs::copy_file(fs::path(REGSTEP_DEMO_DIR) / "korval.cfg", folder / "korval.cfg");
  regstep::bench::WriteLargestData(folder.string());
  WriteFile(folder / "loads.dat", "");
  WriteFile(folder / "model.dat", regstep::bench::LargestModelFile());

  double best = 1e9;
  long peak = 0;
  int failures = 0;
  for (int r = 0; r < runs; ++r) {
    const Measure m = RunOnce(folder);
    std::printf("run %d: %.1f ms, peak %ld KiB, exit status %d\n", r + 1, m.seconds * 1e3,
                m.peakKiB, m.status);
    if (m.status != 0 || !m.reachedEnd) ++failures;
    best = std::min(best, m.seconds);
    peak = std::max(peak, m.peakKiB);
  }
  std::printf("best %.1f ms, peak resident %.2f MiB over %d runs\n", best * 1e3, peak / 1024.0,
              runs);
  if (failures > 0) {
    std::printf(
        "a run did not reach the end question or its status was not 0; the screen of the last is "
        "in %s\n",
        (folder / "screen.txt").c_str());
    return 1;
  }
  fs::remove_all(folder);
  return 0;
}
