// The predefined set-ups: the control cards and work file each one leaves,
// the model variables each one builds from a record, the design list and
// the prompts at their positions, answers typed ahead,
// and the counts a set-up refuses before it touches the list.
#include "model/predefined_models.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/dialogue_rig.hpp"
#include "model/model_check.hpp"
#include "model/records.hpp"
#include "model/transformations.hpp"

namespace regstep::test {
namespace {

// The fields a previous model left, which a set-up must overwrite or keep.
void FillPreviousModel(ControlCards& c) {
  c.title = "previous model";
  c.residualFlag = 0;
  c.NVAL = 9;
  c.NV = 9;
  c.NTRAN = 9;
  c.NCONS = 3;
  c.FIN = 9.5;
  c.FOUT = 8.5;
  c.K(1) = 7.0;
  c.K(2) = 6.0;
  for (Transformation& t : c.entries) t = {1, 0, 0, 0};  // as the menu's reset leaves them
}

// The values a set-up's model variables take for one record: Y and the
// independent variables (X, Z, W, ... in the order their positions were
// given), read from the record at the case's positions.
struct Picked {
  double Y;
  std::vector<double> x;
};
using ModelOf = std::function<std::vector<double>(const Picked&)>;

// What each model must compute, X1..XNV, written from its title: the terms in
// the title's order, Y last. Worked out here in double arithmetic, apart from
// the transformation lists, so a wrong operator, variable or order in a
// design's list shows as a wrong value.
std::vector<double> Multiple(const Picked& v) {
  std::vector<double> m = v.x;
  m.push_back(v.Y);
  return m;
}

ModelOf Polynomial(int terms) {
  return [terms](const Picked& v) {
    std::vector<double> m;
    for (int j = 1; j <= terms; ++j) m.push_back(std::pow(v.x[0], j));
    m.push_back(v.Y);
    return m;
  };
}

// Y=X+Z+XX+ZZ+XZ
std::vector<double> Design1(const Picked& v) {
  const double X = v.x[0], Z = v.x[1];
  return {X, Z, X * X, Z * Z, X * Z, v.Y};
}

// Y=1/X+1/Z+X+Z+XX+ZZ+XZ+XZZ+ZXX+XXZZ+1/XZ+1/XZZ+1/ZXX+1/XXZZ+XXX+ZZZ
std::vector<double> Design2(const Picked& v) {
  const double X = v.x[0], Z = v.x[1];
  return {1 / X,
          1 / Z,
          X,
          Z,
          X * X,
          Z * Z,
          X * Z,
          X * Z * Z,
          Z * X * X,
          X * X * Z * Z,
          1 / (X * Z),
          1 / (X * Z * Z),
          1 / (Z * X * X),
          1 / (X * X * Z * Z),
          X * X * X,
          Z * Z * Z,
          v.Y};
}

// Y=LN(X)+LN(Z)
std::vector<double> Design3(const Picked& v) {
  return {std::log(v.x[0]), std::log(v.x[1]), v.Y};
}

// Y=1/X+1/Z+1/W+X+Z+W+XX+ZZ+WW+XZ+XW+ZW+1/XZ+1/XW+1/ZW+1/XX+1/ZZ+1/WW+XXX+ZZZ+WWW
std::vector<double> Design4(const Picked& v) {
  const double X = v.x[0], Z = v.x[1], W = v.x[2];
  return {1 / X,       1 / Z,       1 / W,       X,           Z,           W,
          X * X,       Z * Z,       W * W,       X * Z,       X * W,       Z * W,
          1 / (X * Z), 1 / (X * W), 1 / (Z * W), 1 / (X * X), 1 / (Z * Z), 1 / (W * W),
          X * X * X,   Z * Z * Z,   W * W * W,   v.Y};
}

// Y=X+Z+W+XZ+XW+ZW
std::vector<double> Design5(const Picked& v) {
  const double X = v.x[0], Z = v.x[1], W = v.x[2];
  return {X, Z, W, X * Z, X * W, Z * W, v.Y};
}

// Y=A.LOG(T)+B(T-1), the creep curve, T given at the X position.
std::vector<double> Design6(const Picked& v) {
  const double T = v.x[0];
  return {std::log(T), T - 1, v.Y};
}

// Y=X+Z+W+XX+ZZ+WW+XZ+XW+ZW
std::vector<double> Design7(const Picked& v) {
  const double X = v.x[0], Z = v.x[1], W = v.x[2];
  return {X, Z, W, X * X, Z * Z, W * W, X * Z, X * W, Z * W, v.Y};
}

// Y=X/Z: one regression variable, the quotient.
std::vector<double> Design8(const Picked& v) {
  return {v.x[0] / v.x[1], v.Y};
}

// The hand-made record every case reads: distinct primes, none equal to a
// constant the previous model left (7 and 6), so a value read from the wrong
// position or a constant used in place of a variable shows.
const std::vector<double> kRecord = {5, 11, 3, 13, 17};

struct SetUpCase {
  const char* name;
  int menuChoice;
  std::string keys;
  std::string title;
  int NVAL;
  int NV;
  int NTRAN;
  double FIN, FOUT;
  std::vector<int> positions;  // of Y, then of X, Z, W, ... as the keys give them
  ModelOf model;
  std::string workFile;
};

const std::vector<std::string> kPolynomialLines = {
    "6 6 6 6 6 6 6 6 6 6 6 6 6", "6 1 2 3 4 5 6 7 8 9 10 11", "1 2 3 4 5 6 7 8 9 10 11 12",
    "0 0 1 1 1 1 1 1 1 1 1 1 1 1"};
const char* const kMultiple = "Y=X1(+X2+X3+X4+X5+X6+X7+X8+X9)";
const char* const kPolynomial = "Y=X+X^2+X^3+X^4+X^5+.....";

std::string WithTable(const std::string& title, const std::vector<std::string>& lines) {
  std::vector<std::string> all{title};
  all.insert(all.end(), lines.begin(), lines.end());
  return Crlf(all);
}

// The work file's table lines of each design: the codes of the computed
// entries, the new variables of all entries, the old variables of the
// computed entries, the second operands of all entries.
const std::vector<std::string> kDesign1Lines = {"6 6 6", "6 1 2 3 4 5", "1 2 1", "0 0 0 1 2 2"};
const std::vector<std::string> kDesign2Lines = {
    "3 3 6 6 6 6 6 6 3 3 3 3 6 6", "17 3 4 1 2 5 6 7 8 9 10 11 12 13 14 15 16",
    "3 4 3 4 3 6 4 5 7 8 9 10 3 4", "0 0 0 0 0 3 4 4 3 5 6 0 0 0 0 5 6"};
const std::vector<std::string> kDesign4Lines = {
    "3 3 3 6 6 6 6 6 6 3 3 3 3 3 3 6 6 6",
    "22 4 5 6 1 2 3 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21",
    "4 5 6 4 5 6 4 4 5 10 11 12 7 8 9 7 8 9", "0 0 0 0 0 0 0 4 5 6 5 6 6 0 0 0 0 0 0 4 5 6"};
const std::vector<std::string> kDesign5Lines = {"6 6 6", "7 1 2 3 4 5 6", "1 1 2", "0 0 0 0 2 3 3"};
const std::vector<std::string> kDesign7Lines = {"6 6 6 6 6 6", "10 1 2 3 4 5 6 7 8 9",
                                                "1 2 3 1 1 2", "0 0 0 0 1 2 3 2 3 3"};

const std::string kTitle2 = "Y=1/X+1/Z+X+Z+XX+ZZ+XZ+XZZ+ZXX+XXZZ+1/XZ+1/XZZ+1/ZXX+1/XXZZ+XXX+ZZZ";
const std::string kTitle4 =
    "Y=1/X+1/Z+1/W+X+Z+W+XX+ZZ+WW+XZ+XW+ZW+1/XZ+1/XW+1/ZW+1/XX+1/ZZ+1/WW+XXX+ZZZ+WWW ";

// first, first + 1, ... last.
std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// "first first+1 ... last", as typed.
std::string Numbers(int first, int last) {
  std::string typed;
  for (int v : Range(first, last)) typed += (typed.empty() ? "" : " ") + std::to_string(v);
  return typed;
}

const SetUpCase kCases[] = {
    {"simple", 1, "3\r1 2\r", "Y = X", 3, 2, 2, 0, 0, {1, 2}, Multiple, "Y = X"},
    {"simple, surplus numbers on each line discarded",
     1,
     "3 5\r1 2 9\r",
     "Y = X",
     3,
     2,
     2,
     0,
     0,
     {1, 2},
     Multiple,
     "Y = X"},
    {"multiple, one variable",
     2,
     "2\r2 1\r1\r",
     kMultiple,
     2,
     2,
     2,
     0,
     0,
     {2, 1},
     Multiple,
     kMultiple},
    {"multiple, three variables, the others on one line",
     2,
     "5\r5 1\r3\r2 4\r",
     kMultiple,
     5,
     4,
     4,
     0,
     0,
     {5, 1, 2, 4},
     Multiple,
     kMultiple},
    // The most a regression takes: Y and 39 independent variables.
    {"multiple, the most variables", 2, "40\r40 1\r39\r" + Numbers(2, 39) + "\r", kMultiple, 40, 40,
     40, 0, 0, Join({40}, Range(1, 39)), Multiple, kMultiple},
    {"multiple, the others on two lines",
     2,
     "5\r5 1\r3\r2\r4\r",
     kMultiple,
     5,
     4,
     4,
     0,
     0,
     {5, 1, 2, 4},
     Multiple,
     kMultiple},
    {"menu choice 0 is multiple",
     0,
     "2\r2 1\r1\r",
     kMultiple,
     2,
     2,
     2,
     0,
     0,
     {2, 1},
     Multiple,
     kMultiple},
    {"polynomial of 2 terms",
     3,
     "2\r1 2\r2\r",
     kPolynomial,
     2,
     3,
     3,
     0,
     0,
     {1, 2},
     Polynomial(2),
     WithTable(kPolynomial, kPolynomialLines)},
    {"polynomial of 4 terms",
     3,
     "2\r1 2\r4\r",
     kPolynomial,
     2,
     5,
     5,
     0,
     0,
     {1, 2},
     Polynomial(4),
     WithTable(kPolynomial, kPolynomialLines)},
    {"polynomial of 11 terms",
     3,
     "2\r2 1\r11\r",
     kPolynomial,
     2,
     12,
     12,
     0,
     0,
     {2, 1},
     Polynomial(11),
     WithTable(kPolynomial, kPolynomialLines)},
    {"design 1",
     4,
     "1\r1 2 3 0\r3\r",
     "Y=X+Z+XX+ZZ+XZ",
     3,
     6,
     6,
     4.2,
     4.0,
     {1, 2, 3},
     Design1,
     WithTable("Y=X+Z+XX+ZZ+XZ", kDesign1Lines)},
    {"design 1, a surplus position discarded",
     4,
     "1\r1 2 3 0 7\r3\r",
     "Y=X+Z+XX+ZZ+XZ",
     3,
     6,
     6,
     4.2,
     4.0,
     {1, 2, 3},
     Design1,
     WithTable("Y=X+Z+XX+ZZ+XZ", kDesign1Lines)},
    {"design 2, positions typed after the design number",
     4,
     "2 1 3 2 0\r3\r",
     kTitle2,
     3,
     17,
     17,
     4.2,
     4.0,
     {1, 3, 2},
     Design2,
     WithTable(kTitle2, kDesign2Lines)},
    {"design 3",
     4,
     "3\r3 1 2 0\r3\r",
     "Y=LN(X)+LN(Z)",
     3,
     3,
     5,
     4.2,
     4.0,
     {3, 1, 2},
     Design3,
     Crlf({"Y=LN(X)+LN(Z)"})},
    {"design 4",
     4,
     "4\r4 1 2 3\r4\r",
     kTitle4,
     4,
     22,
     22,
     4.2,
     4.0,
     {4, 1, 2, 3},
     Design4,
     WithTable(kTitle4, kDesign4Lines)},
    {"design 5",
     4,
     "5\r1 2 3 4\r4\r",
     "Y=X+Z+W+XZ+XW+ZW",
     4,
     7,
     7,
     4.2,
     4.0,
     {1, 2, 3, 4},
     Design5,
     WithTable("Y=X+Z+W+XZ+XW+ZW", kDesign5Lines)},
    {"design 6, T in position 2",
     4,
     "6\r1 2 0 0\r2\r",
     "Y=A.LOG(T)+B(T-1)      (CREEP)",
     2,
     3,
     4,
     0,
     0,
     {1, 2},
     Design6,
     Crlf({"Y=A.LOG(T)+B(T-1)      (CREEP)"})},
    {"design 7",
     4,
     "7\r1 2 3 4\r4\r",
     "Y=X+Z+W+XX+ZZ+WW+XZ+XW+ZW ",
     4,
     10,
     10,
     4.2,
     4.0,
     {1, 2, 3, 4},
     Design7,
     WithTable("Y=X+Z+W+XX+ZZ+WW+XZ+XW+ZW ", kDesign7Lines)},
    {"design 8",
     4,
     "8\r1 2 3 0\r3\r",
     " Y=X/Z",
     3,
     2,
     4,
     4.2,
     4.0,
     {1, 2, 3},
     Design8,
     Crlf({" Y=X/Z", "1 1 1 7", "2 1 3 1"})},
    {"design 9 with one variable",
     4,
     "9\r3\r1 2\r1\r",
     kMultiple,
     3,
     2,
     2,
     4.2,
     4.0,
     {1, 2},
     Multiple,
     kMultiple},
    {"design 9, NVAL typed after the design number",
     4,
     "9 3\r1 2\r2\r3\r",
     kMultiple,
     3,
     3,
     3,
     4.2,
     4.0,
     {1, 2, 3},
     Multiple,
     kMultiple},
    {"design 10",
     4,
     "10\r2\r1 2\r2\r",
     kPolynomial,
     2,
     3,
     3,
     4.2,
     4.0,
     {1, 2},
     Polynomial(2),
     WithTable(kPolynomial, kPolynomialLines)},
    {"design 11 is multiple with Z and W",
     4,
     "11\r1 2 3 4\r5\r4\r5\r",
     kMultiple,
     5,
     5,
     5,
     4.2,
     4.0,
     {1, 2, 3, 4, 5},
     Multiple,
     kMultiple},
    {"design 0 is multiple with Z",
     4,
     "0\r1 2 3 0\r3\r2\r",
     kMultiple,
     3,
     3,
     3,
     4.2,
     4.0,
     {1, 2, 3},
     Multiple,
     kMultiple},
};

// Entries 1..NTRAN applied in list order to the record, as the data pass
// applies them to every observation.
ModelRecord ModelVariables(const ControlCards& cards, const InputRecord& input) {
  ModelRecord model;
  for (int i = 1; i <= cards.NTRAN; ++i) ApplyTransformation(cards.entry(i), input, model, cards);
  return model;
}

TEST(PredefinedModel, ControlCardsAndWorkFileOfEverySetUp) {
  InputRecord input;
  for (size_t i = 0; i < kRecord.size(); ++i) input.values[i] = kRecord[i];
  for (const SetUpCase& c : kCases) {
    DialogueRig rig(c.keys);
    rig.dir.write("work.fil", "a data-correction copy\r\n1 2 3\r\n");
    FillPreviousModel(rig.cards);
    const auto refusal = PredefinedModel(c.menuChoice, rig.context());
    EXPECT_EQ(refusal, std::nullopt) << c.name;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.name;
    const ControlCards& k = rig.cards;
    EXPECT_EQ(k.title, c.title) << c.name;
    EXPECT_EQ(k.residualFlag, 1) << c.name;
    EXPECT_EQ(k.NVAL, c.NVAL) << c.name;
    EXPECT_EQ(k.NV, c.NV) << c.name;
    EXPECT_EQ(k.NTRAN, c.NTRAN) << c.name;
    const bool creep = c.title.find("CREEP") != std::string::npos;
    EXPECT_EQ(k.NCONS, creep ? 1 : 0) << c.name;
    EXPECT_EQ(k.K(1), creep ? 1.0 : 7.0) << c.name;
    EXPECT_EQ(k.FIN, c.FIN) << c.name;
    EXPECT_EQ(k.FOUT, c.FOUT) << c.name;
    // The model variables the list builds from the record, against the terms
    // of the model worked out from the values at the positions typed.
    Picked picked{input.R(c.positions.front()), {}};
    for (size_t i = 1; i < c.positions.size(); ++i) picked.x.push_back(input.R(c.positions[i]));
    const std::vector<double> expected = c.model(picked);
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.NV)) << c.name;
    const ModelRecord model = ModelVariables(k, input);
    for (int j = 1; j <= c.NV; ++j)
      EXPECT_DOUBLE_EQ(model.X(j), expected[static_cast<size_t>(j - 1)]) << c.name << ", X" << j;
    // Entries beyond the list keep the reset's operator 1, new 0, second 0.
    for (size_t i = static_cast<size_t>(c.NTRAN); i < k.entries.size(); ++i) {
      EXPECT_EQ(k.entries[i].code, 1) << c.name << ", entry " << i + 1;
      EXPECT_EQ(k.entries[i].newVariable, 0) << c.name << ", entry " << i + 1;
    }
    EXPECT_EQ(rig.dir.read("work.fil"), c.workFile) << c.name;
    // Every set-up, given positions within the record, leaves a model that can run.
    EXPECT_EQ(CheckControlCards(k), std::nullopt) << c.name;
  }
}

TEST(PredefinedModel, DesignListAndPositionPrompt) {
  DialogueRig rig("5\r1 2 3 4\r4\r");
  PredefinedModel(4, rig.context());
  const auto& screens = rig.terminal.screens();
  ASSERT_FALSE(screens.empty());
  const Screen& list = screens.front();  // waiting for the design number
  const std::vector<std::string> expected = {
      " Select   :",
      " ",
      "    1 - Y=X+Z+XX+ZZ+XZ",
      "    2 - Y=1/X+1/Z+X+Z+XX+ZZ+XZ+XZZ+ZXX+XXZZ+1/XZ+1/XZZ+1/ZXX+",
      "              +1/XXZZ+XXX+ZZZ",
      "    3 - Y=LN(X)+LN(Z)",
      "    4 - Y=1/X+1/Z+1/W+X+Z+W+XX+ZZ+WW+XZ+XW+ZW+1/XW+1/ZW+",
      "              +1/XX+1/ZZ+1/WW+XXX+ZZZ+WWW",
      "    5 - Y=X+Z+W+XZ+XW+ZW",
      "    6 - Y=A.LOG(T)+B(T-1)           (creep)",
      "    7 - Y=X+Z+W+XX+ZZ+WW+XZ+XW+ZW",
      "    8 - Y=X/Z",
      "    9 - Y=X1+X2+X3+X4+.... ",
      "   10 - Y=X+X^2+X^3+X^4+X^5+....",
  };
  for (size_t r = 0; r < expected.size(); ++r) {
    const std::string row = list.rowText(static_cast<int>(r) + 1);
    EXPECT_EQ(row.substr(0, expected[r].size()), expected[r]) << "row " << r + 1;
    EXPECT_EQ(row.find_first_not_of(' ', expected[r].size()), std::string::npos) << "row " << r + 1;
  }
  EXPECT_EQ(list.cursorRow(), 15);
  EXPECT_EQ(list.cursorColumn(), 1);
  // After the number the screen is cleared and the positions are asked at its top.
  const Screen* positions = rig.shownWhen(1, "Select position of  Y  X  Z  W");
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(positions->rowTextTrimmed(1),
            "Select position of  Y  X  Z  W  variables (if none -write 0) :");
  EXPECT_EQ(positions->cursorColumn(), 65);
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(positions->rowTextTrimmed(r), "") << r;
  // The record length on a cleared screen at column 8, row 8.
  const Screen& last = rig.screen;
  EXPECT_EQ(last.rowTextTrimmed(8),
            "        Enter total no. of variables per data input (in file) :    4");
  EXPECT_EQ(last.rowTextTrimmed(1), "");
}

TEST(PredefinedModel, PromptPositionsOfSimpleMultipleAndPolynomial) {
  {
    DialogueRig rig("3\r1 2\r");
    PredefinedModel(1, rig.context());
    EXPECT_EQ(rig.screen.rowTextTrimmed(8),
              "        Enter total no. of variables per data input (in file) :    3");
    EXPECT_EQ(rig.screen.rowTextTrimmed(12),
              "       Select position of  Y and  X  variables  :  1 2");
  }
  {
    // The count on a cleared screen at column 8, row 4; the other positions
    // below it, at column 8, two rows down.
    DialogueRig rig("4\r1 2\r3\r3 4\r");
    PredefinedModel(2, rig.context());
    EXPECT_EQ(rig.screen.rowTextTrimmed(4),
              "        Enter the number of independent variables  :  3");
    EXPECT_EQ(rig.screen.rowTextTrimmed(6),
              "        Enter the positions of the other independent variables  :  3 4");
    EXPECT_EQ(rig.screen.rowTextTrimmed(12), "");
  }
  {
    DialogueRig rig("11\r1 2 3 4\r5\r4\r5\r");
    PredefinedModel(4, rig.context());
    EXPECT_EQ(rig.screen.rowTextTrimmed(6),
              "        Enter the position of the other independent variable  :  5");
  }
  {
    // No further prompt when the positions asked cover every variable.
    DialogueRig rig("2\r1 2\r1\r");
    PredefinedModel(2, rig.context());
    EXPECT_EQ(rig.screen.rowTextTrimmed(6), "");
  }
  {
    // The terms on the line after the Y-and-X answer, at its first column.
    DialogueRig rig("2\r1 2\r3\r");
    PredefinedModel(3, rig.context());
    EXPECT_EQ(rig.screen.rowTextTrimmed(12),
              "       Select position of  Y and  X  variables  :  1 2");
    EXPECT_EQ(rig.screen.rowTextTrimmed(13), " Enter the number of polynomial terms  :  3");
  }
}

TEST(PredefinedModel, CountsTheStorageCannotHoldAreRefused) {
  struct Case {
    int menuChoice;
    std::string keys;
    std::string line;
  };
  const Case cases[] = {
      {3, "2\r1 2\r1\r", "Model refused: 1 polynomial terms, outside 2 to 11."},
      {3, "2\r1 2\r12\r", "Model refused: 12 polynomial terms, outside 2 to 11."},
      {4, "10\r2\r1 2\r45\r", "Model refused: 45 polynomial terms, outside 2 to 11."},
      {2, "2\r1 2\r0\r", "Model refused: 0 independent variables, outside 1 to 39."},
      {2, "2\r1 2\r40\r", "Model refused: 40 independent variables, outside 1 to 39."},
      {4, "12\r1 2 3 4\r4\r32767\r",
       "Model refused: 32767 independent variables, outside 1 to 39."},
  };
  for (const Case& c : cases) {
    DialogueRig rig(c.keys);
    EXPECT_EQ(PredefinedModel(c.menuChoice, rig.context()), c.line) << c.keys;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.keys;
  }
}

}  // namespace
}  // namespace regstep::test
