// An independent least-squares fit for the tests: the normal equations of the
// raw observations with an intercept column, X'X b = X'y, solved with their
// inverse by Gauss-Jordan elimination with partial pivoting in long double.
// It shares no code or method with the program's sweep of the correlations.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace regstep::test {

struct IndependentFit {
  double constant = 0;
  std::vector<double> coefficients;    // in the order of the subset
  std::vector<double> standardErrors;  // of the coefficients
  std::vector<double> tValues;
  std::vector<double> betas;         // b_j sd_j / sd_y
  double standardError = 0;          // sqrt(RSS / (n - p - 1))
  double adjustedStandardError = 0;  // standardError sqrt((n - 1) / (n - p))
  double multipleR = 0;              // sqrt(1 - RSS / Syy)
  double rSquared = 0;
  double overallF = 0;  // ((Syy - RSS) / p) / (RSS / (n - p - 1))
  // (X'X)^-1 of the columns 1, x_subset[0], x_subset[1], ...
  std::vector<std::vector<long double>> inverse;
};

// rows: one vector per observation, the independent values x_1.. then y last;
// subset: the 1-based numbers of the independent variables in the fit.
inline IndependentFit FitSubset(const std::vector<std::vector<double>>& rows,
                                const std::vector<int>& subset) {
  using L = long double;
  const size_t n = rows.size();
  const size_t p = subset.size();
  const size_t m = p + 1;  // intercept first
  const size_t yIndex = rows[0].size() - 1;
  auto column = [&](const std::vector<double>& row, size_t c) -> L {
    return c == 0 ? 1.0L : static_cast<L>(row[static_cast<size_t>(subset[c - 1] - 1)]);
  };
  // Augmented [X'X | X'y | I].
  std::vector<std::vector<L>> g(m, std::vector<L>(2 * m + 1, 0.0L));
  for (const auto& row : rows) {
    for (size_t a = 0; a < m; ++a) {
      for (size_t b = 0; b < m; ++b) g[a][b] += column(row, a) * column(row, b);
      g[a][m] += column(row, a) * static_cast<L>(row[yIndex]);
    }
  }
  for (size_t a = 0; a < m; ++a) g[a][m + 1 + a] = 1.0L;
  for (size_t c = 0; c < m; ++c) {
    size_t best = c;
    for (size_t r = c + 1; r < m; ++r) {
      if (std::fabs(g[r][c]) > std::fabs(g[best][c])) best = r;
    }
    std::swap(g[c], g[best]);
    const L pivot = g[c][c];
    for (auto& v : g[c]) v /= pivot;
    for (size_t r = 0; r < m; ++r) {
      if (r == c) continue;
      const L factor = g[r][c];
      for (size_t k = 0; k < g[r].size(); ++k) g[r][k] -= factor * g[c][k];
    }
  }
  IndependentFit fit;
  fit.constant = static_cast<double>(g[0][m]);
  fit.inverse.assign(m, std::vector<long double>(m));
  for (size_t a = 0; a < m; ++a) {
    for (size_t b = 0; b < m; ++b) fit.inverse[a][b] = g[a][m + 1 + b];
  }
  L rss = 0, my = 0;
  for (const auto& row : rows) my += row[yIndex];
  my /= n;
  L syy = 0;
  for (const auto& row : rows) {
    L e = g[0][m];
    for (size_t c = 1; c < m; ++c) e += g[c][m] * column(row, c);
    rss += (row[yIndex] - e) * (row[yIndex] - e);
    syy += (row[yIndex] - my) * (row[yIndex] - my);
  }
  const L df = static_cast<L>(n) - static_cast<L>(p) - 1;
  const L se = std::sqrt(rss / df);
  fit.standardError = static_cast<double>(se);
  fit.adjustedStandardError =
      static_cast<double>(se * std::sqrt((n - 1.0L) / (static_cast<L>(n) - static_cast<L>(p))));
  fit.rSquared = static_cast<double>(1 - rss / syy);
  fit.multipleR = static_cast<double>(std::sqrt(1 - rss / syy));
  fit.overallF = static_cast<double>(((syy - rss) / p) / (rss / df));
  const L sdy = std::sqrt(syy / (n - 1.0L));
  for (size_t c = 1; c < m; ++c) {
    L mx = 0, sxx = 0;
    for (const auto& row : rows) mx += column(row, c);
    mx /= n;
    for (const auto& row : rows) sxx += (column(row, c) - mx) * (column(row, c) - mx);
    const L b = g[c][m];
    const L seB = se * std::sqrt(g[c][m + 1 + c]);
    fit.coefficients.push_back(static_cast<double>(b));
    fit.standardErrors.push_back(static_cast<double>(seB));
    fit.tValues.push_back(static_cast<double>(b / seB));
    fit.betas.push_back(static_cast<double>(b * std::sqrt(sxx / (n - 1.0L)) / sdy));
  }
  return fit;
}

}  // namespace regstep::test
