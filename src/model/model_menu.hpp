// The model menu, the model-source menu and the predefined set-ups.
#pragma once

#include "job/configuration.hpp"
#include "job/console.hpp"
#include "job/job_files.hpp"
#include "model/control_cards.hpp"
#include "model/transformations.hpp"

namespace regstep {

struct ModelContext {
  ControlCards& cards;
  Console& console;
  JobFiles& files;
  const Configuration& configuration;
  const MnemonicTable& mnemonics;
};

// Runs the model menu until a model that can run is set up (true) or the
// user chooses End of Job (false).
bool ModelMenu(ModelContext context);

// The set-ups of the model menu: choices 1..3, and 4 for the design list.
void PredefinedModel(int menuChoice, ModelContext context);

}  // namespace regstep
