// Names of model variables from the transformation list: moves take the
// position's name, operators write their expressions, parenthesised only
// where the reading needs it, and a polynomial reads as its powers.
#include "model/model_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/transformation_entry.hpp"

namespace regstep {
namespace {

using test::Entry;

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
     {Entry(kOpMoveInput, 3, 1), Entry(kOpMoveInput, 1, 2), Entry(kOpMoveInput, 2, 3)},
     {"GNP", "Unemployed", "Y"}},
    // The polynomial set-up: X1 = X, Xj = X(j-1) * X1.
    {"Polynomial",
     {Entry(kOpMoveInput, 4, 1), Entry(kOpMoveInput, 1, 2), Entry(kOpMulVar, 2, 1, 1),
      Entry(kOpMulVar, 3, 2, 1)},
     {"GNP", "GNP^2", "GNP^3", "Y"}},
    {"Functions",
     {Entry(kOpMoveInput, 1, 2), Entry(kOpLog, 2, 1), Entry(kOpExp, 3, 1), Entry(kOpSqrt, 4, 1),
      Entry(kOpLog, 1, 1)},
     {"log(GNP)", "log(GNP)", "exp(GNP)", "sqrt(GNP)"}},
    {"InverseAndProducts",
     {Entry(kOpMoveInput, 1, 2), Entry(kOpMoveInput, 2, 3), Entry(kOpInverse, 3, 1),
      Entry(kOpMulVar, 4, 1, 2), Entry(kOpInverse, 5, 4), Entry(kOpDivVar, 6, 1, 2),
      Entry(kOpMulVar, 7, 3, 3)},
     {"GNP", "Unemployed", "1/GNP", "GNP*Unemployed", "1/(GNP*Unemployed)", "GNP/Unemployed",
      "(1/GNP)^2"}},
    {"Constants",
     {Entry(kOpMoveInput, 1, 1), Entry(kOpSubConst, 2, 1, 1), Entry(kOpAddConst, 3, 1, 2),
      Entry(kOpMulConst, 4, 1, 1), Entry(kOpDivConst, 5, 1, 3)},
     {"Y", "Y-K1", "Y+K2", "Y*K1", "Y/K3"}},
    {"PowersOfConstants",
     {Entry(kOpMoveInput, 1, 2), Entry(kOpPower, 2, 1, 1), Entry(kOpPower, 3, 1, 2),
      Entry(kOpPower, 4, 1, 3), Entry(kOpPower, 5, 2, 2), Entry(kOpMulVar, 6, 2, 1)},
     {"GNP", "GNP^2", "GNP^0.5", "GNP^(-1)", "GNP", "GNP^3"}},
    {"SumsAndSigns",
     {Entry(kOpMoveInput, 1, 1), Entry(kOpMoveInput, 2, 2), Entry(kOpAddVar, 3, 1, 2),
      Entry(kOpNegative, 4, 3), Entry(kOpSubVar, 5, 1, 3), Entry(kOpMulVar, 6, 3, 2),
      Entry(kOpNegative, 7, 1), Entry(kOpMulVar, 8, 2, 7), Entry(kOpSubVar, 9, 3, 1)},
     {"Y", "GNP", "Y+GNP", "-(Y+GNP)", "Y-(Y+GNP)", "(Y+GNP)*GNP", "-Y", "GNP*(-Y)", "Y+GNP-Y"}},
    {"NamesOfManyWords",
     {Entry(kOpMoveInput, 1, 4), Entry(kOpMoveInput, 2, 1), Entry(kOpMulVar, 3, 1, 2),
      Entry(kOpLog, 4, 1), Entry(kOpMulVar, 5, 1, 1)},
     {"GNP deflator", "Y", "(GNP deflator)*Y", "log(GNP deflator)", "(GNP deflator)^2"}},
    {"UnnamedAndUnwritten",
     {Entry(kOpMoveInput, 1, 5), Entry(kOpMoveInput, 2, 6), Entry(kOpMoveInput, 3, 9),
      Entry(kOpMoveVar, 4, 1)},
     {"R5", "R6", "R9", "R5", "X5"}},
    {"LaterEntriesWin",
     {Entry(kOpMoveInput, 1, 2), Entry(kOpMoveInput, 1, 3), Entry(kOpDivVar, 1, 1, 1)},
     {"Unemployed/Unemployed"}},
    {"CodesOutsideTheTable",
     {Entry(kOpMoveInput, 1, 2), Entry(0, 1, 3), Entry(17, 1, 3), Entry(kOpMoveInput, 51, 2)},
     {"GNP"}},
};

std::string CaseName(const ::testing::TestParamInfo<NamesCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Lists, NamesModel, ::testing::ValuesIn(kCases), CaseName);

TEST(ModelNames, AnExpressionThatGrowsTooLongIsNamedByItsVariable) {
  // The logarithm of the logarithm of ... grows at every entry.
  std::vector<Transformation> entries = {Entry(kOpMoveInput, 1, 2), Entry(kOpMoveInput, 2, 3),
                                         Entry(kOpAddVar, 1, 1, 2)};
  for (int i = 0; i < 30; ++i) entries.push_back(Entry(kOpLog, 1, 1));
  entries.push_back(Entry(kOpMulVar, 2, 1, 2));
  entries.push_back(Entry(kOpMoveInput, 3, 2));
  const ModelVariableNames names = NameModelVariables(Cards(entries), kPositions);
  // Named by its number once too long, and so is what is built from it.
  EXPECT_EQ(names[0], "X1");
  EXPECT_EQ(names[1], "X2");
  EXPECT_EQ(names[2], "GNP");
}

TEST(ModelNames, WithoutNamesThePositionsAreNamedByNumber) {
  const ModelVariableNames names = NameModelVariables(
      Cards({Entry(kOpMoveInput, 2, 1), Entry(kOpMoveInput, 1, 2), Entry(kOpLog, 1, 1)}), {});
  EXPECT_EQ(names[0], "log(R2)");
  EXPECT_EQ(names[1], "R1");
}

}  // namespace
}  // namespace regstep
