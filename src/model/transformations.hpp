// The sixteen operators, their mnemonic tables and the reset of the list.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/refusal.hpp"
#include "model/control_cards.hpp"
#include "model/operators.hpp"
#include "model/records.hpp"

namespace regstep {

// Texts 1..16: upper-case mnemonics of operators 1..16; 17..32 lower-case.
struct MnemonicTable {
  std::array<std::string, std::size_t{2} * kOperatorCount> texts;
  const std::string& text(int i) const { return texts.at(i - 1); }
};

MnemonicTable BuildMnemonicTable();

// Every one of the 40 entries becomes operator 1 with 0, 0, 0; nothing else changes.
void ResetTransformations(ControlCards& cards);

// The code of the last table text equal to `text` (reduced by 16 above 16),
// or currentCode when none is equal.
int MatchOperator(const MnemonicTable& table, const std::string& text, int currentCode);

// Computes the entry by its operator and stores it in X[new]; a code outside
// 1..16 changes nothing, and so does an entry whose variable, position or
// constant number lies outside the storage. A result too small to represent
// (a subnormal) is stored as 0. No domain checks: see TransformationDomainError.
void ApplyTransformation(const Transformation& entry, const InputRecord& input, ModelRecord& model,
                         const ControlCards& cards);

// Why the entry cannot be applied to the current values, or nothing when it
// can: an operand outside its operator's domain ("divides by X3 = 0", "takes
// the logarithm of -1.5", "takes the square root of -2", "raises -3 to the
// power 2"), a result that is not a finite real ("gives a result beyond the
// range of real numbers"), or a variable, position or constant number outside
// the storage. Numbers are written in plain decimal text. A code outside 1..16
// is never an error (it changes nothing).
Refusal TransformationDomainError(const Transformation& entry, const InputRecord& input,
                                  const ModelRecord& model, const ControlCards& cards);

// TransformationDomainError, then ApplyTransformation when there is none,
// with the result computed once (the data pass does this for every entry of
// every record). On an error X[new] is left as it was.
Refusal ApplyCheckedTransformation(const Transformation& entry, const InputRecord& input,
                                   ModelRecord& model, const ControlCards& cards);

// True when the entry is an operator whose variable, position and constant
// numbers all lie inside the storage. That depends on the entry alone, so the
// data pass asks it once per pass, not once per record.
bool AppliesInStorage(const Transformation& entry);
// ApplyCheckedTransformation for an entry of which AppliesInStorage holds:
// the same answer and the same stored values, without the storage check.
Refusal ApplyTransformationInStorage(const Transformation& entry, const InputRecord& input,
                                     ModelRecord& model, const ControlCards& cards);

}  // namespace regstep
