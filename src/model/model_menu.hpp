// The model menu and the model-source menu.
#pragma once

#include "model/model_context.hpp"

namespace regstep {

// Runs the model menu until a model that can run is set up (true) or the
// user chooses End of Job (false). A model that CheckControlCards (or the
// set-up itself) refuses is reported in one line, a key is awaited, and the
// menu comes back.
bool ModelMenu(ModelContext context);

// The wait after a line that sends the user back to the model menu (a model
// refused, a data pass that cannot finish): the prompt, then any key.
void AwaitKeyForModelMenu(Console& console);

}  // namespace regstep
