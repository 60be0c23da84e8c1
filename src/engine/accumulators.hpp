// The accumulators of one data pass: the observation count, the sums and the
// full square of cross products of X1..XNV.
//
// To keep precision on data with large means and small spread, the sums are
// gathered as deviations from the first retained observation (a shift that
// leaves every corrected sum unchanged) in extended precision:
//   C_ij - S_i S_j / n  =  D_ij - T_i T_j / n,   T_i = sum(X_i - c_i),
//                                              D_ij = sum((X_i - c_i)(X_j - c_j)).
#pragma once

#include <array>
#include <cstddef>

#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep {

class Accumulators {
 public:
  // Clears the sums and products of variables 1..nv, n := 0.
  void clear(int nv);
  // Adds one retained observation's X1..XNV.
  void add(const ModelRecord& model);

  int n() const { return n_; }                      // observations retained
  int independentCount() const { return nv_ - 1; }  // NV - 1
  int nv() const { return nv_; }

  double S(int i) const;         // sum of X_i
  double C(int i, int j) const;  // sum of X_i X_j
  double mean(int i) const;      // S_i / n
  // C_ij - S_i S_j / n, computed from the shifted sums without cancellation.
  double correctedProduct(int i, int j) const;

 private:
  using Wide = long double;
  using Row = std::array<Wide, kMaxRegressionVars>;
  // Observations are gathered kBlock at a time: each sum and product is
  // loaded and stored once per block instead of once per observation, with
  // the terms still added one by one in the order of the observations, so
  // every sum is the same number to the last bit as when added one at a time.
  // Six deviations of a variable and a sum fill the eight registers of the
  // extended-precision unit.
  static constexpr int kBlock = 6;
  void gatherPending();
  // T_i and D_ij (j >= i) with the pending observations added.
  Wide sum(int i) const;
  Wide product(int i, int j) const;
  // X_i - c_i of pending observation r (from 0), i from 0.
  Wide pending(int r, std::size_t i) const;
  int count() const;  // NV within the storage
  int n_ = 0;
  int nv_ = 0;
  Row shift_{};
  Row sums_{};                                      // of X_i - c_i
  std::array<Row, kMaxRegressionVars> products_{};  // j >= i
  // The deviations X - c of the observations not yet gathered, each as two
  // doubles, high + low (exactly: a 64-bit mantissa holds no more than two
  // 53-bit parts, and both are whole multiples of the smallest double). The
  // block loads them as two quick 8-byte reads instead of one slow 10-byte
  // read.
  using Halves = std::array<double, kMaxRegressionVars>;
  std::array<Halves, kBlock> high_{}, low_{};
  int pendingCount_ = 0;
};

}  // namespace regstep
