// The rows of the best-subsets table.
#include "results/subsets_table.hpp"

#include <algorithm>

#include "engine/fit_measures.hpp"

namespace regstep {
namespace {

// The R^2 of two equally good subsets, each fitted to the data, agree to
// far better than this; a larger gap is a model the stepping missed.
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

std::vector<SubsetRow> SubsetRows(const RunResults& run, const BestSubsetsResult& best,
                                  const FittedData& data, double fullMeanSquare) {
  std::vector<SubsetRow> rows;
  const bool fitted = data.n() == run.n && data.nv() == run.nv;
  for (int k = 1; k <= best.largestSize; ++k) {
    const BestSubset& subset = best.ofSize(k);
    if (!subset.found) continue;
    double rss = subset.unexplained * run.syy, tss = run.syy;
    if (fitted) {
      tss = data.tss();
      // A perfect fit's rounding residue is 0, as the search and the report
      // take it.
      rss = subset.unexplained == 0 ? 0.0 : data.rss(subset.variables);
    }
    SubsetRow row;
    row.size = k;
    row.found = true;
    row.variables = SubsetText(subset.variables);
    row.rSquared = RSquared(rss, tss);
    row.adjustedRSquared = AdjustedRSquared(row.rSquared, run.n, k);
    row.aic = Aic(rss, run.n, k);
    row.bic = Bic(rss, run.n, k);
    row.mallowsCp = MallowsCp(rss, fullMeanSquare, run.n, k);
    row.proven = subset.proven;
    rows.push_back(row);
  }
  // The path's last model of each size: the later step overwrites. A size
  // the stepping reached and the search did not (no subset of it passes
  // the tolerance rule for every variable) gets a row of its own.
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const StepStatistics& st = run.steps[i].statistics;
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
    row->stepwiseRSquared =
        i < run.figures.size() ? run.figures[i].rSquared : st.multipleR * st.multipleR;
    if (fitted && row->found && row->variables == row->stepwiseVariables &&
        i < run.figures.size()) {
      // The same model has the same figures as in the steps file (fitted
      // there along the stepping's path, here afresh: the last digits of
      // two computations may differ).
      const StepFigures& f = run.figures[i];
      row->rSquared = f.rSquared;
      row->adjustedRSquared = f.adjustedRSquared;
      row->mallowsCp = f.mallowsCp;
      row->aic = f.aic;
      row->bic = f.bic;
    }
    uint64_t set = 0;
    for (int j = 0; j < st.p; ++j) {
      set |= uint64_t{1} << (st.inRegression[static_cast<size_t>(j)].variable - 1);
    }
    row->stepwiseAdmitted = PassesToleranceRule(run.correlations, run.nv, run.constant, set);
  }
  return rows;
}

}  // namespace regstep
