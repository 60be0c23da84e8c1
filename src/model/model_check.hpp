// The check that refuses a model the storage cannot hold or that cannot run,
// before any data pass: one line naming the field, the entry and the value.
#pragma once

#include <optional>
#include <string>

#include "base/refusal.hpp"
#include "model/control_cards.hpp"

namespace regstep {

// Empty when the model can run; otherwise the message line to show.
Refusal CheckControlCards(const ControlCards& cards);

}  // namespace regstep
