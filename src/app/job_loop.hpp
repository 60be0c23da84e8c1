// The program's jobs, one after another: the main menu, and each job it
// starts run through the dialogues that do its work (keyboard entry, the
// listing and correction of data/, the configuration dialogue, the model
// menu of model/, the data pass and the regression of engine/), until End
// of Job. The console's side of a job start is job/job_start.hpp.
#pragma once

#include "app/program.hpp"
#include "console/console.hpp"
#include "results/results_recorder.hpp"

namespace regstep {

// The main-menu loop after start-up; the results of every run go to
// results when given. Returns only by throwing EndOfJob or RuntimeError.
[[noreturn]] void RunJobLoop(ProgramState& state, Console& console, ResultsRecorder* results);

}  // namespace regstep
