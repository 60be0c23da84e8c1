// What the results files of one run hold: the reported steps in full
// precision, the end of the stepping, the rows of the table of residuals
// with the diagnostics of the final equation, and the report's lines.
#pragma once

#include <string>
#include <vector>

#include "engine/stepwise.hpp"

namespace regstep {

// One row of the residuals file: the observation as fitted (full
// precision) and its diagnostics under the final equation, with p
// variables, SE^2 = RSS / (n - p - 1) and h the leverage:
struct ResidualRecord {
  int observation = 0;              // k, from 1: the row of the table
  int record = 0;                   // its record in the observation file
  double actual = 0;                // y = X_NV
  double estimate = 0;              // y-hat from the final equation
  double residual = 0;              // e = y - y-hat
  std::vector<double> independent;  // X_1 .. X_(NV-1)
  double leverage = 0;              // h
  double studentized = 0;           // e / (SE sqrt(1 - h)) (R's rstandard)
  double rstudent = 0;              // e / (SE_(i) sqrt(1 - h)) (R's rstudent)
  double cooksDistance = 0;         // r^2 h / ((p + 1)(1 - h))
  double dffits = 0;                // rstudent sqrt(h / (1 - h))
  double pressResidual = 0;         // e / (1 - h)
};

// A variable out of the regression at a step, with what it would add.
struct CandidateRecord {
  int variable = 0;
  double fToEnter = 0;   // V (n - p - 2) / (A_yy - V), V = A_jy^2 / A_jj
  double pValue = 0;     // of F(1, n - p - 2)
  double partialR = 0;   // A_jy / sqrt(A_jj A_yy)
  double tolerance = 0;  // A_jj = 1 - R^2 of x_j on the variables in
};

// The figures of a reported step beyond the report's own, from the data as
// fitted (FittedData) and the step's equation.
struct StepFigures {
  double rSquared = 0;
  double adjustedRSquared = 0;
  double aic = 0;
  double bic = 0;
  double mallowsCp = 0;
  double pValue = 0;               // of the step's F on (a, b)
  double pValueToEnterRemove = 0;  // of the F-to-enter or -remove
  double press = 0;                // sum (e / (1 - h))^2
  double predictedRSquared = 0;    // 1 - PRESS / TSS
  double constantStandardError = 0;
  std::vector<double> tolerance;  // of each variable in, as InRegression
  std::vector<CandidateRecord> candidates;
};

// The number a reader looks the observation up by in the data: its record
// in the observation file, or its row where that is not known.
inline int RecordNumber(const ResidualRecord& row) {
  return row.record != 0 ? row.record : row.observation;
}

// The best subset of one size beside the stepping's model of that size.
struct SubsetRow {
  int size = 0;                   // k, the independent variables in the subset
  bool found = false;             // a subset of this size passes the tolerance rule
  std::string variables;          // "2 3 5"
  double rSquared = 0;            // R^2 = 1 - RSS / S_yy
  double adjustedRSquared = 0;    // 1 - (1 - R^2)(n - 1) / (n - k - 1)
  double mallowsCp = 0;           // RSS / s^2 - n + 2(k + 1)
  double aic = 0;                 // n ln(RSS / n) + 2(k + 1)
  double bic = 0;                 // n ln(RSS / n) + ln(n)(k + 1)
  bool proven = false;            // no subset of this size fits better
  bool stepwise = false;          // the path passed through a model of this size
  std::string stepwiseVariables;  // the last such model of the path
  double stepwiseRSquared = 0;    // its R^2 = MultipleR^2
  // Every variable of the stepping's model keeps a tolerance above 0.001
  // given the others. The stepping tests only the variable it enters, so a
  // model it reaches may break the rule that the search keeps.
  bool stepwiseAdmitted = false;

  // The stepping's model of this size is not the best: another subset
  // explains more, beyond the rounding of two different computations.
  bool missed() const;
};

struct RunResults {
  int number = 0;                         // 1 for run-001
  std::string title;                      // the model's title
  int n = 0;                              // observations of the run
  int nv = 0;                             // NV
  std::vector<StepRecord> steps;          // the reported steps, in order
  std::vector<StepFigures> figures;       // of each reported step
  StepOutcome end = StepOutcome::kEnded;  // why the stepping ended (StepOutcomeText)
  int endStep = 0;                        // the step at which the stepping ended
  int endVariable = 0;                    // of kWouldRepeat: the variable of that sweep
  // The final equation (its variables, coefficients, ConstantTerm and
  // StandardError) when the stepping ended normally.
  bool finalKnown = false;
  StepStatistics final;
  bool residualTable = false;  // the table of residuals was printed
  std::vector<ResidualRecord> residuals;
  std::vector<std::string> reportLines;  // as the printer copy has them
  // X1..XNV by name, from the names file beside the job's data file (model
  // variables named by their transformations); empty: no names file.
  std::vector<std::string> names;
  // The simple correlations before the first sweep, when they were formed.
  bool correlationsKnown = false;
  WorkingMatrix correlations;
  uint64_t constant = 0;           // bit i-1: X_i is constant
  double syy = 0;                  // S_yy = s_y^2, the corrected sum of squares of y
  std::vector<SubsetRow> subsets;  // by size, from 1
};

}  // namespace regstep
