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

int Accumulators::count() const {
  return nv_ < 0 ? 0 : (nv_ > kMaxRegressionVars ? kMaxRegressionVars : nv_);
}

void Accumulators::clear(int nv) {
  nv_ = nv;
  n_ = 0;
  pendingCount_ = 0;
  for (int i = 1; i <= count(); ++i) {
    shift_[Index(i)] = 0;
    sums_[Index(i)] = 0;
    for (int j = 1; j <= count(); ++j) products_[Index(i)][Index(j)] = 0;
  }
}

void Accumulators::add(const ModelRecord& model) {
  const int k = count();
  if (n_ == 0) {
    for (int i = 1; i <= k; ++i) shift_[Index(i)] = model.X(i);
  }
  Halves& high = high_[static_cast<size_t>(pendingCount_)];
  Halves& low = low_[static_cast<size_t>(pendingCount_)];
  for (int i = 1; i <= k; ++i) {
    const Wide deviation = static_cast<Wide>(model.X(i)) - shift_[Index(i)];
    high[Index(i)] = static_cast<double>(deviation);
    low[Index(i)] = static_cast<double>(deviation - high[Index(i)]);
  }
  ++n_;
  if (++pendingCount_ == kBlock) gatherPending();
}

Accumulators::Wide Accumulators::pending(int r, size_t i) const {
  return static_cast<Wide>(high_[static_cast<size_t>(r)][i]) + low_[static_cast<size_t>(r)][i];
}

// Only the upper triangle j >= i is gathered: d_i d_j and d_j d_i are the
// same number, so the sums of (i, j) and (j, i) would be equal to the last
// bit, and the accessors read (j, i) from (i, j).
void Accumulators::gatherPending() {
  const size_t k = static_cast<size_t>(count());
  if (pendingCount_ == kBlock) {
    static_assert(kBlock == 6, "the block below adds six observations");
    const double *h0 = high_[0].data(), *h1 = high_[1].data(), *h2 = high_[2].data(),
                 *h3 = high_[3].data(), *h4 = high_[4].data(), *h5 = high_[5].data();
    const double *l0 = low_[0].data(), *l1 = low_[1].data(), *l2 = low_[2].data(),
                 *l3 = low_[3].data(), *l4 = low_[4].data(), *l5 = low_[5].data();
    // high + low is the deviation itself, so each product is the one of the
    // one-at-a-time sums.
    const auto d = [](const double* high, const double* low, size_t j) {
      return static_cast<Wide>(high[j]) + low[j];
    };
    for (size_t i = 0; i < k; ++i) {
      const Wide a0 = d(h0, l0, i), a1 = d(h1, l1, i), a2 = d(h2, l2, i), a3 = d(h3, l3, i),
                 a4 = d(h4, l4, i), a5 = d(h5, l5, i);
      sums_[i] = (((((sums_[i] + a0) + a1) + a2) + a3) + a4) + a5;
      Wide* p = products_[i].data();
      for (size_t j = i; j < k; ++j)
        p[j] = (((((p[j] + a0 * d(h0, l0, j)) + a1 * d(h1, l1, j)) + a2 * d(h2, l2, j)) +
                 a3 * d(h3, l3, j)) +
                a4 * d(h4, l4, j)) +
               a5 * d(h5, l5, j);
    }
  } else {
    for (int r = 0; r < pendingCount_; ++r) {
      for (size_t i = 0; i < k; ++i) {
        const Wide a = pending(r, i);
        sums_[i] += a;
        for (size_t j = i; j < k; ++j) products_[i][j] += a * pending(r, j);
      }
    }
  }
  pendingCount_ = 0;
}

Accumulators::Wide Accumulators::sum(int i) const {
  Wide value = sums_.at(Index(i));
  for (int r = 0; r < pendingCount_; ++r) value += pending(r, Index(i));
  return value;
}

Accumulators::Wide Accumulators::product(int i, int j) const {
  if (i > j) return product(j, i);
  Wide value = products_.at(Index(i)).at(Index(j));
  for (int r = 0; r < pendingCount_; ++r) value += pending(r, Index(i)) * pending(r, Index(j));
  return value;
}

double Accumulators::S(int i) const {
  return static_cast<double>(n_ * shift_.at(Index(i)) + sum(i));
}

double Accumulators::C(int i, int j) const {
  const Wide ci = shift_.at(Index(i));
  const Wide cj = shift_.at(Index(j));
  const Wide value = product(i, j) + ci * sum(j) + cj * sum(i) + n_ * ci * cj;
  return static_cast<double>(value);
}

double Accumulators::mean(int i) const {
  if (n_ == 0) return 0.0;
  return static_cast<double>(shift_.at(Index(i)) + sum(i) / n_);
}

double Accumulators::correctedProduct(int i, int j) const {
  if (n_ == 0) return 0.0;
  const Wide value = product(i, j) - sum(i) * sum(j) / n_;
  return static_cast<double>(value);
}

}  // namespace regstep
