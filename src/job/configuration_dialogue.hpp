// The configuration dialogue: monitor, colours, data and work paths; ends by
// rewriting korval.cfg.
#pragma once

#include <string>

#include "job/configuration.hpp"
#include "job/console.hpp"

namespace regstep {

void ConfigurationDialogue(Configuration& configuration, Console& console);

}  // namespace regstep
