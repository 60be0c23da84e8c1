// A console over scripted keys with a model context around it, for driving the
// design dialogue and the stored-model selection in-process.
#pragma once

#include <string>

#include "job/configuration.hpp"
#include "job/job_files.hpp"
#include "model/control_cards.hpp"
#include "model/model_context.hpp"
#include "model/transformations.hpp"
#include "support/console_rig.hpp"

namespace regstep::test {

struct DialogueRig : ConsoleRig {
  // Colours chosen apart, so each cell shows which one it was written in; the
  // highlight is below 8, so it stays the same colour as a background.
  static constexpr int kForeground = 7;
  static constexpr int kBackground = 1;
  static constexpr int kHighlight = 3;

  explicit DialogueRig(std::string keys) : ConsoleRig(std::move(keys)) {
    configuration.foreground = kForeground;
    configuration.background = kBackground;
    configuration.highlight = kHighlight;
    screen.setTextColour(kForeground);
    screen.setBackground(kBackground);
    files.modelFileName = dir.file("model.dat");
    files.workFileName = dir.file("work.fil");
    files.workFile.setName(files.workFileName);
  }

  ModelContext context() { return ModelContext{cards, console, files, configuration, mnemonics}; }

  // The first screen shown (at a key read) whose row holds text at its start.
  const Screen* shownWhen(int row, const std::string& start) const {
    for (const Screen& s : terminal.screens())
      if (s.rowText(row).compare(0, start.size(), start) == 0) return &s;
    return nullptr;
  }

  Configuration configuration;
  MnemonicTable mnemonics = BuildMnemonicTable();
  ControlCards cards;
  JobFiles files;
};

}  // namespace regstep::test
