// The raw values of one observation record and the model variables built
// from them.
#pragma once

#include <array>

#include "model/control_cards.hpp"

namespace regstep {

struct InputRecord {
  std::array<double, kMaxValues> values{};  // R1..R50
  double& R(int i) { return values.at(i - 1); }
  double R(int i) const { return values.at(i - 1); }
};

struct ModelRecord {
  std::array<double, kMaxModelVariables> values{};  // X1..X50, 0 at program start
  double& X(int i) { return values.at(i - 1); }
  double X(int i) const { return values.at(i - 1); }
};

}  // namespace regstep
