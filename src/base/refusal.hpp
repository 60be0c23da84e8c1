// The one shape of a check that can refuse.
#pragma once

#include <optional>
#include <string>

namespace regstep {

// Nothing when the check accepts; otherwise the one line that says why, shown
// to the user as it stands (at most 79 columns).
using Refusal = std::optional<std::string>;

}  // namespace regstep
