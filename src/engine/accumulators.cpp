// The accumulators of one data pass, kept as shifted sums in extended
// precision: with c_i = X_i of the first retained observation,
//   T_i  = sum(X_i - c_i),  D_ij = sum((X_i - c_i)(X_j - c_j)),
// from which
//   S_i  = n c_i + T_i,
//   C_ij = D_ij + c_i T_j + c_j T_i + n c_i c_j,
//   C_ij - S_i S_j / n = D_ij - T_i T_j / n.
// The last form has no cancellation of large terms when the data have large
// means and a small spread (Longley's data, for one).
#include "engine/accumulators.hpp"

#include <cstddef>

namespace regstep {

namespace {

size_t Index(int i) {
  return static_cast<size_t>(i - 1);
}

}  // namespace

void Accumulators::clear(int nv) {
  nv_ = nv;
  n_ = 0;
  const int count = nv < 0 ? 0 : (nv > kMaxRegressionVars ? kMaxRegressionVars : nv);
  for (int i = 1; i <= count; ++i) {
    shift_[Index(i)] = 0;
    sums_[Index(i)] = 0;
    for (int j = 1; j <= count; ++j) products_[Index(i)][Index(j)] = 0;
  }
}

void Accumulators::add(const ModelRecord& model) {
  const int count = nv_ > kMaxRegressionVars ? kMaxRegressionVars : nv_;
  if (n_ == 0) {
    for (int i = 1; i <= count; ++i) shift_[Index(i)] = model.X(i);
  }
  std::array<Wide, kMaxRegressionVars> d{};
  for (int i = 1; i <= count; ++i) d[Index(i)] = static_cast<Wide>(model.X(i)) - shift_[Index(i)];
  // Only the upper triangle j >= i is gathered: d_i d_j and d_j d_i are the
  // same number, so the sums of (i, j) and (j, i) would be equal to the last
  // bit, and the accessors read (j, i) from (i, j).
  for (int i = 1; i <= count; ++i) {
    sums_[Index(i)] += d[Index(i)];
    for (int j = i; j <= count; ++j) products_[Index(i)][Index(j)] += d[Index(i)] * d[Index(j)];
  }
  ++n_;
}

Accumulators::Wide Accumulators::product(int i, int j) const {
  return i <= j ? products_.at(Index(i)).at(Index(j)) : products_.at(Index(j)).at(Index(i));
}

double Accumulators::S(int i) const {
  return static_cast<double>(n_ * shift_.at(Index(i)) + sums_.at(Index(i)));
}

double Accumulators::C(int i, int j) const {
  const Wide ci = shift_.at(Index(i));
  const Wide cj = shift_.at(Index(j));
  const Wide value =
      product(i, j) + ci * sums_.at(Index(j)) + cj * sums_.at(Index(i)) + n_ * ci * cj;
  return static_cast<double>(value);
}

double Accumulators::mean(int i) const {
  if (n_ == 0) return 0.0;
  return static_cast<double>(shift_.at(Index(i)) + sums_.at(Index(i)) / n_);
}

double Accumulators::correctedProduct(int i, int j) const {
  if (n_ == 0) return 0.0;
  const Wide value = product(i, j) - sums_.at(Index(i)) * sums_.at(Index(j)) / n_;
  return static_cast<double>(value);
}

}  // namespace regstep
