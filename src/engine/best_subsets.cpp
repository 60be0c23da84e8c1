// Leaps and bounds on the correlation matrix.
//
// The search is the tree of subsets in which a node is a set I of variables
// in the regression and an ordered list C = c_1 .. c_r of candidates that
// may join it; its j-th child holds I + c_j with the candidates c_(j+1) ..
// c_r, so every subset is met once. Each node carries two working matrices:
//   R, the correlations swept on I: its A_yy is the unexplained share of I,
//      its diagonal the tolerances of the candidates given I;
//   F, the block of C and y of the correlations swept on I + C: its A_yy is
//      the share left by the whole of I + C.
// Every subset below child j lies within I + c_j .. c_r, and a regression
// on fewer variables never explains more, so the share of that set (F with
// c_1 .. c_(j-1) swept out again) bounds all of them from below; one of
// fewer variables than the whole set also lacks some free c, so for those
// sizes the bound rises by the smallest increase min_c (-A_yc A_cy / A_cc)
// that sweeping one c out of F brings. A child whose bounds cannot beat the
// best subsets found so far is skipped, and when even the share of its whole
// set cannot, neither can the later children, whose sets are smaller. The candidates of a node are
// ordered by that increase, largest first: the later children then lack
// the strong variables and fall to their bounds.
//
// The tolerance rule prunes as well: a tolerance given more variables is
// never larger, so a set that breaks the rule cannot be part of a
// candidate, and a c that breaks it together with I leaves the list.
#include "engine/best_subsets.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace regstep {
namespace {

constexpr int kDim = kMaxRegressionVars;  // the independent variables and y
constexpr size_t kCells = static_cast<size_t>(kDim) * kDim;

// A pivot at or below this, on the scale of the correlations where every
// diagonal starts at 1, is rounding: the variable is a linear combination
// of those swept before it to working precision, adds nothing to their span
// and is left out of the bound until one of them leaves it.
constexpr double kDependentPivot = 1e-10;

// The rounding a share carries after a chain of sweeps: about the double
// precision times the order of the matrix times its largest inverse
// diagonal (1 / the smallest tolerance, the condition of the matrix). A
// bound is trusted only that far.
constexpr double kRoundingFactor = 64 * std::numeric_limits<double>::epsilon();

// F is carried from node to node by sweeps in and out, and each adds its
// rounding: about the double precision times the order of the matrix times
// the condition of the pivot (1 / A_kk entering, the inverse diagonal A_kk
// leaving). Beyond this sum F is formed afresh from the correlations, so
// that a long chain of near-singular sets cannot carry a bound astray; a
// bound is trusted to 16 times the sum.
constexpr double kRefresh = 1e-9;
constexpr double kTrust = 16;

uint64_t Bit(int v) {
  return uint64_t{1} << v;
}

// Of two subsets of one size, the one with the lower variable numbers: the
// lowest variable in one and not the other decides.
bool Lower(uint64_t a, uint64_t b) {
  const uint64_t differ = a ^ b;
  return (a & differ & (~differ + 1)) != 0;
}

size_t Index(int p, int q) {
  return static_cast<size_t>(p) * kDim + static_cast<size_t>(q);
}

// A working matrix of the variables it holds: position p holds variable
// var[p] (from 0; y last), at[v] is the position of variable v or -1.
struct Packed {
  int size = 0;
  std::array<int, kDim> var{};
  std::array<int, kDim> at{};
  std::array<double, kCells> cell{};

  double& operator()(int p, int q) { return cell[Index(p, q)]; }
  double operator()(int p, int q) const { return cell[Index(p, q)]; }
  int y() const { return size - 1; }
};

// Sweep on position k: A_ij -= A_ik A_kj / A_kk (i, j != k); A_kj /= A_kk;
// A_ik = -A_ik / A_kk; A_kk = 1 / A_kk. Enters k or takes it out again.
void SweepPacked(Packed& m, int k) {
  const int size = m.size;
  double* rowK = &m.cell[Index(k, 0)];
  const double pivot = rowK[k];
  for (int i = 0; i < size; ++i) {
    if (i == k) continue;
    double* rowI = &m.cell[Index(i, 0)];
    const double factor = rowI[k] / pivot;
    for (int j = 0; j < size; ++j) rowI[j] -= factor * rowK[j];
    rowI[k] = -factor;
  }
  for (int j = 0; j < size; ++j) rowK[j] /= pivot;
  rowK[k] = 1.0 / pivot;
}

// The rounding a sweep on a pivot A_kk of m brings (kRefresh).
double RoundingOf(const Packed& m, double pivot) {
  const double size = std::fabs(pivot);
  return kRoundingFactor / 64 * m.size * std::max(size, 1 / size);
}

// to := the rows and columns of `from` for the variables listed, in order.
void Gather(const Packed& from, const int* vars, int count, Packed& to) {
  std::array<int, kDim> source{};
  to.size = count;
  to.at.fill(-1);
  for (int p = 0; p < count; ++p) {
    to.var[static_cast<size_t>(p)] = vars[p];
    to.at[static_cast<size_t>(vars[p])] = p;
    source[static_cast<size_t>(p)] = from.at[static_cast<size_t>(vars[p])];
  }
  for (int p = 0; p < count; ++p) {
    for (int q = 0; q < count; ++q) {
      to(p, q) = from(source[static_cast<size_t>(p)], source[static_cast<size_t>(q)]);
    }
  }
}

// Keeps the variables listed, which appear in m in this order: every cell
// moves to a place no later than its own, so the copy works in place.
void Keep(Packed& m, const int* vars, int count) {
  std::array<int, kDim> source{};
  for (int p = 0; p < count; ++p)
    source[static_cast<size_t>(p)] = m.at[static_cast<size_t>(vars[p])];
  m.at.fill(-1);
  for (int p = 0; p < count; ++p) {
    for (int q = 0; q < count; ++q) {
      m(p, q) = m(source[static_cast<size_t>(p)], source[static_cast<size_t>(q)]);
    }
  }
  for (int p = 0; p < count; ++p) {
    m.var[static_cast<size_t>(p)] = vars[p];
    m.at[static_cast<size_t>(vars[p])] = p;
  }
  m.size = count;
}

struct Level {
  Packed R;                           // swept on `in`
  Packed F;                           // swept on `in` and the candidates in `swept`
  uint64_t in = 0;                    // I
  int size = 0;                       // |I|
  std::array<int, kDim> candidate{};  // C, in the order of the children
  int candidates = 0;
  uint64_t swept = 0;   // the candidates swept into F (a dependent one is not)
  double rounding = 0;  // the rounding F's entries may carry (see kRefresh)
};

// How a part of the search stands against the best subset of one size.
enum class Verdict {
  kBeyondBound,  // its bound lies above the best: nothing there is as good
  kNoTieWin,     // nothing there is better, and a tie would lose on numbers
  kNeeded,       // it may hold a better subset
};

class Search {
 public:
  Search(int nv, int maxSize, uint64_t budget, BestSubsetsResult& result)
      : y_(nv - 1), maxSize_(maxSize), budget_(budget), result_(result), levels_(kDim + 1) {}

  void run(const WorkingMatrix& A, uint64_t constant);

 private:
  void visit(int level);
  void child(int level, int j);
  // Sweeps back into F the candidates from the j-th on that were left out as
  // dependent and no longer are.
  void resweep(Level& level, int from);
  // Orders the candidates of the level by the increase of F's A_yy when each
  // is swept out again, largest first.
  void order(Level& level);
  // Forms F of the level afresh: the correlations of I, its candidates and
  // y swept on I and on every candidate that is not dependent.
  void fresh(Level& level);
  // Sweeps candidate v into or out of F, adding the rounding it brings.
  void sweepF(Level& level, int v);
  Packed scratch_;
  void offer(int k, uint64_t set, double share);
  Verdict judge(int k, double bound, double margin, uint64_t lowest) const;

  int y_;
  int maxSize_;
  uint64_t budget_;
  BestSubsetsResult& result_;
  std::vector<Level> levels_;
  std::array<double, kDim> least_{};  // per size: the smallest share seen
  uint64_t unproven_ = 0;             // bit k-1: size k may hold a better one
  // The first path down the tree, the strongest candidate of each node in
  // turn, is always taken whatever the budget: it gives every size a subset.
  bool dived_ = false;
};

double DropOf(const Packed& F, int v, uint64_t swept) {
  if (!(swept & Bit(v))) return -1;  // not in the set: nothing to lose
  const int p = F.at[static_cast<size_t>(v)];
  const int y = F.y();
  return -F(y, p) * F(p, y) / F(p, p);
}

void Search::run(const WorkingMatrix& A, uint64_t constant) {
  Level& root = levels_[0];
  std::array<int, kDim> vars{};
  int count = 0;
  for (int v = 0; v < y_; ++v) {
    if (!(constant & Bit(v))) vars[static_cast<size_t>(count++)] = v;
  }
  vars[static_cast<size_t>(count)] = y_;
  Packed& R = root.R;
  R.size = count + 1;
  R.at.fill(-1);
  for (int p = 0; p <= count; ++p) {
    R.var[static_cast<size_t>(p)] = vars[static_cast<size_t>(p)];
    R.at[static_cast<size_t>(vars[static_cast<size_t>(p)])] = p;
    for (int q = 0; q <= count; ++q) {
      R(p, q) = A(vars[static_cast<size_t>(p)] + 1, vars[static_cast<size_t>(q)] + 1);
    }
  }
  root.F = R;
  root.candidates = count;
  for (int p = 0; p < count; ++p)
    root.candidate[static_cast<size_t>(p)] = vars[static_cast<size_t>(p)];
  resweep(root, 0);
  order(root);
  if (maxSize_ >= 1 && count > 0) visit(0);

  for (int k = 1; k <= kDim; ++k) {
    BestSubset& best = result_.bySize[static_cast<size_t>(k - 1)];
    if (!best.found) continue;
    best.proven = !(unproven_ & Bit(k - 1));
    result_.largestSize = k;
  }
  result_.complete = unproven_ == 0;
}

void Search::visit(int level) {
  Level& node = levels_[static_cast<size_t>(level)];
  if (node.size >= maxSize_) return;
  Packed& B = node.F;  // swept on I + c_j .. c_r while child j is judged
  for (int j = 0; j < node.candidates; ++j) {
    const int c = node.candidate[static_cast<size_t>(j)];
    const int free = node.candidates - j - 1;
    uint64_t freeSet = 0;
    for (int t = j + 1; t < node.candidates; ++t)
      freeSet |= Bit(node.candidate[static_cast<size_t>(t)]);
    const int low = node.size + 1;
    const int whole = node.size + 1 + free;
    const int high = std::min(whole, maxSize_);

    // The share of the whole set, the smallest increase from sweeping one
    // free candidate out, and the condition of B.
    const double share = B(B.y(), B.y());
    double leastDrop = std::numeric_limits<double>::infinity();
    double largestInverse = 1;
    for (int t = j; t < node.candidates; ++t) {
      const int v = node.candidate[static_cast<size_t>(t)];
      if (node.swept & Bit(v)) {
        largestInverse =
            std::max(largestInverse, B(B.at[static_cast<size_t>(v)], B.at[static_cast<size_t>(v)]));
      }
      if (t > j) leastDrop = std::min(leastDrop, std::max(DropOf(B, v, node.swept), 0.0));
    }
    const double margin =
        std::max(kRoundingFactor * B.size * largestInverse, kTrust * node.rounding);
    const uint64_t base = node.in | Bit(c);
    auto verdict = [&](int k) {
      const double bound = k == whole ? share : share + leastDrop;
      // The lowest subset of size k here: the base and the lowest free ones.
      uint64_t lowest = base, rest = freeSet;
      for (int t = low; t < k; ++t) {
        const uint64_t bit = rest & (~rest + 1);
        lowest |= bit;
        rest ^= bit;
      }
      return judge(k, bound, margin, lowest);
    };

    bool needed = false, allBeyond = true;
    for (int k = low; k <= high && !needed; ++k) {
      const Verdict v = verdict(k);
      if (v != Verdict::kBeyondBound) allBeyond = false;
      if (v == Verdict::kNeeded) needed = true;
    }
    // The later children lack c_j: their subsets of one variable fewer than
    // the whole set are bounded by the share of the whole set alone, not by
    // the drops of the free candidates, which keep c_j in.
    if (!needed && allBeyond && whole - 1 >= low && whole - 1 <= high) {
      allBeyond = judge(whole - 1, share, margin, 0) == Verdict::kBeyondBound;
    }
    if (!needed && allBeyond) break;
    if (needed) {
      if (dived_ && result_.pivots >= budget_) {
        for (int k = low; k <= high; ++k) {
          if (verdict(k) == Verdict::kNeeded) unproven_ |= Bit(k - 1);
        }
      } else {
        child(level, j);
      }
    }
    // For the next child c_j leaves the whole set.
    if (j + 1 < node.candidates) {
      if (node.swept & Bit(c)) sweepF(node, c);
      resweep(node, j + 1);
    }
  }
}

void Search::child(int level, int j) {
  Level& node = levels_[static_cast<size_t>(level)];
  Level& next = levels_[static_cast<size_t>(level) + 1];
  const int c = node.candidate[static_cast<size_t>(j)];
  std::array<int, kDim> vars{};
  int count = 0;
  for (int v = 0; v < y_; ++v) {
    if (node.in & Bit(v)) vars[static_cast<size_t>(count++)] = v;
  }
  vars[static_cast<size_t>(count++)] = c;
  const int first = count;
  for (int t = j + 1; t < node.candidates; ++t)
    vars[static_cast<size_t>(count++)] = node.candidate[static_cast<size_t>(t)];
  vars[static_cast<size_t>(count++)] = y_;
  Gather(node.R, vars.data(), count, next.R);
  SweepPacked(next.R, next.R.at[static_cast<size_t>(c)]);
  ++result_.pivots;
  ++result_.nodes;
  next.in = node.in | Bit(c);
  next.size = node.size + 1;
  next.candidates = 0;
  offer(next.size, next.in, next.R(next.R.y(), next.R.y()));
  if (next.size >= maxSize_ || first == count - 1) {
    dived_ = true;
    return;
  }

  // The tolerance rule: c stays a candidate when its tolerance given I + c_j
  // exceeds the limit and, with it in, so does every tolerance in I + c_j:
  // the inverse diagonal A_ii grows to A_ii - A_ic A_ci / A_cc.
  const Packed& R = next.R;
  std::array<int, kDim> kept{};
  int keptCount = 0;
  uint64_t dropped = 0;
  for (int t = first; t < count - 1; ++t) {
    const int v = vars[static_cast<size_t>(t)];
    const int p = R.at[static_cast<size_t>(v)];
    const double pivot = R(p, p);
    bool admitted = pivot > kToleranceLimit;
    for (int q = 0; q < first && admitted; ++q) {
      const double inverse = R(q, q) - R(q, p) * R(p, q) / pivot;
      admitted = inverse < 1 / kToleranceLimit;
    }
    if (admitted) {
      kept[static_cast<size_t>(keptCount++)] = v;
    } else {
      dropped |= Bit(v);
    }
  }
  if (keptCount == 0) {
    dived_ = true;
    return;
  }

  // F: the block of the free candidates and y, the dropped ones swept out.
  Gather(node.F, vars.data() + first, count - first, next.F);
  next.swept = node.swept & ~next.in;
  next.rounding = node.rounding;
  for (int t = first; t < count - 1; ++t) {
    const int v = vars[static_cast<size_t>(t)];
    if ((dropped & Bit(v)) && (next.swept & Bit(v))) sweepF(next, v);
  }
  next.swept &= ~dropped;
  if (dropped != 0) {
    kept[static_cast<size_t>(keptCount)] = y_;
    Keep(next.F, kept.data(), keptCount + 1);
  }
  next.candidates = keptCount;
  for (int t = 0; t < keptCount; ++t)
    next.candidate[static_cast<size_t>(t)] = kept[static_cast<size_t>(t)];
  resweep(next, 0);
  if (next.rounding > kRefresh) fresh(next);
  order(next);
  visit(level + 1);
}

void Search::fresh(Level& level) {
  std::array<int, kDim> vars{};
  int count = 0;
  for (int v = 0; v < y_; ++v) {
    if (level.in & Bit(v)) vars[static_cast<size_t>(count++)] = v;
  }
  const int first = count;
  for (int t = 0; t < level.candidates; ++t) {
    vars[static_cast<size_t>(count++)] = level.candidate[static_cast<size_t>(t)];
  }
  vars[static_cast<size_t>(count++)] = y_;
  Gather(levels_[0].R, vars.data(), count, scratch_);
  level.rounding = 0;
  level.swept = 0;
  for (int p = 0; p < count - 1; ++p) {
    const double pivot = scratch_(p, p);
    if (p >= first && !(pivot > kDependentPivot)) continue;
    level.rounding += RoundingOf(scratch_, pivot);
    SweepPacked(scratch_, p);
    ++result_.pivots;
    if (p >= first) level.swept |= Bit(scratch_.var[static_cast<size_t>(p)]);
  }
  Gather(scratch_, vars.data() + first, count - first, level.F);
}

void Search::sweepF(Level& level, int v) {
  const int p = level.F.at[static_cast<size_t>(v)];
  level.rounding += RoundingOf(level.F, level.F(p, p));
  SweepPacked(level.F, p);
  ++result_.pivots;
  level.swept ^= Bit(v);
}

void Search::resweep(Level& level, int from) {
  for (int t = from; t < level.candidates; ++t) {
    const int v = level.candidate[static_cast<size_t>(t)];
    if (level.swept & Bit(v)) continue;
    const int p = level.F.at[static_cast<size_t>(v)];
    if (level.F(p, p) > kDependentPivot) sweepF(level, v);
  }
}

void Search::order(Level& level) {
  std::array<double, kDim> drop{};
  for (int t = 0; t < level.candidates; ++t) {
    const int v = level.candidate[static_cast<size_t>(t)];
    drop[static_cast<size_t>(v)] = DropOf(level.F, v, level.swept);
  }
  std::stable_sort(
      level.candidate.begin(), level.candidate.begin() + level.candidates,
      [&](int a, int b) { return drop[static_cast<size_t>(a)] > drop[static_cast<size_t>(b)]; });
}

void Search::offer(int k, uint64_t set, double share) {
  // A share at rounding level is a perfect fit; all perfect fits tie.
  if (share <= kPerfectFitLimit) share = 0;
  BestSubset& best = result_.bySize[static_cast<size_t>(k - 1)];
  double& least = least_[static_cast<size_t>(k - 1)];
  const bool take = !best.found || share < least - kSubsetTie ||
                    (share <= least + kSubsetTie && Lower(set, best.variables));
  if (!take) return;
  least = best.found ? std::min(least, share) : share;
  best.found = true;
  best.variables = set;
  best.unexplained = share;
}

Verdict Search::judge(int k, double bound, double margin, uint64_t lowest) const {
  const BestSubset& best = result_.bySize[static_cast<size_t>(k - 1)];
  if (!best.found) return Verdict::kNeeded;
  const double least = least_[static_cast<size_t>(k - 1)];
  const double floor = bound - margin;  // no share below it can be here
  if (floor > least + kSubsetTie) return Verdict::kBeyondBound;
  // Nothing better than the best by more than a tie (no share is below 0),
  // and every subset here has higher numbers than the best.
  const bool noneBetter = least <= kSubsetTie || floor >= least - kSubsetTie;
  if (noneBetter && !Lower(lowest, best.variables)) return Verdict::kNoTieWin;
  return Verdict::kNeeded;
}

}  // namespace

BestSubsetsResult FindBestSubsets(const WorkingMatrix& R, int nv, uint64_t constant, int n,
                                  uint64_t budget) {
  BestSubsetsResult result;
  int candidates = 0;
  for (int i = 1; i < nv; ++i) {
    if (!((constant >> (i - 1)) & 1U)) ++candidates;
  }
  // Every model keeps a residual degree of freedom: k <= n - 2.
  const int maxSize = std::min(candidates, n - 2);
  if (nv < 2 || maxSize < 1) {
    result.complete = true;
    return result;
  }
  Search search(nv, maxSize, budget, result);
  search.run(R, constant);
  return result;
}

bool PassesToleranceRule(const WorkingMatrix& R, int nv, uint64_t constant, uint64_t variables) {
  if (variables & constant) return false;
  // After the sweeps on the subset its diagonal holds (R_SS^-1)_ii, and the
  // tolerance of X_i given the others is 1 / (R_SS^-1)_ii.
  WorkingMatrix A = R;
  for (int i = 1; i < nv; ++i) {
    if (!(variables & Bit(i - 1))) continue;
    if (!(A(i, i) > kToleranceLimit)) return false;
    Sweep(A, nv, i);
  }
  for (int i = 1; i < nv; ++i) {
    if ((variables & Bit(i - 1)) && !(1 / A(i, i) > kToleranceLimit)) return false;
  }
  return true;
}

std::string SubsetText(uint64_t variables) {
  std::string text;
  for (int v = 0; v < kMaxRegressionVars; ++v) {
    if (!(variables & Bit(v))) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(v + 1);
  }
  return text;
}

}  // namespace regstep
