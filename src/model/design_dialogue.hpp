// The own-design dialogue: title, counts, positions of X, Z, W and Y, the
// table of transformations with its legend, constants, and the store question.
#pragma once

#include "model/model_menu.hpp"

namespace regstep {

void DesignDialogue(ModelContext context);

}  // namespace regstep
