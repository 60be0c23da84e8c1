// The configuration dialogue: monitor, colours, data and work paths; ends by
// rewriting korval.cfg.
#pragma once

#include <optional>
#include <string>

#include "job/configuration.hpp"
#include "job/console.hpp"

namespace regstep {

void ConfigurationDialogue(Configuration& configuration, Console& console);

// The integer of a colour answer line: the whole line must be blanks, an
// optional sign, then decimal digits or "$" and hexadecimal digits, within a
// 16-bit integer; any other line (an empty one too) is no integer. Piped
// keys take such a line as 0; an empty line keeps the current colour.
std::optional<long> ColourInteger(const std::string& answer);

}  // namespace regstep
