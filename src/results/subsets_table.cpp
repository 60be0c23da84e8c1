// The rows of the best-subsets table.
#include "results/subsets_table.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace regstep {
namespace {

// Two R^2 computed different ways (the search's sweeps, the stepping's) of
// one subset or of two equally good ones agree to far better than this.
constexpr double kMissedMargin = 1e-10;

// "2 3 5": the variables in the regression at a step, ascending.
std::string StepVariables(const StepStatistics& st) {
  std::string list;
  for (int j = 0; j < st.p; ++j) {
    if (j > 0) list += ' ';
    list += std::to_string(st.inRegression[static_cast<size_t>(j)].variable);
  }
  return list;
}

}  // namespace

bool SubsetRow::missed() const {
  return found && stepwise && stepwiseVariables != variables &&
         rSquared - stepwiseRSquared > kMissedMargin;
}

ModelCriteria CriteriaOf(int n, int p, double rSquared, double rss, double fullVariance) {
  const double count = n;
  const double terms = p + 1.0;
  ModelCriteria c;
  c.adjustedRSquared = 1 - (1 - rSquared) * (count - 1) / (count - p - 1);
  const double fit = count * std::log(rss / count);
  c.aic = fit + 2 * terms;
  c.bic = fit + std::log(count) * terms;
  c.mallowsCp = rss / fullVariance - count + 2 * terms;
  return c;
}

double FullModelVariance(const RunResults& run) {
  WorkingMatrix A = run.correlations;
  const int y = run.nv;
  int p = 0;
  for (int i = 1; i < y; ++i) {
    if ((run.constant >> (i - 1)) & 1U) continue;
    if (!(A(i, i) > kToleranceLimit)) continue;
    Sweep(A, y, i);
    ++p;
  }
  const double share = A(y, y) <= kPerfectFitLimit ? 0.0 : A(y, y);
  const int df = run.n - p - 1;
  if (df <= 0) return std::numeric_limits<double>::quiet_NaN();
  return share * run.syy / df;
}

std::vector<SubsetRow> SubsetRows(const RunResults& run, const BestSubsetsResult& best) {
  std::vector<SubsetRow> rows;
  const double variance = FullModelVariance(run);
  for (int k = 1; k <= best.largestSize; ++k) {
    const BestSubset& subset = best.ofSize(k);
    if (!subset.found) continue;
    SubsetRow row;
    row.size = k;
    row.found = true;
    row.variables = SubsetText(subset.variables);
    row.rSquared = 1 - subset.unexplained;
    const ModelCriteria c =
        CriteriaOf(run.n, k, row.rSquared, subset.unexplained * run.syy, variance);
    row.adjustedRSquared = c.adjustedRSquared;
    row.aic = c.aic;
    row.bic = c.bic;
    row.mallowsCp = c.mallowsCp;
    row.proven = subset.proven;
    rows.push_back(row);
  }
  // The path's last model of each size: the later step overwrites. A size
  // the stepping reached and the search did not (no subset of it passes
  // the tolerance rule for every variable) gets a row of its own.
  for (const StepRecord& record : run.steps) {
    const StepStatistics& st = record.statistics;
    auto row =
        std::find_if(rows.begin(), rows.end(), [&](const SubsetRow& r) { return r.size >= st.p; });
    if (row == rows.end() || row->size != st.p) {
      SubsetRow beyond;
      beyond.size = st.p;
      beyond.proven = best.complete;
      row = rows.insert(row, beyond);
    }
    row->stepwise = true;
    row->stepwiseVariables = StepVariables(st);
    row->stepwiseRSquared = st.multipleR * st.multipleR;
    uint64_t set = 0;
    for (int j = 0; j < st.p; ++j) {
      set |= uint64_t{1} << (st.inRegression[static_cast<size_t>(j)].variable - 1);
    }
    row->stepwiseAdmitted = PassesToleranceRule(run.correlations, run.nv, run.constant, set);
  }
  return rows;
}

}  // namespace regstep
