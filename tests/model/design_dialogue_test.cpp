// The own-design dialogue: the model it builds, its screens and colours, the
// operator texts, the entry limit, refused answers and the store question.
#include "model/design_dialogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dialogue_rig.hpp"
#include "model/model_check.hpp"
#include "support/transformation_entry.hpp"

namespace regstep::test {
namespace {

// Inside this unnamed namespace the plain name Entry means this struct. The helper that builds an
// expected move is therefore written test::Entry throughout.
struct Entry {
  std::string old, neu, op, second;  // as typed
};

// The defaults describe a complete run: X, Z, W and Y at positions 1 to 4, no own entries, a total
// of 3 and no constants. A test changes only the answers it is about.
struct Answers {
  std::string title = "My model";
  // A single key, taken without Enter, like storeKey. The other answers are lines.
  std::string residualKey = "n";
  std::string NVAL = "4";
  // The order is that of the questions, with Y last; 0 means that Z or W is not used.
  std::vector<std::string> positions = {"1", "2", "3", "4"};  // X Z W Y
  std::vector<Entry> entries;
  // Set to false when the entry list is full, because the dialogue then no longer asks for an old
  // variable and a 0 would be taken as the total.
  bool endEntries = true;  // type 0 after the entries
  std::string total = "3";
  std::string NCONS = "0";
  // Carries its own Enters because the constants may be spread over several lines. It stays empty
  // for a count of 0, when they are not asked for.
  std::string constants;  // the typed line(s), "\r" included
  std::string storeKey = "n";
};

// Strings the answers together in the order of the questions. An answer may itself contain "\r",
// so "0\r51\r4" types two refused tries and then the final 4.
std::string Keys(const Answers& a) {
  std::string keys = a.title + "\r" + a.residualKey + a.NVAL + "\r";
  for (const auto& p : a.positions) keys += p + "\r";
  for (const auto& e : a.entries)
    keys += e.old + "\r" + e.neu + "\r" + e.op + "\r" + e.second + "\r";
  if (a.endEntries) keys += "0\r";
  keys += a.total + "\r" + a.NCONS + "\r" + a.constants + a.storeKey;
  return keys;
}

// Runs the dialogue to its end; every scripted key must be used.
void RunDialogue(DialogueRig& rig) {
  DesignDialogue(rig.context());
  // Keys left over mean that a question was skipped, or that an answer went to a different
  // question than the test intended.
  EXPECT_EQ(0u, rig.terminal.keysLeft()) << "keys left over";
}

TEST(DesignDialogueTest, YOnXWithNoOwnEntries) {
  Answers a;
  a.title = "Y on X";
  a.residualKey = "y";
  a.NVAL = "2";
  // X is read from position 2 and Y from position 1, so a mix-up of variable number and record
  // position would show.
  a.positions = {"2", "0", "0", "1"};
  a.total = "1";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  const ControlCards& c = rig.cards;
  EXPECT_EQ("Y on X", c.title);
  EXPECT_EQ(1, c.residualFlag);
  EXPECT_EQ(2, c.NVAL);
  // One independent variable plus Y. Y takes the number after the total, here 2.
  EXPECT_EQ(2, c.NV);
  EXPECT_EQ(2, c.NTRAN);
  EXPECT_EQ(0, c.NCONS);
  // The dialogue asks for neither of these two values, so they are what a new model starts with.
  EXPECT_DOUBLE_EQ(4.2, c.FIN);
  EXPECT_DOUBLE_EQ(4.0, c.FOUT);
  // Code, variable, record position: variable 1 comes from position 2.
  EXPECT_EQ(test::Entry(kOpMoveInput, 1, 2), c.entry(1));
  EXPECT_EQ(test::Entry(kOpMoveInput, 2, 1), c.entry(2));
  EXPECT_FALSE(rig.dir.exists("model.dat"));  // nothing stored, nothing made

  // Row 7 holds the first question of the entry window, so this is the screen as it was while the
  // table stood above it.
  const Screen* table = rig.shownWhen(7, "Old variable #");
  ASSERT_NE(nullptr, table);
  EXPECT_EQ("The independent variable  X  is in position # 1", table->rowTextTrimmed(3));
  EXPECT_EQ("The independent variable  Z  is in position # None", table->rowTextTrimmed(4));
  EXPECT_EQ("The independent variable  W  is in position # None", table->rowTextTrimmed(5));
}

TEST(DesignDialogueTest, FirstScreensAskInOrder) {
  Answers a;
  a.title = "Order";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  const Screen* start = rig.shownWhen(5, "Enter no. of variables");
  ASSERT_NE(nullptr, start);
  EXPECT_EQ("Enter title :  Order", start->rowTextTrimmed(1));
  EXPECT_EQ("", start->rowTextTrimmed(2));
  EXPECT_EQ("Calculate Table of Residuals   Y/[N] :", start->rowTextTrimmed(3));
  EXPECT_EQ("", start->rowTextTrimmed(4));
  EXPECT_EQ("Enter no. of variables per database record :", start->rowTextTrimmed(5));
  // Cells are addressed as column, then row: this is the first cell of row 2, which must be a
  // blank.
  EXPECT_EQ(' ', start->cell(1, 2).ch);

  // Taken while Y is being asked, so rows 1 to 3 already show their answers and row 4 does not.
  const Screen* positions = rig.shownWhen(4, "Select dependent variable");
  ASSERT_NE(nullptr, positions);
  EXPECT_EQ("Select independent variable  X  position  :  1", positions->rowTextTrimmed(1));
  EXPECT_EQ("Select independent variable  Z  position  (0 - if none) :  2",
            positions->rowTextTrimmed(2));
  EXPECT_EQ("Select independent variable  W  position  (0 - if none) :  3",
            positions->rowTextTrimmed(3));
  EXPECT_EQ("Select dependent variable  Y  position  :", positions->rowTextTrimmed(4));
}

// The transformation screen, the legend window and the entry window, with
// their colours, as shown while the first own entry is asked.
TEST(DesignDialogueTest, TransformationScreenLegendAndEntryWindow) {
  Answers a;
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  const Screen* s = rig.shownWhen(7, "Old variable #");
  ASSERT_NE(nullptr, s);
  const std::vector<std::string> top = {
      "            T A B L E    O F    T R A N S F O R M A T I O N S",
      "",
      "The independent variable  X  is in position # 1",
      "The independent variable  Z  is in position # 2",
      "The independent variable  W  is in position # 3",
  };
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(top[r - 1], s->rowTextTrimmed(r)) << "row " << r;
  EXPECT_EQ(' ', s->cell(1, 2).ch);
  // Twelve blanks lead the title, so column 13 is its first letter.
  EXPECT_EQ(DialogueRig::kHighlight, s->cell(13, 1).foreground);
  EXPECT_EQ(DialogueRig::kBackground, s->cell(13, 1).background);
  // Column 47 of row 5 is the 3 at the end of W's line, so the position numbers are highlighted as
  // well.
  EXPECT_EQ(DialogueRig::kHighlight, s->cell(47, 5).foreground);

  const std::vector<std::string> legend = {
      " CODE     MEANING            CODE    MEANING             CODE   MEANING",
      " >   move                     -   negative                 @   inverse",
      " +V  add variable             +K  add constant            LOG  logarithm",
      " -V  subtract variable        -K  subtract constant       EXP  exponential",
      " *V  multiply by variable     *K  multiply by constant    SQRT square root",
      " /V  divide by variable       /K  divide by constant      ^K   to power of K",
  };
  // The legend is drawn inverted: the highlight colour is the background and the normal background
  // colour is used for the text. Columns 1 and 80 are tested because the colour must reach both
  // edges.
  for (int r = 18; r <= 23; ++r) {
    EXPECT_EQ(legend[r - 18], s->rowTextTrimmed(r)) << "row " << r;
    for (int col : {1, 2, 40, 80}) {
      EXPECT_EQ(DialogueRig::kHighlight, s->cell(col, r).background) << col << "," << r;
    }
    EXPECT_EQ(DialogueRig::kBackground, s->cell(2, r).foreground) << "row " << r;
  }
  // The rows above and below the text are empty but coloured, so the legend window covers rows 17
  // to 24.
  for (int r : {17, 24}) {
    EXPECT_EQ("", s->rowTextTrimmed(r));
    EXPECT_EQ(DialogueRig::kHighlight, s->cell(1, r).background) << "row " << r;
    EXPECT_EQ(DialogueRig::kHighlight, s->cell(80, r).background) << "row " << r;
  }
  // Rows 6 to 16 between table and legend are the entry window, which keeps the normal background.
  for (int r = 6; r <= 16; ++r) {
    EXPECT_EQ(DialogueRig::kBackground, s->cell(1, r).background) << "row " << r;
    EXPECT_EQ(DialogueRig::kBackground, s->cell(80, r).background) << "row " << r;
  }
  // The window's first row stays free for the notice about a refused entry; the questions start in
  // the second.
  EXPECT_EQ("", s->rowTextTrimmed(6));
  EXPECT_EQ("Old variable #  (0 - terminates the selection) :", s->rowTextTrimmed(7));
  EXPECT_EQ(DialogueRig::kForeground, s->cell(1, 7).foreground);
  EXPECT_EQ(DialogueRig::kBackground, s->cell(1, 7).background);
  for (int r = 8; r <= 16; ++r) EXPECT_EQ("", s->rowTextTrimmed(r)) << "row " << r;
}

TEST(DesignDialogueTest, EntryPromptsInOrderInTheEntryWindow) {
  Answers a;
  // Old 1, new 4, times variable 2: X4 = X1 * X2. The total must then be 4 for X4 to be part of
  // the model.
  a.entries = {{"1", "4", "*V", "2"}};
  a.total = "4";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  // The fourth question is open at this moment, so the first three rows still show their answers
  // and the fourth ends at the colon.
  const Screen* s = rig.shownWhen(10, "No. of the second variable");
  ASSERT_NE(nullptr, s);
  EXPECT_EQ("Old variable #  (0 - terminates the selection) :  1", s->rowTextTrimmed(7));
  EXPECT_EQ("New variable # :  4", s->rowTextTrimmed(8));
  EXPECT_EQ("Operator for transformation (see below) :  *V", s->rowTextTrimmed(9));
  EXPECT_EQ("No. of the second variable (V), or constant (K) -  (0  - if none) :",
            s->rowTextTrimmed(10));
  // The next entry clears the window and asks again from its second row.
  bool secondEntryAsked = false;
  for (const Screen& shown : rig.terminal.screens())
    if (shown.rowTextTrimmed(7) == "Old variable #  (0 - terminates the selection) :" &&
        shown.rowTextTrimmed(8).empty() && &shown != s)
      secondEntryAsked = true;
  EXPECT_TRUE(secondEntryAsked);
}

// X, Z, W in positions 1..3 and an own entry X*Z: Y becomes variable 5, the
// constants are read as reals, and the stored model holds it all.
TEST(DesignDialogueTest, ProductModelWithConstantsIsStored) {
  Answers a;
  a.title = "Y on X Z W XZ";
  a.entries = {{"1", "4", "*V", "2"}};
  a.total = "4";
  a.NCONS = "2";
  // The two constants are read across lines: 2.5 from the first and -1E2 from the second. The
  // surplus 9 is not stored, although it stays visible on the screen.
  a.constants = "2.5\r-1E2 9\r";
  a.storeKey = "y";
  DialogueRig rig(Keys(a));
  // A model file without models, whose first line is the count 0. Storing raises it to 1.
  rig.dir.write("model.dat", Crlf({"   0"}));
  RunDialogue(rig);
  const ControlCards& c = rig.cards;
  // Three moves for X, Z and W, one own entry and the move for Y.
  EXPECT_EQ(5, c.NTRAN);
  EXPECT_EQ(5, c.NV);
  EXPECT_EQ(test::Entry(kOpMoveInput, 1, 1), c.entry(1));
  EXPECT_EQ(test::Entry(kOpMoveInput, 2, 2), c.entry(2));
  EXPECT_EQ(test::Entry(kOpMoveInput, 3, 3), c.entry(3));
  // Typed as old, new, operator, second, but stored as code, new, old, second.
  EXPECT_EQ((Transformation{kOpMulVar, 4, 1, 2}), c.entry(4));
  // Y is placed after the four independent variables as number 5, though it still comes from
  // record position 4.
  EXPECT_EQ(test::Entry(kOpMoveInput, 5, 4), c.entry(5));
  EXPECT_EQ(2, c.NCONS);
  EXPECT_DOUBLE_EQ(2.5, c.K(1));
  EXPECT_DOUBLE_EQ(-100.0, c.K(2));
  // The third line starts with the residual flag 0 and the 4 values per record, and ends with the
  // 2 constants and the limits 4.2 and 4.0. The entries follow one to a line, with code 1 for a
  // move from the record and 6 for the product.
  EXPECT_EQ(Crlf({"   1", "Y on X Z W XZ", "   0    4    5    5    2   4.200   4.000",
                  "   1   1   1   0", "   1   2   2   0", "   1   3   3   0", "   6   4   1   2",
                  "   1   5   4   0", " 2.50000E+00  -1.00000E+02"}),
            rig.dir.read("model.dat"));

  const Screen& s = rig.screen;
  EXPECT_EQ("Total number of independent variables in the model :  4", s.rowTextTrimmed(1));
  EXPECT_EQ("", s.rowTextTrimmed(2));
  EXPECT_EQ("Enter no. of constants :   2", s.rowTextTrimmed(3));
  EXPECT_EQ("", s.rowTextTrimmed(4));
  EXPECT_EQ("Enter all constants :", s.rowTextTrimmed(5));
  EXPECT_EQ("2.5", s.rowTextTrimmed(6));
  EXPECT_EQ("-1E2 9", s.rowTextTrimmed(7));
  EXPECT_EQ("Store the model ?   Y/[N]", s.rowTextTrimmed(8));
}

TEST(DesignDialogueTest, EndsWithWindowRows1To24ForegroundOnBackground) {
  Answers a;
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  // The transformation screen works with smaller windows. The full one must be back at the end, or
  // whatever is written next would land in a part of the screen.
  const Window& w = rig.screen.window();
  EXPECT_EQ(1, w.left);
  EXPECT_EQ(1, w.top);
  EXPECT_EQ(80, w.right);
  EXPECT_EQ(24, w.bottom);
  EXPECT_EQ(DialogueRig::kForeground, rig.screen.currentAttributes().foreground);
  EXPECT_EQ(DialogueRig::kBackground, rig.screen.currentAttributes().background);
  // The legend is cleared with the rest of rows 1..24.
  for (int r = 6; r <= 24; ++r) EXPECT_EQ("", rig.screen.rowTextTrimmed(r)) << "row " << r;
  // Row 20 lay inside the inverted legend, so its colour must have been reset along with its text.
  EXPECT_EQ(DialogueRig::kBackground, rig.screen.cell(1, 20).background);
  EXPECT_EQ("Enter no. of constants :   0", rig.screen.rowTextTrimmed(3));
  // Without constants the question moves up to row 5; with two lines of constants it stands in row
  // 8.
  EXPECT_EQ("Store the model ?   Y/[N]", rig.screen.rowTextTrimmed(5));
  EXPECT_EQ(std::string::npos, rig.terminal.transcript().find("Enter all constants"));
}

TEST(DesignDialogueTest, OperatorTexts) {
  struct Case {
    const char* text;
    int code;
  };
  // Mnemonics are taken all in capitals or all in small letters, and blanks around them are passed
  // over.
  const Case cases[] = {
      {"+K", kOpAddConst}, {"+k", kOpAddConst}, {"LOG", kOpLog},   {"log", kOpLog},
      {" +V ", kOpAddVar}, {"sqrt", kOpSqrt},   {">", kOpMoveVar}, {">>", kOpMoveInput},
      {"^K", kOpPower},    {"-", kOpNegative},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("operator text \"") + c.text + "\"");
    Answers a;
    // With Z and W unused the first own entry is number 2, and the move for Y follows as number 3.
    a.positions = {"1", "0", "0", "2"};
    // The second operand 1 is valid for each operator in the list: it means X1 for +V and K1 for
    // +K, and the others store it as typed.
    a.entries = {{"1", "5", c.text, "1"}};
    a.total = "1";
    a.NCONS = "1";  // the constant operators use K1
    a.constants = "2\r";
    DialogueRig rig(Keys(a));
    RunDialogue(rig);
    EXPECT_EQ(c.code, rig.cards.entry(2).code);
    // The cast is needed because a braced initializer does not allow narrowing from int to the
    // 16-bit code.
    EXPECT_EQ((Transformation{static_cast<int16_t>(c.code), 5, 1, 1}), rig.cards.entry(2));
    EXPECT_EQ(test::Entry(kOpMoveInput, 2, 2), rig.cards.entry(3));
    EXPECT_EQ(3, rig.cards.NTRAN);
  }
}

// A text that names no operator (mixed case is no mnemonic) would make the
// entry a silent move from the record: the entry is refused, the legend
// stays, and the entry is typed again.
TEST(DesignDialogueTest, AnOperatorTextThatNamesNoOperatorIsAskedAgain) {
  struct Case {
    std::string text;
    const char* notice;
  };
  const Case cases[] = {
      {"Log", "Entry 2 not taken: Log is not an operator; see the legend."},
      {"LN", "Entry 2 not taken: LN is not an operator; see the legend."},
      {"", "Entry 2 not taken: no operator typed; see the legend."},
      {"   ", "Entry 2 not taken: no operator typed; see the legend."},
      {std::string(60, 'x'),
       "Entry 2 not taken: xxxxxxxxxxxxxxxxx... is not an operator; see the legend."},
  };
  // The operator is judged only after the fourth answer, so a refused try also types its 0 for the
  // second operand.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // X at 1, Y at 2; entry 2: X5 = log X1 after the refused try.
    const std::string keys =
        "Op\rn2\r1\r0\r0\r2\r1\r5\r" + c.text + "\r0\r" + "1\r5\rlog\r0\r" + "0\r1\r0\rn";
    // The keys are spelled out here: the refused entry, the good one, 0 to end the entries, a
    // total of 1, no constants, and n for not storing.
    DialogueRig rig(keys);
    RunDialogue(rig);
    EXPECT_EQ((Transformation{kOpLog, 5, 1, 0}), rig.cards.entry(2));
    EXPECT_EQ(test::Entry(kOpMoveInput, 2, 2), rig.cards.entry(3));
    const Screen* again = rig.shownWhen(7, "Old variable #");
    ASSERT_NE(nullptr, again);
    const Screen* refused = nullptr;
    // The notice is looked for in row 6, the free row above the questions. The 60-character text
    // appears there shortened with dots, which keeps the notice within 79 characters.
    for (const Screen& s : rig.terminal.screens())
      if (s.rowTextTrimmed(6) == c.notice) refused = &s;
    ASSERT_NE(nullptr, refused);
    EXPECT_LE(std::string(c.notice).size(), 79u);
    EXPECT_EQ(" CODE     MEANING            CODE    MEANING             CODE   MEANING",
              refused->rowTextTrimmed(18));
  }
}

// Entries 4 to 39 are the user's; the dialogue then goes straight to the
// total, and the Y entry is entry 40.
TEST(DesignDialogueTest, ThirtySixOwnEntriesFillTheListUpToEntry39) {
  Answers a;
  // The new variables run from 5 to 14 and repeat: i = 39 gives 39 % 10 + 5 = 14, the number
  // checked for entry 39 below. Reusing a number is allowed.
  for (int i = 4; i <= 39; ++i) a.entries.push_back({"1", std::to_string(i % 10 + 5), ">", "0"});
  a.endEntries = false;
  a.total = "3";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  // 3 moves, 36 own entries and the move for Y.
  EXPECT_EQ(40, rig.cards.NTRAN);
  // Only the total of 3 and Y count. The variables 5 to 14 are computed but are not part of the
  // model.
  EXPECT_EQ(4, rig.cards.NV);
  EXPECT_EQ((Transformation{kOpMoveVar, 14, 1, 0}), rig.cards.entry(39));
  EXPECT_EQ(test::Entry(kOpMoveInput, 4, 4), rig.cards.entry(40));
  EXPECT_EQ("Total number of independent variables in the model :  3",
            rig.screen.rowTextTrimmed(1));
}

TEST(DesignDialogueTest, StoreQuestionStoresOnlyForY) {
  struct Case {
    const char* key;
    bool stored;
  };
  // A blank before Y is passed over rather than taken as the answer; if it were taken, Y would be
  // left over and RunDialogue would report it.
  const Case cases[] = {{"y", true},  {"Y", true},   {" Y", true}, {"n", false},
                        {"N", false}, {"\r", false}, {"x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("key ") + (c.key[0] == '\r' ? "Enter" : c.key));
    Answers a;
    a.storeKey = c.key;
    DialogueRig rig(Keys(a));
    rig.dir.write("model.dat", Crlf({"   0"}));
    RunDialogue(rig);
    // The first four characters are the count of stored models, written in a field of width 4.
    EXPECT_EQ(c.stored ? "   1" : "   0", rig.dir.read("model.dat").substr(0, 4));
  }
}

// --- Answers no run could use are refused and asked again -------------------

TEST(DesignDialogueTest, PositionsWithAGapAreAskedAgain) {
  struct Case {
    std::vector<std::string> first;  // X Z W Y
    const char* message;
  };
  // The limit 4 is the number of values per record. An X of 0 is reported as a gap, while -1 is
  // out of range. Y is held to the same limit, as the 5 shows.
  const Case cases[] = {
      {{"1", "0", "2", "3"}, "The positions must be given without a gap: X, then Z, then W."},
      {{"0", "1", "2", "3"}, "The positions must be given without a gap: X, then Z, then W."},
      {{"1", "2", "3", "5"}, "The positions must lie between 1 and 4 (Z and W may be 0)."},
      {{"-1", "0", "0", "3"}, "The positions must lie between 1 and 4 (Z and W may be 0)."},
      {{"2", "9", "0", "3"}, "The positions must lie between 1 and 4 (Z and W may be 0)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Answers a;
    a.positions = c.first;
    // The second set goes behind the first because the check comes only after all four answers.
    // Its reversed order 4, 3, 2, 1 cannot be confused with a refused set.
    a.positions.insert(a.positions.end(), {"4", "3", "2", "1"});
    DialogueRig rig(Keys(a));
    RunDialogue(rig);
    EXPECT_EQ(test::Entry(kOpMoveInput, 1, 4), rig.cards.entry(1));
    EXPECT_EQ(test::Entry(kOpMoveInput, 2, 3), rig.cards.entry(2));
    EXPECT_EQ(test::Entry(kOpMoveInput, 3, 2), rig.cards.entry(3));
    EXPECT_EQ(test::Entry(kOpMoveInput, 4, 1), rig.cards.entry(4));
    const Screen* again = rig.shownWhen(2, "Select independent variable  X");
    ASSERT_NE(nullptr, again);
    // The message takes row 1 of the cleared screen, which moves the question for X down to row 2.
    EXPECT_EQ(c.message, again->rowTextTrimmed(1));
  }
}

TEST(DesignDialogueTest, EntryThatNoRunCouldUseIsAskedAgain) {
  struct Case {
    Entry refused;
    const char* reason;
  };
  // X1 to X3 come from the record, so X4 and X5 are not yet computed when entry 4 is typed. An
  // entry cannot supply its own input either: inverting X9 into X9 is refused.
  const Case cases[] = {
      {{"1", "51", "*V", "2"}, "The new variable must lie between 1 and 50."},
      {{"1", "0", "*V", "2"}, "The new variable must lie between 1 and 50."},
      {{"5", "6", ">>", "0"}, "A move (>>) needs a record position between 1 and 4."},
      {{"5", "6", "Log", "0"}, "Log is not an operator; see the legend."},
      {{"51", "6", "LOG", "0"}, "The old variable must lie between 1 and 50."},
      {{"1", "6", "/V", "0"}, "The second variable must lie between 1 and 50."},
      {{"1", "6", "+K", "13"}, "The constant must be one of K1 to K12."},
      {{"1", "6", "^K", "0"}, "The constant must be one of K1 to K12."},
      {{"4", "6", "LOG", "0"}, "X4 is not computed by an earlier entry."},
      {{"1", "6", "/V", "5"}, "X5 is not computed by an earlier entry."},
      {{"9", "9", "@", "0"}, "X9 is not computed by an earlier entry."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Answers a;
    // The good entry follows the refused one and must get the same number 4, so a refused entry
    // uses up no place in the list.
    a.entries = {c.refused, {"1", "4", "*V", "2"}};
    a.total = "4";
    DialogueRig rig(Keys(a));
    RunDialogue(rig);
    // The same count as without the refused try.
    EXPECT_EQ(5, rig.cards.NTRAN);
    EXPECT_EQ((Transformation{kOpMulVar, 4, 1, 2}), rig.cards.entry(4));
    EXPECT_EQ(test::Entry(kOpMoveInput, 5, 4), rig.cards.entry(5));
    const Screen* again = rig.shownWhen(6, "Entry 4 not taken: ");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(std::string("Entry 4 not taken: ") + c.reason, again->rowTextTrimmed(6));
    EXPECT_EQ("Old variable #  (0 - terminates the selection) :", again->rowTextTrimmed(7));
  }
}

TEST(DesignDialogueTest, CountsBeyondTheStorageAreAskedAgain) {
  Answers a;
  // The value just below the range, the one just above it, and then a good answer.
  a.NVAL = "0\r51\r4";
  // 40 is one above the limit, and a total of 0 is refused as well, since a model needs at least
  // one independent variable.
  a.total = "40\r-1\r0\r3";
  a.NCONS = "13\r1";
  a.constants = "0.5\r";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  EXPECT_EQ(4, rig.cards.NVAL);
  EXPECT_EQ(4, rig.cards.NV);
  EXPECT_EQ(1, rig.cards.NCONS);
  EXPECT_DOUBLE_EQ(0.5, rig.cards.K(1));
  const std::string& t = rig.terminal.transcript();
  EXPECT_NE(std::string::npos, t.find("The number of values must lie between 1 and 50."));
  EXPECT_NE(std::string::npos, t.find("The total must lie between 1 and 39."));
  EXPECT_NE(std::string::npos, t.find("The number of constants must lie between 0 and 12."));
}

// The largest counts the storage holds are taken at once: 50 values, 12
// constants.
TEST(DesignDialogueTest, TheLargestCountsAreTaken) {
  Answers a;
  a.NVAL = "50";
  a.NCONS = "12";
  // All twelve may stand on one line, so one Enter is enough.
  a.constants = "1 2 3 4 5 6 7 8 9 10 11 12\r";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  EXPECT_EQ(50, rig.cards.NVAL);
  EXPECT_EQ(12, rig.cards.NCONS);
  for (int k = 1; k <= 12; ++k) EXPECT_DOUBLE_EQ(k, rig.cards.K(k)) << k;
  // The range messages share the words "must lie", so their absence shows that no count was
  // refused.
  EXPECT_EQ(std::string::npos, rig.terminal.transcript().find("must lie"));
}

// A total naming a variable that no entry computes, or fewer constants than
// the entries use, is asked again: the model the dialogue returns can run.
TEST(DesignDialogueTest, TotalAndConstantsMustCoverWhatTheEntriesUse) {
  Answers a;
  a.positions = {"1", "2", "0", "3"};   // X1 and X2 from the record, Y from 3
  a.entries = {{"1", "4", "*K", "2"}};  // X4 = X1 * K2; nothing computes X3
  // A total of 3 fails for the same reason as 4, since X1 to X3 would have to exist and X3 does
  // not. Having computed X4 does not help across the gap.
  a.total = "4\r3\r2";                  // X3 missing: 2 is the most
  a.NCONS = "1\r2";                     // K2 is used: 2 is the least
  a.constants = "0.5 1.5\r";
  DialogueRig rig(Keys(a));
  RunDialogue(rig);
  // X1, X2 and Y, which becomes variable 3 although it was the missing number a moment ago. X4
  // stays outside the model.
  EXPECT_EQ(3, rig.cards.NV);
  EXPECT_EQ(test::Entry(kOpMoveInput, 3, 3), rig.cards.entry(4));
  EXPECT_EQ(2, rig.cards.NCONS);
  EXPECT_DOUBLE_EQ(1.5, rig.cards.K(2));
  // An empty result means that the check found nothing to object to, so what the dialogue accepts
  // and what the check accepts agree here.
  EXPECT_EQ(std::nullopt, CheckControlCards(rig.cards));
  const std::string& t = rig.terminal.transcript();
  // The reason appears twice with the refused 3 in between, so the second refusal gives the same
  // range as the first.
  EXPECT_NE(std::string::npos,
            t.find("No entry computes X3, so the total must lie between 1 and 2.\r\n"
                   "Total number of independent variables in the model :  3\r\n"
                   "No entry computes X3, so the total must lie between 1 and 2."))
      << t;
  // The least count is the highest constant in use, not the number of different ones: K2 alone
  // already requires 2.
  EXPECT_NE(std::string::npos,
            t.find("Enter no. of constants :   1\r\n"
                   "An entry uses K2, so the number must lie between 2 and 12.\r\n"
                   "Enter no. of constants :   2"))
      << t;
}

}  // namespace
}  // namespace regstep::test
