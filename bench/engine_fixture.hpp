// The program's records around the largest model, in a fresh folder, for the
// in-process benchmarks: a console whose terminal shows nothing and answers
// every end question with End of Job, and a printer that keeps nothing.
#pragma once

#include <string>

#include "console/console.hpp"
#include "engine/accumulators.hpp"
#include "engine/data_pass.hpp"
#include "engine/regression.hpp"
#include "job/job_files.hpp"
#include "job/job_options.hpp"
#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep::bench {

// Answers every end question with "3" and Enter; drops what was written.
class SinkTerminal : public Terminal {
 public:
  int readKey() override { return "3\r"[next_++ % 2]; }
  void show(const Screen& screen) override;

 private:
  unsigned next_ = 0;
};

class NullPrinter : public PrinterDevice {
 public:
  void write(std::string_view bytes) override { written_ += bytes.size(); }

 private:
  std::size_t written_ = 0;
};

struct EngineFixture {
  EngineFixture();
  ~EngineFixture();
  EngineFixture(const EngineFixture&) = delete;
  EngineFixture& operator=(const EngineFixture&) = delete;

  bool pass();
  int regression();

  std::string folder;
  Screen screen;
  SinkTerminal terminal;
  NullPrinter printer;
  Console console{screen, terminal, printer};
  JobFiles files;
  ControlCards cards;
  JobOptions options;
  InputRecord input;
  ModelRecord model;
  Accumulators accumulators;
};

}  // namespace regstep::bench
