// Number answers typed by a person: a token that is not the number asked is
// named in one line and typed again, under the prompt written anew; piped
// keys stop with the invalid-number error; an answer without slips reads and
// shows the same either way. And the program's own messages as lines that
// fit the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "console/console.hpp"
#include "support/console_rig.hpp"

namespace regstep {
namespace {

// Checks how an answer of one or more numbers recovers from a slip, by comparing the values
// returned and the rows shown. The flag given here decides the path: from a person, a bad token is
// named in a message line and the answer is read again, while piped keys end in a RuntimeError.
// The prompt has to be set through the console before the answer is asked, because the console
// repeats it after a slip. The wrapping of long messages is checked apart, without a console.
struct Rig : test::ConsoleRig {
  Rig(std::string keys, bool fromPerson) : ConsoleRig(std::move(keys)) {
    console.setKeysFromPerson(fromPerson);
  }
  // Rows come back trimmed and from row 1 down, so a prompt with nothing typed after it reads "N
  // :" and untouched rows are empty strings.
  std::vector<std::string> rows(int count) const {
    std::vector<std::string> shown;
    for (int r = 1; r <= count; ++r) shown.push_back(screen.rowTextTrimmed(r));
    return shown;
  }
};

enum class Kind { kIntegers, kReals };

struct SlipCase {
  const char* name;
  std::string keys;
  Kind kind;
  int count;
  // Doubles serve both kinds, since a double holds each 16-bit integer exactly.
  std::vector<double> values;
  std::vector<std::string> rows;  // screen rows 1.. after the answer
};

std::vector<double> Answer(Rig& rig, Kind kind, int count) {
  if (kind == Kind::kReals) return rig.console.answerReals(count);
  const std::vector<int16_t> whole = rig.console.answerIntegers(count);
  return std::vector<double>(whole.begin(), whole.end());
}

// Used where the whole answer is repeated. A slip on a later line of a long answer ends in "Type
// the line again." instead.
const std::string kAgain = " Type the answer again.";

class PersonSlip : public testing::TestWithParam<SlipCase> {};

TEST_P(PersonSlip, IsNamedAndTypedAgainUnderThePrompt) {
  const SlipCase& c = GetParam();
  Rig rig(c.keys, true);
  rig.console.prompt("N :  ");
  EXPECT_EQ(Answer(rig, c.kind, c.count), c.values);
  // One row more than the case lists is compared and must be empty, so a surplus message or a
  // third prompt fails the test.
  EXPECT_EQ(rig.rows(static_cast<int>(c.rows.size()) + 1), [&] {
    std::vector<std::string> rows = c.rows;
    rows.push_back("");
    return rows;
  }());
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
}

// In SecondOfTwo the good 3 is thrown away with the bad x, and both numbers are typed anew. In
// LaterLineOnly the finished line "1 2" is kept, so only the second line is repeated, with no
// prompt before it. A cut word shows four dots: three for the cut and the full stop of the
// sentence. kAgain has to stay defined above this table, which copies it while it is being
// initialised.
const SlipCase kSlips[] = {
    {"Letter",
     "q\r5\r",
     Kind::kIntegers,
     1,
     {5},
     {"N :  q", " Not a number: q." + kAgain, "N :  5"}},
    {"TooLarge",
     "40000\r-32768\r",
     Kind::kIntegers,
     1,
     {-32768},
     {"N :  40000", " Out of range (-32768 to 32767): 40000." + kAgain, "N :  -32768"}},
    {"NotWhole",
     "1.5\r2\r",
     Kind::kIntegers,
     1,
     {2},
     {"N :  1.5", " Not a whole number: 1.5." + kAgain, "N :  2"}},
    {"DecimalComma",
     "3,5\r3.5\r",
     Kind::kReals,
     1,
     {3.5},
     {"N :  3,5", " Not a number: 3,5." + kAgain, "N :  3.5"}},
    {"SecondOfTwo",
     "3 x\r4 5\r",
     Kind::kIntegers,
     2,
     {4, 5},
     {"N :  3 x", " Not a number: x." + kAgain, "N :  4 5"}},
    {"LaterLineOnly",
     "1 2\r3 4,5\r3 4.5\r",
     Kind::kReals,
     4,
     {1, 2, 3, 4.5},
     {"N :  1 2", "3 4,5", " Not a number: 4,5. Type the line again.", "3 4.5"}},
    {"TwoSlips",
     "a\rb\r7\r",
     Kind::kIntegers,
     1,
     {7},
     {"N :  a", " Not a number: a." + kAgain, "N :  b", " Not a number: b." + kAgain, "N :  7"}},
    {"LongWordIsCut",
     "abcdefghijklmnopqrstuvwxyz\r1\r",
     Kind::kIntegers,
     1,
     {1},
     {"N :  abcdefghijklmnopqrstuvwxyz", " Not a number: abcdefghijklmnopq...." + kAgain,
      "N :  1"}},
    // Twenty characters are shown whole; from twenty-one the first seventeen
    // and "...", twenty in all.
    {"TwentyCharsShownWhole",
     "abcdefghijklmnopqrst\r1\r",
     Kind::kIntegers,
     1,
     {1},
     {"N :  abcdefghijklmnopqrst", " Not a number: abcdefghijklmnopqrst." + kAgain, "N :  1"}},
    {"TwentyOneCharsCut",
     "abcdefghijklmnopqrstu\r1\r",
     Kind::kIntegers,
     1,
     {1},
     {"N :  abcdefghijklmnopqrstu", " Not a number: abcdefghijklmnopq...." + kAgain, "N :  1"}},
    {"HighBytesShownAsQuestionMarks",
     "\xe9t\xe9\r1\r",
     Kind::kIntegers,
     1,
     {1},
     {"N :  \xe9t\xe9", " Not a number: ?t?." + kAgain, "N :  1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PersonSlip, testing::ValuesIn(kSlips),
                         [](const testing::TestParamInfo<SlipCase>& info) {
                           // The name becomes part of the test's name, where GoogleTest allows
                           // only letters, digits and underscores, each name once; hence no blanks
                           // in the table's names.
                           return std::string(info.param.name);
                         });

// Two numbers are asked for, yet "40000" alone must fail at once instead of waiting for the
// second. In the first case the good line behind the slip does not rescue the answer.
TEST(PipedSlip, StopsWithTheInvalidNumberError) {
  for (const std::string keys : {"q\r5\r", "40000\r", "1.5\r", "3 x\r"}) {
    Rig rig(keys, false);
    try {
      rig.console.answerIntegers(2);
      ADD_FAILURE() << keys << " was taken";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), kInvalidNumber) << keys;
    }
  }
}

// 3 comes from the second line and 4 from the fourth, past the empty ones. The 5 and 6 are dropped
// when the first answer is complete, so the next answer is 7.
TEST(NumberAnswerWithoutSlip, ReadsAndShowsTheSameFromAPersonAndAPipe) {
  const std::string keys = "\r 3\r\r4 5 6\r7\r";
  std::vector<std::vector<double>> got;
  std::vector<std::string> shown;
  for (const bool person : {false, true}) {
    Rig rig(keys, person);
    rig.console.prompt("N :  ");
    got.push_back(rig.console.answerReals(2));
    got.push_back(Answer(rig, Kind::kIntegers, 1));
    shown.push_back(rig.terminal.transcript() + rig.screen.transcript());
  }
  EXPECT_EQ(got[0], (std::vector<double>{3, 4}));
  EXPECT_EQ(got[1], (std::vector<double>{7}));
  // Entries 0 and 1 come from the piped run, 2 and 3 from the person's.
  EXPECT_EQ(got[2], got[0]);
  EXPECT_EQ(got[3], got[1]);
  EXPECT_EQ(shown[0], shown[1]);
}

TEST(PromptAgain, StandsAtItsColumnAndAfterItsLineEnd) {
  Rig at("x\r12\r", true);
  // The slip stands on row 3 and its message on row 4, so the second prompt goes to row 5: the
  // column is kept, the row is not, and the slip stays readable.
  at.console.promptAt(8, 3, "Count :  ");
  EXPECT_EQ(at.console.answerInteger(), 12);
  EXPECT_EQ(at.rows(6),
            (std::vector<std::string>{"", "", "       Count :  x", " Not a number: x." + kAgain,
                                      "       Count :  12", ""}));

  Rig line("1 y\r1 2\r", true);
  // This prompt ends its own line, so the answer is typed below it, and the repeat must put the
  // new answer on a fresh row in the same way.
  line.console.promptLine("Enter both :");
  EXPECT_EQ(line.console.answerReals(2), (std::vector<double>{1, 2}));
  EXPECT_EQ(line.rows(5),
            (std::vector<std::string>{"Enter both :", "1 y", " Not a number: y." + kAgain,
                                      "Enter both :", "1 2"}));
}

TEST(PromptAgain, AnAnswerWithoutAPromptGetsTheLineAlone) {
  // A prompt answered by a key is no prompt of the number answer after it.
  Rig rig("kz\r4\r", true);
  rig.console.write("Key :  ");
  rig.console.prompt("Press :  ");
  // Takes the 'k', unechoed, and with it uses up the prompt. The slip "z" is therefore followed by
  // its message and a bare line for the 4.
  rig.console.keyAnswer();
  rig.console.writeLine();
  EXPECT_EQ(rig.console.answerInteger(), 4);
  EXPECT_EQ(rig.rows(4),
            (std::vector<std::string>{"Key :  Press :", "z", " Not a number: z." + kAgain, "4"}));
}

TEST(KeptRestOfLine, AnswersTheNextPromptAndIsTypedAgainUnderIt) {
  // "5 2 x": 5 answers the first prompt; the rest goes on to the second,
  // whose slip asks the second answer again under its own prompt.
  Rig rig("5 2 x\r2 3\r", true);
  rig.console.prompt("First :  ");
  // kKeep leaves " 2 x" waiting for the next answer. The window is cleared in between, which must
  // not lose it.
  EXPECT_EQ(rig.console.answerInteger(Console::RestOfLine::kKeep), 5);
  rig.console.clearWindow();
  rig.console.prompt("Two :  ");
  // The first try uses the kept 2 and stops at x. Nothing was typed under this prompt, so row 1
  // shows it alone and the message starts on row 2.
  EXPECT_EQ(rig.console.answerIntegers(2), (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(rig.rows(4),
            (std::vector<std::string>{"Two :", " Not a number: x." + kAgain, "Two :  2 3", ""}));
}

// The limit is one less than the 80 columns because a character in the last column already moves
// the cursor to the next row, and a line end after it would leave an empty row.
TEST(MessageLines, SplitAtAWordWithinSeventyNineColumns) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string words79 = std::string(70, 'a') + " bbbbbbbb";  // 79 characters
  // The blank at a split is dropped: 79 characters and a "c" make 80, so the last word moves down
  // whole. In the colon case "no regression" would still fit, ending at 77, but the break after
  // the colon at 63 wins. The colon of "Note:" comes too early, so that text breaks at the last
  // blank that fits. A leading blank is repeated on the second line, and a word of 100 is cut into
  // 79 and 21.
  const Case cases[] = {
      {"a line that fits", words79, {words79}},
      {"the last word goes down", words79 + "c", {std::string(70, 'a'), "bbbbbbbbc"}},
      {"after a late colon",
       "Observation 4, transformation 4 (LOG) takes the logarithm of 0: no regression is "
       "possible.",
       {"Observation 4, transformation 4 (LOG) takes the logarithm of 0:",
        "no regression is possible."}},
      {"an early colon is no place to split",
       "Note: " + std::string(60, 'x') + " and some more words here",
       {"Note: " + std::string(60, 'x') + " and some", "more words here"}},
      {"the indent is kept",
       " " + std::string(75, 'r') + " end of it",
       {" " + std::string(75, 'r'), " end of it"}},
      {"a word longer than a line is cut",
       std::string(100, 'z'),
       {std::string(79, 'z'), std::string(21, 'z')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageLines(c.text), c.lines) << c.name;
    for (const std::string& line : MessageLines(c.text)) EXPECT_LE(line.size(), 79u) << c.name;
  }
}

}  // namespace
}  // namespace regstep
