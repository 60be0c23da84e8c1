// A console over scripted keys and a job's file set in a temporary folder, set
// up as a job start leaves it, for driving keyboard entry and data correction.
#pragma once

#include <string>
#include <vector>

#include "data/data_jobs.hpp"
#include "job/console.hpp"
#include "job/job_files.hpp"
#include "job/screen.hpp"
#include "support/session.hpp"

namespace regstep::test {

// One value in the fixed form of width 20 with 4 decimals, written out by hand
// in the test: the text right-aligned in 20 columns.
inline std::string Field(const std::string& text) {
  return text.size() >= 20 ? text : std::string(20 - text.size(), ' ') + text;
}

struct DataJobRig {
  // spare.dat holds `spareDat`; work.fil is created empty and spare.dat is open
  // for reading, as at a job start.
  DataJobRig(const std::string& spareDat, std::string keys) : terminal(std::move(keys)) {
    dir.write("spare.dat", spareDat);
    files.presetObservationFileName = dir.file("spare.dat");
    files.observationFileName = files.presetObservationFileName;
    files.workFileName = dir.file("work.fil");
    files.workFile.setName(files.workFileName);
    files.observationFile.setName(files.observationFileName);
    files.workFile.openWrite();
    files.observationFile.openRead();
  }

  std::string spare() const { return dir.read("spare.dat"); }
  // Everything written to the screen, echoes of typed lines included.
  std::string transcript() {
    console.show();
    return terminal.transcript();
  }
  std::vector<std::string> rows() {
    console.show();
    return ScreenRows(terminal.lastScreen());
  }

  TempDir dir;
  Screen screen;
  ScriptedTerminal terminal;
  MemoryPrinter printer;
  Console console{screen, terminal, printer};
  JobFiles files;
};

}  // namespace regstep::test
