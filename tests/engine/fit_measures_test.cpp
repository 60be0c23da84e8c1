// The measures of fit and the t, F and normal probabilities against known
// values: the quantiles and tail probabilities are R 4.2's (qt, qf, qnorm,
// pt, pf, printed with 17 significant digits), each held to 1e-12 relative.
#include "engine/fit_measures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace regstep {
namespace {

constexpr double kRelative = 1e-12;

void ExpectRelative(double got, double want, const char* what) {
  EXPECT_LE(std::fabs(got - want), kRelative * std::fabs(want))
      << what << ": got " << got << ", want " << want;
}

TEST(Distributions, QuantilesAndTheirTailsAreTheTablesOnes) {
  struct TCase {
    double q, df, quantile;
  };
  const TCase tCases[] = {
      {0.975, 10, 2.2281388519862739},
      {0.995, 5, 4.0321429835552287},
      {0.975, 1, 12.706204736174694},
      {0.9, 30, 1.3104150253913955},
  };
  for (const TCase& c : tCases) {
    ExpectRelative(TQuantile(c.q, c.df), c.quantile, "t quantile");
    ExpectRelative(TwoSidedTProbability(c.quantile, c.df), 2 * (1 - c.q), "two-sided t");
    ExpectRelative(TwoSidedTProbability(-c.quantile, c.df), 2 * (1 - c.q), "two-sided -t");
  }
  struct FCase {
    double q, df1, df2, quantile;
  };
  const FCase fCases[] = {
      {0.95, 1, 10, 4.9646027437307101},
      {0.95, 3, 20, 3.0983912121407795},
      {0.99, 5, 7, 7.4604354929892613},
  };
  for (const FCase& c : fCases) {
    ExpectRelative(UpperFProbability(c.quantile, c.df1, c.df2), 1 - c.q, "upper F");
  }
  ExpectRelative(NormalQuantile(0.975), 1.9599639845400536, "normal 0.975");
  ExpectRelative(NormalQuantile(0.995), 2.5758293035488999, "normal 0.995");
  ExpectRelative(NormalQuantile(0.1), -1.2815515655446008, "normal 0.1");
}

TEST(Distributions, SmallTailsKeepTheirDigits) {
  ExpectRelative(TwoSidedTProbability(3, 12), 0.011066695686033677, "2 pt(-3, 12)");
  ExpectRelative(TwoSidedTProbability(40, 5), 1.8411962171772952e-07, "2 pt(-40, 5)");
  ExpectRelative(UpperFProbability(4.5, 2, 15), 0.029451005721170258, "pf(4.5, 2, 15)");
  ExpectRelative(UpperFProbability(100, 4, 40), 2.8512550466449283e-20, "pf(100, 4, 40)");
}

// What cannot be formed is NaN (an empty field), never a number.
TEST(Distributions, UndefinedArgumentsGiveNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(TwoSidedTProbability(2, 0)));
  EXPECT_TRUE(std::isnan(TwoSidedTProbability(inf, 5)));
  EXPECT_TRUE(std::isnan(TwoSidedTProbability(nan, 5)));
  EXPECT_TRUE(std::isnan(UpperFProbability(-1, 1, 5)));
  EXPECT_TRUE(std::isnan(UpperFProbability(inf, 1, 5)));
  EXPECT_TRUE(std::isnan(UpperFProbability(3, 1, 0)));
  EXPECT_TRUE(std::isnan(TQuantile(1, 5)));
  EXPECT_TRUE(std::isnan(NormalQuantile(0)));
}

// The formulas, on figures worked by hand: n = 20, p = 3, RSS = 5,
// TSS = 25, s^2 of the fullest regression 0.25.
TEST(FitMeasures, FormulasOfRAndOfMallows) {
  const double r2 = RSquared(5, 25);
  EXPECT_DOUBLE_EQ(r2, 0.8);
  EXPECT_DOUBLE_EQ(AdjustedRSquared(r2, 20, 3), 1 - 0.2 * 19 / 16);
  EXPECT_DOUBLE_EQ(Aic(5, 20, 3), 20 * std::log(0.25) + 8);
  EXPECT_DOUBLE_EQ(Bic(5, 20, 3), 20 * std::log(0.25) + std::log(20.0) * 4);
  EXPECT_DOUBLE_EQ(MallowsCp(5, 0.25, 20, 3), 20 - 20 + 8);
  // A perfect fit has no logarithm; no degrees of freedom, no adjustment.
  EXPECT_TRUE(std::isnan(Aic(0, 20, 3)));
  EXPECT_TRUE(std::isnan(Bic(0, 20, 3)));
  EXPECT_TRUE(std::isnan(AdjustedRSquared(r2, 4, 3)));
  EXPECT_TRUE(std::isnan(RSquared(1, 0)));
  EXPECT_TRUE(std::isnan(MallowsCp(5, 0, 20, 3)));
}

}  // namespace
}  // namespace regstep
