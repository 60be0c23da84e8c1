// The sixteen operators, their mnemonic tables and the reset of the list.
#pragma once

#include <array>
#include <string>

#include "model/control_cards.hpp"
#include "model/records.hpp"

namespace regstep {

// Texts 1..16: upper-case mnemonics of operators 1..16; 17..32 lower-case.
struct MnemonicTable {
  std::array<std::string, 32> texts;
  const std::string& text(int i) const { return texts.at(i - 1); }
};

MnemonicTable BuildMnemonicTable();

// Every one of the 40 entries becomes operator 1 with 0, 0, 0; nothing else changes.
void ResetTransformations(ControlCards& cards);

// The code of the last table text equal to `text` (reduced by 16 above 16),
// or currentCode when none is equal.
int MatchOperator(const MnemonicTable& table, const std::string& text, int currentCode);

// Computes the entry by its operator and stores it in X[new]; a code outside
// 1..16 changes nothing. No domain checks: see CheckTransformationDomain.
void ApplyTransformation(const Transformation& entry, const InputRecord& input,
                         ModelRecord& model, const ControlCards& cards);

}  // namespace regstep
