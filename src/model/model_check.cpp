// The check that refuses a model before any data pass: counts beyond the
// storage, numbers in the transformation list that point outside it, and
// regression variables that no transformation computes (they would hold the
// values some earlier model left there).
#include "model/model_check.hpp"

#include <array>

#include "model/operators.hpp"

namespace regstep {

namespace {

std::string Refused(const std::string& why) {
  return "Model refused: " + why + ".";
}

std::string Outside(const std::string& what, int value, int low, const std::string& high) {
  return what + " = " + std::to_string(value) + ", outside " + std::to_string(low) + " to " + high;
}
std::string Outside(const std::string& what, int value, int low, int high) {
  return Outside(what, value, low, std::to_string(high));
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

std::optional<std::string> CheckCounts(const ControlCards& c) {
  if (!InRange(c.NVAL, 1, kMaxValues)) return Refused(Outside("NVAL", c.NVAL, 1, kMaxValues));
  if (c.NV < 2) return Refused("NV = " + std::to_string(c.NV) + " leaves no independent variable");
  if (c.NV > kMaxRegressionVars)
    return Refused(Outside("NV", c.NV, 2, kMaxRegressionVars) + ", at most " +
                   std::to_string(kMaxRegressionVars - 1) + " independent variables");
  if (!InRange(c.NTRAN, 0, kMaxTransformations))
    return Refused(Outside("NTRAN", c.NTRAN, 0, kMaxTransformations));
  if (!InRange(c.NCONS, 0, kMaxConstants))
    return Refused(Outside("NCONS", c.NCONS, 0, kMaxConstants));
  return std::nullopt;
}

// Entry i's numbers against the storage, the record length and NCONS.
std::optional<std::string> CheckEntry(const ControlCards& c, int i) {
  const Transformation& e = c.entry(i);
  const std::string entry = "transformation " + std::to_string(i);
  if (!IsOperator(e.code)) return std::nullopt;  // changes nothing
  if (const auto fault = FirstOperandOutside(e, c.NVAL)) {
    const std::string value = std::to_string(fault->value);
    const std::string high = std::to_string(fault->high);
    if (fault->field == OperandOutside::kNew)
      return Refused(entry + " writes X" + value + ", outside 1 to " + high);
    if (fault->names == Operand::kInputPosition)
      return Refused(entry + " moves position " + value + ", outside 1 to NVAL = " + high);
    if (fault->names == Operand::kConstant)
      return Refused(entry + " uses K" + value + ", outside 1 to " + high);
    return Refused(entry + " reads X" + value + ", outside 1 to " + high);
  }
  if (UsesConstant(e.code) && e.second > c.NCONS)
    return Refused(entry + " uses K" + std::to_string(e.second) +
                   ", beyond NCONS = " + std::to_string(c.NCONS));
  return std::nullopt;
}

// Every variable an entry reads must have been computed by an earlier entry
// of the same observation, and every regression variable X1..XNV by some
// entry; otherwise it holds what an earlier observation or model left.
std::optional<std::string> CheckComputed(const ControlCards& c) {
  std::array<bool, kMaxModelVariables + 1> computed{};
  for (int i = 1; i <= c.NTRAN; ++i) {
    const Transformation& e = c.entry(i);
    if (!IsOperator(e.code)) continue;
    for (int read : VariablesRead(e)) {
      if (read != 0 && !computed[read])
        return Refused("transformation " + std::to_string(i) + " reads X" + std::to_string(read) +
                       " before any transformation computes it");
    }
    computed[e.newVariable] = true;
  }
  for (int v = 1; v <= c.NV; ++v) {
    if (!computed[v]) {
      const std::string role = v == c.NV ? " (the dependent variable)" : "";
      return Refused("X" + std::to_string(v) + role + " is not computed by any transformation");
    }
  }
  return std::nullopt;
}

}  // namespace

Refusal CheckControlCards(const ControlCards& cards) {
  if (auto refusal = CheckCounts(cards)) return refusal;
  for (int i = 1; i <= cards.NTRAN; ++i)
    if (auto refusal = CheckEntry(cards, i)) return refusal;
  return CheckComputed(cards);
}

}  // namespace regstep
