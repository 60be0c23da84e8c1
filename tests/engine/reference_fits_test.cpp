// Stepwise figures on the reference data sets checked against an independent QR fit of every
// subset; NIST Filip and NoInt1/2 with the outcome their data must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reference_observations.hpp"
#include "engine/stepwise.hpp"

namespace regstep {
namespace {

const std::string kReferenceDir = std::string(REGSTEP_REFERENCE_DIR) + "/";

struct ReferenceFit {
  int n = 0;
  double constant = 0, standardError = 0, multipleR = 0, adjustedStandardError = 0, adjustedR = 0,
         overallF = 0, rSquared = 0;
};
struct ReferenceCoefficient {
  double coefficient = 0, standardError = 0, tValue = 0, beta = 0;
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// Reference tables keyed by "dataset/subset", the subset written "1 3 4".
class ReferenceTables {
 public:
  ReferenceTables() {
    std::ifstream fits(kReferenceDir + "reference_fits.csv");
    std::string line;
    std::getline(fits, line);
    while (std::getline(fits, line)) {
      const auto f = SplitCsv(line);
      ReferenceFit fit;
      fit.n = std::stoi(f[2]);
      fit.constant = std::stod(f[3]);
      fit.standardError = std::stod(f[4]);
      fit.multipleR = std::stod(f[5]);
      fit.adjustedStandardError = std::stod(f[6]);
      fit.adjustedR = std::stod(f[7]);
      fit.overallF = std::stod(f[8]);
      fit.rSquared = std::stod(f[9]);
      fits_[f[0] + "/" + f[1]] = fit;
    }
    std::ifstream coefficients(kReferenceDir + "reference_coefficients.csv");
    std::getline(coefficients, line);
    while (std::getline(coefficients, line)) {
      const auto f = SplitCsv(line);
      coefficients_[f[0] + "/" + f[1] + "/" + f[2]] =
          ReferenceCoefficient{std::stod(f[3]), std::stod(f[4]), std::stod(f[5]), std::stod(f[6])};
    }
  }
  const ReferenceFit* fit(const std::string& key) const {
    auto it = fits_.find(key);
    return it == fits_.end() ? nullptr : &it->second;
  }
  const ReferenceCoefficient* coefficient(const std::string& key, int variable) const {
    auto it = coefficients_.find(key + "/" + std::to_string(variable));
    return it == coefficients_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, ReferenceFit> fits_;
  std::map<std::string, ReferenceCoefficient> coefficients_;
};

// Observation records: dependent value first, then the independent values,
// up to the end record -2 0.
std::vector<std::vector<double>> ReadObservations(const std::string& name) {
  return test::ReadReferenceObservations(name);
}

struct DataSet {
  const char* name;
  const char* file;
  int powers;  // polynomial: X_j = x^j for j = 1..powers; 0: the columns as they are
};

const DataSet kDataSets[] = {
    {"longley", "longley.dat", 0},   {"norris", "norris.dat", 1},
    {"pontius", "pontius.dat", 2},   {"wampler1", "wampler1.dat", 5},
    {"wampler2", "wampler2.dat", 5}, {"wampler3", "wampler3.dat", 5},
    {"wampler4", "wampler4.dat", 5}, {"wampler5", "wampler5.dat", 5},
};

// The absolute rounding level of the unexplained share A_yy = 1 - R^2: it is a
// difference of numbers near 1, so it carries a few units of the double
// precision 2.2e-16. The figures that divide by A_yy (the standard errors, the
// t values, the F values) carry kAyyRounding / A_yy as a relative error, which
// for near-perfect fits (Norris, Pontius, Wampler1) exceeds the digits that
// the report prints; every other figure is held to its printed digits.
constexpr double kAyyRounding = 1e-15;

// One unit in the last place that the fixed form (w, d) prints; the form
// shows at most 11 significant digits.
double FixedUnit(double reference, int decimals) {
  double unit = std::pow(10.0, -decimals);
  if (reference != 0) {
    unit = std::max(unit, std::pow(10.0, std::floor(std::log10(std::fabs(reference))) - 10));
  }
  return unit;
}

// One unit in the sixth significant digit of the scientific form of width 12.
double ScientificUnit(double reference) {
  return reference == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(reference))) - 5);
}

void ExpectNear(double got, double want, double tolerance, const std::string& what) {
  ASSERT_TRUE(std::isfinite(got)) << what;
  EXPECT_LE(std::fabs(got - want), tolerance) << what << ": got " << got << ", want " << want;
}

Accumulators Accumulate(const DataSet& set, const std::vector<std::vector<double>>& records) {
  const int nv = set.powers > 0 ? set.powers + 1 : static_cast<int>(records[0].size());
  Accumulators accumulators;
  accumulators.clear(nv);
  for (const auto& record : records) {
    ModelRecord model;
    for (int j = 1; j < nv; ++j) {
      model.X(j) = set.powers > 0 ? std::pow(record[1], j) : record[j];
    }
    model.X(nv) = record[0];
    accumulators.add(model);
  }
  return accumulators;
}

std::string SubsetKey(const StepStatistics& st) {
  std::string key;
  for (int j = 0; j < st.p; ++j) {
    if (j > 0) key += " ";
    key += std::to_string(st.inRegression[j].variable);
  }
  return key;
}

void CheckStep(const DataSet& set, const ReferenceTables& tables, const StepRecord& record,
               double previousRSquared) {
  const StepStatistics& st = record.statistics;
  const std::string key = std::string(set.name) + "/" + SubsetKey(st);
  SCOPED_TRACE("step " + std::to_string(record.stepNumber) + ", subset " + key);
  const ReferenceFit* fit = tables.fit(key);
  ASSERT_NE(fit, nullptr);
  const double ayy = 1 - fit->rSquared;
  // Relative error carried by the figures that divide by A_yy.
  const double overAyy = kAyyRounding / ayy;

  auto fixed = [&](double got, double want, int decimals, double relative, const char* what) {
    if (std::isnan(want)) {  // the reference cannot form it either
      EXPECT_FALSE(std::isfinite(got)) << what << ": got " << got;
      return;
    }
    ExpectNear(got, want, std::max(FixedUnit(want, decimals), relative * std::fabs(want)), what);
  };
  fixed(st.standardError, fit->standardError, 3, overAyy, "StandardError");
  fixed(st.adjustedStandardError, fit->adjustedStandardError, 3, overAyy, "AdjustedStandardError");
  fixed(st.multipleR, fit->multipleR, 3, 0, "MultipleR");
  fixed(st.adjustedR, fit->adjustedR, 3, 0, "AdjustedR");
  fixed(st.overallF, fit->overallF, 4, overAyy, "OverallF");
  fixed(st.constantTerm, fit->constant, 4, 0, "ConstantTerm");
  EXPECT_EQ(st.a, st.p);
  EXPECT_EQ(st.b, fit->n - st.p - 1);

  for (int j = 0; j < st.p; ++j) {
    const CoefficientRow& row = st.inRegression[j];
    const ReferenceCoefficient* want = tables.coefficient(key, row.variable);
    ASSERT_NE(want, nullptr);
    const std::string name = "X" + std::to_string(row.variable) + " ";
    ExpectNear(row.coefficient, want->coefficient, ScientificUnit(want->coefficient),
               name + "coefficient");
    ExpectNear(
        row.standardError, want->standardError,
        std::max(ScientificUnit(want->standardError), overAyy * std::fabs(want->standardError)),
        name + "standard error");
    fixed(row.tValue, want->tValue, 4, overAyy, (name + "t value").c_str());
    fixed(row.beta, want->beta, 4, 0, (name + "beta").c_str());
  }

  // The F-to-enter of the variable just entered is the partial F
  // (R^2 - R^2_before)(n - p - 1) / (1 - R^2), with the R^2 of both subsets
  // from the reference.
  if (record.lastAction != 0) {
    const double partialF = (fit->rSquared - previousRSquared) * (fit->n - st.p - 1) / ayy;
    fixed(record.stepF, partialF, 2, overAyy, "F-to-enter");
  }
}

// The F-to-remove of a deletion decided on the subset before it:
// -(R^2_before - R^2)(n - p_before - 2) / (1 - R^2_before).
void CheckRemoval(const ReferenceFit& before, int pBefore, double rSquaredAfter, double stepF) {
  const double ayy = 1 - before.rSquared;
  const double want = -(before.rSquared - rSquaredAfter) * (before.n - pBefore - 2) / ayy;
  ExpectNear(stepF, want, std::max(FixedUnit(want, 2), kAyyRounding / ayy * std::fabs(want)),
             "F-to-remove");
}

struct Thresholds {
  double fin, fout;
};

class ReferenceFitsTest : public ::testing::TestWithParam<std::tuple<DataSet, Thresholds>> {};

TEST_P(ReferenceFitsTest, EveryReportedStepAgreesWithTheIndependentFit) {
  const auto& [set, thresholds] = GetParam();
  static const ReferenceTables tables;
  const auto records = ReadObservations(set.file);
  ASSERT_FALSE(records.empty());
  Accumulators accumulators = Accumulate(set, records);
  SummaryStatistics summary;
  WorkingMatrix A;
  ASSERT_TRUE(ComputeSummary(accumulators, summary, A));
  Stepwise stepwise(summary, A, thresholds.fin, thresholds.fout);
  // The reference fit of the subset reported by the step before (none: the
  // empty regression, R^2 = 0).
  const ReferenceFit* previous = nullptr;
  int previousP = 0;
  for (int guard = 0; guard < 100; ++guard) {
    const StepRecord& record = stepwise.step();
    ASSERT_NE(record.outcome, StepOutcome::kDegreesOfFreedom);
    ASSERT_NE(record.outcome, StepOutcome::kPerfectFit);
    const ReferenceFit* fit = nullptr;
    if (record.reported) {
      CheckStep(set, tables, record, previous ? previous->rSquared : 0.0);
      fit = tables.fit(std::string(set.name) + "/" + SubsetKey(record.statistics));
    }
    if (record.stepNumber > 0 && record.lastAction == 0 && previous != nullptr) {
      CheckRemoval(*previous, previousP, fit ? fit->rSquared : 0.0, record.stepF);
    }
    previous = fit;
    previousP = record.statistics.p;
    if (EndsNormally(record.outcome)) break;
  }
  EXPECT_TRUE(EndsNormally(stepwise.last().outcome));
}

std::string CaseName(const ::testing::TestParamInfo<ReferenceFitsTest::ParamType>& info) {
  const DataSet& set = std::get<0>(info.param);
  const Thresholds& thresholds = std::get<1>(info.param);
  return std::string(set.name) + (thresholds.fin == 0 ? "_Zero" : "_FIN4_2_FOUT4");
}

INSTANTIATE_TEST_SUITE_P(DataSets, ReferenceFitsTest,
                         ::testing::Combine(::testing::ValuesIn(kDataSets),
                                            ::testing::Values(Thresholds{0.0, 0.0},
                                                              Thresholds{4.2, 4.0})),
                         CaseName);

// The NIST files as shipped: the y x pairs after the line that starts "Data:".
std::vector<std::vector<double>> ReadNistPairs(const std::string& name) {
  std::ifstream in(kReferenceDir + "strd/" + name);
  std::vector<std::vector<double>> records;
  std::string line;
  bool data = false;
  while (std::getline(in, line)) {
    if (line.rfind("Data:", 0) == 0) {
      data = true;
      continue;
    }
    std::stringstream fields(line);
    double y, x;
    if (data && fields >> y >> x) records.push_back({y, x});
  }
  return records;
}

// The share of the centred column x^target (target 0: y) that the centred
// columns x^j, j in `set`, leave unexplained: 1 - R^2 of that column on the
// set with a constant term. Worked out by modified Gram-Schmidt (twice over)
// in long double on the raw data, sharing nothing with the sweep of the
// correlations. For a candidate this is its tolerance, the diagonal A_ii the
// sweep holds for it.
long double UnexplainedShare(const std::vector<std::vector<double>>& records,
                             const std::vector<int>& set, int target) {
  using L = long double;
  auto centred = [&](int power) {
    std::vector<L> column;
    L mean = 0;
    for (const auto& r : records) {
      column.push_back(power == 0 ? static_cast<L>(r[0]) : std::pow(static_cast<L>(r[1]), power));
      mean += column.back();
    }
    mean /= static_cast<L>(column.size());
    for (L& v : column) v -= mean;
    return column;
  };
  auto dot = [](const std::vector<L>& a, const std::vector<L>& b) {
    L sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    return sum;
  };
  std::vector<std::vector<L>> basis;
  auto project = [&](std::vector<L>& column) {
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& q : basis) {
        const L d = dot(column, q);
        for (size_t i = 0; i < column.size(); ++i) column[i] -= d * q[i];
      }
  };
  for (int power : set) {
    std::vector<L> column = centred(power);
    project(column);
    const L norm = std::sqrt(dot(column, column));
    for (L& v : column) v /= norm;
    basis.push_back(column);
  }
  std::vector<L> column = centred(target);
  const L total = dot(column, column);
  project(column);
  return dot(column, column) / total;
}

// Filip: y on the powers x, x^2, ..., x^10, the model NIST certifies. The
// powers of x in [-8.8, -3.1] are so nearly collinear that the tolerance test
// (a candidate with A_ii <= 0.001 never enters) stops the stepping long before
// the ten-term model: with FIN = FOUT = 0 (the polynomial set-up) x^2, x^10
// and x^5 enter, and then every other power has a tolerance below 0.00035
// against those three, though x itself would still bring an F-to-enter of
// 1.7. With FIN = 4.2 only x^2 enters: the best second term, x^10, brings an
// F-to-enter of 3.28. Each entry, each tolerance and each F-to-enter is
// checked against the independent figures above, not only the path.
TEST(NistFilip, TheToleranceLetsInThreeOfTheTenPowers) {
  const auto records = ReadNistPairs("Filip.dat");
  ASSERT_EQ(records.size(), 82u);
  const DataSet filip{"filip", "", 10};
  struct Case {
    Thresholds thresholds;
    std::vector<int> entered;  // in the order of entry
  };
  const Case cases[] = {{{0.0, 0.0}, {2, 10, 5}}, {{4.2, 4.0}, {2}}};
  // NIST StRD certified values: R-squared of the ten-term model.
  constexpr double kCertifiedRSquared = 0.996727416185620;
  for (const Case& c : cases) {
    SCOPED_TRACE("FIN " + std::to_string(c.thresholds.fin));
    Accumulators accumulators = Accumulate(filip, records);
    SummaryStatistics summary;
    WorkingMatrix A;
    ASSERT_TRUE(ComputeSummary(accumulators, summary, A));
    Stepwise stepwise(summary, A, c.thresholds.fin, c.thresholds.fout);
    std::vector<int> set;  // in the order of entry
    for (int guard = 0; guard < 20; ++guard) {
      const StepRecord& record = stepwise.step();
      if (record.reported) {
        // The subset reported and the F-to-enter of its last term.
        const long double share = UnexplainedShare(records, set, 0);
        std::vector<int> before(set.begin(), set.end() - 1);
        const long double shareBefore = UnexplainedShare(records, before, 0);
        const long double partialF =
            (shareBefore - share) * (82.0L - static_cast<long double>(set.size()) - 1) / share;
        ExpectNear(record.statistics.multipleR, static_cast<double>(std::sqrt(1 - share)), 1e-9,
                   "MultipleR");
        ExpectNear(record.stepF, static_cast<double>(partialF), 1e-6 * partialF, "F-to-enter");
      }
      if (record.outcome != StepOutcome::kEntered) {
        EXPECT_EQ(record.outcome, StepOutcome::kEnded);
        break;
      }
      EXPECT_GT(UnexplainedShare(records, set, record.variable), 0.001L)
          << "x^" << record.variable << " entered with its tolerance at or below the limit";
      set.push_back(record.variable);
    }
    EXPECT_EQ(set, c.entered);
    if (c.thresholds.fin == 0) {
      // Nothing else gets past the tolerance.
      for (int power = 1; power <= 10; ++power) {
        if (std::find(set.begin(), set.end(), power) != set.end()) continue;
        EXPECT_LE(UnexplainedShare(records, set, power), 0.00035L) << "x^" << power;
      }
    }
    EXPECT_LT(1 - UnexplainedShare(records, set, 0), kCertifiedRSquared);
  }
}

// NoInt1 and NoInt2 are certified for a line through the origin, y = B1 x
// (NIST StRD certified values: B1 = 2.07438016528926 and 0.727272727272727).
// This program always fits a constant term, so its fit of the same data is
// the ordinary straight line, worked out here exactly from the data:
// - NoInt1, y = 130..140 over x = 60..70, lies exactly on y = x + 70: x
//   enters and the fit is perfect (coefficient 1, constant term 70).
// - NoInt2, three observations (4, 3), (5, 4), (6, 4): b = Sxy / Sxx = 1/2,
//   constant 11/3 - 5/2 = 7/6, R^2 = b^2 Sxx / Syy = 3/4, and the F-to-enter
//   R^2 (n - 2) / (1 - R^2) = 3. Below FIN = 4.2 nothing enters; with FIN = 0
//   x enters and the run ends in the degrees-of-freedom error (one variable
//   leaves n - 2 = 1 observation too few).
TEST(NistNoIntercept, TheProgramFitsTheLineWithItsConstantTerm) {
  struct Line {
    long double b, a, rSquared;
  };
  auto exactLine = [](const std::vector<std::vector<double>>& records) {
    long double mx = 0, my = 0;
    for (const auto& r : records) mx += r[1], my += r[0];
    mx /= records.size();
    my /= records.size();
    long double sxx = 0, sxy = 0, syy = 0;
    for (const auto& r : records) {
      sxx += (r[1] - mx) * (r[1] - mx);
      sxy += (r[1] - mx) * (r[0] - my);
      syy += (r[0] - my) * (r[0] - my);
    }
    const long double b = sxy / sxx;
    return Line{b, my - b * mx, b * b * sxx / syy};
  };
  auto run = [](const std::vector<std::vector<double>>& records, double fin, double fout,
                std::vector<StepRecord>& steps) {
    Accumulators accumulators = Accumulate(DataSet{"noint", "", 1}, records);
    SummaryStatistics summary;
    WorkingMatrix A;
    ASSERT_TRUE(ComputeSummary(accumulators, summary, A));
    Stepwise stepwise(summary, A, fin, fout);
    for (int guard = 0; guard < 5; ++guard) {
      steps.push_back(stepwise.step());
      if (steps.back().outcome != StepOutcome::kEntered) break;
    }
  };
  {
    SCOPED_TRACE("NoInt1");
    const auto records = ReadNistPairs("NoInt1.dat");
    ASSERT_EQ(records.size(), 11u);
    const Line line = exactLine(records);
    EXPECT_EQ(line.b, 1.0L);
    EXPECT_EQ(line.a, 70.0L);
    EXPECT_EQ(line.rSquared, 1.0L);
    for (const Thresholds t : {Thresholds{0.0, 0.0}, Thresholds{4.2, 4.0}}) {
      std::vector<StepRecord> steps;
      run(records, t.fin, t.fout, steps);
      ASSERT_EQ(steps.size(), 2u);
      EXPECT_EQ(steps[0].outcome, StepOutcome::kEntered);
      EXPECT_EQ(steps[1].outcome, StepOutcome::kPerfectFit);
      const StepStatistics& st = steps[1].statistics;
      ASSERT_EQ(st.p, 1);
      ExpectNear(st.inRegression[0].coefficient, 1.0, 1e-12, "coefficient");
      ExpectNear(st.constantTerm, 70.0, 1e-9, "ConstantTerm");
    }
  }
  {
    SCOPED_TRACE("NoInt2");
    const auto records = ReadNistPairs("NoInt2.dat");
    ASSERT_EQ(records.size(), 3u);
    const Line line = exactLine(records);
    EXPECT_NEAR(static_cast<double>(line.b), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(line.a), 7.0 / 6.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(line.rSquared), 0.75, 1e-15);
    const double fToEnter = 0.75 * (3 - 2) / (1 - 0.75);
    {
      std::vector<StepRecord> steps;
      run(records, 4.2, 4.0, steps);
      ASSERT_EQ(steps.size(), 1u);
      EXPECT_EQ(steps[0].outcome, StepOutcome::kEnded);
    }
    {
      std::vector<StepRecord> steps;
      run(records, 0.0, 0.0, steps);
      ASSERT_EQ(steps.size(), 2u);
      EXPECT_EQ(steps[0].outcome, StepOutcome::kEntered);
      EXPECT_EQ(steps[1].outcome, StepOutcome::kDegreesOfFreedom);
      // The step that ends in the error still tells the entry decided before it.
      EXPECT_EQ(steps[1].lastAction, 1);
      ExpectNear(steps[1].stepF, fToEnter, 1e-12, "F-to-enter");
    }
  }
}

}  // namespace
}  // namespace regstep
