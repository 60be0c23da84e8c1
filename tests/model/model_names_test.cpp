// Names of model variables from the transformation list: moves take the
// position's name, operators write their expressions, parenthesised only
// where the reading needs it, and a polynomial reads as its powers.
#include "model/model_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regstep {
namespace {

Transformation T(int code, int newVariable, int oldVariable, int second = 0) {
  Transformation t;
  t.code = static_cast<int16_t>(code);
  t.newVariable = static_cast<int16_t>(newVariable);
  t.oldVariable = static_cast<int16_t>(oldVariable);
  t.second = static_cast<int16_t>(second);
  return t;
}

struct NamesCase {
  const char* name;
  std::vector<Transformation> entries;
  std::vector<std::string> expected;  // X1, X2, ... as far as given
};

// Input positions 1..4: Y, GNP, Unemployed, "GNP deflator"; position 5 has
// no name; the records hold 6 values. K1 = 2, K2 = 0.5, K3 = -1.
ControlCards Cards(const std::vector<Transformation>& entries) {
  ControlCards cards;
  cards.NVAL = 6;
  cards.NTRAN = static_cast<int16_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) cards.entries[i] = entries[i];
  cards.K(1) = 2.0;
  cards.K(2) = 0.5;
  cards.K(3) = -1.0;
  return cards;
}

const std::vector<std::string> kPositions = {"Y", "GNP", "Unemployed", "GNP deflator", ""};

class NamesModel : public ::testing::TestWithParam<NamesCase> {};

TEST_P(NamesModel, FromItsTransformations) {
  const NamesCase& c = GetParam();
  const ModelVariableNames names = NameModelVariables(Cards(c.entries), kPositions);
  for (std::size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_EQ(names[i], c.expected[i]) << "X" << i + 1;
}

const NamesCase kCases[] = {
    {"Moves",
     {T(kOpMoveInput, 3, 1), T(kOpMoveInput, 1, 2), T(kOpMoveInput, 2, 3)},
     {"GNP", "Unemployed", "Y"}},
    // The polynomial set-up: X1 = X, Xj = X(j-1) * X1.
    {"Polynomial",
     {T(kOpMoveInput, 4, 1), T(kOpMoveInput, 1, 2), T(kOpMulVar, 2, 1, 1), T(kOpMulVar, 3, 2, 1)},
     {"GNP", "GNP^2", "GNP^3", "Y"}},
    {"Functions",
     {T(kOpMoveInput, 1, 2), T(kOpLog, 2, 1), T(kOpExp, 3, 1), T(kOpSqrt, 4, 1), T(kOpLog, 1, 1)},
     {"log(GNP)", "log(GNP)", "exp(GNP)", "sqrt(GNP)"}},
    {"InverseAndProducts",
     {T(kOpMoveInput, 1, 2), T(kOpMoveInput, 2, 3), T(kOpInverse, 3, 1), T(kOpMulVar, 4, 1, 2),
      T(kOpInverse, 5, 4), T(kOpDivVar, 6, 1, 2), T(kOpMulVar, 7, 3, 3)},
     {"GNP", "Unemployed", "1/GNP", "GNP*Unemployed", "1/(GNP*Unemployed)", "GNP/Unemployed",
      "(1/GNP)^2"}},
    {"Constants",
     {T(kOpMoveInput, 1, 1), T(kOpSubConst, 2, 1, 1), T(kOpAddConst, 3, 1, 2),
      T(kOpMulConst, 4, 1, 1), T(kOpDivConst, 5, 1, 3)},
     {"Y", "Y-K1", "Y+K2", "Y*K1", "Y/K3"}},
    {"PowersOfConstants",
     {T(kOpMoveInput, 1, 2), T(kOpPower, 2, 1, 1), T(kOpPower, 3, 1, 2), T(kOpPower, 4, 1, 3),
      T(kOpPower, 5, 2, 2), T(kOpMulVar, 6, 2, 1)},
     {"GNP", "GNP^2", "GNP^0.5", "GNP^(-1)", "GNP", "GNP^3"}},
    {"SumsAndSigns",
     {T(kOpMoveInput, 1, 1), T(kOpMoveInput, 2, 2), T(kOpAddVar, 3, 1, 2), T(kOpNegative, 4, 3),
      T(kOpSubVar, 5, 1, 3), T(kOpMulVar, 6, 3, 2), T(kOpNegative, 7, 1), T(kOpMulVar, 8, 2, 7),
      T(kOpSubVar, 9, 3, 1)},
     {"Y", "GNP", "Y+GNP", "-(Y+GNP)", "Y-(Y+GNP)", "(Y+GNP)*GNP", "-Y", "GNP*(-Y)", "Y+GNP-Y"}},
    {"NamesOfManyWords",
     {T(kOpMoveInput, 1, 4), T(kOpMoveInput, 2, 1), T(kOpMulVar, 3, 1, 2), T(kOpLog, 4, 1),
      T(kOpMulVar, 5, 1, 1)},
     {"GNP deflator", "Y", "(GNP deflator)*Y", "log(GNP deflator)", "(GNP deflator)^2"}},
    {"UnnamedAndUnwritten",
     {T(kOpMoveInput, 1, 5), T(kOpMoveInput, 2, 6), T(kOpMoveInput, 3, 9), T(kOpMoveVar, 4, 1)},
     {"R5", "R6", "R9", "R5", "X5"}},
    {"LaterEntriesWin",
     {T(kOpMoveInput, 1, 2), T(kOpMoveInput, 1, 3), T(kOpDivVar, 1, 1, 1)},
     {"Unemployed/Unemployed"}},
    {"CodesOutsideTheTable",
     {T(kOpMoveInput, 1, 2), T(0, 1, 3), T(17, 1, 3), T(kOpMoveInput, 51, 2)},
     {"GNP"}},
};

std::string CaseName(const ::testing::TestParamInfo<NamesCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Lists, NamesModel, ::testing::ValuesIn(kCases), CaseName);

TEST(ModelNames, AnExpressionThatGrowsTooLongIsNamedByItsVariable) {
  // The logarithm of the logarithm of ... grows at every entry.
  std::vector<Transformation> entries = {T(kOpMoveInput, 1, 2), T(kOpMoveInput, 2, 3),
                                         T(kOpAddVar, 1, 1, 2)};
  for (int i = 0; i < 30; ++i) entries.push_back(T(kOpLog, 1, 1));
  entries.push_back(T(kOpMulVar, 2, 1, 2));
  entries.push_back(T(kOpMoveInput, 3, 2));
  const ModelVariableNames names = NameModelVariables(Cards(entries), kPositions);
  // Named by its number once too long, and so is what is built from it.
  EXPECT_EQ(names[0], "X1");
  EXPECT_EQ(names[1], "X2");
  EXPECT_EQ(names[2], "GNP");
}

TEST(ModelNames, WithoutNamesThePositionsAreNamedByNumber) {
  const ModelVariableNames names = NameModelVariables(
      Cards({T(kOpMoveInput, 2, 1), T(kOpMoveInput, 1, 2), T(kOpLog, 1, 1)}), {});
  EXPECT_EQ(names[0], "log(R2)");
  EXPECT_EQ(names[1], "R1");
}

}  // namespace
}  // namespace regstep
