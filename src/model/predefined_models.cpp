// The predefined set-ups of the model menu: simple, multiple and polynomial
// regression, and the ten stepwise designs of the design list. Each one asks
// for the record length and the input positions, writes the title and the
// design's table to the work file, reads the title back, and fills the counts,
// thresholds and transformation entries of the control cards.
#include "model/predefined_models.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace regstep {

namespace {

constexpr int kMaxIndependent = kMaxRegressionVars - 1;  // 39
constexpr int kMinPolynomialTerms = 2;
constexpr int kMaxPolynomialTerms = 11;  // the work file's fixed lines hold 11 terms

const char* const kSimpleTitle = "Y = X";
const char* const kMultipleTitle = "Y=X1(+X2+X3+X4+X5+X6+X7+X8+X9)";
const char* const kPolynomialTitle = "Y=X+X^2+X^3+X^4+X^5+.....";

// The polynomial's four work-file lines, for up to 11 terms.
const std::vector<std::string> kPolynomialLines = {
    "6 6 6 6 6 6 6 6 6 6 6 6 6", "6 1 2 3 4 5 6 7 8 9 10 11", "1 2 3 4 5 6 7 8 9 10 11 12",
    "0 0 1 1 1 1 1 1 1 1 1 1 1 1"};

const char* const kDesignList[] = {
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

// One of designs 1 to 8. The first `moves` entries are operator-1 moves whose
// old variable is the position the user gave (Y, X, Z, W in that order); the
// computed entries follow and overwrite the old variable of their places.
struct Design {
  const char* title;
  int16_t NV;
  std::vector<Transformation> entries;  // old variable ignored for the moves
  int moves;
  std::vector<std::string> workLines;  // the table as the work file carries it
};

Transformation T(int code, int newVariable, int oldVariable, int second) {
  Transformation t;
  t.code = static_cast<int16_t>(code);
  t.newVariable = static_cast<int16_t>(newVariable);
  t.oldVariable = static_cast<int16_t>(oldVariable);
  t.second = static_cast<int16_t>(second);
  return t;
}

// Move entry: its old variable is the position the user gave.
Transformation M(int newVariable) {
  return T(kOpMoveInput, newVariable, 0, 0);
}

const Design& DesignTable(int design) {
  static const Design kDesigns[8] = {
      // 1: X6 = Y, X1 = X, X2 = Z, X3 = XX, X4 = ZZ, X5 = XZ.
      {"Y=X+Z+XX+ZZ+XZ",
       6,
       {M(6), M(1), M(2), T(kOpMulVar, 3, 1, 1), T(kOpMulVar, 4, 2, 2), T(kOpMulVar, 5, 1, 2)},
       3,
       {"6 6 6", "6 1 2 3 4 5", "1 2 1", "0 0 0 1 2 2"}},
      // 2: 1/X, 1/Z, X, Z and the products and inverse products of X and Z.
      {"Y=1/X+1/Z+X+Z+XX+ZZ+XZ+XZZ+ZXX+XXZZ+1/XZ+1/XZZ+1/ZXX+1/XXZZ+XXX+ZZZ",
       17,
       {M(17), M(3), M(4), T(kOpInverse, 1, 3, 0), T(kOpInverse, 2, 4, 0), T(kOpMulVar, 5, 3, 3),
        T(kOpMulVar, 6, 4, 4), T(kOpMulVar, 7, 3, 4), T(kOpMulVar, 8, 6, 3), T(kOpMulVar, 9, 4, 5),
        T(kOpMulVar, 10, 5, 6), T(kOpInverse, 11, 7, 0), T(kOpInverse, 12, 8, 0),
        T(kOpInverse, 13, 9, 0), T(kOpInverse, 14, 10, 0), T(kOpMulVar, 15, 3, 5),
        T(kOpMulVar, 16, 4, 6)},
       3,
       {"3 3 6 6 6 6 6 6 3 3 3 3 6 6", "17 3 4 1 2 5 6 7 8 9 10 11 12 13 14 15 16",
        "3 4 3 4 3 6 4 5 7 8 9 10 3 4", "0 0 0 0 0 3 4 4 3 5 6 0 0 0 0 5 6"}},
      // 3: X1 = ln X, X2 = ln Z, X3 = Y.
      {"Y=LN(X)+LN(Z)", 3, {M(3), M(1), M(2), T(kOpLog, 1, 1, 0), T(kOpLog, 2, 2, 0)}, 3, {}},
      // 4: 1/X to WWW over X, Z and W.
      {"Y=1/X+1/Z+1/W+X+Z+W+XX+ZZ+WW+XZ+XW+ZW+1/XZ+1/XW+1/ZW+1/XX+1/ZZ+1/WW+XXX+ZZZ+WWW ",
       22,
       {M(22),
        M(4),
        M(5),
        M(6),
        T(kOpInverse, 1, 4, 0),
        T(kOpInverse, 2, 5, 0),
        T(kOpInverse, 3, 6, 0),
        T(kOpMulVar, 7, 4, 4),
        T(kOpMulVar, 8, 5, 5),
        T(kOpMulVar, 9, 6, 6),
        T(kOpMulVar, 10, 4, 5),
        T(kOpMulVar, 11, 4, 6),
        T(kOpMulVar, 12, 5, 6),
        T(kOpInverse, 13, 10, 0),
        T(kOpInverse, 14, 11, 0),
        T(kOpInverse, 15, 12, 0),
        T(kOpInverse, 16, 7, 0),
        T(kOpInverse, 17, 8, 0),
        T(kOpInverse, 18, 9, 0),
        T(kOpMulVar, 19, 7, 4),
        T(kOpMulVar, 20, 8, 5),
        T(kOpMulVar, 21, 9, 6)},
       4,
       {"3 3 3 6 6 6 6 6 6 3 3 3 3 3 3 6 6 6",
        "22 4 5 6 1 2 3 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21",
        "4 5 6 4 5 6 4 4 5 10 11 12 7 8 9 7 8 9", "0 0 0 0 0 0 0 4 5 6 5 6 6 0 0 0 0 0 0 4 5 6"}},
      // 5: X, Z, W and their cross products.
      {"Y=X+Z+W+XZ+XW+ZW",
       7,
       {M(7), M(1), M(2), M(3), T(kOpMulVar, 4, 1, 2), T(kOpMulVar, 5, 1, 3),
        T(kOpMulVar, 6, 2, 3)},
       4,
       {"6 6 6", "7 1 2 3 4 5 6", "1 1 2", "0 0 0 0 2 3 3"}},
      // 6: creep curve, X1 = ln T, X2 = T - K1; T is the work variable X4.
      {"Y=A.LOG(T)+B(T-1)      (CREEP)",
       3,
       {M(3), M(4), T(kOpLog, 1, 4, 0), T(kOpSubConst, 2, 4, 1)},
       2,
       {}},
      // 7: X, Z, W, their squares and cross products.
      {"Y=X+Z+W+XX+ZZ+WW+XZ+XW+ZW ",
       10,
       {M(10), M(1), M(2), M(3), T(kOpMulVar, 4, 1, 1), T(kOpMulVar, 5, 2, 2),
        T(kOpMulVar, 6, 3, 3), T(kOpMulVar, 7, 1, 2), T(kOpMulVar, 8, 1, 3), T(kOpMulVar, 9, 2, 3)},
       4,
       {"6 6 6 6 6 6", "10 1 2 3 4 5 6 7 8 9", "1 2 3 1 1 2", "0 0 0 0 1 2 3 2 3 3"}},
      // 8: X1 = X / Z in place; Z is the work variable X3.
      {" Y=X/Z", 2, {M(2), M(1), M(3), T(kOpDivVar, 1, 1, 3)}, 3, {"1 1 1 7", "2 1 3 1"}},
  };
  return kDesigns[design - 1];
}

enum class SetUp { kSimple, kMultiple, kPolynomial, kDesign };

std::string Refused(const std::string& why) {
  return "Model refused: " + why + ".";
}

// Empties the work file, writes the title and the table lines, and returns
// the title as read back from the first line.
std::string WriteWorkFile(JobFiles& files, const std::string& title,
                          const std::vector<std::string>& lines, bool titleLineEnd) {
  TextFile& work = files.workFile;
  if (work.name().empty()) work.setName(files.folder, files.workFileName);
  work.openWrite();
  if (titleLineEnd)
    work.writeLine(title);
  else
    work.write(title);
  for (const std::string& line : lines) work.writeLine(line);
  work.close();
  // The scratch file's first bytes are the title as typed: read as data,
  // never passed over as an editor's byte-order mark.
  work.openReadRecords();
  std::string readBack = work.readLine();
  work.close();
  return readBack;
}

// Reads the input positions of entries first..last, one integer each, as a
// number answer on one line or several.
void ReadPositions(Console& console, ControlCards& cards, int first, int last) {
  const std::vector<int16_t> positions = console.answerIntegers(last - first + 1);
  for (int i = first; i <= last; ++i)
    cards.entry(i).oldVariable = positions[static_cast<size_t>(i - first)];
}

// Multiple regression on n independent variables: X(n+1) = Y, Xi = the
// i-th independent variable. `positionsGiven` independent positions are
// already in entries 2 onwards; the others are asked here.
std::optional<std::string> SetUpMultiple(ModelContext& c, int positionsGiven) {
  ControlCards& cards = c.cards;
  Console& console = c.console;
  console.clearWindow();
  console.promptAt(8, 4, " Enter the number of independent variables  :  ");
  const int n = console.answerInteger();
  if (n < 1 || n > kMaxIndependent)
    return Refused(std::to_string(n) + " independent variables, outside 1 to " +
                   std::to_string(kMaxIndependent));
  const int missing = n - positionsGiven;
  if (missing > 0) {
    const int row = std::max(6, console.screen().cursorRow());
    console.promptAt(8, row,
                     missing == 1 ? " Enter the position of the other independent variable  :  "
                                  : " Enter the positions of the other independent variables  :  ");
    ReadPositions(console, cards, positionsGiven + 2, n + 1);
  }
  cards.NV = cards.NTRAN = static_cast<int16_t>(n + 1);
  cards.entry(1).code = kOpMoveInput;
  cards.entry(1).newVariable = static_cast<int16_t>(n + 1);
  for (int i = 1; i <= n; ++i) {
    cards.entry(i + 1).code = kOpMoveInput;
    cards.entry(i + 1).newVariable = static_cast<int16_t>(i);
  }
  return std::nullopt;
}

// Polynomial of n terms: X1 = X, Xj = X(j-1) * X1 up to Xn, X(n+1) = Y.
std::optional<std::string> SetUpPolynomial(ModelContext& c) {
  ControlCards& cards = c.cards;
  Console& console = c.console;
  // At the first column of the line after the Y-and-X answer.
  console.gotoXY(1, console.screen().cursorRow());
  console.prompt(" Enter the number of polynomial terms  :  ");
  const int n = console.answerInteger();
  if (n < kMinPolynomialTerms || n > kMaxPolynomialTerms)
    return Refused(std::to_string(n) + " polynomial terms, outside " +
                   std::to_string(kMinPolynomialTerms) + " to " +
                   std::to_string(kMaxPolynomialTerms));
  cards.NV = cards.NTRAN = static_cast<int16_t>(n + 1);
  cards.entry(1) = T(kOpMoveInput, n + 1, cards.entry(1).oldVariable, 0);
  cards.entry(2) = T(kOpMoveInput, 1, cards.entry(2).oldVariable, 0);
  for (int k = 3; k <= n + 1; ++k) cards.entry(k) = T(kOpMulVar, k - 1, k - 2, 1);
  return std::nullopt;
}

void SetUpDesign(ControlCards& cards, const Design& d) {
  cards.NV = d.NV;
  cards.NTRAN = static_cast<int16_t>(d.entries.size());
  for (size_t i = 0; i < d.entries.size(); ++i) {
    Transformation entry = d.entries[i];
    if (static_cast<int>(i) < d.moves) entry.oldVariable = cards.entries[i].oldVariable;
    cards.entries[i] = entry;
  }
}

// The design list, the design number and the Y X Z W positions; returns the
// design number.
int ChooseDesign(ModelContext& c) {
  Console& console = c.console;
  console.writeLine(" Select   :");
  console.blankLine();
  for (const char* line : kDesignList) console.writeLine(line);
  // Numbers typed after the design number on its line answer the next prompt.
  const int design = console.answerInteger(Console::RestOfLine::kKeep);
  c.cards.FIN = kDesignFIN;
  c.cards.FOUT = kDesignFOUT;
  console.clearWindow();
  if (design != 9 && design != 10) {
    console.prompt("Select position of  Y  X  Z  W  variables (if none -write 0) :  ");
    ReadPositions(console, c.cards, 1, 4);
  }
  return design;
}

}  // namespace

Refusal PredefinedModel(int menuChoice, ModelContext context) {
  ControlCards& cards = context.cards;
  Console& console = context.console;
  int design = 0;
  if (menuChoice == 4) design = ChooseDesign(context);

  cards.residualFlag = 1;
  cards.NCONS = 0;
  console.clearWindow();
  console.promptAt(8, 8, " Enter total no. of variables per data input (in file) :    ");
  cards.NVAL = console.answerInteger();
  // An answer typed again pushes the rows down: the next prompt stands at
  // row 12, or below the last answer.
  const int belowAnswer = console.screen().cursorRow();
  console.gotoXY(1, 4);

  // A menu choice outside 1..3 (the key 0, Enter) is multiple regression,
  // asked like menu choice 2, so it gets the Y and X positions and no
  // thresholds left over from the previous model.
  const bool fromMenu = menuChoice != 4;
  if (fromMenu || design == 9 || design == 10) {
    console.promptAt(8, std::max(12, belowAnswer), "Select position of  Y and  X  variables  :  ");
    ReadPositions(console, cards, 1, 2);
    cards.entry(3).oldVariable = 0;
    cards.entry(4).oldVariable = 0;
    cards.FIN = 0.0;
    cards.FOUT = 0.0;
  }

  SetUp setUp = SetUp::kMultiple;
  if (fromMenu && menuChoice == 1) setUp = SetUp::kSimple;
  if ((fromMenu && menuChoice == 3) || design == 10) setUp = SetUp::kPolynomial;
  if (!fromMenu && design >= 1 && design <= 8) setUp = SetUp::kDesign;

  switch (setUp) {
    case SetUp::kSimple:
      cards.title = WriteWorkFile(context.files, kSimpleTitle, {}, false);
      cards.NV = cards.NTRAN = 2;
      cards.entry(1) = T(kOpMoveInput, 2, cards.entry(1).oldVariable, 0);
      cards.entry(2) = T(kOpMoveInput, 1, cards.entry(2).oldVariable, 0);
      return std::nullopt;
    case SetUp::kMultiple:
      cards.title = WriteWorkFile(context.files, kMultipleTitle, {}, false);
      if (design == 9) {
        cards.FIN = kDesignFIN;
        cards.FOUT = kDesignFOUT;
      }
      // The Y X Z W prompt gave X, Z and W; the Y and X prompt gave X.
      return SetUpMultiple(context, fromMenu || design == 9 ? 1 : 3);
    case SetUp::kPolynomial:
      cards.title = WriteWorkFile(context.files, kPolynomialTitle, kPolynomialLines, true);
      if (design == 10) {
        cards.FIN = kDesignFIN;
        cards.FOUT = kDesignFOUT;
      }
      return SetUpPolynomial(context);
    case SetUp::kDesign: {
      const Design& d = DesignTable(design);
      cards.title = WriteWorkFile(context.files, d.title, d.workLines, true);
      SetUpDesign(cards, d);
      if (design == 6) {
        cards.NCONS = 1;
        cards.K(1) = 1.0;
        cards.FIN = 0.0;
        cards.FOUT = 0.0;
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace regstep
