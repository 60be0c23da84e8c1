// The spine: start-up, the main menu, job start with its sub-menus and option
// prompts, the regression job loop and End of Job. The other subsystems are
// reached through JobServices, which the program wires.
#pragma once

#include <functional>
#include <string>

#include "job/configuration.hpp"
#include "job/console.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"
#include "job/terminal.hpp"

namespace regstep {

struct JobServices {
  std::function<void()> keyboardEntry;  // writes the preset observation file
  std::function<void()> listObservationFile;
  std::function<void()> correctOneRecord;
  std::function<void()> configurationDialogue;
  std::function<bool()> modelMenu;     // true: run the model; false: End of Job
  std::function<bool()> dataPass;      // false: no regression can follow
  std::function<int()> runRegression;  // the EndOfRunChoice
  std::function<void()> resetFinFout;  // FIN := FOUT := 0 for the repeat
};

struct JobControlState {
  Configuration& configuration;
  JobOptions& options;
  JobFiles& files;
};

constexpr const char* kTitleLine = "regstep 1.0 - stepwise regression";
constexpr int kTitlePauseMilliseconds = 1500;

// Start-up from the loading of the configuration on: title screen, main-menu
// loop. Returns only by throwing EndOfJob or RuntimeError.
[[noreturn]] void RunJobControl(JobControlState state, Console& console, Clock& clock,
                                bool titlePause, const JobServices& services);

// Builds the four names from the configured directories and opens the job's
// three text files (work.fil created empty; spare.dat, loads.dat for reading).
void OpenJobFiles(const Configuration& configuration, JobFiles& files);

// Closes the job's open text files and throws EndOfJob.
[[noreturn]] void EndOfJobNow(JobFiles& files);

}  // namespace regstep
