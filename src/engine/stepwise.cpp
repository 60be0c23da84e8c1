// The stepwise procedure: summary statistics, Sweep and the steps.
#include "engine/stepwise.hpp"

#include <cmath>
#include <limits>

namespace regstep {

double Root(double x) {
  return std::exp(0.5 * std::log(x));
}

void Sweep(WorkingMatrix& A, int nv, int k) {
  const double pivot = A(k, k);
  // A_ij -= A_ik A_kj / A_kk for every i, j != k.
  for (int i = 1; i <= nv; ++i) {
    if (i == k) continue;
    for (int j = 1; j <= nv; ++j) {
      if (j != k) A(i, j) = A(i, j) - A(i, k) * A(k, j) / pivot;
    }
  }
  for (int j = 1; j <= nv; ++j) {
    if (j != k) A(k, j) = A(k, j) / pivot;
  }
  for (int i = 1; i <= nv; ++i) {
    if (i != k) A(i, k) = -A(i, k) / pivot;
  }
  A(k, k) = 1.0 / pivot;
}

bool ComputeSummary(const Accumulators& accumulators, SummaryStatistics& summary,
                    WorkingMatrix& A) {
  const int n = accumulators.n();
  const int nv = accumulators.nv();
  summary.n = n;
  summary.nv = nv;
  summary.constant = 0;
  if (n < 2) return false;
  // s_i = sqrt(C_ii - S_i S_i / n); a corrected sum of squares of 0 marks a
  // constant variable.
  for (int i = 1; i <= nv; ++i) {
    const double squares = accumulators.correctedProduct(i, i);
    if (squares > 0) {
      summary.scales[i - 1] = Root(squares);
    } else {
      summary.scales[i - 1] = 0;
      summary.constant |= uint64_t{1} << (i - 1);
    }
  }
  // A_ij = (C_ij - S_i S_j / n) / (s_i s_j).
  for (int i = 1; i <= nv; ++i) {
    for (int j = 1; j <= nv; ++j) {
      if (summary.isConstant(i) || summary.isConstant(j)) {
        A(i, j) = i == j ? 1.0 : 0.0;
      } else {
        A(i, j) = accumulators.correctedProduct(i, j) / (summary.scale(i) * summary.scale(j));
      }
    }
  }
  // x-bar_i = S_i / n; d_i = s_i / sqrt(n - 1).
  const double rootDf = Root(n - 1.0);
  for (int i = 1; i <= nv; ++i) {
    summary.means[i - 1] = accumulators.mean(i);
    summary.deviations[i - 1] = summary.scale(i) / rootDf;
  }
  return true;
}

Stepwise::Stepwise(SummaryStatistics& summary, WorkingMatrix& A, double fin, double fout)
    : summary_(summary), A_(A), fin_(fin), fout_(fout), y_(summary.nv), phi_(summary.n - 1.0) {
  // The scales are formed again from the standard deviations: s_i = d_i sqrt(n - 1).
  const double rootDf = Root(summary.n - 1.0);
  for (int i = 1; i <= summary.nv; ++i) {
    summary.scales[i - 1] = summary.deviations[i - 1] * rootDf;
  }
  seen_[seenCount_++] = 0;  // the empty regression of step 0
}

const char* StepOutcomeText(StepOutcome outcome) {
  switch (outcome) {
    case StepOutcome::kDeleted:
      return "deleted";
    case StepOutcome::kEntered:
      return "entered";
    case StepOutcome::kEnded:
      return "normal end";
    case StepOutcome::kPerfectFit:
      return "perfect fit";
    case StepOutcome::kWouldRepeat:
      return "set would recur";
    case StepOutcome::kSetLimit:
      return "set limit";
    case StepOutcome::kDegreesOfFreedom:
      return "degrees of freedom";
  }
  return "normal end";
}

const StepRecord& Stepwise::step() {
  StepRecord& record = record_;
  record = StepRecord{};
  ++stepNumber_;
  record.stepNumber = stepNumber_;
  record.lastAction = lastAction_;
  record.k = k_;
  record.stepF = stepF_;

  // StandardError with phi = n - 1 - p, before its decrement.
  const double sy = summary_.scale(y_);
  record.statistics.standardError = sy * Root(A_(y_, y_) / phi_);
  record.statistics.percentError = percentOfMean(record.statistics.standardError);
  phi_ -= 1.0;
  if (phi_ <= 0) {
    record.outcome = StepOutcome::kDegreesOfFreedom;
    return record;
  }
  scan(record);

  const double ayy = A_(y_, y_);
  if (record.statistics.p > 0) {
    const bool perfect = ayy <= kPerfectFitLimit;
    computeStatistics(record, perfect);
    record.reported = true;
    if (perfect) {
      record.outcome = StepOutcome::kPerfectFit;
      return record;
    }
    // Removal test before the entry test: F-to-remove = -Vmin phi / A_yy.
    const double removeF = vmin_ * phi_ / ayy;
    if (fout_ + removeF > 0) {
      stepF_ = removeF;
      if (!sweepTo(kmin_, true, record)) return record;
      lastAction_ = 0;
      k_ = kmin_;
      phi_ += 2.0;
      record.outcome = StepOutcome::kDeleted;
      record.variable = kmin_;
      return record;
    }
  }
  // Entry test: F-to-enter = Vmax phi / (A_yy - Vmax). With no candidate at
  // all the stepping ends, whatever FIN. A candidate that leaves no
  // variation at rounding level has an infinite F-to-enter.
  if (vmax_ <= 0) {
    record.outcome = StepOutcome::kEnded;
    return record;
  }
  const double left = ayy - vmax_;
  const double enterF =
      left <= kPerfectFitLimit ? std::numeric_limits<double>::infinity() : vmax_ * phi_ / left;
  if (!(enterF > fin_)) {
    stepF_ = enterF;
    record.outcome = StepOutcome::kEnded;
    return record;
  }
  if (!sweepTo(kmax_, false, record)) return record;
  stepF_ = enterF;
  lastAction_ = kmax_;
  k_ = kmax_;
  record.outcome = StepOutcome::kEntered;
  record.variable = kmax_;
  return record;
}

void Stepwise::scan(StepRecord& record) {
  StepStatistics& st = record.statistics;
  vmin_ = 0;
  vmax_ = 0;
  kmin_ = 0;
  kmax_ = 0;
  st.p = 0;
  const double sy = summary_.scale(y_);
  for (int i = 1; i <= y_ - 1; ++i) {
    if (!(A_(i, i) > kToleranceLimit)) continue;
    // V_i = A_iy A_yi / A_ii: positive for a candidate, negative for a
    // variable in the regression. Strict comparisons keep the lower number
    // on ties.
    const double v = A_(i, y_) * A_(y_, i) / A_(i, i);
    if (v == 0) continue;
    if (v > 0) {
      if (v > vmax_) {
        vmax_ = v;
        kmax_ = i;
      }
      continue;
    }
    CoefficientRow& row = st.inRegression[st.p++];
    row.variable = i;
    row.coefficient = A_(i, y_) * sy / summary_.scale(i);
    row.standardError = Root(A_(i, i)) * st.standardError / summary_.scale(i);
    row.beta = A_(i, y_);
    if (vmin_ == 0 || v > vmin_) {
      vmin_ = v;
      kmin_ = i;
    }
  }
  // ConstantTerm = y-bar - sum b_j x-bar_j, one term at a time.
  st.constantTerm = summary_.mean(y_);
  for (int j = 0; j < st.p; ++j) {
    const CoefficientRow& row = st.inRegression[j];
    st.constantTerm = st.constantTerm - row.coefficient * summary_.mean(row.variable);
  }
}

void Stepwise::computeStatistics(StepRecord& record, bool perfect) const {
  StepStatistics& st = record.statistics;
  const double n = summary_.n;
  const double sy = summary_.scale(y_);
  // A perfect fit leaves no variation: its rounding residue is taken as 0,
  // so the standard errors are 0 and the t values and F cannot be formed.
  const double ayy = perfect ? 0.0 : A_(y_, y_);
  if (perfect) {
    st.standardError = 0;
    st.percentError = percentOfMean(st.standardError);
    for (int j = 0; j < st.p; ++j) st.inRegression[j].standardError = 0;
  }
  const double se = st.standardError;
  st.a = static_cast<int>(std::trunc(n - phi_ - 2));
  st.b = static_cast<int>(std::trunc(phi_)) + 1;
  const double dfRatio = (n - 1) / (n - st.a);
  st.adjustedStandardError = se * Root(dfRatio);
  st.multipleR = Root(1 - ayy);
  st.adjustedR = Root(1 - (1 - st.multipleR * st.multipleR) * dfRatio);
  st.overallF = (sy * sy - se * se * (phi_ + 1)) / ((n - phi_ - 2) * se * se);
  for (int j = 0; j < st.p; ++j) {
    CoefficientRow& row = st.inRegression[j];
    row.tValue = row.coefficient / row.standardError;
  }
}

bool Stepwise::sweepTo(int k, bool deletion, StepRecord& record) {
  const uint64_t next = inSet_ ^ (uint64_t{1} << (k - 1));
  for (int i = 0; i < seenCount_; ++i) {
    if (seen_[i] == next) {
      record.outcome = StepOutcome::kWouldRepeat;
      record.variable = k;
      record.deletion = deletion;
      return false;
    }
  }
  if (seenCount_ == kMaxSetsSeen) {
    record.outcome = StepOutcome::kSetLimit;
    return false;
  }
  seen_[seenCount_++] = next;
  inSet_ = next;
  Sweep(A_, y_, k);
  return true;
}

}  // namespace regstep
