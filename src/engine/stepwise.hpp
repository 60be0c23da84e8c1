// The stepwise procedure of Efroymson on the correlation matrix: the summary
// statistics, the Gauss-Jordan pivot (Sweep) and one step at a time (scan,
// statistics, removal test, entry test). Pure computation: no console, no
// files, and all working storage fixed for 40 variables.
//
// Vocabulary, as in the report: n observations, NV variables (y = NV is the
// dependent one), A the working matrix, s_i the scales, phi the degrees-of-
// freedom counter, V_i the contribution of variable i, Vmin/kmin, Vmax/kmax.
#pragma once

#include <array>
#include <cstdint>

#include "engine/accumulators.hpp"
#include "model/control_cards.hpp"

namespace regstep {

// A candidate whose diagonal A_ii is at most this is almost a linear
// combination of the variables in the regression and is never entered.
constexpr double kToleranceLimit = 0.001;

// The unexplained share A_yy = 1 - R^2 at or below which the fit is taken as
// perfect. A_yy is a difference of numbers near 1 and carries a few units of
// the double precision 2.2e-16 (on the reference data it agrees with an
// independent fit to 1e-15), so an exact fit leaves a residue of that size;
// the closest genuine fit of the reference data, Wampler1 with four of its
// five powers, leaves 2.9e-11. 1e-12 lies between the two.
constexpr double kPerfectFitLimit = 1e-12;

// The sets of variables in the regression that one run may visit. Every
// sweep must bring a set not seen before (else the stepping ends), so this
// also bounds the number of steps.
constexpr int kMaxSetsSeen = 1024;

// Square roots are taken as exp(0.5 ln x): 0 for x = 0, NaN for x < 0.
double Root(double x);

// NV x NV reals indexed from 1, as the formulas write them.
class WorkingMatrix {
 public:
  double& operator()(int i, int j) { return cells_[i - 1][j - 1]; }
  double operator()(int i, int j) const { return cells_[i - 1][j - 1]; }
  friend bool operator==(const WorkingMatrix& a, const WorkingMatrix& b) {
    return a.cells_ == b.cells_;
  }

 private:
  std::array<std::array<double, kMaxRegressionVars>, kMaxRegressionVars> cells_{};
};

// A_ij := A_ij - A_ik A_kj / A_kk (i, j != k); A_kj := A_kj / A_kk;
// A_ik := -A_ik / A_kk; A_kk := 1 / A_kk; over all NV rows and columns.
// Enters k when it is out of the regression, deletes it when it is in.
void Sweep(WorkingMatrix& A, int nv, int k);

struct SummaryStatistics {
  int n = 0;                                            // observations
  int nv = 0;                                           // variables, y = nv
  std::array<double, kMaxRegressionVars> means{};       // x-bar_i = S_i / n
  std::array<double, kMaxRegressionVars> deviations{};  // d_i = s_i / sqrt(n - 1)
  std::array<double, kMaxRegressionVars> scales{};      // s_i = sqrt(C_ii - S_i^2 / n)
  uint64_t constant = 0;  // bit i-1 set: variable i is constant (s_i = 0)

  double mean(int i) const { return means[i - 1]; }
  double deviation(int i) const { return deviations[i - 1]; }
  double scale(int i) const { return scales[i - 1]; }
  bool isConstant(int i) const { return (constant >> (i - 1)) & 1U; }
};

// Forms the means, scales, standard deviations (divisor n - 1) and the
// correlations A_ij = (C_ij - S_i S_j / n) / (s_i s_j). A constant variable
// (s_i = 0) gets A_ii = 1 and A_ij = 0, so its contribution is 0 and it never
// enters. Returns false, forming nothing, when n < 2.
bool ComputeSummary(const Accumulators& accumulators, SummaryStatistics& summary, WorkingMatrix& A);

struct CoefficientRow {
  int variable = 0;
  double coefficient = 0;    // b_j = A_jy s_y / s_j
  double standardError = 0;  // se_j = sqrt(A_jj) StandardError / s_j
  double tValue = 0;         // b_j / se_j
  double beta = 0;           // A_jy
};

struct StepStatistics {
  double standardError = 0;          // s_y sqrt(A_yy / (phi + 1))
  double percentError = 0;           // StandardError / y-bar * 100
  double adjustedStandardError = 0;  // StandardError sqrt((n - 1) / (n - a))
  double multipleR = 0;              // sqrt(1 - A_yy)
  double adjustedR = 0;              // sqrt(1 - (1 - R^2)(n - 1) / (n - a))
  double overallF = 0;               // regression mean square / residual mean square
  int a = 0;                         // trunc(n - phi - 2) = p
  int b = 0;                         // trunc(phi) + 1 = n - p - 1
  double constantTerm = 0;           // y-bar - sum b_j x-bar_j
  int p = 0;                         // variables in the regression
  std::array<CoefficientRow, kMaxRegressionVars> inRegression{};  // ascending
};

// What a step decided.
enum class StepOutcome {
  kDeleted,           // the removal test deleted `variable`
  kEntered,           // the entry test entered `variable`
  kEnded,             // the entry test failed, or there was no candidate
  kPerfectFit,        // A_yy at rounding level: ends after the report
  kWouldRepeat,       // the sweep on `variable` would bring back an earlier set
  kSetLimit,          // kMaxSetsSeen sets visited
  kDegreesOfFreedom,  // phi <= 0 after its decrement: the run ends in error
};

struct StepRecord {
  int stepNumber = 0;
  bool reported = false;  // p > 0: the step's block is written
  // What the report tells: the action of the step before.
  int lastAction = 0;         // variable entered, or 0 after a deletion
  int k = 0;                  // variable of that action
  double stepF = 0;           // its F-to-enter (> 0) or F-to-remove (<= 0)
  StepStatistics statistics;  // complete when reported; p, inRegression and
                              // constantTerm always
  StepOutcome outcome = StepOutcome::kEnded;
  int variable = 0;       // of kDeleted, kEntered and kWouldRepeat
  bool deletion = false;  // kWouldRepeat: the sweep would have deleted `variable`
};

// How the results files name an outcome: the end of the stepping as "normal
// end" (kEnded), "perfect fit", "set would recur", "set limit" or "degrees
// of freedom"; a step that goes on as "deleted" or "entered".
const char* StepOutcomeText(StepOutcome outcome);

// Ends the procedure normally (residual table and end question follow).
inline bool EndsNormally(StepOutcome outcome) {
  return outcome != StepOutcome::kDeleted && outcome != StepOutcome::kEntered &&
         outcome != StepOutcome::kDegreesOfFreedom;
}

// The procedure over a summary and its correlation matrix, started at
// construction (last action 0, phi = n - 1, step number -1, scales
// s_i = d_i sqrt(n - 1)). Each step() runs one step and returns what it did.
class Stepwise {
 public:
  Stepwise(SummaryStatistics& summary, WorkingMatrix& A, double fin, double fout);
  const StepRecord& step();
  const StepRecord& last() const { return record_; }
  uint64_t inSet() const { return inSet_; }  // bit i-1: variable i in the regression

 private:
  void scan(StepRecord& record);
  void computeStatistics(StepRecord& record, bool perfect) const;
  // PercentError = StandardError / y-bar * 100; a mean of 0 gives a value
  // that is not finite, which the report shows as asterisks.
  double percentOfMean(double value) const { return value / summary_.mean(y_) * 100.0; }
  // Sweeps on k unless that would bring back a set already visited.
  bool sweepTo(int k, bool deletion, StepRecord& record);

  SummaryStatistics& summary_;
  WorkingMatrix& A_;
  double fin_;
  double fout_;
  int y_;
  int stepNumber_ = -1;
  double phi_;
  int lastAction_ = 0;
  int k_ = 0;
  double stepF_ = 0;
  double vmin_ = 0;
  double vmax_ = 0;
  int kmin_ = 0;
  int kmax_ = 0;
  uint64_t inSet_ = 0;
  std::array<uint64_t, kMaxSetsSeen> seen_{};
  int seenCount_ = 0;
  StepRecord record_;
};

}  // namespace regstep
