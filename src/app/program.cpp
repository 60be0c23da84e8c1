// Wires the subsystems to job control and holds the one place where the
// program ends: End of Job (status 0) or a run-time error (its number).
#include "app/program.hpp"

#include <memory>

#include "data/data_correction.hpp"
#include "data/keyboard_entry.hpp"
#include "engine/data_pass.hpp"
#include "engine/regression.hpp"
#include "job/configuration_dialogue.hpp"
#include "job/console.hpp"
#include "job/job_control.hpp"
#include "job/runtime_error.hpp"
#include "job/screen.hpp"
#include "model/model_menu.hpp"

namespace regstep {
namespace {

JobServices WireServices(ProgramState& state, Console& console, ResultsRecorder* results) {
  JobServices services;
  services.keyboardEntry = [&] { KeyboardEntry(console, state.files); };
  services.listObservationFile = [&] { ListObservationFile(console, state.files); };
  services.correctOneRecord = [&] { CorrectOneRecord(console, state.files); };
  services.configurationDialogue = [&] {
    ConfigurationDialogue(state.configuration, console, state.files.folder);
  };
  services.modelMenu = [&] {
    return ModelMenu(
        ModelContext{state.cards, console, state.files, state.configuration, state.mnemonics});
  };
  services.dataPass = [&, results] {
    if (results) results->passStarting();
    return RunDataPass(DataPassContext{state.cards, state.options, state.files, console,
                                       state.input, state.model, state.accumulators});
  };
  services.runRegression = [&, results] {
    return RunRegression(RegressionContext{state.accumulators, state.cards, state.options,
                                           state.files, console, state.model, results});
  };
  services.resetFinFout = [&] {
    state.cards.FIN = 0.0;
    state.cards.FOUT = 0.0;
  };
  return services;
}

void WriteErrorLine(Console& console, const RuntimeError& error) {
  Screen& screen = console.screen();
  if (screen.cursorColumn() != 1) console.writeLine();
  console.writeLine(RuntimeErrorLine(error));
}

}  // namespace

int RunProgram(ProgramHost host) {
  Screen screen;
  Console console(screen, host.terminal, host.printer);
  console.setKeysFromPerson(host.keysFromPerson);
  if (host.results) host.results->attach(console);
  auto state = std::make_unique<ProgramState>();
  int status = 0;
  try {
    // Start-up: the mnemonic tables, then the job options' first values.
    state->mnemonics = BuildMnemonicTable();
    state->options.residualTable = -1;
    state->options.printerCopy = 0;
    state->files.folder = host.folder;
    JobServices services = WireServices(*state, console, host.results);
    RunJobControl(JobControlState{state->configuration, state->options, state->files}, console,
                  host.clock, host.keysFromPerson, services);
  } catch (const EndOfJob&) {
    status = 0;
  } catch (const MissingConfiguration& error) {
    WriteErrorLine(console, error);
    console.writeLine(kMakeConfigurationAdvice);
    // The program could not start here; the folder stays as it was.
    host.printer.discardIfUnused();
    status = error.code();
  } catch (const RuntimeError& error) {
    WriteErrorLine(console, error);
    status = error.code();
  }
  // The job's files are closed here. End of Job has closed them already with
  // every close checked; after a run-time error a close is quiet (it cannot
  // change the report), so this never throws.
  state.reset();
  // The last frame: a terminal that cannot take it any more cannot show a
  // report either, and the status already says how the program ended. Any
  // other failure (out of memory) goes on to main's handler.
  try {
    host.terminal.show(screen);
  } catch (const RuntimeError&) {
  }
  return status;
}

}  // namespace regstep
