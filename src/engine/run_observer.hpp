// What a run of the regression tells an observer beside its report: every
// reported step in full double precision, the end of the stepping with its
// reason, the final equation with the inverse of the swept correlations,
// and the rows of the table of residuals. An observer only listens: the
// report, the files and the answer of the run are the same with or without.
#pragma once

#include "engine/stepwise.hpp"
#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep {

// The final equation of a run that ended normally, with what its
// diagnostics need. After the sweeps on the variables in the regression,
// the block of A on those rows and columns is the inverse of their
// correlation matrix, R^-1; with z_j = (x_j - x-bar_j) / s_j the leverage
// of an observation is h = 1/n + sum_j sum_k z_j (R^-1)_jk z_k.
struct FinalEquation {
  const SummaryStatistics& summary;  // n, NV, x-bar_j, scales s_j
  const StepStatistics& statistics;  // ConstantTerm, InRegression, SE
  const WorkingMatrix& A;            // as swept at the last step
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A data pass begins: what the report writes from here on belongs to the
  // run that may follow it (a pass that fails is followed by none).
  virtual void passStarted() = 0;
  // The data pass kept an observation: its record number in the observation
  // file (counting every record read, the dropped ones too) and X_1..X_NV
  // (nv of them) as they enter the sums, in full precision. Before
  // runStarted.
  virtual void observationKept(int record, const ModelRecord& model, int nv) = 0;
  // The run starts, with the model as the data pass used it and the
  // number of observations that the pass kept.
  virtual void runStarted(const ControlCards& cards, int n) = 0;
  // The summary statistics and the simple correlations A_ij, as formed
  // before the first sweep (the matrix is swept in place afterwards). Not
  // told when there are too few observations to form them.
  virtual void correlationsFormed(const SummaryStatistics& summary, const WorkingMatrix& A) {
    static_cast<void>(summary);
    static_cast<void>(A);
  }
  // A step whose block the report writes.
  virtual void stepReported(const StepRecord& record) = 0;
  // The stepping is over: outcome kEnded, kPerfectFit, kWouldRepeat,
  // kSetLimit or kDegreesOfFreedom (then nothing else follows but
  // runEnded).
  virtual void steppingEnded(const StepRecord& record) = 0;
  // After a normal end, before the table of residuals.
  virtual void finalEquation(const FinalEquation& equation) = 0;
  // One row of the printed table of residuals: the record as read from
  // loads.dat and its estimate from the final equation.
  virtual void residualRow(int k, const ModelRecord& model, double estimate) = 0;
  // The run's output is complete: before the end question, or after the
  // degrees-of-freedom error lines.
  virtual void runEnded() = 0;
};

}  // namespace regstep
