// The whole program: its state (one instance of each record) and the run,
// wired to a terminal, a printer and a clock.
#pragma once

#include "console/printer.hpp"
#include "console/terminal.hpp"
#include "engine/accumulators.hpp"
#include "files/program_folder.hpp"
#include "job/configuration.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"
#include "model/control_cards.hpp"
#include "model/records.hpp"
#include "model/transformations.hpp"
#include "results/results_recorder.hpp"

namespace regstep {

struct ProgramState {
  Configuration configuration;
  JobOptions options;
  JobFiles files;
  ControlCards cards;
  MnemonicTable mnemonics;
  InputRecord input;
  ModelRecord model;
  Accumulators accumulators;
};

struct ProgramHost {
  Terminal& terminal;
  PrinterDevice& printer;
  Clock& clock;
  // Keys typed by a person: the title screen pauses and a number answer that
  // cannot be read is asked again. Piped keys do neither.
  bool keysFromPerson = true;
  // Writes every run's results as files; none: nothing is written.
  ResultsRecorder* results = nullptr;
  // Where korval.cfg and the job's files are found; by default the current
  // directory.
  ProgramFolder folder;
};

// After the message that ends the program, in a window that closes with it.
constexpr const char* kPressAnyKey = "Press any key";
// The line after the run-time error of a missing korval.cfg.
constexpr const char* kMakeConfigurationAdvice =
    "There is no korval.cfg here; regstep --init makes a working folder.";

// Runs the program from start-up to End of Job or a run-time error, in the
// host's folder. Returns the exit status: 0, or the error number.
int RunProgram(ProgramHost host);

}  // namespace regstep
