// The fitted observations and their least-squares fits in long double.
#include "results/fitted_data.hpp"

#include <cmath>

#include "engine/stepwise.hpp"

namespace regstep {
namespace {

using Wide = long double;

bool InSet(uint64_t set, int i) {
  return ((set >> (i - 1)) & 1U) != 0;
}

// The Gauss-Jordan pivot of the stepping, on an NV x NV matrix stored by
// rows (indices from 1).
void SweepWide(std::vector<Wide>& a, int nv, int k) {
  auto at = [&](int i, int j) -> Wide& { return a[CellOf(i, j, nv)]; };
  const Wide pivot = at(k, k);
  for (int i = 1; i <= nv; ++i) {
    if (i == k) continue;
    const Wide factor = at(i, k) / pivot;
    for (int j = 1; j <= nv; ++j) {
      if (j != k) at(i, j) -= factor * at(k, j);
    }
  }
  for (int j = 1; j <= nv; ++j) {
    if (j != k) at(k, j) /= pivot;
  }
  for (int i = 1; i <= nv; ++i) {
    if (i != k) at(i, k) = -at(i, k) / pivot;
  }
  at(k, k) = 1 / pivot;
}

}  // namespace

void FittedData::clear(int nv) {
  nv_ = nv;
  records_.clear();
  values_.clear();
  prepared_ = false;
}

void FittedData::add(int record, const ModelRecord& model) {
  records_.push_back(record);
  for (int i = 1; i <= nv_; ++i) values_.push_back(model.X(i));
  prepared_ = false;
}

long double FittedData::mean(int i) const {
  prepare();
  const auto at = static_cast<std::size_t>(i - 1);
  return shifts_[at] + means_[at];
}

long double FittedData::deviation(int k, int i) const {
  const auto at = static_cast<std::size_t>(i - 1);
  return (static_cast<long double>(value(k, i)) - shifts_[at]) - means_[at];
}

long double FittedData::scale(int i) const {
  prepare();
  return scales_[static_cast<std::size_t>(i - 1)];
}

void FittedData::prepare() const {
  if (prepared_) return;
  const auto nv = static_cast<std::size_t>(nv_);
  const int n = this->n();
  means_.assign(nv, 0);
  shifts_.assign(nv, 0);
  scales_.assign(nv, 0);
  correlations_.assign(nv * nv, 0);
  // Two passes: the means, then the sums of products of the deviations.
  // Both are taken from the first observation, x - c (exact in long double
  // for values of one scale), so that an offset of 1e8 costs nothing.
  for (std::size_t i = 0; i < nv && n > 0; ++i) shifts_[i] = value(1, static_cast<int>(i) + 1);
  for (int k = 1; k <= n; ++k) {
    for (std::size_t i = 0; i < nv; ++i)
      means_[i] += static_cast<Wide>(value(k, static_cast<int>(i) + 1)) - shifts_[i];
  }
  for (Wide& m : means_) m /= n;
  // The deviations by columns as doubles (each to its own 1e-16), so that
  // each sum of products runs down two columns, added in long double four
  // sums at a time, each in observation order.
  const auto rows = static_cast<std::size_t>(n);
  standardized_.assign(rows * nv, 0);
  for (std::size_t i = 0; i < nv; ++i) {
    double* column = &standardized_[i * rows];
    for (std::size_t k = 0; k < rows; ++k)
      column[k] = static_cast<double>(deviation(static_cast<int>(k) + 1, static_cast<int>(i) + 1));
  }
  for (std::size_t i = 0; i < nv; ++i) {
    const double* a = &standardized_[i * rows];
    for (std::size_t j = i; j < nv; ++j) {
      const double* b = &standardized_[j * rows];
      Wide sum[4] = {0, 0, 0, 0};
      std::size_t k = 0;
      for (; k + 4 <= rows; k += 4) {
        for (std::size_t m = 0; m < 4; ++m) sum[m] += static_cast<Wide>(a[k + m]) * b[k + m];
      }
      for (; k < rows; ++k) sum[0] += static_cast<Wide>(a[k]) * b[k];
      correlations_[i * nv + j] = (sum[0] + sum[1]) + (sum[2] + sum[3]);
    }
  }
  for (std::size_t i = 0; i < nv; ++i) scales_[i] = std::sqrt(correlations_[i * nv + i]);
  // R_ij = products / (s_i s_j); a constant variable (s_i = 0) gets R_ii = 1
  // and R_ij = 0, as in the stepping, so it never enters.
  for (std::size_t i = 0; i < nv; ++i) {
    for (std::size_t j = i; j < nv; ++j) {
      const bool constant = !(scales_[i] > 0) || !(scales_[j] > 0);
      const Wide r =
          constant ? (i == j ? 1 : 0) : correlations_[i * nv + j] / (scales_[i] * scales_[j]);
      correlations_[i * nv + j] = r;
      correlations_[j * nv + i] = r;
    }
  }
  // z_ki = (x_ki - x-bar_i) / s_i, 0 for a constant variable, in place of
  // the deviations.
  for (std::size_t i = 0; i < nv; ++i) {
    double* column = &standardized_[i * rows];
    const double scale = static_cast<double>(scales_[i]);
    for (std::size_t k = 0; k < rows; ++k) column[k] = scale > 0 ? column[k] / scale : 0;
  }
  cursorValid_ = false;
  prepared_ = true;
}

void FittedData::moveCursor(uint64_t set) const {
  const auto at = [&](int i, int j) -> Wide& { return cursorSwept_[CellOf(i, j, nv_)]; };
  const auto rows = static_cast<std::size_t>(n());
  const auto z = [&](int i) { return &standardized_[static_cast<std::size_t>(i - 1) * rows]; };
  const uint64_t change = set ^ cursorSet_;
  if (cursorValid_ && change == 0) return;
  if (cursorValid_ && (change & (change - 1)) == 0) {
    // One variable enters or leaves: the hat matrix changes by r r' / r'r,
    // r the residual of z_j on the variables in the regression without it.
    // Entering, r = z_j - sum_k A_kj z_k and r'r = A_jj; leaving, r =
    // sum_k A_jk z_k / A_jj (A_jk of R^-1) and r'r = 1 / A_jj.
    int j = 1;
    while (((change >> (j - 1)) & 1U) == 0) ++j;
    const bool entering = (set & change) != 0;
    const double ajj = static_cast<double>(at(j, j));
    std::vector<double> r(z(j), z(j) + rows);
    if (!entering) {
      for (double& v : r) v *= ajj;
    }
    for (int i = 1; i < nv_; ++i) {
      if (!InSet(cursorSet_, i) || i == j) continue;
      const double c = static_cast<double>(entering ? -at(i, j) : at(j, i));
      const double* zi = z(i);
      for (std::size_t k = 0; k < rows; ++k) r[k] += c * zi[k];
    }
    const double weight = (entering ? 1 : -1) / ajj;
    for (std::size_t k = 0; k < rows; ++k) cursorLeverage_[k] += weight * r[k] * r[k];
    SweepWide(cursorSwept_, nv_, j);
    cursorSet_ = set;
    return;
  }
  // Any other set: swept afresh, h = z' R^-1 z (the 1/n added apart); the
  // inverse is symmetric: the diagonal once, each pair off it twice.
  cursorSwept_ = correlations_;
  std::vector<int> in;
  for (int i = 1; i < nv_; ++i) {
    if (InSet(set, i)) {
      SweepWide(cursorSwept_, nv_, i);
      in.push_back(i);
    }
  }
  cursorLeverage_.assign(rows, 0);
  for (std::size_t a = 0; a < in.size(); ++a) {
    const double* za = z(in[a]);
    for (std::size_t b = 0; b <= a; ++b) {
      const double c = static_cast<double>((a == b ? 1 : 2) * at(in[a], in[b]));
      const double* zb = z(in[b]);
      for (std::size_t k = 0; k < rows; ++k) cursorLeverage_[k] += c * za[k] * zb[k];
    }
  }
  cursorSet_ = set;
  cursorValid_ = true;
}

FittedData::Fit FittedData::fit(uint64_t set) const {
  prepare();
  moveCursor(set);
  Fit fit;
  fit.nv = nv_;
  fit.swept = cursorSwept_;
  const int y = nv_;
  std::vector<int> in;
  for (int i = 1; i < y; ++i) {
    if (InSet(set, i)) in.push_back(i);
  }
  fit.p = static_cast<int>(in.size());
  const Wide sy = scale(y);
  fit.tss = tss();
  const Wide ayy = fit.A(y, y);
  fit.rss = static_cast<double>(ayy > 0 ? ayy * sy * sy : 0);

  // y-hat - y-bar = sum b_j (x_j - x-bar_j) = s_y sum A_jy z_j (b_j =
  // A_jy s_y / s_j): the estimate without the cancellation of an offset.
  const int n = this->n();
  fit.estimate.resize(static_cast<std::size_t>(n));
  fit.residual.resize(static_cast<std::size_t>(n));
  fit.leverage.resize(static_cast<std::size_t>(n));
  const Wide ybar = mean(y);
  std::vector<double> fitted(static_cast<std::size_t>(n), 0);
  for (int j : in) {
    const double beta = static_cast<double>(fit.A(j, y) * sy);
    const double* z = &standardized_[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)];
    for (std::size_t k = 0; k < fitted.size(); ++k) fitted[k] += beta * z[k];
  }
  for (std::size_t k = 0; k < fitted.size(); ++k) {
    fit.estimate[k] = static_cast<double>(ybar + fitted[k]);
    fit.residual[k] = static_cast<double>(deviation(static_cast<int>(k) + 1, y) - fitted[k]);
    fit.leverage[k] = cursorLeverage_[k] + 1.0 / n;
  }
  return fit;
}

double FittedData::tss() const {
  const Wide sy = scale(nv_);
  return static_cast<double>(sy * sy);
}

double FittedData::rss(uint64_t set) const {
  prepare();
  // Only the rows and columns of the set and y take part in its sweeps, so
  // they are swept alone, with the same operations on the same cells.
  std::vector<int> in;
  for (int i = 1; i < nv_; ++i) {
    if (InSet(set, i)) in.push_back(i);
  }
  in.push_back(nv_);
  const int q = static_cast<int>(in.size());
  std::vector<Wide> a(static_cast<std::size_t>(q) * static_cast<std::size_t>(q));
  for (int r = 1; r <= q; ++r) {
    for (int c = 1; c <= q; ++c)
      a[CellOf(r, c, q)] = correlations_[CellOf(in[r - 1], in[c - 1], nv_)];
  }
  for (int k = 1; k < q; ++k) SweepWide(a, q, k);
  // RSS = A_yy s_y^2, A_yy = 1 - R^2; a rounding residue below 0 is a
  // perfect fit.
  const Wide ayy = a[CellOf(q, q, q)], sy = scale(nv_);
  return static_cast<double>(ayy > 0 ? ayy * sy * sy : 0);
}

uint64_t FittedData::fullestSet() const {
  prepare();
  std::vector<Wide> a = correlations_;
  uint64_t set = 0;
  for (int i = 1; i < nv_; ++i) {
    const Wide tolerance = a[CellOf(i, i, nv_)];
    if (!(scale(i) > 0) || !(tolerance > kToleranceLimit)) continue;
    SweepWide(a, nv_, i);
    set |= uint64_t{1} << (i - 1);
  }
  return set;
}

}  // namespace regstep
