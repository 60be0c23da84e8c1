// LOWESS, step for step as Cleveland's algorithm in R's lowess().
#include "results/lowess.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace regstep {
namespace {

double Cube(double x) {
  return x * x * x;
}

double Square(double x) {
  return x * x;
}

// The fitted value at xs from the points nleft..nright (0-based, ties on
// the right taken in), weighted by the tricube of their distance and,
// when robust, by rw. False when every weight is 0.
bool LocalFit(const std::vector<double>& x, const std::vector<double>& y, double xs, size_t nleft,
              size_t nright, std::vector<double>& w, const std::vector<double>* rw, double& ys) {
  const size_t n = x.size();
  const double range = x[n - 1] - x[0];
  const double h = std::max(xs - x[nleft], x[nright] - xs);
  const double h9 = 0.999 * h, h1 = 0.001 * h;
  double a = 0;
  size_t j = nleft;
  for (; j < n; ++j) {
    w[j] = 0;
    const double r = std::fabs(x[j] - xs);
    if (r <= h9) {
      w[j] = r <= h1 ? 1.0 : Cube(1 - Cube(r / h));
      if (rw) w[j] *= (*rw)[j];
      a += w[j];
    } else if (x[j] > xs) {
      break;
    }
  }
  const size_t nrt = j - 1;  // the rightmost point taken, ties included
  if (a <= 0) return false;
  for (j = nleft; j <= nrt; ++j) w[j] /= a;
  if (h > 0) {
    // A line through the weighted centre of the x values, when they are
    // spread enough to give it a slope.
    double centre = 0;
    for (j = nleft; j <= nrt; ++j) centre += w[j] * x[j];
    double b = xs - centre, c = 0;
    for (j = nleft; j <= nrt; ++j) c += w[j] * Square(x[j] - centre);
    if (std::sqrt(c) > 0.001 * range) {
      b /= c;
      for (j = nleft; j <= nrt; ++j) w[j] *= b * (x[j] - centre) + 1;
    }
  }
  ys = 0;
  for (j = nleft; j <= nrt; ++j) ys += w[j] * y[j];
  return true;
}

// The median of |res| times 6, as the robustness weights scale it.
double SixMedians(const std::vector<double>& res) {
  std::vector<double> a(res.size());
  std::transform(res.begin(), res.end(), a.begin(), [](double r) { return std::fabs(r); });
  const size_t n = a.size(), m1 = n / 2;
  std::nth_element(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m1), a.end());
  const double upper = a[m1];
  if (n % 2 != 0) return 6 * upper;
  std::nth_element(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(m1 - 1), a.end());
  return 3 * (upper + a[m1 - 1]);
}

}  // namespace

Smooth Lowess(const std::vector<double>& xIn, const std::vector<double>& yIn, double f,
              int iterations) {
  const size_t n = std::min(xIn.size(), yIn.size());
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return xIn[a] < xIn[b]; });
  Smooth out;
  for (size_t i : order) {
    out.x.push_back(xIn[i]);
    out.y.push_back(yIn[i]);
  }
  if (n < 2) return out;
  const std::vector<double>& x = out.x;
  const std::vector<double> y = out.y;
  std::vector<double>& ys = out.y;
  const double delta = 0.01 * (x[n - 1] - x[0]);
  const auto ns = static_cast<size_t>(std::max(
      2, std::min(static_cast<int>(n), static_cast<int>(f * static_cast<double>(n) + 1e-7))));
  std::vector<double> w(n), rw(n), res(n);
  for (int iteration = 1; iteration <= iterations + 1; ++iteration) {
    size_t nleft = 0, nright = ns - 1, last = 0, i = 0;
    bool first = true;  // no point fitted yet in this pass
    for (;;) {
      if (nright < n - 1) {
        // Move the window right while that brings its far end closer.
        if (x[i] - x[nleft] > x[nright + 1] - x[i]) {
          ++nleft;
          ++nright;
          continue;
        }
      }
      if (!LocalFit(x, y, x[i], nleft, nright, w, iteration > 1 ? &rw : nullptr, ys[i])) {
        ys[i] = y[i];
      }
      // Points skipped since the last fit lie on the line between the two.
      if (!first && last + 1 < i) {
        const double denom = x[i] - x[last];
        for (size_t j = last + 1; j < i; ++j) {
          const double alpha = (x[j] - x[last]) / denom;
          ys[j] = alpha * ys[i] + (1 - alpha) * ys[last];
        }
      }
      first = false;
      last = i;
      // Skip the points within delta of this one; ties take its value.
      const double cut = x[last] + delta;
      for (i = last + 1; i < n; ++i) {
        if (x[i] > cut) break;
        if (x[i] == x[last]) {
          ys[i] = ys[last];
          last = i;
        }
      }
      i = std::max(last + 1, i - 1);
      if (last >= n - 1) break;
    }
    for (size_t k = 0; k < n; ++k) res[k] = y[k] - ys[k];
    if (iteration > iterations) break;
    double sc = 0;
    for (double r : res) sc += std::fabs(r);
    sc /= static_cast<double>(n);
    const double cmad = SixMedians(res);
    if (cmad < 1e-7 * sc) break;  // the residuals are effectively 0
    const double c9 = 0.999 * cmad, c1 = 0.001 * cmad;
    for (size_t k = 0; k < n; ++k) {
      const double r = std::fabs(res[k]);
      rw[k] = r <= c1 ? 1.0 : r <= c9 ? Square(1 - Square(r / cmad)) : 0.0;
    }
  }
  return out;
}

}  // namespace regstep
