// The table of residuals: actual value, estimate and residual of every
// observation, read back from loads.dat, with the first model variables.
#pragma once

#include <string>

#include "console/console.hpp"
#include "engine/run_observer.hpp"
#include "engine/stepwise.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"
#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep {

inline constexpr const char* kResidualHeading =
    " OBS     ACTUAL    ESTIMATE  RESIDUAL      INDEPENDENT VARIABLES";
// Shown instead of the table when it was asked for after a data pass that
// kept no transformed records (the model's residual flag was 0 then).
inline constexpr const char* kResidualsNotKeptLine =
    "Table of residuals: the transformed records were not kept for this run.";

// q, the independent-variable columns: 4 when NV is 5 or more, else NV - 1.
int ResidualColumns(int nv);

// e = ConstantTerm, then e = b_j X_j + e for each variable in the regression.
double Estimate(const StepStatistics& statistics, const ModelRecord& model);

// One row: k (3), X_NV (9, 3), e (10, 3), X_NV - e (10, 3), X_1..X_q (12, 4).
std::string ResidualRow(int k, int nv, double estimate, const ModelRecord& model);
// ResidualRow appended to line (a buffer kept from row to row by the table).
void AppendResidualRow(std::string& line, int k, int nv, double estimate, const ModelRecord& model);

struct ResidualTableContext {
  ControlCards& cards;
  const JobOptions& options;
  JobFiles& files;
  Console& console;
  ModelRecord& model;
  int n;                            // observations of the run
  int passResidualFlag;             // the residual flag the data pass worked with
  const StepStatistics& final;      // ConstantTerm and InRegression of the last scan
  RunObserver* observer = nullptr;  // told every row printed
};

// The job's residualTable answer (0 or 1) replaces the model's residual flag
// for good; with the flag set the table is printed from loads.dat.
void RunResidualTable(ResidualTableContext context);

}  // namespace regstep
