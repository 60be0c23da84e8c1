// The CSV files of a run, as text. Every row starts with the run
// number and the model's title, so the files of several runs can be read
// into one table; numbers are in full precision (NumberText).
//
//   run-NNN-steps.csv         one row per reported step, then one row with
//                             action "end" and the reason in end_reason
//   run-NNN-coefficients.csv  at every reported step one row for the
//                             constant and one per variable in the
//                             regression
//   run-NNN-candidates.csv    at every reported step one row per
//                             independent variable out of the regression
//   run-NNN-residuals.csv     one row per observation of the table of
//                             residuals, with its diagnostics
//   run-NNN-subsets.csv       one row per size: the best subset of that size
//                             with its criteria, whether it is proven best,
//                             and the stepping's last model of that size
//
// With a names file beside the job's data file, the coefficients and the
// candidates end with a name column, the subsets with the names of both
// sets, and the residuals' columns of the independent variables are headed
// by their names (X1, X2, ... without).
#pragma once

#include <string>

#include "results/run_results.hpp"

namespace regstep {

std::string StepsCsv(const RunResults& run);
std::string CoefficientsCsv(const RunResults& run);
std::string CandidatesCsv(const RunResults& run);
std::string ResidualsCsv(const RunResults& run);
std::string SubsetsCsv(const RunResults& run);

}  // namespace regstep
