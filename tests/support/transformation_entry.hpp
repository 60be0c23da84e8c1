// A transformation entry of the control cards, written as the cards list it:
// operator code, new variable, old variable (or input position), second
// operand.
#pragma once

#include <cstdint>

#include "model/control_cards.hpp"

namespace regstep::test {

inline Transformation Entry(int code, int newVariable, int oldVariable, int second = 0) {
  Transformation t;
  t.code = static_cast<int16_t>(code);
  t.newVariable = static_cast<int16_t>(newVariable);
  t.oldVariable = static_cast<int16_t>(oldVariable);
  t.second = static_cast<int16_t>(second);
  return t;
}

}  // namespace regstep::test
