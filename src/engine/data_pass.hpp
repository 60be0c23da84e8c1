// The data pass: reads the observation file once, builds each observation's
// model variables, drops zero sets on request, accumulates, writes loads.dat
// and prints the control cards.
#pragma once

#include "console/console.hpp"
#include "engine/accumulators.hpp"
#include "engine/run_observer.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"
#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep {

struct DataPassContext {
  const ControlCards& cards;
  const JobOptions& options;
  JobFiles& files;
  Console& console;
  InputRecord& input;
  ModelRecord& model;
  Accumulators& accumulators;
  RunObserver* observer = nullptr;  // told the pass begins, and every observation kept
};

// True when the regression can follow; false after a value outside an
// operator's domain, reported on one line that stays on the screen until a
// key is pressed (the job then goes back to the model menu on a clear screen).
bool RunDataPass(DataPassContext context);

}  // namespace regstep
