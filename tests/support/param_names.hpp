// Names for parameterised cases made from a text the case holds (an answer,
// an expected form), so that ctest lists "Minus2p0EPlus00_W6" rather than a
// dump of the parameter's bytes. Test names allow letters, digits and "_".
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace regstep::test {

inline std::string ReadableName(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (std::isalnum(byte)) {
      name += ch;
      continue;
    }
    switch (ch) {
      case ' ':
        name += "Sp";
        break;
      case '-':
        name += "Minus";
        break;
      case '+':
        name += "Plus";
        break;
      case '.':
        name += "p";
        break;
      case '$':
        name += "Hex";
        break;
      default:
        name += "X" + std::to_string(byte);
        break;
    }
  }
  // A long text (a hundred digits) is named by its start and its length,
  // so that the ctest line still fits a terminal.
  constexpr std::size_t kLongest = 24;
  if (name.size() > kLongest)
    name = name.substr(0, 12) + "_" + std::to_string(text.size()) + "Chars";
  return name;
}

// The text without its leading blanks (the padding of a right-aligned form).
inline std::string_view Unpadded(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text : text.substr(first);
}

}  // namespace regstep::test
