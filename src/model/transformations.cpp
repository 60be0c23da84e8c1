// Placeholder until this part is built.
#include "model/transformations.hpp"
#include <stdexcept>

namespace regstep {
MnemonicTable BuildMnemonicTable() { return {}; }
void ResetTransformations(ControlCards& cards) { cards.entries.fill(Transformation{}); }
int MatchOperator(const MnemonicTable&, const std::string&, int currentCode) { return currentCode; }
void ApplyTransformation(const Transformation&, const InputRecord&, ModelRecord&, const ControlCards&) { throw std::logic_error("ApplyTransformation"); }
}  // namespace regstep
