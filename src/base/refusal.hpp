// The one shape of a check that can refuse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace regstep {

// Nothing when the check accepts; otherwise the one line that says why, shown
// to the user as it stands (at most 79 columns).
using Refusal = std::optional<std::string>;

// A name as a refusal quotes it: "?" for every byte that is not printable
// ASCII, so that a control character in it never acts on the terminal.
inline std::string PrintableName(std::string_view name) {
  std::string shown(name);
  for (char& ch : shown) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte >= 127) ch = '?';
  }
  return shown;
}

}  // namespace regstep
