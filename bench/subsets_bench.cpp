// The best-subsets search on 1000 observations of 40 variables (39
// candidates), and beside a plain enumeration of every subset on 20
// candidates. Prints, for each data set, the pivots and nodes the search
// spent, whether every size was proven within the default budget, and the
// median time of a few rounds; for the 20 candidates also the enumeration's
// time and whether both found the same R^2 at every size.
// Usage: bench_subsets [rounds]   (default 5)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/best_subsets.hpp"
#include "engine/stepwise.hpp"
#include "engine_fixture.hpp"
#include "timing.hpp"

namespace regstep::bench {
namespace {

struct Correlations {
  SummaryStatistics summary;
  WorkingMatrix A;
};

// n observations of m predictors sharing one hidden factor (`shared` of
// each one's spread) and y on `strong` of them (every m / strong-th) plus
// noise: correlated predictors, a few strong (no y but noise when strong is
// 0).
Correlations Generated(unsigned seed, int n, int m, double shared, int strong) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal;
  Accumulators accumulators;
  accumulators.clear(m + 1);
  for (int r = 0; r < n; ++r) {
    ModelRecord model;
    const double factor = normal(random);
    double y = 0;
    for (int j = 1; j <= m; ++j) {
      model.X(j) = 50 + 10 * (shared * factor + (1 - shared) * normal(random));
      if (strong > 0 && (j - 1) % (m / strong) == 0)
        y += (2.385 - 0.3 * j / (m / strong)) * model.X(j);
    }
    model.X(m + 1) = y + 25 * normal(random);
    accumulators.add(model);
  }
  Correlations c;
  ComputeSummary(accumulators, c.summary, c.A);
  return c;
}

// The largest model of the other benchmarks, through its data pass.
Correlations LargestModel() {
  EngineFixture f;
  f.options.printerCopy = 0;
  f.pass();
  Correlations c;
  ComputeSummary(f.accumulators, c.summary, c.A);
  return c;
}

// Every subset in Gray-code order, one Sweep per subset (in or out), the
// largest R^2 of each size whose tolerances all pass (1 / A_ii of the swept
// variables, A_ii of the one just entered).
std::vector<double> Enumerate(const Correlations& c) {
  WorkingMatrix A = c.A;
  const int nv = c.summary.nv;
  const int m = nv - 1;
  std::vector<double> best(static_cast<size_t>(m) + 1, -1);
  uint64_t in = 0;
  for (uint64_t g = 1; g < (uint64_t{1} << m); ++g) {
    const int k = __builtin_ctzll(g) + 1;  // the variable that flips
    Sweep(A, nv, k);
    in ^= uint64_t{1} << (k - 1);
    bool admitted = true;
    for (int i = 1; i <= m && admitted; ++i) {
      if (in & (uint64_t{1} << (i - 1))) admitted = 1 / A(i, i) > kToleranceLimit;
    }
    if (!admitted) continue;
    double& top = best[static_cast<size_t>(__builtin_popcountll(in))];
    top = std::max(top, 1 - A(nv, nv));
  }
  return best;
}

struct Figures {
  double seconds;
  BestSubsetsResult result;
};

Figures TimeSearch(const Correlations& c, int rounds) {
  std::vector<double> times;
  BestSubsetsResult result;
  for (int r = 0; r < rounds; ++r) {
    times.push_back(SecondsOf(
        [&] { result = FindBestSubsets(c.A, c.summary.nv, c.summary.constant, c.summary.n); }));
  }
  return {Median(times), result};
}

int CountProven(const BestSubsetsResult& result) {
  int proven = 0;
  for (int k = 1; k <= result.largestSize; ++k) proven += result.ofSize(k).proven ? 1 : 0;
  return proven;
}

void PrintSearch(const char* name, const Figures& f) {
  std::printf("%-44s %9llu %9llu %3d/%-3d %9.3f ms\n", name,
              static_cast<unsigned long long>(f.result.pivots),
              static_cast<unsigned long long>(f.result.nodes), CountProven(f.result),
              f.result.largestSize, f.seconds * 1e3);
}

}  // namespace
}  // namespace regstep::bench

int main(int argc, char** argv) {
  using namespace regstep;
  using namespace regstep::bench;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("best subsets, default budget %llu pivots; medians of %d rounds\n",
              static_cast<unsigned long long>(kBestSubsetsBudget), rounds);
  std::printf("%-44s %9s %9s %7s %12s\n", "data", "pivots", "nodes", "proven", "time");

  struct Set {
    const char* name;
    Correlations c;
  };
  const std::vector<Set> sets = {
      {"largest model: 39 independent, 4 strong", LargestModel()},
      {"1000 x 39, shared 0.5, 5 strong", Generated(1, 1000, 39, 0.5, 5)},
      {"1000 x 39, shared 0.8, 3 strong", Generated(2, 1000, 39, 0.8, 3)},
      {"1000 x 39, shared 0.3, 13 strong", Generated(3, 1000, 39, 0.3, 13)},
      {"100 x 39, shared 0.5, 5 strong", Generated(4, 100, 39, 0.5, 5)},
      {"60 x 39, shared 0.9, all 39 weak", Generated(6, 60, 39, 0.9, 39)},
  };
  // Beyond the usual kind: y is noise and the predictors nearly one, so
  // thousands of subsets of each size fit about equally; the budget ends it.
  const Set stress = {"stress: 45 x 39, shared 0.95, y noise", Generated(7, 45, 39, 0.95, 0)};
  bool allProven = true;
  for (const Set& s : sets) {
    const Figures f = TimeSearch(s.c, rounds);
    PrintSearch(s.name, f);
    allProven = allProven && f.result.complete;
  }
  PrintSearch(stress.name, TimeSearch(stress.c, 1));

  // 20 candidates: the search beside the plain enumeration.
  const Correlations twenty = Generated(5, 1000, 20, 0.5, 4);
  const Figures search = TimeSearch(twenty, rounds);
  PrintSearch("1000 x 20, shared 0.5, 4 strong", search);
  std::vector<double> best;
  std::vector<double> times;
  for (int r = 0; r < std::min(rounds, 3); ++r) {
    times.push_back(SecondsOf([&] { best = Enumerate(twenty); }));
  }
  bool same = true;
  for (int k = 1; k <= search.result.largestSize; ++k) {
    same = same && std::fabs(best[static_cast<size_t>(k)] -
                             (1 - search.result.ofSize(k).unexplained)) <= 1e-10;
  }
  std::printf("%-44s %9llu %9llu %7s %9.3f ms\n", "  plain enumeration of the 20", 1ULL << 20,
              1ULL << 20, "-", Median(times) * 1e3);
  std::printf("enumeration and search agree at every size: %s\n", same ? "yes" : "NO");
  std::printf("every usual 39-candidate set proven within the budget: %s\n",
              allProven ? "yes" : "NO");
  return 0;
}
