// Menu choices from keys whose codes lie above 127 (a non-ASCII key, the first
// byte of a UTF-8 character) are the code minus that of "0", never negative.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "support/console_rig.hpp"

namespace regstep::test {
namespace {

TEST(MenuChoice, KeyCodesAbove127CountUpwards) {
  const struct {
    unsigned char key;
    int choice;
  } cases[] = {{'1', 1}, {'/', -1}, {0x80, 0x80 - '0'}, {0xC3, 0xC3 - '0'}, {0xFF, 0xFF - '0'}};
  for (const auto& c : cases) {
    ConsoleRig rig(std::string(1, static_cast<char>(c.key)));
    EXPECT_EQ(rig.console.menuChoice(), c.choice) << "key " << int{c.key};
  }
}

}  // namespace
}  // namespace regstep::test
