// The best subset of every size, checked against a plain enumeration of every
// subset written here: the correlations of the raw data in long double, and
// each subset fitted by a Cholesky factor grown one variable at a time.
#include "engine/best_subsets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reference_observations.hpp"
#include "engine/subset_enumeration.hpp"

namespace regstep {
namespace {

using Rows = std::vector<std::vector<double>>;  // x_1 .. x_m, y last
using test::Enumeration;
using test::Enumerator;

BestSubsetsResult Search(const Rows& rows, uint64_t budget = kBestSubsetsBudget) {
  const int nv = static_cast<int>(rows[0].size());
  Accumulators accumulators;
  accumulators.clear(nv);
  for (const auto& row : rows) {
    ModelRecord model;
    for (int i = 1; i <= nv; ++i) model.X(i) = row[static_cast<size_t>(i - 1)];
    accumulators.add(model);
  }
  SummaryStatistics summary;
  WorkingMatrix A;
  EXPECT_TRUE(ComputeSummary(accumulators, summary, A));
  return FindBestSubsets(A, nv, summary.constant, summary.n, budget);
}

// Each reported subset qualifies and holds the R^2 reported; at a proven
// size (every size when `complete`) it is the best, to 1e-12, and the one
// with the lowest numbers among ties.
void ExpectAgreement(const Enumeration& want, const Rows& rows, const BestSubsetsResult& got,
                     bool complete = true) {
  const int n = static_cast<int>(rows.size());
  EXPECT_EQ(got.complete, complete);
  for (int k = 1; k <= want.m; ++k) {
    SCOPED_TRACE("size " + std::to_string(k));
    const double top = want.best(k);
    const bool exists = top >= 0 && k <= n - 2;
    if (!exists) {
      EXPECT_TRUE(k > got.largestSize || !got.ofSize(k).found);
      continue;
    }
    ASSERT_LE(k, got.largestSize);
    const BestSubset& best = got.ofSize(k);
    ASSERT_TRUE(best.found);
    const double r2 = want.of(best.variables);
    ASSERT_GE(r2, 0) << SubsetText(best.variables) << " does not qualify";
    EXPECT_NEAR(1 - best.unexplained, r2, 1e-12) << SubsetText(best.variables);
    if (complete) {
      EXPECT_TRUE(best.proven);
    }
    if (!best.proven) continue;
    EXPECT_NEAR(1 - best.unexplained, top, 1e-12) << SubsetText(best.variables);
    // Exact ties only: subsets apart by rounding alone may fall either way.
    const uint64_t expected = want.expected(k, 1e-15, 1e-10);

    if (expected != 0) {
      EXPECT_EQ(SubsetText(best.variables), SubsetText(expected));
    }
  }
  EXPECT_LE(got.largestSize, std::min(want.m, n - 2));
}

void ExpectAgreement(const Rows& rows, const BestSubsetsResult& got) {
  ExpectAgreement(Enumerator(rows).run(), rows, got);
}

// Seeded data: m predictors sharing two hidden factors (correlation `shared`
// between them) and y on a few strong ones plus noise.
Rows Correlated(unsigned seed, int n, int m, double shared) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal;
  Rows rows;
  for (int r = 0; r < n; ++r) {
    const double f1 = normal(random), f2 = normal(random);
    std::vector<double> row;
    for (int j = 0; j < m; ++j) {
      const double factor = j % 2 == 0 ? f1 : f2;
      row.push_back(10 + 3.7 * (shared * factor + (1 - shared) * normal(random)) + 0.1 * j);
    }
    double y = 2.385 * normal(random);
    for (int j = 0; j < m; j += 5) y += (1.5 - 0.2 * j) * row[static_cast<size_t>(j)];
    row.push_back(y);
    rows.push_back(row);
  }
  return rows;
}

struct RandomCase {
  const char* name;
  unsigned seed;
  int n, m;
  double shared;
};

class RandomSets : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomSets, EverySizeIsTheBestOfThePlainEnumeration) {
  const RandomCase& c = GetParam();
  const Rows rows = Correlated(c.seed, c.n, c.m, c.shared);
  const BestSubsetsResult got = Search(rows);
  ExpectAgreement(rows, got);
}

const RandomCase kRandomCases[] = {
    {"Six_n12", 3, 12, 6, 0.3},
    {"Ten_n40", 5, 40, 10, 0.6},
    {"Fourteen_n60", 7, 60, 14, 0.8},
    {"Sixteen_n100", 11, 100, 16, 0.5},
    {"Twenty_n200", 13, 200, 20, 0.7},
    {"Twelve_n8_FewObservations", 17, 8, 12, 0.4},
    {"Eighteen_n50_Weak", 19, 50, 18, 0.0},
};

// Hundreds of small sets, each seed choosing its size, its observations
// (down to fewer than its variables), how closely its predictors follow one
// factor, and faults: a y of noise alone, a pair below the tolerance, an
// exact linear combination. Among them are the sets on which a bound that
// kept a candidate too long, and one carried through too many sweeps of
// near-singular sets, once lost the best subset.
TEST(BestSubsets, ManySmallSetsOfEveryKind) {
  struct Family {
    unsigned first, last, scale;
    int m0, mSpan, n0, nSpan;
    double shared[3];
  };
  const Family families[] = {{100, 450, 1, 6, 9, 10, 40, {0.99, 0.9, 0.3}},
                             {5000, 5200, 7, 8, 9, 8, 23, {0.999, 0.95, 0.5}}};
  for (const Family& f : families) {
    for (unsigned seed = f.first; seed < f.last; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      const int m = f.m0 + static_cast<int>(seed % static_cast<unsigned>(f.mSpan));
      const int n = f.n0 + static_cast<int>(seed % static_cast<unsigned>(f.nSpan));
      Rows rows = Correlated(seed * f.scale, n, m, f.shared[seed % 3]);
      std::mt19937_64 random(seed);
      std::normal_distribution<double> normal;
      auto fault = [&](unsigned every, auto change) {
        if (seed % every == 0) {
          for (auto& row : rows) change(row);
        }
      };
      fault(4, [&](std::vector<double>& row) { row.back() = normal(random); });
      fault(5, [&](std::vector<double>& row) { row[1] = row[0] + 1e-4 * normal(random); });
      fault(7, [&](std::vector<double>& row) { row[2] = row[0] + row[3]; });
      ExpectAgreement(rows, Search(rows));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeded, RandomSets, ::testing::ValuesIn(kRandomCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties: every column is one of an orthogonal +-1 design, so a subset's R^2 is
// the sum of its squared correlations with y; x3 is x1 again and x4, x5, x6
// have equal effects, so several subsets fit equally well.
TEST(BestSubsets, TiesGoToTheLowestVariableNumbers) {
  Rows rows;
  auto level = [](int r, int bit) { return (r & bit) ? 1.0 : -1.0; };
  for (int r = 0; r < 64; ++r) {
    const double x1 = level(r, 8), x2 = level(r, 16), x4 = level(r, 1), x5 = level(r, 2),
                 x6 = level(r, 4), e = level(r, 32);
    const double y = 2 * x1 + x4 + x5 + x6 + 0.5 * x2 + 0.3 * e;
    rows.push_back({x1, x2, x1, x4, x5, x6, y});
  }
  const BestSubsetsResult got = Search(rows);
  ExpectAgreement(rows, got);
  EXPECT_EQ(SubsetText(got.ofSize(1).variables), "1");      // not 3
  EXPECT_EQ(SubsetText(got.ofSize(2).variables), "1 4");    // not 1 5, 1 6, 3 4
  EXPECT_EQ(SubsetText(got.ofSize(3).variables), "1 4 5");  // not 1 4 6, 3 4 5, ...
}

// x2 follows x1 within a tolerance of about 1e-6 and x4 follows x3 within
// about 0.02: no subset holds x1 and x2 together, x3 and x4 may.
TEST(BestSubsets, ThePairBelowTheToleranceNeverMeets) {
  std::mt19937_64 random(29);
  std::normal_distribution<double> normal;
  Rows rows;
  for (int r = 0; r < 60; ++r) {
    const double x1 = normal(random), x3 = normal(random), x5 = normal(random);
    const double x2 = x1 + 1e-3 * normal(random);
    const double x4 = x3 + 0.15 * normal(random);
    const double y = 3 * x1 - 2.9 * x2 + x3 - x4 + 0.4 * x5 + 0.05 * normal(random);
    rows.push_back({x1, x2, x3, x4, x5, normal(random), y});
  }
  const BestSubsetsResult got = Search(rows);
  ExpectAgreement(rows, got);
  for (int k = 1; k <= got.largestSize; ++k) {
    EXPECT_NE(got.ofSize(k).variables & 3U, 3U) << "size " << k;
  }
  EXPECT_EQ(got.largestSize, 5);  // six variables, one of the pair left out
}

// y is exactly 2.385 x2 - x4: from size 2 on every fit holding both is
// perfect, and the lowest numbers win among them.
TEST(BestSubsets, APerfectFitTiesWithEveryLargerOne) {
  std::mt19937_64 random(31);
  std::normal_distribution<double> normal;
  Rows rows;
  for (int r = 0; r < 20; ++r) {
    std::vector<double> row;
    for (int j = 0; j < 7; ++j) row.push_back(std::round(100 * normal(random)) / 8);
    row.push_back(2.385 * row[1] - row[3]);
    rows.push_back(row);
  }
  const BestSubsetsResult got = Search(rows);
  ASSERT_EQ(got.largestSize, 7);
  EXPECT_TRUE(got.complete);
  EXPECT_EQ(SubsetText(got.ofSize(2).variables), "2 4");
  EXPECT_EQ(SubsetText(got.ofSize(3).variables), "1 2 4");
  EXPECT_EQ(SubsetText(got.ofSize(5).variables), "1 2 3 4 5");
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(got.ofSize(k).unexplained, 0) << "size " << k;
  EXPECT_GT(got.ofSize(1).unexplained, 0.01);
}

TEST(BestSubsets, AConstantVariableIsNoCandidate) {
  Rows rows = Correlated(37, 30, 5, 0.4);
  for (auto& row : rows) row[2] = 4.5;
  const BestSubsetsResult got = Search(rows);
  ExpectAgreement(rows, got);
  EXPECT_EQ(got.largestSize, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(got.ofSize(k).variables & 4U, 0U);
}

TEST(BestSubsets, TooFewObservationsLeaveNoSize) {
  const Rows rows = {{1, 2, 3}, {2, 1, 5}};
  const BestSubsetsResult got = Search(rows);
  EXPECT_EQ(got.largestSize, 0);
  EXPECT_TRUE(got.complete);
}

// A budget far too small: the search stops, says so at the sizes it could
// not settle, and what it reports is still a qualifying subset with its
// true R^2 (and the best wherever it says proven).
TEST(BestSubsets, ATinyBudgetIsHonest) {
  const Rows rows = Correlated(41, 200, 20, 0.7);
  const Enumeration want = Enumerator(rows).run();
  for (uint64_t budget : {uint64_t{1}, uint64_t{40}, uint64_t{100}}) {
    SCOPED_TRACE("budget " + std::to_string(budget));
    const BestSubsetsResult got = Search(rows, budget);
    EXPECT_FALSE(got.complete);
    // Past the budget only the first path down and a last look at the
    // children left on the path, at most depth times width pivots.
    EXPECT_LT(got.pivots, budget + 20 * 20 + 2 * 20);
    int unproven = 0;
    for (int k = 1; k <= got.largestSize; ++k) unproven += got.ofSize(k).proven ? 0 : 1;
    EXPECT_GT(unproven, 0);
    ExpectAgreement(want, rows, got, false);
  }
}

// The reference data sets: the polynomials as X_j = x^j, Longley's columns as
// they are. Beside the enumeration, the R^2 of each best subset is the
// independent QR fit's in reference_fits.csv.
struct ReferenceSet {
  const char* name;
  const char* file;
  int powers;  // 0: the columns as they are
};

const ReferenceSet kReferenceSets[] = {
    {"longley", "longley.dat", 0},   {"norris", "norris.dat", 1},
    {"pontius", "pontius.dat", 2},   {"wampler1", "wampler1.dat", 5},
    {"wampler2", "wampler2.dat", 5}, {"wampler3", "wampler3.dat", 5},
    {"wampler4", "wampler4.dat", 5}, {"wampler5", "wampler5.dat", 5},
};

class ReferenceSets : public ::testing::TestWithParam<ReferenceSet> {};

// Records of the observation file (dependent value first) as x_1 .. x_m, y.
Rows ReadReference(const ReferenceSet& set) {
  Rows rows;
  for (const std::vector<double>& values : test::ReadReferenceObservations(set.file)) {
    std::vector<double> row;
    if (set.powers > 0) {
      for (int j = 1; j <= set.powers; ++j) row.push_back(std::pow(values[1], j));
    } else {
      row.assign(values.begin() + 1, values.end());
    }
    row.push_back(values[0]);
    rows.push_back(row);
  }
  return rows;
}

std::map<std::string, double> ReferenceRSquared(const std::string& name) {
  std::ifstream in(std::string(REGSTEP_REFERENCE_DIR) + "/reference_fits.csv");
  std::map<std::string, double> out;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, ',')) fields.push_back(field);
    if (fields[0] == name) out[fields[1]] = std::stod(fields[9]);
  }
  return out;
}

TEST_P(ReferenceSets, TheBestOfEverySizeAgreesWithTheEnumerationAndTheQrFit) {
  const ReferenceSet& set = GetParam();
  const Rows rows = ReadReference(set);
  ASSERT_FALSE(rows.empty());
  const BestSubsetsResult got = Search(rows);
  ExpectAgreement(rows, got);
  const auto reference = ReferenceRSquared(set.name);
  for (int k = 1; k <= got.largestSize; ++k) {
    const std::string subset = SubsetText(got.ofSize(k).variables);
    ASSERT_EQ(reference.count(subset), 1u) << subset;
    EXPECT_NEAR(1 - got.ofSize(k).unexplained, reference.at(subset), 1e-12) << subset;
  }
}

INSTANTIATE_TEST_SUITE_P(DataSets, ReferenceSets, ::testing::ValuesIn(kReferenceSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep
