// The RuntimeError an action throws, for tests of the program's failures.
#pragma once

#include <gtest/gtest.h>

#include "base/runtime_error.hpp"

namespace regstep::test {

// The RuntimeError that action throws (fails the test when none).
template <typename Action>
RuntimeError ErrorOf(Action action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no RuntimeError";
  return RuntimeError(0, "none");
}

}  // namespace regstep::test
