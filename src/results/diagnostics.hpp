// The diagnostics of each observation under the final equation: leverage,
// studentized residual and Cook's distance.
//
// With p variables in the regression, z_j = (x_j - x-bar_j) / s_j (s_j the
// root of the corrected sum of squares) and R^-1 the inverse of their
// correlation matrix, which the sweeps leave in A:
//   h_ii = 1/n + sum_j sum_k z_j (R^-1)_jk z_k   (the diagonal of the hat
//          matrix X (X'X)^-1 X' of the model with its constant)
//   r_i  = e_i / (SE sqrt(1 - h_ii))             (internally studentized)
//   D_i  = r_i^2 h_ii / ((p + 1) (1 - h_ii))      (Cook's distance)
// SE is the standard error of estimate of the final equation, on n - p - 1
// degrees of freedom.
#pragma once

#include <array>

#include "engine/run_observer.hpp"
#include "results/run_results.hpp"

namespace regstep {

class FinalDiagnostics {
 public:
  FinalDiagnostics() = default;
  explicit FinalDiagnostics(const FinalEquation& equation);
  // Fills leverage, studentized and cooksDistance of a row whose residual
  // and independent values are set.
  void apply(ResidualRecord& row) const;

 private:
  int n_ = 0;
  int p_ = 0;
  double standardError_ = 0;
  std::array<int, kMaxRegressionVars> variables_{};  // ascending
  std::array<double, kMaxRegressionVars> means_{};
  std::array<double, kMaxRegressionVars> scales_{};
  std::array<std::array<double, kMaxRegressionVars>, kMaxRegressionVars> inverse_{};
};

}  // namespace regstep
