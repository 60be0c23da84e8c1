// Stepwise figures on the reference data sets checked against an independent QR fit of every
// subset.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
  std::ifstream in(kReferenceDir + name);
  std::vector<std::vector<double>> records;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::vector<double> values;
    double v;
    while (fields >> v) values.push_back(v);
    if (values.size() < 2) continue;
    if (std::fabs(values[0] + 2) <= 0.001 && std::fabs(values[1]) < 0.001) break;
    records.push_back(values);
  }
  return records;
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

}  // namespace
}  // namespace regstep
