// A plain enumeration of every subset for the tests: the correlations of
// the raw data in long double, and each subset fitted by a Cholesky factor
// R_SS = L L' grown one variable at a time, with its tolerances from L^-1.
// It shares no code or method with the program's sweeps.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace regstep::test {

using L = long double;

constexpr L kTolerance = 0.001L;

// Every subset that keeps each tolerance above the limit, with its R^2.
struct Enumeration {
  int m = 0;
  std::vector<double> rSquared;  // by subset (bit i-1: x_i); -1: does not qualify
  std::vector<double> top;       // by size: the largest R^2, -1 when none qualifies

  double of(uint64_t set) const { return rSquared[set]; }
  double best(int k) const { return top[static_cast<size_t>(k)]; }
  // Of the subsets of size k within `tie` of the best, the one with the
  // lowest numbers; 0 when subsets lie between `tie` and `clear` below the
  // best, so that no choice is certain.
  uint64_t expected(int k, double tie, double clear) const {
    const double most = best(k);
    uint64_t chosen = 0;
    for (uint64_t set = 1; set < rSquared.size(); ++set) {
      if (__builtin_popcountll(set) != k || rSquared[set] < 0) continue;
      if (rSquared[set] >= most - tie) {
        if (chosen == 0 || Lower(set, chosen)) chosen = set;
      } else if (rSquared[set] > most - clear) {
        return 0;
      }
    }
    return chosen;
  }
  // The lowest variable in one subset and not the other decides.
  static bool Lower(uint64_t a, uint64_t b) {
    for (int v = 0; v < 64; ++v) {
      const bool inA = (a >> v) & 1U, inB = (b >> v) & 1U;
      if (inA != inB) return inA;
    }
    return false;
  }
};

class Enumerator {
 public:
  explicit Enumerator(const std::vector<std::vector<double>>& rows)
      : m_(static_cast<int>(rows[0].size()) - 1) {
    const size_t width = rows[0].size();
    std::vector<L> mean(width, 0);
    for (const auto& row : rows) {
      for (size_t i = 0; i < width; ++i) mean[i] += row[i];
    }
    for (L& v : mean) v /= static_cast<L>(rows.size());
    std::vector<std::vector<L>> cross(width, std::vector<L>(width, 0));
    for (const auto& row : rows) {
      for (size_t i = 0; i < width; ++i) {
        for (size_t j = 0; j < width; ++j) cross[i][j] += (row[i] - mean[i]) * (row[j] - mean[j]);
      }
    }
    r_.assign(width, std::vector<L>(width, 0));
    for (size_t i = 0; i < width; ++i) {
      for (size_t j = 0; j < width; ++j) {
        const L scale = std::sqrt(cross[i][i] * cross[j][j]);
        r_[i][j] = scale > 0 ? cross[i][j] / scale : 0;
      }
      constant_.push_back(cross[i][i] <= 0);
    }
  }

  Enumeration run() {
    result_.m = m_;
    result_.rSquared.assign(size_t{1} << m_, -1.0);
    grow(0, 0);
    result_.top.assign(static_cast<size_t>(m_) + 1, -1.0);
    for (uint64_t set = 1; set < result_.rSquared.size(); ++set) {
      double& top = result_.top[static_cast<size_t>(__builtin_popcountll(set))];
      top = std::max(top, result_.rSquared[set]);
    }
    return result_;
  }

 private:
  // Tries every variable from `from` on as the next of the subset.
  void grow(int from, uint64_t set) {
    for (int v = from; v < m_; ++v) {
      if (constant_[static_cast<size_t>(v)]) continue;
      if (!add(v)) continue;
      const uint64_t next = set | (uint64_t{1} << v);
      if (admitted()) result_.rSquared[next] = static_cast<double>(rSquared());
      grow(v + 1, next);
      remove();
    }
  }

  // Extends the factor R_SS = L L' by variable v; false when the set is
  // singular to working precision.
  bool add(int v) {
    const size_t k = vars_.size();
    std::vector<L> w(k);
    for (size_t i = 0; i < k; ++i) {
      L sum = r_[static_cast<size_t>(vars_[i])][static_cast<size_t>(v)];
      for (size_t j = 0; j < i; ++j) sum -= lower_[i][j] * w[j];
      w[i] = sum / lower_[i][i];
    }
    L rest = 1;
    for (L x : w) rest -= x * x;
    if (!(rest > 1e-18L)) return false;
    const L diagonal = std::sqrt(rest);
    w.push_back(diagonal);
    lower_.push_back(w);
    // The new row of L^-1: [-(w' L^-1) / l, 1 / l].
    std::vector<L> inverse(k + 1, 0);
    for (size_t j = 0; j < k; ++j) {
      L sum = 0;
      for (size_t i = j; i < k; ++i) sum += w[i] * inverse_[i][j];
      inverse[j] = -sum / diagonal;
    }
    inverse[k] = 1 / diagonal;
    inverse_.push_back(inverse);
    // z = L^-1 r_y.
    L z = r_[static_cast<size_t>(v)][static_cast<size_t>(m_)];
    for (size_t i = 0; i < k; ++i) z -= w[i] * z_[i];
    z_.push_back(z / diagonal);
    vars_.push_back(v);
    return true;
  }

  void remove() {
    vars_.pop_back();
    lower_.pop_back();
    inverse_.pop_back();
    z_.pop_back();
  }

  // Each tolerance 1 / (R_SS^-1)_ii above the limit, (R^-1)_ii = sum_j (L^-1)_ji^2.
  bool admitted() const {
    for (size_t i = 0; i < vars_.size(); ++i) {
      L diagonal = 0;
      for (size_t j = i; j < vars_.size(); ++j) diagonal += inverse_[j][i] * inverse_[j][i];
      if (!(1 / diagonal > kTolerance)) return false;
    }
    return true;
  }

  L rSquared() const {
    L sum = 0;
    for (L z : z_) sum += z * z;
    return sum;
  }

  int m_;
  std::vector<std::vector<L>> r_;
  std::vector<bool> constant_;
  std::vector<int> vars_;
  std::vector<std::vector<L>> lower_, inverse_;
  std::vector<L> z_;
  Enumeration result_;
};

}  // namespace regstep::test
