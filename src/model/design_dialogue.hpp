// The own-design dialogue: title, counts, positions of X, Z, W and Y, the
// table of transformations with its legend, constants, and the store question.
#pragma once

#include <string>

#include "model/model_context.hpp"

namespace regstep {

// Runs the dialogue and leaves the model in context.cards; the caller runs it.
// X, Z and W become model variables 1, 2 and 3, the user's entries follow, and
// a last entry moves the raw Y value into variable NV. Afterwards the window is
// rows 1 to 24 of the full width, foreground on background.
void DesignDialogue(ModelContext context);

// Row r (1..5) of the operator legend, as written on the screen.
std::string LegendRow(int r);

}  // namespace regstep
