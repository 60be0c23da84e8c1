// What the results files of one run hold: the reported steps in full
// precision, the end of the stepping, the rows of the table of residuals
// with the diagnostics of the final equation, and the report's lines.
#pragma once

#include <string>
#include <vector>

#include "engine/stepwise.hpp"

namespace regstep {

// Why the stepping ended, as the steps file names it.
enum class EndReason {
  kNormalEnd,         // no candidate passed the entry test
  kDegreesOfFreedom,  // n - p - 2 reached 0: the run ended in error
  kPerfectFit,        // the variables explain all the variation
  kWouldRecur,        // the next sweep would bring back an earlier set
  kSetLimit,          // the bound on the sets one run may visit
};

// "normal end", "degrees of freedom", "perfect fit", "set would recur",
// "set limit".
const char* EndReasonText(EndReason reason);
EndReason EndReasonOf(StepOutcome outcome);

struct ResidualRecord {
  int observation = 0;              // k, from 1
  double actual = 0;                // X_NV as stored in loads.dat
  double estimate = 0;              // e from the final equation
  double residual = 0;              // X_NV - e
  std::vector<double> independent;  // X_1 .. X_(NV-1)
  double leverage = 0;              // h_ii
  double studentized = 0;           // e_i / (SE sqrt(1 - h_ii))
  double cooksDistance = 0;         // r_i^2 h_ii / ((p + 1)(1 - h_ii))
};

// The number a reader looks the observation up by in the data.
inline int RecordNumber(const ResidualRecord& row) {
  return row.observation;
}

struct RunResults {
  int number = 0;                 // 1 for run-001
  std::string title;              // the model's title
  int n = 0;                      // observations of the run
  int nv = 0;                     // NV
  std::vector<StepRecord> steps;  // the reported steps, in order
  EndReason end = EndReason::kNormalEnd;
  int endStep = 0;      // the step at which the stepping ended
  int endVariable = 0;  // of kWouldRecur: the variable of that sweep
  // The final equation (its variables, coefficients, ConstantTerm and
  // StandardError) when the stepping ended normally.
  bool finalKnown = false;
  StepStatistics final;
  bool residualTable = false;  // the table of residuals was printed
  std::vector<ResidualRecord> residuals;
  std::vector<std::string> reportLines;  // as the printer copy has them
};

}  // namespace regstep
