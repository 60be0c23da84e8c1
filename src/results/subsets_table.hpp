// The best subset of every size beside the stepwise path: the rows of
// run-NNN-subsets.csv and of the session page's table, with the criteria
// by which models of different sizes are compared.
#pragma once

#include <vector>

#include "engine/best_subsets.hpp"
#include "results/run_results.hpp"

namespace regstep {

// The criteria of a least-squares fit of p independent variables and a
// constant to n observations, with residual sum of squares rss and s^2 the
// residual mean square of the full model (see FullModelVariance):
//   adjusted R^2 = 1 - (1 - R^2)(n - 1) / (n - p - 1)
//   AIC          = n ln(RSS / n) + 2(p + 1)
//   BIC          = n ln(RSS / n) + ln(n)(p + 1)
//   Mallows' Cp  = RSS / s^2 - n + 2(p + 1)
// A value that cannot be formed (RSS = 0, no s^2) is not finite, which the
// files write as an empty field.
struct ModelCriteria {
  double adjustedRSquared = 0;
  double aic = 0;
  double bic = 0;
  double mallowsCp = 0;
};
ModelCriteria CriteriaOf(int n, int p, double rSquared, double rss, double fullVariance);

// s^2 = RSS / (n - p - 1) of the regression on every independent variable
// that the tolerance admits, entered in ascending order (a variable whose
// tolerance given those before it is at most 0.001 stays out, a constant
// one too); not finite when no residual degree of freedom is left.
double FullModelVariance(const RunResults& run);

// One row per size the search gave a subset, with the stepwise path's last
// model of that size beside it.
std::vector<SubsetRow> SubsetRows(const RunResults& run, const BestSubsetsResult& best);

}  // namespace regstep
