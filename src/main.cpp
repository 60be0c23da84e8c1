// regstep: builds the host terminal, the printer and the clock, runs the
// program in the current directory and returns its status.
#include <cstdio>
#include <exception>
#include <optional>

#include "app/program.hpp"
#include "job/runtime_error.hpp"
#include "job/screen.hpp"
#include "platform/posix_terminal.hpp"
#include "platform/printer_file.hpp"
#include "platform/system_clock.hpp"

namespace {

// Status of a fault inside the program itself (no I/O error number fits).
constexpr int kInternalFault = 70;

// The printer is opened right after the console is set up; its failure is
// reported on the screen like any other run-time error.
int ReportStartFailure(regstep::Terminal& terminal, const regstep::RuntimeError& error) {
  regstep::Screen screen;
  screen.writeLine(regstep::RuntimeErrorLine(error));
  try {
    terminal.show(screen);
  } catch (const regstep::RuntimeError&) {
  }
  return error.code();
}

}  // namespace

int main() {
  try {
    regstep::PosixTerminal terminal;
    std::optional<regstep::PrinterFile> printer;
    try {
      printer.emplace();
    } catch (const regstep::RuntimeError& error) {
      return ReportStartFailure(terminal, error);
    }
    regstep::SystemClock clock;
    // The title pause is for a person; piped keys do not wait for it.
    return regstep::RunProgram({terminal, *printer, clock, terminal.keysFromPerson()});
  } catch (const std::exception& fault) {
    // The terminal has been handed back by now.
    std::fprintf(stderr, "regstep: internal fault: %s\n", fault.what());
    return kInternalFault;
  }
}
