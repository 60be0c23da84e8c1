// The run-time error line.
#include "base/runtime_error.hpp"

#include <gtest/gtest.h>

namespace regstep {
namespace {

// Pins the exact line built from a RuntimeError: the code, then the place, then a full stop that
// the place itself lacks.
TEST(RuntimeErrorLine, NumberLocationAndFullStop) {
  const RuntimeError error(106, "read number \"x\" from keyboard");
  EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 106 at read number \"x\" from keyboard.");
  EXPECT_EQ(error.code(), 106);
  EXPECT_EQ(error.where(), "read number \"x\" from keyboard");
}

}  // namespace
}  // namespace regstep
