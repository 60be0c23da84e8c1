// The sixteen operators of the transformation list, their mnemonic tables,
// the reset of the list and the domain check used by the data pass.
#include "model/transformations.hpp"

#include <cmath>

#include "numbers/number_text.hpp"

namespace regstep {

namespace {

// Shared by TransformationDomainError and ApplyTransformationInStorage, so both refuse a
// non-finite result in the same words.
constexpr const char* kBeyondRange = "gives a result beyond the range of real numbers";

// Which number of the entry lies outside the storage, or nothing.
std::optional<std::string> StorageError(const Transformation& e) {
  const auto fault = FirstOperandOutside(e, kMaxValues);
  if (!fault) return std::nullopt;
  // The letter tells the user which kind of number is wrong: input position 51 with a limit of 50
  // reads "uses R51, outside 1 to 50".
  const char* letter = fault->names == Operand::kInputPosition ? "R"
                       : fault->names == Operand::kConstant    ? "K"
                                                               : "X";
  return "uses " + std::string(letter) + std::to_string(fault->value) + ", outside 1 to " +
         std::to_string(fault->high);
}

// The entry's result by the operator table; the caller has checked the code
// and the storage numbers. Operators 14 and 15 go through exp and ln, so they
// are defined for a positive operand only, whole powers included.
double Compute(const Transformation& e, const InputRecord& r, const ModelRecord& m,
               const ControlCards& c) {
  // Only kOpMoveInput takes oldVariable as a position in the raw record. For the other operators
  // it numbers a model variable, so they see what earlier calls have stored in X.
  const double x = e.code == kOpMoveInput ? r.R(e.oldVariable) : m.X(e.oldVariable);
  switch (e.code) {
    case kOpMoveInput:
      return x;
    case kOpNegative:
      return x == 0.0 ? 0.0 : -x;  // never a negative zero
    case kOpInverse:
      return 1.0 / x;
    case kOpAddVar:
      return x + m.X(e.second);
    case kOpSubVar:
      return x - m.X(e.second);
    case kOpMulVar:
      return x * m.X(e.second);
    case kOpDivVar:
      return x / m.X(e.second);
    case kOpAddConst:
      return x + c.K(e.second);
    case kOpSubConst:
      return x - c.K(e.second);
    case kOpMulConst:
      return x * c.K(e.second);
    case kOpDivConst:
      return x / c.K(e.second);
    case kOpLog:
      return std::log(x);
    case kOpExp:
      return std::exp(x);
    case kOpSqrt:
      return std::exp(0.5 * std::log(x));
    case kOpPower:
      return std::exp(c.K(e.second) * std::log(x));
    case kOpMoveVar:
      return x;
    // Not reached while callers check IsOperator first; it gives every path a return value.
    default:
      return x;
  }
}

std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return "a value beyond the range of real numbers";
  return FormatPlain(value);
}

// Tests the operands before anything is computed, so that the message can name the cause. The
// storage numbers must have been checked already, since X and K are read here. Operators without a
// case can only fail by their result, which the callers test after Compute.
std::optional<std::string> OperandError(const Transformation& e, const ModelRecord& m,
                                        const ControlCards& c) {
  // For kOpMoveInput the old number is an input position, not a variable; the 0.0 is a filler that
  // no case below reads.
  const double x = e.code == kOpMoveInput ? 0.0 : m.X(e.oldVariable);
  switch (e.code) {
    case kOpInverse:
      if (x == 0.0) return "takes the inverse of 0";
      break;
    case kOpDivVar:
      if (m.X(e.second) == 0.0) return "divides by X" + std::to_string(e.second) + " = 0";
      break;
    case kOpDivConst:
      if (c.K(e.second) == 0.0) return "divides by K" + std::to_string(e.second) + " = 0";
      break;
    case kOpLog:
      // Written as a negated comparison so that a NaN, for which x > 0.0 is false, is refused
      // along with zero and negative values.
      if (!(x > 0.0)) return "takes the logarithm of " + PlainNumber(x);
      break;
    case kOpSqrt:
      if (!(x > 0.0)) return "takes the square root of " + PlainNumber(x);
      break;
    case kOpPower:
      if (!(x > 0.0))
        return "raises " + PlainNumber(x) + " to the power " + PlainNumber(c.K(e.second));
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

MnemonicTable BuildMnemonicTable() {
  MnemonicTable table;
  for (int i = 0; i < kOperatorCount; ++i) {
    // kOperators must stand in code order. Operator 3 (i = 2) fills texts[2] and texts[18], which
    // text() reads as numbers 3 and 19.
    table.texts[i] = kOperators[i].upperCase;
    table.texts[kOperatorCount + i] = kOperators[i].lowerCase;
  }
  return table;
}

// A reset entry has a valid code but numbers of 0, below the first storage place 1.
// ApplyTransformation therefore skips it, and the checked forms refuse it until it is filled in.
void ResetTransformations(ControlCards& cards) {
  for (Transformation& entry : cards.entries) {
    entry.code = kOpMoveInput;
    entry.newVariable = 0;
    entry.oldVariable = 0;
    entry.second = 0;
  }
}

int MatchOperator(const MnemonicTable& table, const std::string& text, int currentCode) {
  // Every equal text sets the index, so the last one wins: the four texts
  // without letters end in the lower-case half and are reduced by kOperatorCount.
  int index = 0;
  for (int i = 1; i <= 2 * kOperatorCount; ++i)
    if (table.text(i) == text) index = i;
  if (index == 0) return currentCode;
  // Text 19 becomes operator 3, while 16 still belongs to the upper-case half and stays 16.
  return index > kOperatorCount ? index - kOperatorCount : index;
}

void ApplyTransformation(const Transformation& entry, const InputRecord& input, ModelRecord& model,
                         const ControlCards& cards) {
  // The storage check has to come before Compute, because R and X index with at(), which throws on
  // a number outside the array.
  if (!IsOperator(entry.code) || StorageError(entry)) return;
  double result = Compute(entry, input, model, cards);
  // An exact 0 is what the zero tests in OperandError recognise. A stored 1e-310 would pass them,
  // and its inverse would then overflow.
  if (std::fpclassify(result) == FP_SUBNORMAL) result = 0.0;
  model.X(entry.newVariable) = result;
}

// Changes nothing in the model. The order matters: OperandError and Compute read storage that
// StorageError has to confirm first, and the finite test catches what valid operands can still
// cause, such as exp(1000).
Refusal TransformationDomainError(const Transformation& entry, const InputRecord& input,
                                  const ModelRecord& model, const ControlCards& cards) {
  if (!IsOperator(entry.code)) return std::nullopt;
  if (auto error = StorageError(entry)) return error;
  if (auto error = OperandError(entry, model, cards)) return error;
  if (!std::isfinite(Compute(entry, input, model, cards))) return std::string(kBeyondRange);
  return std::nullopt;
}

Refusal ApplyCheckedTransformation(const Transformation& entry, const InputRecord& input,
                                   ModelRecord& model, const ControlCards& cards) {
  if (!IsOperator(entry.code)) return std::nullopt;
  if (auto error = StorageError(entry)) return error;
  return ApplyTransformationInStorage(entry, input, model, cards);
}

// False covers two different cases: a code that is no operator, which ApplyCheckedTransformation
// passes over silently, and an operator with a number outside the storage, which it refuses.
bool AppliesInStorage(const Transformation& entry) {
  return IsOperator(entry.code) && !FirstOperandOutside(entry, kMaxValues);
}

Refusal ApplyTransformationInStorage(const Transformation& entry, const InputRecord& input,
                                     ModelRecord& model, const ControlCards& cards) {
  if (auto error = OperandError(entry, model, cards)) return error;
  double result = Compute(entry, input, model, cards);
  // Tested before the store, so a refused entry leaves X[new] with its former value.
  if (!std::isfinite(result)) return std::string(kBeyondRange);
  if (std::fpclassify(result) == FP_SUBNORMAL) result = 0.0;
  model.X(entry.newVariable) = result;
  return std::nullopt;
}

}  // namespace regstep
