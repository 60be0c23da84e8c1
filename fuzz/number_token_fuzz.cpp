// Fuzz target: the number-token reader on arbitrary bytes. Every token is
// either a finite number of the grammar or the invalid-number error 106; the
// written forms of what was read never show "nan" or "inf".
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.hpp"
#include "files/held_text.hpp"
#include "fuzz_support.hpp"
#include "numbers/number_text.hpp"

using regstep::fuzz::CheckNoNanOrInf;
using regstep::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses integers or reals; the rest is the text.
  const bool integers = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Read as a file's text is: a code 26 ends it.
  regstep::HeldText source(std::string(text.substr(0, text.find(char{regstep::kCtrlZ}))),
                           "fuzz input");
  std::string written;
  for (int token = 0; token < 64 && source.peek() != regstep::kEndOfInput; ++token) {
    try {
      if (integers) {
        const int16_t value = regstep::ReadIntegerToken(source);
        written += regstep::FormatInteger(value, 6);
      } else {
        const double value = regstep::ReadRealToken(source);
        if (!std::isfinite(value)) Fail("a real read as " + std::to_string(value), text);
        written += regstep::FormatFixed(value, 20, 4);
        written += regstep::FormatScientific(value, 12);
        written += regstep::FormatFixed(value, 8, 3);
      }
    } catch (const regstep::RuntimeError& error) {
      if (error.code() != regstep::kInvalidNumber) {
        Fail("token error " + std::to_string(error.code()), text);
      }
      // The reader stops at the bad token; skip it to reach the next one.
      while (source.peek() > 32) source.get();
    }
    if (token % 8 == 7) regstep::SkipRestOfLine(source);
  }
  (void)regstep::ReadTextLine(source);
  CheckNoNanOrInf(written, "written numbers");
  return 0;
}
