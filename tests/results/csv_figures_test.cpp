// The results' CSV files of whole sessions on the reference data sets: the
// figures of every reported step against the independent least-squares fit
// of the same subset (tests/reference), and the residuals, leverages,
// studentized residuals and Cook's distances against a direct computation
// from the observations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/independent_fit.hpp"
#include "results/results_session.hpp"
#include "support/csv_reader.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

const fs::path kReferenceDir = fs::path(REGSTEP_REFERENCE_DIR);

// The reference fits keyed "dataset/1 3 4", and their coefficients keyed
// "dataset/1 3 4/3".
struct ReferenceTables {
  std::map<std::string, CsvRecord> fits, coefficients;
  ReferenceTables() {
    for (const CsvRecord& r : ParseCsv(ReadWhole(kReferenceDir / "reference_fits.csv"))) {
      fits[r.at("dataset") + "/" + r.at("subset")] = r;
    }
    for (const CsvRecord& r : ParseCsv(ReadWhole(kReferenceDir / "reference_coefficients.csv"))) {
      coefficients[r.at("dataset") + "/" + r.at("subset") + "/" + r.at("variable")] = r;
    }
  }
};

const ReferenceTables& Tables() {
  static const ReferenceTables tables;
  return tables;
}

// Within `relative` of want, or both not numbers.
void ExpectClose(double got, double want, double relative, const std::string& what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what << ": got " << got;
    return;
  }
  EXPECT_LE(std::fabs(got - want), relative * std::fabs(want))
      << what << ": got " << got << ", want " << want << ", relative "
      << std::fabs(got - want) / std::fabs(want);
}

std::vector<int> Variables(const std::string& list) {
  std::istringstream in(list);
  std::vector<int> v;
  int j;
  while (in >> j) v.push_back(j);
  return v;
}

std::string Key(const std::vector<int>& subset) {
  std::string key;
  for (size_t i = 0; i < subset.size(); ++i) key += (i ? " " : "") + std::to_string(subset[i]);
  return key;
}

// R^2 of a subset; the empty regression explains nothing.
double RSquared(const std::string& name, const std::vector<int>& subset) {
  if (subset.empty()) return 0;
  return std::stod(Tables().fits.at(name + "/" + Key(subset)).at("r_squared"));
}

// Every figure is held to 1e-12 relative, plus the error that the data's
// conditioning brings to a computation in double precision on the
// correlations:
//   5e-14 kappa  for the coefficients, beta and the leverages, kappa the
//                bound p * sum_j VIF_j of the condition number of the
//                subset's correlations (||R|| <= p, ||R^-1|| <= trace R^-1,
//                VIF_j = 1 / (1 - R_j^2) of each variable on the others),
//                found here from (X'X)^-1 of the direct fit; the constant
//                y-bar - sum b_j x-bar_j also carries its cancellation,
//                (|y-bar| + sum |b_j x-bar_j|) / |constant| times that;
//                both grow with tan(theta) = sqrt((1 - R^2) / R^2), theta
//                the angle between y and its fit, as least-squares
//                solutions do: kappa (1 + tan(theta)) is used;
//   1e-15 / A_yy more for the figures that divide by A_yy = 1 - R^2 (the
//                standard errors, t and F values, the studentized
//                residuals and Cook's distances).
// 1e-15 is a few units of the double precision 2.2e-16, the rounding of
// A_yy, a difference of numbers near 1; 5e-14 per unit of kappa covers the
// rounding of the correlations that every sweep carries forward (the
// polynomials of Wampler need 4e-14). On a well conditioned subset (the
// first steps of Longley, kappa about 5) the whole is about 1e-12.
constexpr double kRelative = 1e-12;
constexpr double kEpsilon = 1e-15;
constexpr double kPerConditioning = 5e-14;

struct Conditioning {
  double kappa = 1;         // p * sum VIF_j
  double ayy = 1;           // 1 - R^2
  double cancellation = 1;  // of the constant
  // The empty regression (R^2 = 0) has no coefficient to carry errors.
  double spread() const { return ayy < 1 ? kappa * (1 + std::sqrt(ayy / (1 - ayy))) : kappa; }
  double coefficients() const { return kRelative + kPerConditioning * spread(); }
  double overAyy() const { return coefficients() + kEpsilon / ayy; }
  double constant() const { return kRelative + kPerConditioning * spread() * cancellation; }
};

Conditioning ConditioningOf(const std::vector<std::vector<double>>& rows,
                            const std::vector<int>& subset, double rSquared) {
  Conditioning c;
  c.ayy = 1 - rSquared;
  if (subset.empty()) return c;
  const IndependentFit fit = FitSubset(rows, subset);
  const size_t yIndex = rows[0].size() - 1;
  long double vifs = 0, terms = 0, ybar = 0;
  for (const auto& row : rows) ybar += row[yIndex];
  ybar /= rows.size();
  for (size_t j = 0; j < subset.size(); ++j) {
    // VIF_j = ((X'X)^-1)_jj * sum (x_j - x-bar_j)^2
    const size_t column = static_cast<size_t>(subset[j] - 1);
    long double mean = 0, squares = 0;
    for (const auto& row : rows) mean += row[column];
    mean /= rows.size();
    for (const auto& row : rows) squares += (row[column] - mean) * (row[column] - mean);
    vifs += fit.inverse[j + 1][j + 1] * squares;
    terms += std::fabs(fit.coefficients[j] * mean);
  }
  c.kappa = static_cast<double>(subset.size() * vifs);
  c.cancellation = static_cast<double>((std::fabs(ybar) + terms) / std::fabs(fit.constant));
  return c;
}

class CsvFigures : public ::testing::TestWithParam<DataSet> {};

TEST_P(CsvFigures, EveryStepAgreesWithTheIndependentFitOfItsSubset) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  const auto rows = ModelRows(set);
  const int n = static_cast<int>(rows.size());
  double ybar = 0;
  for (const auto& row : rows) ybar += row.back() / n;

  for (const char* run : {"run-001", "run-002"}) {
    SCOPED_TRACE(run);
    const auto steps = ParseCsv(s.file(std::string(run) + "-steps.csv"));
    const auto coefficients = ParseCsv(s.file(std::string(run) + "-coefficients.csv"));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().at("action"), "end");
    size_t coefficientRow = 0;
    for (const CsvRecord& step : steps) {
      if (step.at("action") == "end") continue;
      const std::vector<int> subset = Variables(step.at("in_regression"));
      const std::string key = std::string(set.name) + "/" + Key(subset);
      SCOPED_TRACE("step " + step.at("step") + ", subset " + key);
      ASSERT_TRUE(Tables().fits.count(key));
      const CsvRecord& fit = Tables().fits.at(key);
      const int p = static_cast<int>(subset.size());
      const Conditioning c = ConditioningOf(rows, subset, Number(fit, "r_squared"));
      EXPECT_EQ(std::stoi(step.at("n")), n);
      EXPECT_EQ(std::stoi(step.at("p")), p);
      EXPECT_EQ(std::stoi(step.at("f_df1")), p);
      EXPECT_EQ(std::stoi(step.at("f_df2")), n - p - 1);
      struct Same {
        const char *ours, *theirs;
        double relative;
      };
      const Same same[] = {
          {"standard_error", "std_error_of_estimate", c.overAyy()},
          {"adjusted_standard_error", "adjusted_std_error", c.overAyy()},
          {"multiple_r", "multiple_r", c.coefficients()},
          {"adjusted_r", "adjusted_r", c.coefficients()},
          {"f_value", "overall_f", c.overAyy()},
          {"constant", "constant", c.constant()},
      };
      // Adjusted R is the root of 1 - (1 - R^2)(n - 1) / (n - p): none when
      // that is negative, which the file writes as an empty field.
      const double r2 = Number(fit, "r_squared");
      const bool noAdjustedR = 1 - (1 - r2) * (n - 1) / (n - p) < 0;
      for (const Same& f : same) {
        if (noAdjustedR && std::string(f.ours) == "adjusted_r") {
          EXPECT_TRUE(std::isnan(Number(step, f.ours)));
          continue;
        }
        ExpectClose(Number(step, f.ours), Number(fit, f.theirs), f.relative, f.ours);
      }
      ExpectClose(Number(step, "percent_error"), Number(fit, "std_error_of_estimate") / ybar * 100,
                  c.overAyy(), "percent_error");
      // The F of the action the step reports, from the R^2 of the subsets
      // before and after it.
      const int k = std::stoi(step.at("variable"));
      if (step.at("action") == "enter") {
        std::vector<int> before;
        for (int j : subset) {
          if (j != k) before.push_back(j);
        }
        // The reference R^2 carry 15 digits: their difference 1e-15.
        const double gain = r2 - RSquared(set.name, before);
        ExpectClose(Number(step, "f_to_enter_remove"), gain * (n - p - 1) / (1 - r2),
                    c.overAyy() + kEpsilon / gain, "F-to-enter");
      } else {
        std::vector<int> before = subset;
        before.push_back(k);
        std::sort(before.begin(), before.end());
        const double r2Before = RSquared(set.name, before);
        const Conditioning b = ConditioningOf(rows, before, r2Before);
        const double loss = r2Before - r2;
        ExpectClose(Number(step, "f_to_enter_remove"), -loss * (n - (p + 1) - 2) / (1 - r2Before),
                    b.overAyy() + kEpsilon / loss, "F-to-remove");
      }
      {
        // The constant: se = SE sqrt(((X'X)^-1)_00).
        ASSERT_LT(coefficientRow, coefficients.size());
        const CsvRecord& row = coefficients[coefficientRow++];
        EXPECT_EQ(row.at("step"), step.at("step"));
        EXPECT_EQ(row.at("term"), "constant");
        EXPECT_EQ(row.at("variable"), "");
        ExpectClose(Number(row, "coefficient"), Number(fit, "constant"), c.constant(), "constant");
        if (!subset.empty()) {
          const IndependentFit direct = FitSubset(rows, subset);
          const double se =
              direct.standardError * std::sqrt(static_cast<double>(direct.inverse[0][0]));
          ExpectClose(Number(row, "std_error"), se, c.overAyy() * c.cancellation,
                      "constant std_error");
        }
      }
      for (int j : subset) {
        ASSERT_LT(coefficientRow, coefficients.size());
        const CsvRecord& row = coefficients[coefficientRow++];
        EXPECT_EQ(row.at("term"), "X" + std::to_string(j));
        EXPECT_EQ(row.at("step"), step.at("step"));
        EXPECT_EQ(std::stoi(row.at("variable")), j);
        const CsvRecord& want = Tables().coefficients.at(key + "/" + std::to_string(j));
        const std::string name = "X" + std::to_string(j) + " ";
        for (const char* column : {"coefficient", "beta"}) {
          ExpectClose(Number(row, column), Number(want, column), c.coefficients(), name + column);
        }
        for (const char* column : {"std_error", "t_value"}) {
          ExpectClose(Number(row, column), Number(want, column), c.overAyy(), name + column);
        }
        // VIF_j = ((X'X)^-1)_jj sum (x_j - x-bar_j)^2, tolerance 1 / VIF.
        const IndependentFit direct = FitSubset(rows, subset);
        const size_t at =
            static_cast<size_t>(std::find(subset.begin(), subset.end(), j) - subset.begin());
        const size_t column = static_cast<size_t>(j - 1);
        long double mean = 0, squares = 0;
        for (const auto& r : rows) mean += r[column];
        mean /= n;
        for (const auto& r : rows) squares += (r[column] - mean) * (r[column] - mean);
        const double vif = static_cast<double>(direct.inverse[at + 1][at + 1] * squares);
        ExpectClose(Number(row, "vif"), vif, c.coefficients(), name + "vif");
        ExpectClose(Number(row, "tolerance"), 1 / vif, c.coefficients(), name + "tolerance");
        // The interval is centred on the coefficient (to the rounding of
        // its ends).
        const double low = Number(row, "ci_low_95"), high = Number(row, "ci_high_95");
        EXPECT_NEAR((low + high) / 2, Number(row, "coefficient"),
                    1e-15 * (std::fabs(low) + std::fabs(high)))
            << name << "interval";
      }
    }
    EXPECT_EQ(coefficientRow, coefficients.size());
  }
}

// The rows with x_j as the dependent variable (the others as they are).
std::vector<std::vector<double>> WithDependent(const std::vector<std::vector<double>>& rows,
                                               int j) {
  std::vector<std::vector<double>> moved = rows;
  for (auto& row : moved) row.back() = row[static_cast<size_t>(j - 1)];
  return moved;
}

// 1 - R^2 of x_j on the subset.
double Tolerance(const std::vector<std::vector<double>>& rows, int j,
                 const std::vector<int>& subset) {
  if (subset.empty()) return 1;
  return 1 - FitSubset(WithDependent(rows, j), subset).rSquared;
}

// The regression on every independent variable the tolerance admits, taken
// in order: each enters when 1 - R^2 on those before it is above 0.001.
std::vector<int> FullestSubset(const std::vector<std::vector<double>>& rows) {
  std::vector<int> subset;
  const int nv = static_cast<int>(rows[0].size());
  for (int j = 1; j < nv; ++j) {
    if (Tolerance(rows, j, subset) > 0.001) subset.push_back(j);
  }
  return subset;
}

// PRESS = sum (e / (1 - h))^2 of the direct fit.
double Press(const std::vector<std::vector<double>>& rows, const std::vector<int>& subset,
             const IndependentFit& fit) {
  long double press = 0;
  for (const auto& x : rows) {
    std::vector<long double> column = {1.0L};
    for (int j : subset) column.push_back(x[static_cast<size_t>(j - 1)]);
    long double e = x.back() - fit.constant, h = 0;
    for (size_t k = 1; k < column.size(); ++k) e -= fit.coefficients[k - 1] * column[k];
    for (size_t a = 0; a < column.size(); ++a) {
      for (size_t b = 0; b < column.size(); ++b) h += column[a] * fit.inverse[a][b] * column[b];
    }
    press += (e / (1 - h)) * (e / (1 - h));
  }
  return static_cast<double>(press);
}

// The figures the report does not print, of every step, and the variables
// out of the regression: against the direct fits of the subsets.
//   R^2, adjusted R^2 = 1 - (1 - R^2)(n - 1)/(n - p - 1), RSS = SE^2 (n - p - 1),
//   AIC = n ln(RSS/n) + 2(p + 1), BIC = n ln(RSS/n) + ln(n)(p + 1),
//   Cp = RSS / s^2 - n + 2(p + 1) (s^2 of the fullest subset),
//   PRESS, predicted R^2 = 1 - PRESS / TSS;
//   a candidate's F to enter (R^2_+j - R^2)(n - p - 2) / (1 - R^2_+j), its
//   partial r^2 (R^2_+j - R^2) / (1 - R^2) and its tolerance.
TEST_P(CsvFigures, StepFiguresAndCandidatesAgreeWithDirectFits) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  const auto rows = ModelRows(set);
  const int n = static_cast<int>(rows.size());
  const IndependentFit fullest = FitSubset(rows, FullestSubset(rows));
  const double s2 = fullest.standardError * fullest.standardError;
  for (const char* run : {"run-001", "run-002"}) {
    SCOPED_TRACE(run);
    const auto steps = ParseCsv(s.file(std::string(run) + "-steps.csv"));
    const auto candidates = ParseCsv(s.file(std::string(run) + "-candidates.csv"));
    size_t candidate = 0;
    for (const CsvRecord& step : steps) {
      if (step.at("action") == "end") continue;
      const std::vector<int> subset = Variables(step.at("in_regression"));
      SCOPED_TRACE("step " + step.at("step"));
      const IndependentFit fit = FitSubset(rows, subset);
      const Conditioning c = ConditioningOf(rows, subset, fit.rSquared);
      const int p = static_cast<int>(subset.size());
      const double r2 = fit.rSquared, rss = fit.standardError * fit.standardError * (n - p - 1);
      const double tss = rss / (1 - r2);
      ExpectClose(Number(step, "r_squared"), r2, c.overAyy(), "r_squared");
      ExpectClose(Number(step, "adjusted_r_squared"), 1 - (1 - r2) * (n - 1) / (n - p - 1),
                  c.overAyy(), "adjusted_r_squared");
      // ln(RSS / n) carries RSS's relative error as an absolute one.
      const double logError = 2 * c.overAyy();
      EXPECT_NEAR(Number(step, "aic"), n * std::log(rss / n) + 2 * (p + 1), n * logError);
      EXPECT_NEAR(Number(step, "bic"), n * std::log(rss / n) + std::log(n) * (p + 1), n * logError);
      const double cp = rss / s2 - n + 2 * (p + 1);
      EXPECT_NEAR(Number(step, "mallows_cp"), cp, 1e-9 * (rss / s2));
      const double press = Press(rows, subset, fit);
      ExpectClose(Number(step, "press"), press, 10 * c.overAyy(), "press");
      EXPECT_NEAR(Number(step, "predicted_r_squared"), 1 - press / tss,
                  10 * c.overAyy() * press / tss + 1e-15);
      for (int j = 1; j < static_cast<int>(rows[0].size()); ++j) {
        if (std::find(subset.begin(), subset.end(), j) != subset.end()) continue;
        ASSERT_LT(candidate, candidates.size());
        const CsvRecord& row = candidates[candidate++];
        EXPECT_EQ(row.at("step"), step.at("step"));
        EXPECT_EQ(std::stoi(row.at("variable")), j);
        std::vector<int> more = subset;
        more.push_back(j);
        std::sort(more.begin(), more.end());
        const IndependentFit added = FitSubset(rows, more);
        const Conditioning m = ConditioningOf(rows, more, added.rSquared);
        const double gain = added.rSquared - r2;
        const std::string name = "X" + std::to_string(j) + " ";
        ExpectClose(Number(row, "f_to_enter"), gain * (n - p - 2) / (1 - added.rSquared),
                    m.overAyy() + 1e-15 / gain, name + "f_to_enter");
        const double partial = Number(row, "partial_r");
        ExpectClose(partial * partial, gain / (1 - r2), m.overAyy() + 1e-15 / gain,
                    name + "partial_r^2");
        const size_t at =
            static_cast<size_t>(std::find(more.begin(), more.end(), j) - more.begin());
        EXPECT_EQ(partial > 0, added.coefficients[at] > 0) << name << "sign of partial_r";
        ExpectClose(Number(row, "tolerance"), Tolerance(rows, j, subset), m.coefficients(),
                    name + "tolerance");
      }
    }
    EXPECT_EQ(candidate, candidates.size());
  }
}

// The final equation fitted directly to the observations in long double,
// (X'X)^-1 formed from X with its column of ones; each row from the
// observations in full precision (never loads.dat's four-decimal copy):
//   e = y - x'b,  h = x'(X'X)^-1 x,  r = e / (SE sqrt(1 - h)),
//   D = r^2 h / ((p + 1)(1 - h)),  s_(i)^2 = ((n-p-1) SE^2 - e^2/(1-h)) / (n-p-2),
//   rstudent = e / (s_(i) sqrt(1 - h)),  DFFITS = rstudent sqrt(h / (1 - h)).
TEST_P(CsvFigures, ResidualsAndDiagnosticsAgreeWithADirectComputation) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  const auto rows = ModelRows(set);
  const int nv = static_cast<int>(rows[0].size());
  const int n = static_cast<int>(rows.size());

  for (const char* run : {"run-001", "run-002"}) {
    SCOPED_TRACE(run);
    const auto steps = ParseCsv(s.file(std::string(run) + "-steps.csv"));
    const auto residuals = ParseCsv(s.file(std::string(run) + "-residuals.csv"));
    ASSERT_FALSE(steps.empty());
    const std::vector<int> subset = Variables(steps.back().at("in_regression"));
    ASSERT_EQ(std::stoi(steps.back().at("p")), static_cast<int>(subset.size()));
    const IndependentFit fit = FitSubset(rows, subset);
    const Conditioning c = ConditioningOf(rows, subset, fit.rSquared);
    const size_t m = subset.size() + 1;
    const int df = n - static_cast<int>(m);
    ASSERT_EQ(residuals.size(), rows.size());
    long double leverages = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("observation " + std::to_string(i + 1));
      const CsvRecord& got = residuals[i];
      const std::vector<double>& x = rows[i];
      EXPECT_EQ(std::stoi(got.at("observation")), static_cast<int>(i + 1));
      EXPECT_EQ(std::stoi(got.at("record")), static_cast<int>(i + 1));
      std::vector<long double> column = {1.0L};
      for (int j : subset) column.push_back(x[static_cast<size_t>(j - 1)]);
      long double estimate = fit.constant, terms = 0;
      for (size_t k = 1; k < m; ++k) {
        estimate += fit.coefficients[k - 1] * column[k];
        terms += std::fabs(fit.coefficients[k - 1] * column[k]);
      }
      long double h = 0;
      for (size_t a = 0; a < m; ++a) {
        for (size_t b = 0; b < m; ++b) h += column[a] * fit.inverse[a][b] * column[b];
      }
      leverages += h;
      const long double e = x.back() - estimate;
      const long double se = fit.standardError;
      const long double r = e / (se * std::sqrt(1 - h));
      const long double d = r * r * h / (static_cast<long double>(m) * (1 - h));
      const long double sOut2 = (df * se * se - e * e / (1 - h)) / (df - 1);
      const long double t = e / std::sqrt(sOut2 * (1 - h));
      const long double dffits = t * std::sqrt(h / (1 - h));
      // The estimate carries the errors of its terms b_j x_j and of the
      // constant; the residual, a difference, carries them and y's
      // rounding; r and D carry the residual's error and SE's.
      const double estimateError =
          kRelative * (std::fabs(x.back()) + std::fabs(static_cast<double>(estimate))) +
          c.constant() * std::fabs(fit.constant) + c.coefficients() * static_cast<double>(terms);
      const double rError = estimateError / (fit.standardError * std::sqrt(1 - double(h))) +
                            c.overAyy() * std::fabs(double(r));
      const double dError = (2 * rError / std::fabs(double(r)) + c.coefficients()) * double(d);
      EXPECT_EQ(Number(got, "actual"), x.back());
      for (int j = 1; j < nv; ++j) {
        ExpectClose(Number(got, "X" + std::to_string(j)), x[static_cast<size_t>(j - 1)], 1e-15,
                    "X" + std::to_string(j));
      }
      EXPECT_NEAR(Number(got, "estimate"), estimate, estimateError);
      EXPECT_NEAR(Number(got, "residual"), e, estimateError);
      EXPECT_NEAR(Number(got, "press_residual"), e / (1 - h), estimateError / (1 - double(h)));
      ExpectClose(Number(got, "leverage"), static_cast<double>(h), c.coefficients(), "leverage");
      EXPECT_NEAR(Number(got, "studentized_residual"), r, rError);
      EXPECT_NEAR(Number(got, "rstudent"), t, 2 * rError * std::fabs(double(t / r)));
      EXPECT_NEAR(Number(got, "dffits"), dffits, 2 * rError * std::fabs(double(dffits / r)));
      EXPECT_NEAR(Number(got, "cooks_distance"), d, dError);
    }
    // The trace of the hat matrix is p + 1.
    EXPECT_NEAR(static_cast<double>(leverages), static_cast<double>(m), 1e-9 * m);
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceData, CsvFigures, ::testing::ValuesIn(kDataSets),
                         [](const ::testing::TestParamInfo<DataSet>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep::test
