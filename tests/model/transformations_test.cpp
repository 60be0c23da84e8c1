// The sixteen operators, the mnemonic tables and their matching, the reset of
// the list, and the domain check that the data pass makes before each entry.
#include "model/transformations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "support/transformation_entry.hpp"

namespace regstep {
namespace {

// A model record with distinct values X1..X50 = 2.385, 3.385, ... and input
// R1..R50 = 100.5, 101.5, ..., except for the places a case sets.
struct Values {
  InputRecord input;
  ModelRecord model;
  ControlCards cards;
  Values() {
    for (int i = 1; i <= 50; ++i) {
      model.X(i) = 1.385 + i;
      input.R(i) = 99.5 + i;
    }
    cards.K(1) = 2.0;
    cards.K(2) = 0.5;
    cards.K(3) = -1.25;
  }
};

using test::Entry;

TEST(ApplyTransformation, EveryOperatorByItsFormula) {
  // X3 = 4.385, X5 = 6.385, X1 = 2.385; K1 = 2, K2 = 0.5, K3 = -1.25;
  // R4 = 103.5. Expected values worked by hand.
  struct Case {
    const char* name;
    Transformation entry;
    double expected;
  };
  const Case cases[] = {
      {">> copies R4", Entry(1, 7, 4, 0), 103.5},
      {"- negates", Entry(2, 7, 1, 0), -2.385},
      {"@ inverts", Entry(3, 7, 1, 0), 1.0 / 2.385},
      {"+V adds", Entry(4, 7, 3, 5), 4.385 + 6.385},
      {"-V is old minus second", Entry(5, 7, 3, 5), 4.385 - 6.385},
      {"*V multiplies", Entry(6, 7, 3, 5), 4.385 * 6.385},
      {"/V is old over second", Entry(7, 7, 3, 5), 4.385 / 6.385},
      {"+K adds K3", Entry(8, 7, 1, 3), 2.385 - 1.25},
      {"-K is old minus K1", Entry(9, 7, 1, 1), 0.385},
      {"*K multiplies by K3", Entry(10, 7, 1, 3), 2.385 * -1.25},
      {"/K with 2 halves", Entry(11, 7, 1, 1), 1.1925},
      {"LOG is ln", Entry(12, 7, 1, 0), 0.86919912434},
      {"EXP", Entry(13, 7, 1, 0), 10.859062665},
      {"SQRT", Entry(14, 7, 1, 0), 1.5443445211},
      {"^K with 2 squares", Entry(15, 7, 1, 1), 5.688225},
      {"^K with -1.25", Entry(15, 7, 1, 3), 0.33739568247},
      {"^K with K12, the last constant, of 0", Entry(15, 7, 1, 12), 1.0},
      {"> copies X5", Entry(16, 7, 5, 0), 6.385},
  };
  for (const Case& c : cases) {
    Values v;
    ApplyTransformation(c.entry, v.input, v.model, v.cards);
    EXPECT_NEAR(v.model.X(7), c.expected, 1e-10 * std::fabs(c.expected)) << c.name;
    // Nothing but X[new] changes.
    for (int i = 1; i <= 50; ++i) {
      if (i == 7) continue;
      EXPECT_EQ(v.model.X(i), 1.385 + i) << c.name << " X" << i;
    }
  }
}

TEST(ApplyTransformation, ExactForms) {
  Values v;
  // "-" of 0 gives +0, also for a negative zero.
  for (double zero : {0.0, -0.0}) {
    v.model.X(1) = zero;
    ApplyTransformation(Entry(2, 2, 1, 0), v.input, v.model, v.cards);
    EXPECT_EQ(v.model.X(2), 0.0);
    EXPECT_FALSE(std::signbit(v.model.X(2)));
  }
  // SQRT of 4 is 2 to the last digits, and ^K with 0.5 gives the same value.
  v.model.X(1) = 4.0;
  ApplyTransformation(Entry(14, 2, 1, 0), v.input, v.model, v.cards);
  ApplyTransformation(Entry(15, 3, 1, 2), v.input, v.model, v.cards);
  EXPECT_NEAR(v.model.X(2), 2.0, 1e-14);
  EXPECT_EQ(v.model.X(2), v.model.X(3));
  // An entry may overwrite its own operand: X1 := X1 / X3.
  v.model.X(1) = 9.0;
  v.model.X(3) = 4.0;
  ApplyTransformation(Entry(7, 1, 1, 3), v.input, v.model, v.cards);
  EXPECT_EQ(v.model.X(1), 2.25);
  // ">" onto itself leaves the variable unchanged.
  ApplyTransformation(Entry(16, 5, 5, 0), v.input, v.model, v.cards);
  EXPECT_EQ(v.model.X(5), 6.385);
  // ">>" reads the record, whatever the model variables hold.
  v.model.X(4) = -7.0;
  ApplyTransformation(Entry(1, 6, 4, 0), v.input, v.model, v.cards);
  EXPECT_EQ(v.model.X(6), 103.5);
}

TEST(ApplyTransformation, EntriesThatChangeNothing) {
  const Transformation entries[] = {
      Entry(0, 1, 2, 3),   Entry(17, 1, 2, 3),  Entry(-1, 1, 2, 0),
      Entry(16, 0, 2, 0),  Entry(16, 51, 2, 0),  // new variable outside X1..X50
      Entry(1, 1, 0, 0),   Entry(1, 1, 51, 0),   // position outside R1..R50
      Entry(6, 1, 2, 0),   Entry(8, 1, 2, 13),   // second operand outside the storage
      Entry(15, 1, 2, 13), Entry(15, 1, 2, 0),   // "^K" with no constant K13 or K0
      Entry(11, 1, 2, 13),
  };
  for (const Transformation& e : entries) {
    Values v;
    const ModelRecord before = v.model;
    ApplyTransformation(e, v.input, v.model, v.cards);
    EXPECT_EQ(v.model.values, before.values) << "code " << e.code << " new " << e.newVariable;
  }
}

TEST(ApplyTransformation, ATooSmallResultBecomesZero) {
  Values v;
  v.model.X(1) = 1e-300;
  v.model.X(2) = 1e-300;
  ApplyTransformation(Entry(6, 3, 1, 2), v.input, v.model, v.cards);
  EXPECT_EQ(v.model.X(3), 0.0);
  EXPECT_FALSE(TransformationDomainError(Entry(6, 3, 1, 2), v.input, v.model, v.cards));
}

TEST(MnemonicTable, UpperThenLowerCase) {
  const MnemonicTable t = BuildMnemonicTable();
  const char* upper[] = {">>", "-",  "@",  "+V",  "-V",  "*V",   "/V", "+K",
                         "-K", "*K", "/K", "LOG", "EXP", "SQRT", "^K", ">"};
  const char* lower[] = {">>", "-",  "@",  "+v",  "-v",  "*v",   "/v", "+k",
                         "-k", "*k", "/k", "log", "exp", "sqrt", "^k", ">"};
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(t.text(i), upper[i - 1]) << i;
    EXPECT_EQ(t.text(16 + i), lower[i - 1]) << i;
  }
}

TEST(MatchOperator, WholeLineCaseSensitiveLastWins) {
  const MnemonicTable t = BuildMnemonicTable();
  struct Case {
    const char* text;
    int current;
    int expected;
  };
  const Case cases[] = {
      {"LOG", 1, 12},  {"log", 1, 12},  {"Log", 5, 5},  {" +V", 1, 1}, {"+V ", 9, 9},
      {"", 1, 1},      {">", 1, 16},    {">>", 7, 1},   {"-", 1, 2},   {"@", 1, 3},
      {"sqrt", 1, 14}, {"SQRT", 1, 14}, {"Sqrt", 4, 4}, {"+K", 1, 8},  {"+k", 1, 8},
      {"^k", 1, 15},   {"/V", 1, 7},    {"exp", 2, 13}, {"*v", 1, 6},  {"-K", 1, 9},
      {"LOG\r", 3, 3}, {"V", 6, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchOperator(t, c.text, c.current), c.expected) << '"' << c.text << '"';
}

TEST(ResetTransformations, OnlyTheListChanges) {
  ControlCards cards;
  cards.title = "previous";
  cards.residualFlag = 1;
  cards.NVAL = 4;
  cards.NV = 3;
  cards.NTRAN = 5;
  cards.NCONS = 2;
  cards.FIN = 4.2;
  cards.FOUT = 4.0;
  cards.K(2) = 3.5;
  for (int i = 1; i <= 40; ++i) cards.entry(i) = Entry(7, i, i + 1, 3);
  ResetTransformations(cards);
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(cards.entry(i), Entry(1, 0, 0, 0)) << i;
  EXPECT_EQ(cards.title, "previous");
  EXPECT_EQ(cards.residualFlag, 1);
  EXPECT_EQ(cards.NVAL, 4);
  EXPECT_EQ(cards.NV, 3);
  EXPECT_EQ(cards.NTRAN, 5);
  EXPECT_EQ(cards.NCONS, 2);
  EXPECT_EQ(cards.FIN, 4.2);
  EXPECT_EQ(cards.FOUT, 4.0);
  EXPECT_EQ(cards.K(2), 3.5);
}

TEST(TransformationDomainError, EachKind) {
  struct Case {
    const char* name;
    Transformation entry;
    double x1;  // the value placed in X1
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"log of a negative", Entry(12, 2, 1, 0), -1.5, "takes the logarithm of -1.5"},
      {"log of 0", Entry(12, 2, 1, 0), 0.0, "takes the logarithm of 0"},
      {"log of a positive", Entry(12, 2, 1, 0), 2.385, std::nullopt},
      {"square root of a negative", Entry(14, 2, 1, 0), -2.0, "takes the square root of -2"},
      {"power of a negative", Entry(15, 2, 1, 1), -3.0, "raises -3 to the power 2"},
      {"power of 0", Entry(15, 2, 1, 2), 0.0, "raises 0 to the power 0.5"},
      {"inverse of 0", Entry(3, 2, 1, 0), 0.0, "takes the inverse of 0"},
      {"division by a zero variable", Entry(7, 2, 3, 1), 0.0, "divides by X1 = 0"},
      {"division by a zero constant", Entry(11, 2, 1, 4), 2.385, "divides by K4 = 0"},
      {"exponential too large", Entry(13, 2, 1, 0), 800.0,
       "gives a result beyond the range of real numbers"},
      {"product too large", Entry(6, 2, 1, 1), 1e200,
       "gives a result beyond the range of real numbers"},
      {"exponential of a large negative is 0", Entry(13, 2, 1, 0), -800.0, std::nullopt},
      {"- of 0", Entry(2, 2, 1, 0), 0.0, std::nullopt},
      {"a move never fails", Entry(1, 2, 1, 0), 0.0, std::nullopt},
      {"an unknown code", Entry(17, 0, 0, 0), 0.0, std::nullopt},
      {"new variable outside the storage", Entry(16, 51, 1, 0), 1.0, "uses X51, outside 1 to 50"},
      {"position outside the storage", Entry(1, 2, 0, 0), 1.0, "uses R0, outside 1 to 50"},
      {"constant outside the storage", Entry(8, 2, 1, 13), 1.0, "uses K13, outside 1 to 12"},
  };
  for (const Case& c : cases) {
    Values v;
    v.model.X(1) = c.x1;
    EXPECT_EQ(TransformationDomainError(c.entry, v.input, v.model, v.cards), c.expected) << c.name;
    // The checked application gives the same answer, stores the result only
    // when there is no error, and stores what ApplyTransformation stores.
    Values applied = v;
    ApplyTransformation(c.entry, applied.input, applied.model, applied.cards);
    Values checked = v;
    EXPECT_EQ(ApplyCheckedTransformation(c.entry, checked.input, checked.model, checked.cards),
              c.expected)
        << c.name;
    const ModelRecord& want = c.expected ? v.model : applied.model;
    EXPECT_EQ(checked.model.values, want.values) << c.name;
    // Storage refusals ("uses ...") and unknown codes are known from the entry
    // alone; every other entry gives the same answer and stores the same
    // values without the storage check.
    const bool storageRefused = c.expected && c.expected->rfind("uses ", 0) == 0;
    EXPECT_EQ(AppliesInStorage(c.entry), IsOperator(c.entry.code) && !storageRefused) << c.name;
    if (!AppliesInStorage(c.entry)) continue;
    Values inStorage = v;
    EXPECT_EQ(
        ApplyTransformationInStorage(c.entry, inStorage.input, inStorage.model, inStorage.cards),
        c.expected)
        << c.name;
    EXPECT_EQ(inStorage.model.values, want.values) << c.name;
  }
}

}  // namespace
}  // namespace regstep
