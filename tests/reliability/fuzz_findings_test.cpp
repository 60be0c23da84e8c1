// Faults the fuzz targets found, each kept as the smallest input that showed
// it, with the behaviour that mends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

namespace regstep {
namespace {

std::vector<int> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<int> keys;
  for (char ch : bytes) {
    decoder.feed(static_cast<unsigned char>(ch));
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  }
  decoder.timeout();
  while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  return keys;
}

// The number of an "Esc [ n ~" key was summed in an int with no bound, so a
// long run of digits overflowed (undefined behaviour) and could wrap onto a
// key's number: 4294967299 is 2^32 + 3, which wrapped to 3, the Delete key.
TEST(KeyDecoderFinding, LongKeyNumbersNameNoKey) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"\x1b[20001000001~x", {'x'}},       // the input the fuzzer found
      {"\x1b[4294967299~x", {'x'}},        // 2^32 + 3: not Delete
      {"\x1b[4294967302~x", {'x'}},        // 2^32 + 6: not Page Down
      {"\x1b[9999999999999999~x", {'x'}},  // sixteen digits, the most kept
      {"\x1b[3~x", {0, 83, 'x'}},          // Delete itself still decodes
      {"\x1b[0024~x", {0, 134, 'x'}},      // leading zeros: F12
  };
  for (const Case& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.bytes + 1;
}

}  // namespace
}  // namespace regstep
