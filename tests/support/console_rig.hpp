// The console of an in-process dialogue test: a fresh screen, keys from a
// script, an in-memory printer, and a temporary folder for the files the
// dialogue reads and writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "support/session.hpp"

namespace regstep::test {

struct ConsoleRig {
  explicit ConsoleRig(std::string keys = "", KeptScreens kept = KeptScreens::kEvery)
      : terminal(std::move(keys), kept) {}

  // Everything written to the screen, echoes of typed lines included.
  std::string transcript() {
    console.show();
    return terminal.transcript();
  }
  // The screen's rows 1..25 with trailing blanks removed.
  std::vector<std::string> rows() {
    console.show();
    return ScreenRows(terminal.lastScreen());
  }

  TempDir dir;
  Screen screen;
  ScriptedTerminal terminal;
  MemoryPrinter printer;
  Console console{screen, terminal, printer};
};

}  // namespace regstep::test
