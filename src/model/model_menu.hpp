// The model menu, the model-source menu and the predefined set-ups.
#pragma once

#include <optional>
#include <string>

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
// user chooses End of Job (false). A model that CheckControlCards (or the
// set-up itself) refuses is reported in one line, a key is awaited, and the
// menu comes back.
bool ModelMenu(ModelContext context);

// The set-ups of the model menu: choices 1..3 (any other choice below 4 is
// multiple regression), and 4 for the design list. Empty when the cards hold
// the model; otherwise the line that refuses it (a count of independent
// variables or polynomial terms the storage cannot hold), with no entry
// beyond the storage touched.
std::optional<std::string> PredefinedModel(int menuChoice, ModelContext context);

}  // namespace regstep
