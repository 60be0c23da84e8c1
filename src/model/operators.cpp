// The range check of an entry's numbers, by the operator table.
#include "model/operators.hpp"

namespace regstep {

std::optional<OperandOutside> FirstOperandOutside(const Transformation& e, int positions) {
  const auto high = [positions](Operand names) {
    switch (names) {
      case Operand::kInputPosition:
        return positions;
      case Operand::kConstant:
        return kMaxConstants;
      default:
        return kMaxModelVariables;
    }
  };
  const auto outside = [&](OperandOutside::Field field, Operand names,
                           int value) -> std::optional<OperandOutside> {
    if (names == Operand::kNone || (value >= 1 && value <= high(names))) return std::nullopt;
    return OperandOutside{field, names, value, high(names)};
  };
  // A code outside the table reads its old number as a variable and no second.
  const OperatorRow row = IsOperator(e.code)
                              ? OperatorOf(e.code)
                              : OperatorRow{"", "", Operand::kVariable, Operand::kNone};
  if (auto fault = outside(OperandOutside::kNew, Operand::kVariable, e.newVariable)) return fault;
  if (auto fault = outside(OperandOutside::kOld, row.old, e.oldVariable)) return fault;
  return outside(OperandOutside::kSecond, row.second, e.second);
}

}  // namespace regstep
