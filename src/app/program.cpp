// Start-up, then the job loop; and the one place where the program ends:
// End of Job (status 0) or a run-time error (its number).
#include "app/program.hpp"

#include <memory>

#include "app/job_loop.hpp"
#include "base/runtime_error.hpp"
#include "console/console.hpp"
#include "console/screen.hpp"
#include "job/job_start.hpp"

namespace regstep {
namespace {

// The error line, and the advice that may follow it. A screen (or printer)
// that cannot take them any more cannot show them: the program still ends
// with the status of the error it reports, not with the failed write's.
void WriteErrorLine(Console& console, const RuntimeError& error, const char* advice = nullptr) {
  try {
    Screen& screen = console.screen();
    if (screen.cursorColumn() != 1) console.writeLine();
    console.writeLine(RuntimeErrorLine(error));
    if (advice != nullptr) console.writeLine(advice);
  } catch (const RuntimeError&) {
  }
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
    StartUp(state->configuration, state->files.folder, console, host.clock, host.keysFromPerson);
    RunJobLoop(*state, console, host.results);
  } catch (const EndOfJob&) {
    status = 0;
  } catch (const MissingConfiguration& error) {
    WriteErrorLine(console, error, kMakeConfigurationAdvice);
    // The program could not start here; the folder stays as it was.
    host.printer.discardIfUnused();
    status = error.code();
  } catch (const RuntimeError& error) {
    WriteErrorLine(console, error);
    status = error.code();
  }
  // A window that closes with the program would take the message with it.
  if (status != 0 && host.terminal.windowClosesAtExit()) {
    console.writeLine(kPressAnyKey);
    try {
      console.readKey();
    } catch (const RuntimeError&) {
      // No key can come: the message has been shown, the status stands.
    }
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
