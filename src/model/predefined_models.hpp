// The predefined set-ups of the model menu.
#pragma once

#include <optional>
#include <string>

#include "base/refusal.hpp"
#include "model/model_context.hpp"

namespace regstep {

// The set-ups of the model menu: choices 1..3 (any other choice below 4 is
// multiple regression), and 4 for the design list. Empty when the cards hold
// the model; otherwise the line that refuses it (a count of independent
// variables or polynomial terms the storage cannot hold), with no entry
// beyond the storage touched.
Refusal PredefinedModel(int menuChoice, ModelContext context);

}  // namespace regstep
