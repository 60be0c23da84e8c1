// The sixteen operators of the transformation list, their mnemonic tables,
// the reset of the list and the domain check used by the data pass.
#include "model/transformations.hpp"

#include <cmath>
#include <cstdio>

namespace regstep {

namespace {

constexpr std::array<const char*, 16> kUpperCase = {">>",  "-",    "@",  "+V", "-V", "*V",
                                                    "/V",  "+K",   "-K", "*K", "/K", "LOG",
                                                    "EXP", "SQRT", "^K", ">"};
constexpr std::array<const char*, 16> kLowerCase = {">>",  "-",    "@",  "+v", "-v", "*v",
                                                    "/v",  "+k",   "-k", "*k", "/k", "log",
                                                    "exp", "sqrt", "^k", ">"};

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

bool UsesSecondVariable(int code) {
  return code >= kOpAddVar && code <= kOpDivVar;
}
bool UsesConstant(int code) {
  return (code >= kOpAddConst && code <= kOpDivConst) || code == kOpPower;
}

// Which number of the entry lies outside the storage, or nothing.
std::optional<std::string> StorageError(const Transformation& e) {
  auto outside = [](const char* what, int value, int high) {
    return "uses " + std::string(what) + std::to_string(value) + ", outside 1 to " +
           std::to_string(high);
  };
  if (!InRange(e.newVariable, 1, kMaxModelVariables))
    return outside("X", e.newVariable, kMaxModelVariables);
  if (e.code == kOpMoveInput) {
    if (!InRange(e.oldVariable, 1, kMaxValues)) return outside("R", e.oldVariable, kMaxValues);
  } else if (!InRange(e.oldVariable, 1, kMaxModelVariables)) {
    return outside("X", e.oldVariable, kMaxModelVariables);
  }
  if (UsesSecondVariable(e.code) && !InRange(e.second, 1, kMaxModelVariables))
    return outside("X", e.second, kMaxModelVariables);
  if (UsesConstant(e.code) && !InRange(e.second, 1, kMaxConstants))
    return outside("K", e.second, kMaxConstants);
  return std::nullopt;
}

// The entry's result by the operator table; the caller has checked the code
// and the storage numbers. Operators 14 and 15 go through exp and ln, so they
// are defined for a positive operand only, whole powers included.
double Compute(const Transformation& e, const InputRecord& r, const ModelRecord& m,
               const ControlCards& c) {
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
    default:
      return x;
  }
}

// Up to 11 significant digits in plain decimal text: 2.385, -1.5, 1e+200.
std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return "a value beyond the range of real numbers";
  if (value == 0.0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.11g", value);
  return text;
}

std::optional<std::string> OperandError(const Transformation& e, const ModelRecord& m,
                                        const ControlCards& c) {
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
  for (int i = 0; i < 16; ++i) {
    table.texts[i] = kUpperCase[i];
    table.texts[16 + i] = kLowerCase[i];
  }
  return table;
}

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
  // without letters end in the lower-case half and are reduced by 16.
  int index = 0;
  for (int i = 1; i <= 32; ++i)
    if (table.text(i) == text) index = i;
  if (index == 0) return currentCode;
  return index > 16 ? index - 16 : index;
}

void ApplyTransformation(const Transformation& entry, const InputRecord& input, ModelRecord& model,
                         const ControlCards& cards) {
  if (!InRange(entry.code, 1, 16) || StorageError(entry)) return;
  double result = Compute(entry, input, model, cards);
  if (std::fpclassify(result) == FP_SUBNORMAL) result = 0.0;
  model.X(entry.newVariable) = result;
}

std::optional<std::string> TransformationDomainError(const Transformation& entry,
                                                     const InputRecord& input,
                                                     const ModelRecord& model,
                                                     const ControlCards& cards) {
  if (!InRange(entry.code, 1, 16)) return std::nullopt;
  if (auto error = StorageError(entry)) return error;
  if (auto error = OperandError(entry, model, cards)) return error;
  if (!std::isfinite(Compute(entry, input, model, cards)))
    return std::string("gives a result beyond the range of real numbers");
  return std::nullopt;
}

}  // namespace regstep
