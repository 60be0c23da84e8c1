// The observations of a run as they were fitted: X_1..X_NV of every record
// the data pass kept, in the same doubles the sums were gathered from (never
// loads.dat's four-decimal copy), with each record's number in the
// observation file. From them, for any set of variables in the regression,
// the least-squares fit in extended precision: its residual sum of squares,
// and each observation's estimate, residual and leverage.
//
// With x-bar_j the means, s_j = sqrt(sum (x_j - x-bar_j)^2) and R the
// correlation matrix of X_1..X_NV, sweeping R on the variables of the set
// leaves (R_SS)^-1 in their block, the coefficients' standardized values
// A_jy, A_yy = 1 - R^2 and, for a variable j out of the set, A_jj = 1 - R^2
// of x_j on the set (its tolerance). Then
//   b_j  = A_jy s_y / s_j,  constant = y-bar - sum b_j x-bar_j
//   RSS  = A_yy s_y^2
//   h_i  = 1/n + z_i' (R_SS)^-1 z_i,  z_ij = (x_ij - x-bar_j) / s_j
// (h_i the diagonal of X (X'X)^-1 X' of the model with its constant).
// Means are taken from the first observation and sums are two-pass, added
// in long double, so data near 1e-30 or 1e30 or with an offset of 1e8 lose
// nothing to the scale; the standardized values z are kept as doubles. From one set to the next
// that differs by one variable (a step) the leverages are updated by the rank-one change of the hat
// matrix, n p operations instead of n p^2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.hpp"

namespace regstep {

// Cell (i, j), from 1, of a matrix of `columns` columns stored by rows.
inline std::size_t CellOf(int i, int j, int columns) {
  return static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(j - 1);
}

class FittedData {
 public:
  // Forgets every observation; the next ones have nv variables.
  void clear(int nv);
  // One kept observation: its record number and X_1..X_NV.
  void add(int record, const ModelRecord& model);

  int n() const { return static_cast<int>(records_.size()); }
  int nv() const { return nv_; }
  int record(int k) const { return records_[k - 1]; }  // k from 1
  double value(int k, int i) const { return values_[Index(k, i)]; }

  // The fit of y = X_NV on the variables whose bit (i - 1) is set.
  struct Fit {
    int nv = 0;
    int p = 0;                       // variables in the set
    double tss = 0;                  // sum (y - y-bar)^2
    double rss = 0;                  // of the least-squares fit
    std::vector<long double> swept;  // NV x NV, swept on the set
    std::vector<double> estimate;    // per observation
    std::vector<double> residual;    // y - estimate
    std::vector<double> leverage;    // h_ii
    long double A(int i, int j) const { return swept[CellOf(i, j, nv)]; }
  };
  Fit fit(uint64_t set) const;
  // The residual sum of squares of that fit alone, from the correlations
  // swept in long double in ascending order of the variables: no
  // observation is visited, so its cost depends on NV alone. Leaves the
  // fits' cursor where it was.
  double rss(uint64_t set) const;
  // sum (y - y-bar)^2.
  double tss() const;
  // The set of every independent variable that the tolerance admits, taken
  // in order: a variable enters when its tolerance on those before it is
  // above the limit of the stepping.
  uint64_t fullestSet() const;

  // x-bar_i and s_i = sqrt(sum (x_i - x-bar_i)^2).
  long double mean(int i) const;
  long double scale(int i) const;
  // x_i - x-bar_i of observation k.
  long double deviation(int k, int i) const;

 private:
  std::size_t Index(int k, int i) const { return CellOf(k, i, nv_); }
  void prepare() const;
  // Brings the cursor to the set: by one sweep and an update of the
  // leverages when one variable enters or leaves (as from step to step),
  // else afresh.
  void moveCursor(uint64_t set) const;
  int nv_ = 0;
  std::vector<int> records_;
  std::vector<double> values_;  // row k: X_1..X_NV
  // Formed on first use after the last add.
  mutable bool prepared_ = false;
  // c_i, the first observation's value; x-bar_i - c_i; s_i; R.
  mutable std::vector<long double> shifts_, means_, scales_, correlations_;
  mutable std::vector<double> standardized_;  // column i: z_1i..z_ni
  // The last set fitted: R swept on it, and z' R^-1 z of each observation.
  mutable bool cursorValid_ = false;
  mutable uint64_t cursorSet_ = 0;
  mutable std::vector<long double> cursorSwept_;
  mutable std::vector<double> cursorLeverage_;
};

}  // namespace regstep
