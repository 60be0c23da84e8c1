// Checks of the text the program wrote.
#include "support/text_checks.hpp"

#include <cctype>
#include <cstddef>

namespace regstep::test {

namespace {

bool LetterAt(std::string_view text, std::size_t i) {
  // An index past the end counts as no letter, so a word that ends the text passes. The cast
  // matters because isalpha is undefined for negative char values.
  return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0;
}

// Does no bounds check: the caller must keep i + lowerWord.size() within text. Only text is
// folded, so lowerWord must be lower case.
bool WordAt(std::string_view text, std::size_t i, std::string_view lowerWord) {
  for (std::size_t j = 0; j < lowerWord.size(); ++j) {
    if (std::tolower(static_cast<unsigned char>(text[i + j])) != lowerWord[j]) return false;
  }
  return true;
}

}  // namespace

bool HasNanOrInf(std::string_view text) {
  // Adding 3 to i, not subtracting it from size(), keeps texts under three characters from
  // wrapping around.
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (!WordAt(text, i, "nan") && !WordAt(text, i, "inf")) continue;
    // Only letters join: "nano" is skipped for its 'o', while "inf0" counts.
    if ((i > 0 && LetterAt(text, i - 1)) || LetterAt(text, i + 3)) continue;
    return true;
  }
  return false;
}

}  // namespace regstep::test
