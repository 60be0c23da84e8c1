// The configuration dialogue: monitor, colours, data and work paths; ends by
// rewriting korval.cfg in the program's folder.
#pragma once

#include <string>

#include "console/console.hpp"
#include "files/program_folder.hpp"
#include "job/configuration.hpp"

namespace regstep {

void ConfigurationDialogue(Configuration& configuration, Console& console,
                           const ProgramFolder& folder);

}  // namespace regstep
