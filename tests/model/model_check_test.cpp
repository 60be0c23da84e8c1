// The refusal of models that the storage cannot hold or that cannot run:
// one line naming the field, the entry and the value.
#include "model/model_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "support/transformation_entry.hpp"

namespace regstep {
namespace {

using test::Entry;

// Y from position 1, X from 2, Z from 3: X4 = Y, X1 = X, X2 = Z, X3 = X*K1.
ControlCards Valid() {
  // The baseline for both tests below: it has to pass the check unchanged, because the refusal
  // cases each break one thing in it and expect the message for that thing.
  ControlCards c;
  c.title = "valid";
  c.residualFlag = 1;
  c.NVAL = 3;
  // X1 to X3 are the independent variables and X4, the one numbered NV, is the dependent variable,
  // so the four entries together must write X1 to X4.
  c.NV = 4;
  c.NTRAN = 4;
  c.NCONS = 1;
  c.K(1) = 2.5;
  // The arguments are code, new variable, old variable and second operand; for code 1 the old
  // variable is a position in the record, so it is held against NVAL.
  c.entry(1) = Entry(1, 4, 1, 0);
  c.entry(2) = Entry(1, 1, 2, 0);
  c.entry(3) = Entry(1, 2, 3, 0);
  // This entry has to come after entry 2, which computes the X1 it reads. Its last argument is the
  // index of a constant, K1, and needs NCONS to be at least 1.
  c.entry(4) = Entry(10, 3, 1, 1);
  return c;
}

TEST(CheckControlCards, AcceptsAModelThatCanRun) {
  EXPECT_EQ(CheckControlCards(Valid()), std::nullopt);
  // Work variables above NV, unknown codes and entries beyond NTRAN are fine.
  ControlCards c = Valid();
  c.NV = 2;
  // With NV = 2 the dependent variable is X2, so Y moves there. Entry 3 still writes X2 as well,
  // which shows that two entries may share a target.
  c.entry(1) = Entry(1, 2, 1, 0);
  // The zero indices would be refused under a known code; under code 17 they are not held against
  // any range.
  c.entry(4) = Entry(17, 0, 0, 0);
  // NTRAN is still 4, so the position 99 and the new variable 0 in entry 5 are not examined.
  c.entry(5) = Entry(7, 0, 99, 0);
  EXPECT_EQ(CheckControlCards(c), std::nullopt);
  // NVAL and NV at the top of their ranges.
  c = Valid();
  c.NVAL = 50;
  c.NV = 40;
  c.NTRAN = 40;
  // Entry 1 moves position 50 and entry 40 position 11, so the highest position allowed is read
  // and each of X1 to X40 is computed.
  for (int i = 1; i <= 40; ++i) c.entry(i) = Entry(1, i, 51 - i, 0);
  EXPECT_EQ(CheckControlCards(c), std::nullopt);
}

// Some changes break more than one rule, so the expected line also fixes which is reported first:
// writing X51 in entry 1 leaves X4 uncomputed too, yet the range is what is named.
TEST(CheckControlCards, RefusalTable) {
  struct Case {
    const char* name;
    // Edits the model in place through the reference.
    std::function<void(ControlCards&)> change;
    const char* line;
  };
  const Case cases[] = {
      {"NVAL 0", [](ControlCards& c) { c.NVAL = 0; }, "Model refused: NVAL = 0, outside 1 to 50."},
      {"NVAL 51", [](ControlCards& c) { c.NVAL = 51; },
       "Model refused: NVAL = 51, outside 1 to 50."},
      {"NV 1", [](ControlCards& c) { c.NV = 1; },
       "Model refused: NV = 1 leaves no independent variable."},
      {"NV -3", [](ControlCards& c) { c.NV = -3; },
       "Model refused: NV = -3 leaves no independent variable."},
      {"NV 41", [](ControlCards& c) { c.NV = 41; },
       "Model refused: NV = 41, outside 2 to 40, at most 39 independent variables."},
      {"NTRAN 41", [](ControlCards& c) { c.NTRAN = 41; },
       "Model refused: NTRAN = 41, outside 0 to 40."},
      {"NTRAN -1", [](ControlCards& c) { c.NTRAN = -1; },
       "Model refused: NTRAN = -1, outside 0 to 40."},
      {"NCONS 13", [](ControlCards& c) { c.NCONS = 13; },
       "Model refused: NCONS = 13, outside 0 to 12."},
      {"move from position 0", [](ControlCards& c) { c.entry(3).oldVariable = 0; },
       "Model refused: transformation 3 moves position 0, outside 1 to NVAL = 3."},
      {"move from beyond NVAL", [](ControlCards& c) { c.entry(2).oldVariable = 4; },
       "Model refused: transformation 2 moves position 4, outside 1 to NVAL = 3."},
      {"new variable 0", [](ControlCards& c) { c.entry(4).newVariable = 0; },
       "Model refused: transformation 4 writes X0, outside 1 to 50."},
      {"new variable 51", [](ControlCards& c) { c.entry(1).newVariable = 51; },
       "Model refused: transformation 1 writes X51, outside 1 to 50."},
      {"old variable 51", [](ControlCards& c) { c.entry(4).oldVariable = 51; },
       "Model refused: transformation 4 reads X51, outside 1 to 50."},
      {"second variable 0", [](ControlCards& c) { c.entry(4) = Entry(6, 3, 1, 0); },
       "Model refused: transformation 4 reads X0, outside 1 to 50."},
      {"constant 13", [](ControlCards& c) { c.entry(4).second = 13; },
       "Model refused: transformation 4 uses K13, outside 1 to 12."},
      {"constant 0 of a power", [](ControlCards& c) { c.entry(4) = Entry(15, 3, 1, 0); },
       "Model refused: transformation 4 uses K0, outside 1 to 12."},
      {"constant beyond NCONS", [](ControlCards& c) { c.entry(4).second = 2; },
       "Model refused: transformation 4 uses K2, beyond NCONS = 1."},
      {"no constants at all", [](ControlCards& c) { c.NCONS = 0; },
       "Model refused: transformation 4 uses K1, beyond NCONS = 0."},
      {"reads a variable computed later", [](ControlCards& c) { c.entry(4).oldVariable = 3; },
       "Model refused: transformation 4 reads X3 before any transformation computes it."},
      {"reads a variable nothing computes", [](ControlCards& c) { c.entry(4) = Entry(5, 3, 1, 9); },
       "Model refused: transformation 4 reads X9 before any transformation computes it."},
      {"independent variable not computed", [](ControlCards& c) { c.NTRAN = 3; },
       "Model refused: X3 is not computed by any transformation."},
      {"dependent variable not computed", [](ControlCards& c) { c.entry(1).newVariable = 5; },
       "Model refused: X4 (the dependent variable) is not computed by any transformation."},
      {"an unknown code computes nothing", [](ControlCards& c) { c.entry(4).code = 0; },
       "Model refused: X3 is not computed by any transformation."},
  };
  for (const Case& c : cases) {
    // A fresh model for each case keeps one case's change from reaching the next.
    ControlCards cards = Valid();
    c.change(cards);
    // The whole line must match, and an accepted model fails too, since an empty optional never
    // equals one holding text.
    EXPECT_EQ(CheckControlCards(cards), std::optional<std::string>(c.line)) << c.name;
  }
}

}  // namespace
}  // namespace regstep
