// The stepwise regression (Efroymson's method on the correlation matrix),
// its report, the table of residuals and the end-of-run question.
#pragma once

#include "console/console.hpp"
#include "engine/accumulators.hpp"
#include "engine/run_observer.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"
#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep {

struct RegressionContext {
  Accumulators& accumulators;
  ControlCards& cards;
  const JobOptions& options;
  JobFiles& files;
  Console& console;
  ModelRecord& model;
  RunObserver* observer = nullptr;  // told the figures; none: no one
};

// The answers of the end-of-run question (kEndQuestion): 1 more calculations
// (back to the model menu), 3 End of Job; any other repeats the run with
// FIN = FOUT = 0.
constexpr int kRunMoreCalculations = 1;
constexpr int kRunEndOfJob = 3;

// Returns the answer to the end-of-run question; kRunMoreCalculations after
// the degrees-of-freedom error, which asks nothing.
int RunRegression(RegressionContext context);

}  // namespace regstep
