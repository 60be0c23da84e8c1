// The configuration dialogue: monitor, colours, data and work paths; ends by
// rewriting korval.cfg.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "job/configuration.hpp"
#include "job/console.hpp"

namespace regstep {

void ConfigurationDialogue(Configuration& configuration, Console& console);

// The colour an answer line gives: an empty line keeps `current`; otherwise
// the whole line must be blanks, an optional sign, then decimal digits or "$"
// and hexadecimal digits, within a 16-bit integer; any other answer gives 0.
// The colour is a byte: the value is kept mod 256 (-1 gives 255).
uint8_t ColourAnswer(const std::string& answer, uint8_t current);
// The integer of a non-empty answer line by the same rule, or nothing when
// the line is not one.
std::optional<long> ColourInteger(const std::string& answer);

}  // namespace regstep
