// Leverage, studentized residual and Cook's distance of an observation.
#include "results/diagnostics.hpp"

#include <cmath>

namespace regstep {

FinalDiagnostics::FinalDiagnostics(const FinalEquation& equation)
    : n_(equation.summary.n),
      p_(equation.statistics.p),
      standardError_(equation.statistics.standardError) {
  for (int j = 0; j < p_; ++j) {
    const int v = equation.statistics.inRegression[j].variable;
    variables_[j] = v;
    means_[j] = equation.summary.mean(v);
    scales_[j] = equation.summary.scale(v);
    for (int k = 0; k < p_; ++k) {
      inverse_[j][k] = equation.A(v, equation.statistics.inRegression[k].variable);
    }
  }
}

void FinalDiagnostics::apply(ResidualRecord& row) const {
  // z_j = (x_j - x-bar_j) / s_j; h = 1/n + z' R^-1 z.
  std::array<double, kMaxRegressionVars> z{};
  for (int j = 0; j < p_; ++j) {
    const size_t column = static_cast<size_t>(variables_[j] - 1);
    z[j] = (row.independent[column] - means_[j]) / scales_[j];
  }
  double h = 1.0 / n_;
  for (int j = 0; j < p_; ++j) {
    for (int k = 0; k < p_; ++k) h += z[j] * inverse_[j][k] * z[k];
  }
  row.leverage = h;
  // A perfect fit (SE = 0) or h = 1 leaves r and D undefined: NaN or
  // infinity, written as empty fields.
  row.studentized = row.residual / (standardError_ * std::sqrt(1 - h));
  row.cooksDistance = row.studentized * row.studentized * h / ((p_ + 1) * (1 - h));
}

}  // namespace regstep
