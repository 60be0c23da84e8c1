// Keys from a pipe and the plain text stream: the byte rules every host
// shares, so a key script gives the same session and transcript on each.
#include "platform/terminal/plain_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regstep {
namespace {

std::vector<int> KeysOf(const std::string& bytes) {
  PlainKeys keys;
  std::vector<int> codes;
  for (char ch : bytes) {
    keys.feed(static_cast<unsigned char>(ch));
    while (keys.hasKey()) codes.push_back(keys.takeKey());
  }
  keys.end();
  while (keys.hasKey()) codes.push_back(keys.takeKey());
  return codes;
}

struct KeysCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

const KeysCase kKeysCases[] = {
    {"LfIsEnter", "1\n", {'1', 13}},
    {"CrLfIsOneEnter", "1\r\n2", {'1', 13, '2'}},
    {"LoneCrIsEnter", "1\r2", {'1', 13, '2'}},
    {"TwoLfAreTwoEnters", "\n\n", {13, 13}},
    {"CrCrLfIsTwoEnters", "\r\r\n", {13, 13}},
    {"OtherBytesAsTheyStand", std::string("\x1b\x1a\x08\xe9", 4), {27, 26, 8, 0xe9}},
    // A key script saved by Notepad as "UTF-8" starts with a byte-order
    // mark: no keys. Only at the very start, and only the whole mark.
    {"ByteOrderMarkAtTheStart",
     "\xEF\xBB\xBF"
     "12",
     {'1', '2'}},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
    {"ByteOrderMarkLater", "1\xEF\xBB\xBF", {'1', 0xEF, 0xBB, 0xBF}},
    {"SecondByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBF", {0xEF, 0xBB, 0xBF}},
    {"StartOfAMarkThenAKey",
     "\xEF\xBB"
     "1",
     {0xEF, 0xBB, '1'}},
    {"StartOfAMarkThenTheEnd", "\xEF", {0xEF}},
    {"StartOfAMarkThenLf", "\xEF\n", {0xEF, 13}},
};

class PlainKeysCases : public testing::TestWithParam<KeysCase> {};

TEST_P(PlainKeysCases, GiveTheKeys) {
  EXPECT_EQ(KeysOf(GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Bytes, PlainKeysCases, testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainText, LineEndsAreLfAndTheStreamEndsWithAWholeLine) {
  PlainText text;
  EXPECT_EQ(text.ending(), "") << "nothing written, nothing to end";
  EXPECT_EQ(text.textOf("SELECT :\r\n\r\n  1 - Regression"), "SELECT :\n\n  1 - Regression");
  EXPECT_EQ(text.ending(), "\n");
  EXPECT_EQ(text.textOf("\r"), "") << "a return to the line start shows nothing";
  EXPECT_EQ(text.ending(), "\n");
  EXPECT_EQ(text.textOf(" analysis\r\n"), " analysis\n");
  EXPECT_EQ(text.ending(), "");
  // Every CR goes, wherever it stands and however many there are.
  const struct {
    const char* transcript;
    const char* written;
  } cases[] = {{"\r\rab\rc\r\n", "abc\n"},
               {"a\r\r\r\n\r\nb", "a\n\nb"},
               {"\r", ""},
               {"", ""},
               {"no return", "no return"},
               {"ends in a return\r", "ends in a return"}};
  for (const auto& c : cases)
    EXPECT_EQ(PlainText().textOf(c.transcript), c.written) << c.transcript;
}

}  // namespace
}  // namespace regstep
