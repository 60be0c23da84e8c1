// Seeded random properties of the stepwise engine: on random models and data
// (constant and duplicated columns, tiny and huge magnitudes, large means,
// exact fits) the stepping ends, never enters a candidate whose pivot is at
// or below the tolerance, and every reported step agrees with an independent
// least-squares fit of the same subset; and whole runs print no "nan"/"inf".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/accumulators.hpp"
#include "engine/stepwise.hpp"
#include "model/records.hpp"
#include "support/session.hpp"
#include "support/text_checks.hpp"

namespace regstep {
namespace {

using Real = long double;
using Column = std::vector<double>;

// Columns 1..nv of n observations; the last is the dependent variable.
struct DataSet {
  int n = 0;
  std::vector<Column> x;  // x[i-1][obs]
};

// A column of one of several kinds, drawn from the generator.
Column RandomColumn(std::mt19937_64& random, int n, const std::vector<Column>& earlier) {
  std::normal_distribution<double> normal(0.0, 1.0);
  std::uniform_int_distribution<int> kind(0, 9);
  const double scales[] = {1e-6, 1e-3, 1.0, 2.385, 1e3, 1e6};
  const double scale = scales[std::uniform_int_distribution<int>(0, 5)(random)];
  const double offsets[] = {0.0, 1.0, 1e3, 1e5};
  const double offset = offsets[std::uniform_int_distribution<int>(0, 3)(random)] * scale;
  Column column(static_cast<size_t>(n));
  const int k = kind(random);
  if (k == 0) {  // constant
    for (double& v : column) v = offset + scale;
  } else if (k == 1 && !earlier.empty()) {  // a copy (or a multiple) of an earlier column
    const Column& source = earlier[random() % earlier.size()];
    const double factor = (random() % 2) ? 1.0 : -3.5;
    for (int o = 0; o < n; ++o) column[o] = factor * source[o];
  } else if (k == 2 && earlier.size() >= 2) {  // an exact combination of two earlier ones
    const Column& a = earlier[random() % earlier.size()];
    const Column& b = earlier[random() % earlier.size()];
    for (int o = 0; o < n; ++o) column[o] = 2.0 * a[o] - 0.5 * b[o] + offset;
  } else if (k == 3) {  // two levels only
    for (double& v : column) v = offset + scale * static_cast<double>(random() % 2);
  } else {
    for (double& v : column) v = offset + scale * normal(random);
  }
  return column;
}

DataSet RandomDataSet(std::mt19937_64& random) {
  DataSet data;
  data.n = std::uniform_int_distribution<int>(2, 30)(random);
  const int nv = std::uniform_int_distribution<int>(2, 9)(random);
  std::normal_distribution<double> normal(0.0, 1.0);
  for (int i = 1; i < nv; ++i) data.x.push_back(RandomColumn(random, data.n, data.x));
  // The dependent variable: a combination of some independents plus noise
  // (none at all for an exact fit), or a column of its own.
  Column y(static_cast<size_t>(data.n));
  const int yKind = static_cast<int>(random() % 4);
  const double noise = yKind == 0 ? 0.0 : (yKind == 1 ? 1e-3 : 1.0);
  for (int o = 0; o < data.n; ++o) {
    double v = 7.25 + noise * normal(random);
    if (yKind != 3) {
      for (size_t i = 0; i < data.x.size(); i += 2) v += (1.5 + i) * data.x[i][o];
    }
    y[o] = v;
  }
  if (yKind == 3 && random() % 4 == 0) y = RandomColumn(random, data.n, data.x);
  data.x.push_back(y);
  return data;
}

// The independent fit of y on the columns in subset (1-based), with a
// constant: centred columns scaled to unit length, modified Gram-Schmidt in
// long double, back substitution. kappa is ||R||_F ||R^-1||_F of the scaled
// problem, an upper bound of its 2-norm condition.
struct Fit {
  std::vector<Real> b;  // in subset order
  Real constant = 0;
  Real rss = 0;
  Real kappa = 0;
  bool ok = false;
};

Fit IndependentFit(const DataSet& data, const std::vector<int>& subset) {
  const int n = data.n;
  const int p = static_cast<int>(subset.size());
  const int y = static_cast<int>(data.x.size());
  // Deviations are taken about the first value, (x - x_1) - mean(x - x_1):
  // the mean itself of values near 1e8 cannot be held closer than 1e-11,
  // and a common error delta in the deviations adds n delta^2 to the
  // residual sum of squares of a fit whose spread is 1e-6.
  auto shiftedMean = [&](int i) {
    Real s = 0;
    for (int o = 0; o < n; ++o) s += data.x[i - 1][o] - static_cast<Real>(data.x[i - 1][0]);
    return s / n;
  };
  auto mean = [&](int i) { return data.x[i - 1][0] + shiftedMean(i); };
  auto deviation = [&](int i, int o, Real shifted) {
    return (data.x[i - 1][o] - static_cast<Real>(data.x[i - 1][0])) - shifted;
  };
  std::vector<Real> shifts(p);
  std::vector<std::vector<Real>> q(p, std::vector<Real>(n));
  std::vector<Real> norms(p), means(p);
  for (int j = 0; j < p; ++j) {
    means[j] = mean(subset[j]);
    shifts[j] = shiftedMean(subset[j]);
    Real s = 0;
    for (int o = 0; o < n; ++o) {
      q[j][o] = deviation(subset[j], o, shifts[j]);
      s += q[j][o] * q[j][o];
    }
    norms[j] = std::sqrt(s);
    if (!(norms[j] > 0)) return {};
    for (int o = 0; o < n; ++o) q[j][o] /= norms[j];
  }
  std::vector<std::vector<Real>> r(p, std::vector<Real>(p, 0));
  for (int j = 0; j < p; ++j) {
    for (int pass = 0; pass < 2; ++pass) {  // twice is enough
      for (int i = 0; i < j; ++i) {
        Real d = 0;
        for (int o = 0; o < n; ++o) d += q[i][o] * q[j][o];
        r[i][j] += d;
        for (int o = 0; o < n; ++o) q[j][o] -= d * q[i][o];
      }
    }
    Real s = 0;
    for (int o = 0; o < n; ++o) s += q[j][o] * q[j][o];
    r[j][j] = std::sqrt(s);
    if (!(r[j][j] > 0)) return {};
    for (int o = 0; o < n; ++o) q[j][o] /= r[j][j];
  }
  // R^-1, upper triangular, for the condition.
  std::vector<std::vector<Real>> inv(p, std::vector<Real>(p, 0));
  for (int j = 0; j < p; ++j) {
    inv[j][j] = 1 / r[j][j];
    for (int i = j - 1; i >= 0; --i) {
      Real s = 0;
      for (int k = i + 1; k <= j; ++k) s += r[i][k] * inv[k][j];
      inv[i][j] = -s / r[i][i];
    }
  }
  Real fr = 0, fi = 0;
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) fr += r[i][j] * r[i][j], fi += inv[i][j] * inv[i][j];
  Fit fit;
  fit.kappa = std::sqrt(fr * fi);
  const Real ybar = mean(y);
  std::vector<Real> yc(n);
  const Real yShift = shiftedMean(y);
  for (int o = 0; o < n; ++o) yc[o] = deviation(y, o, yShift);
  std::vector<Real> qty(p);
  for (int j = 0; j < p; ++j) {
    Real d = 0;
    for (int o = 0; o < n; ++o) d += q[j][o] * yc[o];
    qty[j] = d;
  }
  std::vector<Real> c(p);
  for (int i = p - 1; i >= 0; --i) {
    Real s = qty[i];
    for (int k = i + 1; k < p; ++k) s -= r[i][k] * c[k];
    c[i] = s / r[i][i];
  }
  fit.b.resize(p);
  fit.constant = ybar;
  for (int j = 0; j < p; ++j) {
    fit.b[j] = c[j] / norms[j];
    fit.constant -= fit.b[j] * means[j];
  }
  for (int o = 0; o < n; ++o) {
    Real e = yc[o];
    for (int j = 0; j < p; ++j) e -= fit.b[j] * deviation(subset[j], o, shifts[j]);
    fit.rss += e * e;
  }
  fit.ok = true;
  return fit;
}

// S_ii = sum (x - x-bar)^2, about the first value: sum d^2 - (sum d)^2 / n.
Real SumOfSquares(const DataSet& data, int i) {
  const Real first = data.x[i - 1][0];
  Real s = 0, ss = 0;
  for (int o = 0; o < data.n; ++o) {
    const Real d = data.x[i - 1][o] - first;
    s += d;
    ss += d * d;
  }
  return ss - s * s / data.n;
}

// Subsets whose scaled condition passes this are beyond what the engine's
// double correlations can resolve (their error grows as kappa^2 times the
// double precision 2.2e-16); they are counted and not compared.
constexpr Real kCondition = 1e6;
// Agreement of the standardised coefficients b_j s_j / s_y, and of the
// unexplained share RSS / S_yy: 1e-12, plus 100 units of double precision
// times kappa^2 for the subset itself, plus as much again for every sweep so
// far divided by the smallest pivot swept on (each sweep divides the rounding
// of the whole matrix by its pivot, and the path may have passed through
// near-collinear subsets; the tolerance keeps pivots above 0.001).
Real Allowed(Real kappa, int sweeps, double smallestPivot) {
  constexpr Real kUnits = 100 * 2.2e-16L;
  return 1e-12L + kUnits * kappa * kappa + kUnits * sweeps / smallestPivot;
}

TEST(EngineProperties, RandomModelsEndAgreeWithAnIndependentFitAndNeverPivotBelowTolerance) {
  std::mt19937_64 random(19810412);
  constexpr int kCases = 4000;
  long steps = 0, compared = 0, skipped = 0, entries = 0;
  for (int c = 0; c < kCases; ++c) {
    const DataSet data = RandomDataSet(random);
    const int nv = static_cast<int>(data.x.size());
    SCOPED_TRACE("case " + std::to_string(c) + ", n " + std::to_string(data.n) + ", NV " +
                 std::to_string(nv));
    Accumulators accumulators;
    accumulators.clear(nv);
    ModelRecord model;
    for (int o = 0; o < data.n; ++o) {
      for (int i = 1; i <= nv; ++i) model.X(i) = data.x[i - 1][o];
      accumulators.add(model);
    }
    SummaryStatistics summary;
    WorkingMatrix A;
    if (!ComputeSummary(accumulators, summary, A)) {
      EXPECT_LT(data.n, 2);
      continue;
    }
    const double fins[] = {0.0, 0.5, 1.0, 4.2, 50.0};
    const double fin = fins[random() % 5];
    const double fout = fins[random() % 5] * 0.95;
    Stepwise stepwise(summary, A, fin, fout);
    const Real syy = SumOfSquares(data, nv);
    int taken = 0;
    int sweeps = 0;
    double smallestPivot = 1.0;
    for (;; ++taken) {
      ASSERT_LT(taken, kMaxSetsSeen + 8) << "the stepping does not end";
      const WorkingMatrix before = A;
      const StepRecord& record = stepwise.step();
      ++steps;
      if (record.outcome == StepOutcome::kEntered) {
        ++entries;
        EXPECT_GT(before(record.variable, record.variable), kToleranceLimit)
            << "entered X" << record.variable;
      }
      if (record.outcome == StepOutcome::kDeleted) {
        EXPECT_GT(before(record.variable, record.variable), 0.0);
      }
      if (record.outcome == StepOutcome::kEntered || record.outcome == StepOutcome::kDeleted) {
        ++sweeps;
        const double pivot = std::fabs(before(record.variable, record.variable));
        smallestPivot = std::min(smallestPivot, std::min(pivot, 1.0 / pivot));
      }
      const StepStatistics& st = record.statistics;
      if (record.reported && syy > 0) {
        std::vector<int> subset;
        for (int j = 0; j < st.p; ++j) subset.push_back(st.inRegression[j].variable);
        const Fit fit = IndependentFit(data, subset);
        if (!fit.ok || fit.kappa > kCondition) {
          ++skipped;
        } else {
          ++compared;
          const Real allowed = Allowed(fit.kappa, sweeps, smallestPivot);
          const Real sy = std::sqrt(syy);
          Real constantScale = std::fabs(static_cast<Real>(summary.mean(nv)));
          for (int j = 0; j < st.p; ++j) {
            const int v = subset[j];
            const Real sj = std::sqrt(SumOfSquares(data, v));
            const Real got = st.inRegression[j].coefficient;
            ASSERT_TRUE(std::isfinite(static_cast<double>(got)));
            EXPECT_LE(std::fabs(got - fit.b[j]) * sj / sy, allowed)
                << "X" << v << " got " << static_cast<double>(got) << " fit "
                << static_cast<double>(fit.b[j]) << " kappa " << static_cast<double>(fit.kappa);
            constantScale += sy / sj * std::fabs(static_cast<Real>(summary.mean(v)));
          }
          EXPECT_LE(std::fabs(st.constantTerm - fit.constant), allowed * constantScale + 1e-12L)
              << "constant term";
          if (record.outcome != StepOutcome::kPerfectFit) {
            // The unexplained share from the standard error of estimate:
            // SE^2 (n - p - 1) / S_yy = RSS / S_yy.
            const Real share =
                static_cast<Real>(st.standardError) * st.standardError * (data.n - st.p - 1) / syy;
            EXPECT_LE(std::fabs(share - fit.rss / syy), allowed) << "RSS";
          }
        }
      }
      if (record.outcome != StepOutcome::kEntered && record.outcome != StepOutcome::kDeleted) break;
    }
  }
  std::cout << "[ property ] " << kCases << " data sets, " << steps << " steps, " << entries
            << " entries; " << compared << " reported steps compared, " << skipped
            << " beyond the condition limit\n";
  EXPECT_GT(compared, kCases / 2);
}

TEST(EngineProperties, WholeRunsOnRandomDataPrintNoNanOrInf) {
  std::mt19937_64 random(20020315);
  constexpr int kRuns = 300;
  int clean = 0;
  for (int c = 0; c < kRuns; ++c) {
    DataSet data = RandomDataSet(random);
    const int nv = static_cast<int>(data.x.size());
    // The file holds 4 decimals and at most 11 digits: keep magnitudes the
    // observation file can carry.
    std::vector<std::string> lines;
    for (int o = 0; o < data.n; ++o) {
      std::string line;
      for (int i = 0; i < nv; ++i) {
        char text[64];
        const double v = std::fmod(data.x[i][o], 1e6);
        std::snprintf(text, sizeof text, " %.4f", v);
        line += text;
      }
      lines.push_back(line);
    }
    lines.push_back("-2 0");
    // One stored model moving R_i to X_i, the residual flag set; numbers
    // are tokens, so one blank between them serves.
    const std::string counts = std::to_string(nv);
    std::vector<std::string> models = {
        "1", "P",
        "1 " + counts + " " + counts + " " + counts + " 0 " + (random() % 2 ? "4.2 4.0" : "0 0")};
    for (int i = 1; i <= nv; ++i)
      models.push_back("   1   " + std::to_string(i) + "   " + std::to_string(i) + "   0");
    test::TempDir dir;
    test::PrepareFolder(dir, test::Crlf(lines));
    dir.write("model.dat", test::Crlf(models));
    // Preset file, printing, no zero-set deletion, table of residuals; the
    // stored model; then a repeat with FIN = FOUT = 0 and the end.
    const test::SessionResult result = test::RunSession(dir,
                                                        "12yyny"
                                                        "43"
                                                        "1\r"
                                                        "2\r"
                                                        "3\r");
    SCOPED_TRACE("run " + std::to_string(c));
    EXPECT_TRUE(result.status == 0 || result.status == 161) << result.transcript();
    EXPECT_FALSE(test::HasNanOrInf(result.transcript())) << result.transcript();
    EXPECT_FALSE(test::HasNanOrInf(result.printer)) << result.printer;
    EXPECT_FALSE(test::HasNanOrInf(dir.read("loads.dat")));
    clean += result.status == 0;
  }
  std::cout << "[ property ] " << kRuns << " whole runs, " << clean << " ended at End of Job\n";
}

}  // namespace
}  // namespace regstep
