// The best subset of every size: for k = 1, 2, ... the k independent
// variables with the largest R^2 (the smallest unexplained share
// 1 - R^2 = RSS / S_yy), found by branch and bound on the correlation
// matrix (Furnival and Wilson's leaps and bounds), beside the stepwise path.
//
// Candidates. A subset is a candidate only when every variable in it keeps
// a tolerance above kToleranceLimit given the others: 1 / (R_SS^-1)_ii >
// 0.001, the rule by which the stepping refuses a near-linear combination.
// A constant variable is no candidate. Sizes run up to n - 2, so every
// model keeps a residual degree of freedom.
//
// Ties. Unexplained shares within kSubsetTie of each other are equal, and
// of equal subsets the one with the lowest variable numbers wins (compared
// as ascending lists, first difference decides), so the result does not
// depend on the order of the search.
//
// Budget. The search counts its pivots (one Sweep of a working matrix
// each) and stops when they reach the budget; a size is `proven` when no
// unexplored part of the search could hold a better subset of that size.
// The count, not the clock, decides, so a result does not depend on the
// machine or its load. The work depends on NV alone, never on n: the
// search reads only the correlations.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/stepwise.hpp"

namespace regstep {

// About 2 s of work: a pivot on 39 candidates costs about 1 us on the
// machine this program is built on. Data of the usual kind (correlated
// predictors, a few strong) are proven with a hundredth of it.
constexpr uint64_t kBestSubsetsBudget = 2000000;

// Unexplained shares (on the scale S_yy = 1) closer than this are a tie.
constexpr double kSubsetTie = 1e-13;

struct BestSubset {
  bool found = false;      // a candidate of this size was seen
  uint64_t variables = 0;  // bit i-1: X_i in the subset
  double unexplained = 0;  // 1 - R^2; 0 for a perfect fit
  bool proven = false;     // no subset of this size can be better
};

struct BestSubsetsResult {
  int largestSize = 0;  // sizes 1 .. largestSize have a subset
  std::array<BestSubset, kMaxRegressionVars> bySize{};
  uint64_t pivots = 0;    // work spent
  uint64_t nodes = 0;     // subsets visited
  bool complete = false;  // the search ended within the budget

  const BestSubset& ofSize(int k) const { return bySize[static_cast<size_t>(k - 1)]; }
};

// R: the simple correlations A_ij of the summary statistics (ComputeSummary),
// unswept, with y = nv; constant: bit i-1 set for a constant X_i; n: the
// observations. Reads R, changes nothing.
BestSubsetsResult FindBestSubsets(const WorkingMatrix& R, int nv, uint64_t constant, int n,
                                  uint64_t budget = kBestSubsetsBudget);

// Whether every variable of the subset keeps a tolerance above
// kToleranceLimit given the others (a constant one never does): the rule by
// which the search admits a candidate. R as for FindBestSubsets.
bool PassesToleranceRule(const WorkingMatrix& R, int nv, uint64_t constant, uint64_t variables);

// X_i of a subset, ascending: "2 3 5".
std::string SubsetText(uint64_t variables);

}  // namespace regstep
