// The main menu's jobs and the regression job loop: model menu, data pass,
// run and the end-of-run answer, until End of Job.
#include "app/job_loop.hpp"

#include "data/data_correction.hpp"
#include "data/keyboard_entry.hpp"
#include "data/names_file.hpp"
#include "engine/data_pass.hpp"
#include "engine/regression.hpp"
#include "job/configuration_dialogue.hpp"
#include "job/job_start.hpp"
#include "model/model_menu.hpp"

namespace regstep {
namespace {

// One data pass; false when no regression can follow it.
bool DataPass(ProgramState& state, Console& console, ResultsRecorder* results) {
  if (results) {
    // Read at every pass: a names file written or changed between runs is
    // the one the next run's results use.
    results->useValueNames(ReadValueNames(state.files.folder, state.files.observationFileName));
  }
  return RunDataPass(DataPassContext{state.cards, state.options, state.files, console, state.input,
                                     state.model, state.accumulators, results});
}

// Model menu, data pass and run, until End of Job; never returns.
[[noreturn]] void RegressionJobLoop(ProgramState& state, Console& console,
                                    ResultsRecorder* results) {
  for (;;) {
    if (!ModelMenu(ModelContext{state.cards, console, state.files, state.configuration,
                                state.mnemonics})) {
      EndOfJobNow(state.files);
    }
    for (;;) {
      if (!DataPass(state, console, results)) break;  // back to the model menu
      const int choice =
          RunRegression(RegressionContext{state.accumulators, state.cards, state.options,
                                          state.files, console, state.model, results});
      if (choice == kRunMoreCalculations) break;
      if (choice == kRunEndOfJob) EndOfJobNow(state.files);
      // Any other answer repeats the run with FIN = FOUT = 0.
      state.cards.FIN = 0.0;
      state.cards.FOUT = 0.0;
    }
  }
}

void RunJob(int jobKind, ProgramState& state, Console& console, ResultsRecorder* results) {
  if (!StartJob(jobKind, state.configuration, state.options, state.files, console)) return;
  switch (state.options.inputSource) {
    case kInputKeyboard:
      if (KeyboardEntryRefused(console, state.files)) return;
      KeyboardEntry(console, state.files);
      state.files.observationFile.openRead();
      RegressionJobLoop(state, console, results);
    case kInputDataFile:
      state.files.observationFile.openRead();
      RegressionJobLoop(state, console, results);
    case kInputList:
      ListObservationFile(console, state.files);
      return;
    case kInputCorrect:
    default:
      CorrectOneRecord(console, state.files);
      return;
  }
}

}  // namespace

void RunJobLoop(ProgramState& state, Console& console, ResultsRecorder* results) {
  for (;;) {
    const int choice = MainMenu(console);
    if (choice == kMainEndOfJob) EndOfJobNow(state.files);
    if (choice == kMainConfiguration) {
      ConfigurationDialogue(state.configuration, console, state.files.folder);
      // The dialogue leaves the new text colour; the menu clears in it.
      console.setTextColour(state.configuration.foreground);
    } else {
      RunJob(choice, state, console, results);
    }
  }
}

}  // namespace regstep
