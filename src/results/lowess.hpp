// The smoother of the diagnostic plots: Cleveland's LOWESS (robust locally
// weighted linear regression) as R's lowess() computes it, with its
// defaults f = 2/3 (the share of the points in each local fit), 3
// robustness iterations and delta = 1 % of the range of x (points closer
// than delta to the last fitted one are interpolated, not fitted).
//
// At each x_i the nearest ns = max(2, min(n, floor(f n + 1e-7))) points
// are weighted by the tricube (1 - (|x - x_i| / h)^3)^3, h the distance to
// the farthest of them, times the robustness weights; a weighted line
// through them gives the fitted value. The robustness weights are the
// bisquare (1 - (r / 6m)^2)^2 of the residuals r, m their median absolute
// value.
#pragma once

#include <vector>

namespace regstep {

struct Smooth {
  std::vector<double> x;  // ascending
  std::vector<double> y;  // the smoothed value at each x
};

// The points are taken in ascending order of x (ties in their given
// order); x and y have the same length.
Smooth Lowess(const std::vector<double>& x, const std::vector<double>& y, double f = 2.0 / 3,
              int iterations = 3);

}  // namespace regstep
