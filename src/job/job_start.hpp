// The console's side of a job: start-up (the folders' dead temporaries, the
// configuration, the title screen), the main menu, the start of a job with
// its sub-menus and option prompts, and End of Job. What a job does once it
// has started (the dialogues of data/, model/ and engine/) is run by the job
// loop in app/job_loop.hpp.
#pragma once

#include <string>

#include "base/refusal.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"
#include "files/program_folder.hpp"
#include "job/configuration.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"

namespace regstep {

constexpr const char* kTitleLine = "regstep 1.0 - stepwise regression";
constexpr int kTitlePauseMilliseconds = 1500;

// The entries of the main menu; the first two are also the job kinds
// (JobOptions::jobKind).
constexpr int kMainRegression = 1;
constexpr int kMainCorrection = 2;
constexpr int kMainConfiguration = 3;
constexpr int kMainEndOfJob = 4;

// The input sources a job start sets (JobOptions::inputSource): the first
// two of a regression job, the last two of a data-correction job.
constexpr int kInputKeyboard = 1;
constexpr int kInputDataFile = 2;
constexpr int kInputList = 3;
constexpr int kInputCorrect = 4;

// Start-up from the loading of the configuration on: the dead temporaries
// are removed, korval.cfg is read from the program's folder (unreadable
// colours replaced by the default ones) and the title screen is shown, with
// its pause when the keys come from a person.
void StartUp(Configuration& configuration, const ProgramFolder& folder, Console& console,
             Clock& clock, bool titlePause);

// The title screen; defaultColours adds the lines that say the colours of
// korval.cfg could not be read.
void TitleScreen(const Configuration& configuration, Console& console, Clock& clock,
                 bool titlePause, bool defaultColours);

// The main menu; returns the entry chosen (kMainRegression ..
// kMainEndOfJob).
int MainMenu(Console& console);

// Starts a job of the kind chosen at the main menu: opens its files, then
// asks for its input source and options (AskJobOptions). When the files
// cannot be opened safely, says why, waits for a key and returns false.
bool StartJob(int jobKind, const Configuration& configuration, JobOptions& options, JobFiles& files,
              Console& console);

// The sub-menu of options.jobKind's input sources and the option prompts;
// a data-file regression job may name its own observation file, which is
// then opened for reading. A name that is loads.dat is refused.
void AskJobOptions(Console& console, JobOptions& options, JobFiles& files);

// Keyboard entry writes the preset file, which every run empties first when
// it is loads.dat: then says so, waits for a key and returns true.
bool KeyboardEntryRefused(Console& console, const JobFiles& files);

// Builds the four names from the configured directories and opens the job's
// three text files (work.fil created empty; spare.dat, loads.dat for reading).
// Refused, with nothing opened, when work.fil is spare.dat, loads.dat,
// model.dat or korval.cfg by another name.
Refusal OpenJobFiles(const Configuration& configuration, JobFiles& files);

// Closes the job's open text files and throws EndOfJob.
[[noreturn]] void EndOfJobNow(JobFiles& files);

}  // namespace regstep
