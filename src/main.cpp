// regstep: reads the command line; unless it asks for help, the version, a
// new working folder or a data file moved in or out, builds the host terminal, the printer and the
// clock, runs the program with the current directory as its folder and returns its status.
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "app/data_transfer.hpp"
#include "app/program.hpp"
#include "app/working_folder.hpp"
#include "base/runtime_error.hpp"
#include "console/screen.hpp"
#include "files/program_folder.hpp"
#include "platform/host.hpp"
#include "platform/terminal/program_file.hpp"
#include "platform/terminal/standard_descriptors.hpp"
#include "platform/terminal/system_clock.hpp"
#include "results/results_recorder.hpp"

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

int RunSession(const regstep::ProgramFolder& folder, regstep::ResultsRecorder* results) {
  regstep::HostTerminal terminal;
  std::optional<regstep::HostPrinter> printer;
  try {
    printer.emplace(folder);
  } catch (const regstep::RuntimeError& error) {
    return ReportStartFailure(terminal, error);
  }
  regstep::SystemClock clock;
  // The title pause is for a person; piped keys do not wait for it.
  return regstep::RunProgram(
      {terminal, *printer, clock, terminal.keysFromPerson(), results, folder});
}

// Writes a text the command line asked for; one that cannot be written
// (standard output closed, full or gone) ends with status 1 and one line
// on standard error, not with the status of success.
int WriteAnswer(const std::string& text, const char* what) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << "regstep: cannot write the " << what << " to standard output\n";
  return 1;
}

// What the command line asked for; nullopt: a session.
std::optional<int> RunCommand(const regstep::CommandLine& line,
                              const regstep::ProgramFolder& folder) {
  if (line.error) {
    std::cerr << *line.error << '\n';
    return regstep::kBadCommandLineStatus;
  }
  if (line.help) {
    // A Windows program is unpacked from its zip with the guide and the demo
    // beside it; a POSIX one is installed under a prefix.
    const std::string program = regstep::ProgramFile();
    return WriteAnswer(
        regstep::HelpText(regstep::kWindowsHost ? regstep::PlacesBesideProgram(program)
                                                : regstep::PlacesOfInstall(program)),
        "help text");
  }
  if (line.version) return WriteAnswer(regstep::VersionText(), "version");
  if (line.init) return regstep::LayWorkingFolder(folder, std::cout, std::cerr);
  if (line.import) {
    regstep::ImportRequest request;
    request.source = *line.import;
    if (line.importTo) request.dataFile = *line.importTo;
    request.dropIncomplete = line.dropIncomplete;
    request.force = line.force;
    return regstep::ImportDelimitedFile(folder, request, std::cout, std::cerr);
  }
  if (!line.exportFiles.empty()) {
    const regstep::ExportRequest request{line.exportFiles[0], line.exportFiles[1],
                                         line.exportValues, line.force};
    return regstep::ExportDelimitedFile(folder, request, std::cout, std::cerr);
  }
  // A results folder that cannot be made or written is refused before the
  // session starts, with nothing else touched.
  if (line.results) {
    if (const regstep::Refusal refusal = regstep::PrepareResultsFolder(*line.results)) {
      std::cerr << *refusal << '\n';
      return regstep::kBadCommandLineStatus;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = regstep::SecureStandardDescriptors(); status != 0) return status;
  try {
    const auto line = regstep::ParseCommandLine(
        {argv + (argc > 0 ? 1 : 0), argv + argc},
        regstep::kWindowsHost ? regstep::HostStyle::kWindows : regstep::HostStyle::kPosix);
    // The program works in the current directory: the empty folder, so
    // every name goes to the host as it stands.
    const regstep::ProgramFolder here;
    if (const std::optional<int> status = RunCommand(line, here)) return *status;
    if (!line.results) return RunSession(here, nullptr);
    regstep::ResultsRecorder results(*line.results);
    return RunSession(here, &results);
  } catch (const std::exception& fault) {
    // The terminal has been handed back by now.
    std::fprintf(stderr, "regstep: internal fault: %s\n", fault.what());
    return kInternalFault;
  }
}
