// The fits of the data as fitted against an independent computation: the
// least-squares fit of the raw observations with their column of ones, by
// Gauss-Jordan on the normal equations in 50-digit arithmetic
// (Boost.Multiprecision), on generated data with 1 to 8 decimals, values
// near 1e-30, 1e-5 and 1e30, and an offset of 1e8. The normal equations
// square the condition number; 50 digits leave more than 30 of them here.
#include "results/fitted_data.hpp"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "results/step_figures.hpp"

namespace regstep {
namespace {

using Exact = boost::multiprecision::cpp_bin_float_50;
using Matrix = std::vector<std::vector<Exact>>;

struct Generated {
  const char* name;
  double scale;   // of every value
  double offset;  // added to every independent value
  int decimals;   // the values are rounded to so many (0: not rounded)
};

const Generated kGenerated[] = {
    {"decimals1", 1, 0, 1},   {"decimals2", 1, 0, 2},   {"decimals3", 1, 0, 3},
    {"decimals4", 1, 0, 4},   {"decimals5", 1, 0, 5},   {"decimals6", 1, 0, 6},
    {"decimals7", 1, 0, 7},   {"decimals8", 1, 0, 8},   {"near1em30", 1e-30, 0, 0},
    {"near1em5", 1e-5, 0, 0}, {"offset1e8", 1, 1e8, 0}, {"near1e30", 1e30, 0, 0},
};

// n observations of X_1..X_3 and y = 1 + 2 X_1 - X_2 + 0.5 X_3 + noise.
FittedData Generate(const Generated& g, int n) {
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> uniform(0, 10), noise(-1, 1);
  const auto round = [&](double v) {
    if (g.decimals == 0) return v;
    const double unit = std::pow(10.0, g.decimals);
    return std::nearbyint(v * unit) / unit;
  };
  FittedData data;
  data.clear(4);
  for (int k = 1; k <= n; ++k) {
    ModelRecord model;
    double y = 1;
    const double weights[] = {2, -1, 0.5};
    for (int i = 1; i <= 3; ++i) {
      const double u = round(uniform(random));
      model.X(i) = u * g.scale + g.offset;
      y += weights[i - 1] * u;
    }
    model.X(4) = round(y + noise(random)) * g.scale;
    data.add(k * 2, model);  // records 2, 4, 6, ...: a record is not a row
  }
  return data;
}

struct Direct {
  std::vector<Exact> estimate, residual, leverage;
  Exact rss;
};

// The fit on X_1..X_3 with the constant: (X'X)^-1 by Gauss-Jordan.
Direct DirectFit(const FittedData& data) {
  const int n = data.n(), m = 4;
  const auto column = [&](int k, int c) { return c == 0 ? Exact(1) : Exact(data.value(k, c)); };
  Matrix g(m, std::vector<Exact>(2 * m + 1, Exact(0)));
  for (int k = 1; k <= n; ++k) {
    for (int a = 0; a < m; ++a) {
      for (int b = 0; b < m; ++b) g[a][b] += column(k, a) * column(k, b);
      g[a][m] += column(k, a) * Exact(data.value(k, 4));
    }
  }
  for (int a = 0; a < m; ++a) g[a][m + 1 + a] = 1;
  for (int c = 0; c < m; ++c) {
    int best = c;
    for (int r = c + 1; r < m; ++r) {
      if (abs(g[r][c]) > abs(g[best][c])) best = r;
    }
    std::swap(g[c], g[best]);
    const Exact pivot = g[c][c];
    for (Exact& v : g[c]) v /= pivot;
    for (int r = 0; r < m; ++r) {
      if (r == c) continue;
      const Exact factor = g[r][c];
      for (int j = 0; j < 2 * m + 1; ++j) g[r][j] -= factor * g[c][j];
    }
  }
  Direct d;
  d.rss = 0;
  for (int k = 1; k <= n; ++k) {
    Exact e = 0, h = 0;
    for (int a = 0; a < m; ++a) {
      e += g[a][m] * column(k, a);
      for (int b = 0; b < m; ++b) h += column(k, a) * g[a][m + 1 + b] * column(k, b);
    }
    d.estimate.push_back(e);
    d.residual.push_back(Exact(data.value(k, 4)) - e);
    d.leverage.push_back(h);
    d.rss += d.residual.back() * d.residual.back();
  }
  return d;
}

void ExpectRelative(double got, const Exact& want, double relative, const std::string& what) {
  const double w = static_cast<double>(want);
  EXPECT_LE(std::fabs(got - w), relative * std::fabs(w))
      << what << ": got " << got << ", want " << w;
}

class GeneratedFits : public ::testing::TestWithParam<Generated> {};

TEST_P(GeneratedFits, AgreeWithA50DigitFitOfTheRawObservations) {
  const Generated& g = GetParam();
  const int n = 15;
  const FittedData data = Generate(g, n);
  const Direct want = DirectFit(data);
  const FittedData::Fit fit = data.fit(0b111);
  ASSERT_EQ(fit.p, 3);
  ExpectRelative(fit.rss, want.rss, 1e-11, "RSS");
  // The same from the correlations alone, and the total sum of squares.
  ExpectRelative(data.rss(0b111), want.rss, 1e-11, "RSS of the set alone");
  Exact ybar = 0, tss = 0;
  for (int k = 1; k <= n; ++k) ybar += Exact(data.value(k, 4));
  ybar /= n;
  for (int k = 1; k <= n; ++k)
    tss += (Exact(data.value(k, 4)) - ybar) * (Exact(data.value(k, 4)) - ybar);
  ExpectRelative(data.tss(), tss, 1e-14, "TSS");
  // SE on n - p - 1 degrees of freedom, and the leave-one-out SE.
  const int df = n - 4;
  const Exact s2 = want.rss / df;
  const double se = std::sqrt(fit.rss / df);
  long double leverages = 0;
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE("observation " + std::to_string(k));
    const auto i = static_cast<size_t>(k - 1);
    const Exact h = want.leverage[i], e = want.residual[i];
    leverages += fit.leverage[i];
    // The estimate is y-bar plus the fitted deviation: held to the scale
    // of y, which its terms have.
    EXPECT_LE(
        std::fabs(fit.estimate[i] - static_cast<double>(want.estimate[i])),
        4e-15 * (std::fabs(static_cast<double>(want.estimate[i])) + std::fabs(data.value(k, 4))))
        << "estimate";
    // The residual is a difference: held to its size and y's.
    EXPECT_LE(std::fabs(fit.residual[i] - static_cast<double>(e)),
              1e-12 * std::fabs(static_cast<double>(e)) + 1e-17 * std::fabs(data.value(k, 4)))
        << "residual";
    ExpectRelative(fit.leverage[i], h, 1e-12, "leverage");

    const ResidualRecord r = ResidualOf(data, fit, k, se);
    EXPECT_EQ(r.record, 2 * k);
    EXPECT_EQ(r.observation, k);
    const Exact rs = e / sqrt(s2 * (1 - h));
    const Exact sOut2 = (df * s2 - e * e / (1 - h)) / (df - 1);
    const Exact rt = e / sqrt(sOut2 * (1 - h));
    ExpectRelative(r.studentized, rs, 1e-10, "rstandard");
    ExpectRelative(r.rstudent, rt, 1e-10, "rstudent");
    ExpectRelative(r.cooksDistance, rs * rs * h / (4 * (1 - h)), 1e-10, "Cook's D");
    ExpectRelative(r.dffits, rt * sqrt(h / (1 - h)), 1e-10, "DFFITS");
    ExpectRelative(r.pressResidual, e / (1 - h), 1e-10, "PRESS residual");
  }
  // The trace of the hat matrix is p + 1.
  EXPECT_NEAR(static_cast<double>(leverages), 4.0, 4e-9);
}

// From step to step the leverages are updated, not formed again: a walk of
// entries and deletions agrees with each set fitted afresh.
TEST_P(GeneratedFits, StepByStepAgreesWithEachSetFittedAfresh) {
  const FittedData walked = Generate(GetParam(), 15);
  for (const uint64_t set : {0b001u, 0b011u, 0b111u, 0b110u, 0b100u, 0b000u, 0b010u}) {
    SCOPED_TRACE("set " + std::to_string(set));
    const FittedData fresh = Generate(GetParam(), 15);
    const FittedData::Fit a = walked.fit(set), b = fresh.fit(set);
    for (size_t i = 0; i < a.leverage.size(); ++i) {
      EXPECT_NEAR(a.leverage[i], b.leverage[i], 1e-14 * b.leverage[i]);
      EXPECT_NEAR(a.residual[i], b.residual[i],
                  1e-13 * (std::fabs(b.residual[i]) + std::fabs(b.estimate[i])));
    }
    EXPECT_NEAR(a.rss, b.rss, 1e-13 * b.rss);
  }
}

INSTANTIATE_TEST_SUITE_P(Data, GeneratedFits, ::testing::ValuesIn(kGenerated),
                         [](const ::testing::TestParamInfo<Generated>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep
