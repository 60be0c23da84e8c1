// The sixteen operators of the transformation list: their mnemonics and what
// the old and second numbers of an entry name for each. The transformations,
// the model check and the design dialogue all read this one table.
#pragma once

#include <array>
#include <optional>

#include "model/control_cards.hpp"

namespace regstep {

constexpr int kOperatorCount = 16;  // codes 1..16; any other code changes nothing

// What one number of an entry names.
enum class Operand {
  kNone,           // not read
  kInputPosition,  // R[old], a position of the observation record
  kVariable,       // X[n], a model variable
  kConstant,       // K[n], a constant of the model
};

struct OperatorRow {
  const char* upperCase;  // mnemonic as shown in the legend and stored
  const char* lowerCase;  // the same typed in lower case
  Operand old;
  Operand second;
};

// Indexed by code - 1, in the order of OperatorCode.
constexpr std::array<OperatorRow, kOperatorCount> kOperators = {{
    {">>", ">>", Operand::kInputPosition, Operand::kNone},  // kOpMoveInput
    {"-", "-", Operand::kVariable, Operand::kNone},         // kOpNegative
    {"@", "@", Operand::kVariable, Operand::kNone},         // kOpInverse
    {"+V", "+v", Operand::kVariable, Operand::kVariable},   // kOpAddVar
    {"-V", "-v", Operand::kVariable, Operand::kVariable},   // kOpSubVar
    {"*V", "*v", Operand::kVariable, Operand::kVariable},   // kOpMulVar
    {"/V", "/v", Operand::kVariable, Operand::kVariable},   // kOpDivVar
    {"+K", "+k", Operand::kVariable, Operand::kConstant},   // kOpAddConst
    {"-K", "-k", Operand::kVariable, Operand::kConstant},   // kOpSubConst
    {"*K", "*k", Operand::kVariable, Operand::kConstant},   // kOpMulConst
    {"/K", "/k", Operand::kVariable, Operand::kConstant},   // kOpDivConst
    {"LOG", "log", Operand::kVariable, Operand::kNone},     // kOpLog
    {"EXP", "exp", Operand::kVariable, Operand::kNone},     // kOpExp
    {"SQRT", "sqrt", Operand::kVariable, Operand::kNone},   // kOpSqrt
    {"^K", "^k", Operand::kVariable, Operand::kConstant},   // kOpPower
    {">", ">", Operand::kVariable, Operand::kNone},         // kOpMoveVar
}};

constexpr bool IsOperator(int code) {
  return code >= 1 && code <= kOperatorCount;
}
// The row of an operator; the caller has checked IsOperator(code).
constexpr const OperatorRow& OperatorOf(int code) {
  return kOperators[static_cast<std::size_t>(code - 1)];
}
constexpr bool ReadsSecondVariable(int code) {
  return IsOperator(code) && OperatorOf(code).second == Operand::kVariable;
}
constexpr bool UsesConstant(int code) {
  return IsOperator(code) && OperatorOf(code).second == Operand::kConstant;
}

// The model variables an entry reads, 0 for none: {old, second}.
constexpr std::array<int, 2> VariablesRead(const Transformation& e) {
  if (!IsOperator(e.code)) return {0, 0};
  return {OperatorOf(e.code).old == Operand::kVariable ? e.oldVariable : 0,
          ReadsSecondVariable(e.code) ? e.second : 0};
}

// The first number of an entry that lies outside what it names, checked in
// the order new, old, second. The new number must name a model variable, an
// input position must lie in 1..positions, a variable in X1..X50, a constant
// in K1..K12.
struct OperandOutside {
  enum Field { kNew, kOld, kSecond } field;
  Operand names;  // what the number should name
  int value;
  int high;  // the range is 1..high
};
std::optional<OperandOutside> FirstOperandOutside(const Transformation& e, int positions);

}  // namespace regstep
