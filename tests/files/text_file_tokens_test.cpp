// Real tokens read from a text file: the file reads a token that lies whole in
// its buffer in one pass and any other the usual way; both must give the same
// value, or the same error showing the same token, whatever follows the token
// and wherever it lies in the buffer.
#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.hpp"
#include "files/text_file.hpp"
#include "support/error_of.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::ErrorOf;
using test::TempDir;

struct Token {
  std::string text;
  bool valid;
  double value;       // when valid
  std::string shown;  // when not: the token as the error line quotes it
};

Token Valid(std::string text, double value) {
  return {std::move(text), true, value, ""};
}
Token Invalid(std::string text, std::string shown = "") {
  if (shown.empty()) shown = text;
  return {std::move(text), false, 0, std::move(shown)};
}

const Token kTokens[] = {
    Valid("12", 12),
    Valid("-3.5", -3.5),
    Valid("+.5", 0.5),
    Valid("1.", 1),
    Valid("-.25", -0.25),
    Valid("2.385", 2.385),
    Valid("1.5E-3", 0.0015),
    Valid("1.5e+2", 150),
    Valid("1e63", 1e63),
    Valid("-1E-63", -1e-63),
    Valid("1E+0000063", 1e63),
    Valid("1e-063", 1e-63),
    Valid("1.E2", 100),
    Valid("2E0", 2),
    Valid("007", 7),
    Valid("123456789012345.0000", 123456789012345.0),
    Valid("0." + std::string(300, '0') + "1E-63", 0),  // too small to store
    Invalid("1e64"),
    Invalid("1E-64"),
    Invalid("1e+0000064"),
    Invalid("1e1000000000000"),
    Invalid("1E"),
    Invalid("1e+"),
    Invalid("5.E"),
    Invalid("1e5e5"),
    Invalid("1e5.0"),
    Invalid("1.5-3"),
    Invalid("1-"),
    Invalid("5E+6x"),
    Invalid("1.2.3"),
    Invalid("1,5"),
    Invalid("."),
    Invalid("-"),
    Invalid(".e5"),
    Invalid("--1"),
    Invalid("+-1"),
    Invalid("E5"),
    Invalid("0x10"),
    Invalid("0x1p3"),
    Invalid("inf"),
    Invalid("-nan"),
    Invalid("infinity"),
    Invalid("1\x7f", "1?"),
    Invalid("1e2\xe9", "1e2?"),
    Invalid(std::string(400, '9'), std::string(20, '9') + "..."),
    Invalid(std::string(300, '9') + "E63", std::string(20, '9') + "..."),
};

// What follows the token, and what the next read then gives.
struct Follower {
  const char* text;
  double next;
};
const Follower kFollowers[] = {{" 7\r\n", 7},
                               {"\t7", 7},
                               {"\r\n7", 7},
                               {"\x1a 7", 0},
                               {"", 0},
                               {"                   \x1a 7", 0},
                               {"          \t          \r\n                   7", 7}};

constexpr std::size_t kBlock = 16384;

TEST(TextFileTokens, EveryTokenReadsAsItsValueOrIsRefusedWithItsText) {
  TempDir dir;
  TextFile file(dir.file("tokens.dat"));
  for (const Token& t : kTokens) {
    // At the start of the file, and ending at and one after the end of a
    // block of the reader (16 KiB or any divisor of it).
    const std::size_t pads[] = {0, kBlock - t.text.size(), kBlock + 1 - t.text.size()};
    for (const std::size_t pad : pads) {
      for (const Follower& f : kFollowers) {
        SCOPED_TRACE("token \"" + t.text.substr(0, 30) + "\" after " + std::to_string(pad) +
                     " blanks, then \"" + f.text + "\"");
        dir.write("tokens.dat", std::string(pad, ' ') + t.text + f.text);
        file.openRead();
        if (t.valid) {
          EXPECT_EQ(file.readReal(), t.value);
          EXPECT_EQ(file.readReal(), f.next);
        } else {
          const RuntimeError error = ErrorOf([&] { file.readReal(); });
          EXPECT_EQ(error.code(), kInvalidNumber);
          EXPECT_EQ(error.where(),
                    "read number \"" + t.shown + "\" from file " + dir.file("tokens.dat"));
        }
      }
    }
  }
}

}  // namespace
}  // namespace regstep
