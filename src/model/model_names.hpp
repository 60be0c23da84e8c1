// The names of the model variables, built from the transformation list and
// the names of the input positions: a move from a position takes the
// position's name, an operator writes its expression ("log(GNP)",
// "GNP*Unemployed", "GNP^2", "1/GNP", "Y-K1"), so that a polynomial or a
// designed model reads as what it is. The screens keep X1..X50; the results
// files and pictures use these names.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/control_cards.hpp"

namespace regstep {

// Model variables X1..X50 by their names, 0-based underneath.
using ModelVariableNames = std::array<std::string, kMaxModelVariables>;

// An expression longer than this is named by its variable ("X7"): a list
// that squares a variable again and again would double it at every entry.
constexpr std::size_t kMaxModelNameLength = 60;

// Follows entries 1..NTRAN in list order, as the data pass applies them: a
// variable's name is that of the last entry that wrote it; one no entry
// writes is named by its number ("X12"). positionNames[p - 1] names input
// position p; a position without a name is "R<p>".
ModelVariableNames NameModelVariables(const ControlCards& cards,
                                      const std::vector<std::string>& positionNames);

}  // namespace regstep
