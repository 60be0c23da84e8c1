// The widest line of the program's own messages.
#pragma once

#include <cstddef>

namespace regstep {

// One column short of the screen, so that no message wraps into the row
// below it: prompts, refusals, run-time error lines, the help.
constexpr std::size_t kMessageWidth = 79;

}  // namespace regstep
