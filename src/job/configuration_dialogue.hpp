// The configuration dialogue: monitor, colours, data and work paths; ends by
// rewriting korval.cfg in the program's folder.
#pragma once

#include <string>

#include "job/configuration.hpp"
#include "job/console.hpp"
#include "job/program_folder.hpp"

namespace regstep {

void ConfigurationDialogue(Configuration& configuration, Console& console,
                           const ProgramFolder& folder);

}  // namespace regstep
