// The model menu and the model-source menu.
#pragma once

#include "model/model_context.hpp"

namespace regstep {

// Runs the model menu until a model that can run is set up (true) or the
// user chooses End of Job (false). A model that CheckControlCards (or the
// set-up itself) refuses is reported in one line, a key is awaited, and the
// menu comes back.
bool ModelMenu(ModelContext context);

}  // namespace regstep
