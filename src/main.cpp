// regstep: builds the host terminal, the printer and the clock, runs the
// program in the current directory and returns its status.
#include <cstdio>

#include "app/program.hpp"
#include "job/runtime_error.hpp"
#include "platform/posix_terminal.hpp"
#include "platform/printer_file.hpp"
#include "platform/system_clock.hpp"

int main() {
  regstep::PosixTerminal terminal;
  try {
    regstep::PrinterFile printer;
    regstep::SystemClock clock;
    return regstep::RunProgram({terminal, printer, clock, terminal.keysFromPerson()});
  } catch (const regstep::RuntimeError& error) {
    // The printer could not be opened: nothing has been shown yet.
    std::fprintf(stderr, "%s\n", regstep::RuntimeErrorLine(error).c_str());
    return error.code();
  }
}
