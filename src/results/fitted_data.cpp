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
  auto at = [&](int i, int j) -> Wide& {
    return a[static_cast<std::size_t>((i - 1) * nv + (j - 1))];
  };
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
  std::vector<Wide> d(nv);
  for (int k = 1; k <= n; ++k) {
    for (std::size_t i = 0; i < nv; ++i) d[i] = deviation(k, static_cast<int>(i) + 1);
    for (std::size_t i = 0; i < nv; ++i) {
      for (std::size_t j = i; j < nv; ++j) correlations_[i * nv + j] += d[i] * d[j];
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
  prepared_ = true;
}

FittedData::Fit FittedData::fit(uint64_t set) const {
  prepare();
  Fit fit;
  fit.nv = nv_;
  fit.swept = correlations_;
  const int y = nv_;
  std::vector<int> in;
  for (int i = 1; i < y; ++i) {
    if (InSet(set, i)) {
      SweepWide(fit.swept, nv_, i);
      in.push_back(i);
    }
  }
  fit.p = static_cast<int>(in.size());
  const Wide sy = scale(y);
  fit.tss = static_cast<double>(sy * sy);
  const Wide ayy = fit.A(y, y);
  fit.rss = static_cast<double>(ayy > 0 ? ayy * sy * sy : 0);

  // b_j = A_jy s_y / s_j; the estimate y-bar + sum b_j (x_j - x-bar_j),
  // which is constant + sum b_j x_j without the cancellation of an offset.
  std::vector<Wide> b(in.size()), z(in.size()), scales(in.size()), inverse(in.size() * in.size());
  for (std::size_t j = 0; j < in.size(); ++j) {
    scales[j] = scale(in[j]);
    b[j] = fit.A(in[j], y) * sy / scales[j];
    for (std::size_t k = 0; k < in.size(); ++k) inverse[j * in.size() + k] = fit.A(in[j], in[k]);
  }
  const int n = this->n();
  fit.estimate.resize(static_cast<std::size_t>(n));
  fit.residual.resize(static_cast<std::size_t>(n));
  fit.leverage.resize(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    Wide fitted = 0;  // y-hat - y-bar
    for (std::size_t j = 0; j < in.size(); ++j) {
      const Wide d = deviation(k, in[j]);
      fitted += b[j] * d;
      z[j] = d / scales[j];
    }
    // h = 1/n + z' R^-1 z, the inverse symmetric: the diagonal once, each
    // pair off it twice.
    Wide h = 0;
    for (std::size_t j = 0; j < in.size(); ++j) {
      const Wide* row = &inverse[j * in.size()];
      Wide off = 0;
      for (std::size_t k = 0; k < j; ++k) off += row[k] * z[k];
      h += z[j] * (row[j] * z[j] + 2 * off);
    }
    const auto at = static_cast<std::size_t>(k - 1);
    fit.estimate[at] = static_cast<double>(mean(y) + fitted);
    fit.residual[at] = static_cast<double>(deviation(k, y) - fitted);
    fit.leverage[at] = static_cast<double>(h + Wide{1} / n);
  }
  return fit;
}

uint64_t FittedData::fullestSet() const {
  prepare();
  std::vector<Wide> a = correlations_;
  uint64_t set = 0;
  for (int i = 1; i < nv_; ++i) {
    const Wide tolerance = a[static_cast<std::size_t>((i - 1) * nv_ + (i - 1))];
    if (!(scale(i) > 0) || !(tolerance > kToleranceLimit)) continue;
    SweepWide(a, nv_, i);
    set |= uint64_t{1} << (i - 1);
  }
  return set;
}

}  // namespace regstep
