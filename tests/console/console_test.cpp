// The console idioms: single-key answers, yes/no defaults, typed lines with
// echo and Backspace, number answers across typed lines, report lines and
// their printer copy.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/runtime_error.hpp"
#include "support/console_rig.hpp"

namespace regstep {
namespace {

using namespace std::string_literals;
using test::MemoryPrinter;
using test::ScriptedTerminal;

// A console over a fresh screen, keys from a script.
struct Rig : test::ConsoleRig {
  using ConsoleRig::ConsoleRig;
  // Everything written: what the terminal took at each show, then the rest.
  std::string text() const { return terminal.transcript() + screen.transcript(); }
};

// F1 as the console reports it: 0, then the scan code 59 (';').
const std::string kF1 = "\0;"s;
// Left arrow: 0, then 75, which is also the code of 'K'.
const std::string kLeft = "\0K"s;

// An extended key is two codes, 0 and a scan code, and both must be consumed: were only the 0
// skipped, the ';' of F1 or the 'K' of Left arrow would pass for the answer.
TEST(KeyAnswer, TheSpaceBarIsIgnoredAndTheNextKeyIsTakenAtOnce) {
  struct Case {
    std::string keys;
    char answer;
    size_t left;
  };
  // In the sixth case seven codes go in, two blanks, two extended pairs and 'q', and only 'q'
  // comes back. In the last case the key is the digit '0' (code 48), not the code 0 that opens an
  // extended key, so it answers at once and the F1 pair stays unread.
  const Case cases[] = {
      {"a", 'a', 0},       {"   x", 'x', 0},    {"\r", '\r', 0},
      {"ab", 'a', 1},      {kF1 + "5", '5', 0}, {" " + kLeft + " " + kF1 + "q", 'q', 0},
      {"0" + kF1, '0', 2},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    EXPECT_EQ(rig.console.keyAnswer(), c.answer) << c.keys;
    EXPECT_EQ(rig.terminal.keysLeft(), c.left) << c.keys;
  }
}

TEST(KeyAnswer, NothingIsEchoed) {
  Rig rig("  y");
  rig.console.keyAnswer();
  EXPECT_EQ(rig.screen.rowTextTrimmed(1), "");
  // The trimmed row cannot show an echoed blank, since it would be trimmed away; the transcript
  // would hold it.
  EXPECT_EQ(rig.text(), "");
}

// The blank is skipped inside the loop that shows and reads, so two keys mean two shows. The
// prompt still appears once in the transcript, because the second show has no new text to hand
// over.
TEST(KeyAnswer, TheScreenIsShownBeforeEachKeyRead) {
  Rig rig(" a");
  rig.console.write("Prompt ");
  rig.console.keyAnswer();
  ASSERT_EQ(rig.terminal.screens().size(), 2u);
  EXPECT_EQ(rig.terminal.screens()[0].rowTextTrimmed(1), "Prompt");
  EXPECT_EQ(rig.terminal.transcript(), "Prompt ");
}

// The choice is the key code minus 48 with no range check: '/' (47) gives -1 and 'a' (97) gives
// 49. Callers of the form without a list must expect values that are no menu entry.
TEST(MenuChoice, IsTheDigitValueOfTheKey) {
  const std::pair<std::string, int> cases[] = {{"1", 1}, {"4", 4},  {" 9", 9},
                                               {"0", 0}, {"/", -1}, {"a", 'a' - '0'}};
  for (const auto& [keys, choice] : cases) {
    Rig rig(keys);
    EXPECT_EQ(rig.console.menuChoice(), choice) << keys;
  }
}

// With a list, unlisted keys are dropped without a word: 'x' gives 72, then 9, 0 and -1 are passed
// over, the blank and F1 never count, and '2' is taken. The '1' behind it must stay for the next
// question.
TEST(MenuChoice, AListedMenuWaitsForOneOfItsEntries) {
  Rig rig("x9 0/" + kF1 + "2" + "1");
  EXPECT_EQ(rig.console.menuChoice({1, 2}), 2);
  EXPECT_EQ(rig.terminal.keysLeft(), 1u);
}

// Either case of the letter counts. Enter, Escape and other keys fall to the default instead of
// asking again, so a stray key can only give the answer "no".
TEST(YesNo, DefaultNoIsYesOnlyForY) {
  const std::pair<std::string, bool> cases[] = {
      {"y", true},  {"Y", true},  {"  y", true}, {"n", false},      {"N", false},    {"\r", false},
      {"x", false}, {"1", false}, {"j", false},  {kF1 + "Y", true}, {"\x1b", false},
  };
  for (const auto& [keys, yes] : cases) {
    Rig rig(keys);
    EXPECT_EQ(rig.console.askYesDefaultNo(), yes) << keys;
  }
}

// The mirror of the test above: here Enter, Escape and a stray key all mean yes, so a caller picks
// the form whose default does no harm.
TEST(YesNo, DefaultYesIsNoOnlyForN) {
  const std::pair<std::string, bool> cases[] = {
      {"n", false}, {"N", false}, {"  N", false}, {"y", true},        {"Y", true},
      {"\r", true}, {"x", true},  {"0", true},    {kF1 + "n", false}, {"\x1b", true},
  };
  for (const auto& [keys, yes] : cases) {
    Rig rig(keys);
    EXPECT_EQ(rig.console.askYesDefaultYes(), yes) << keys;
  }
}

// Blanks and F1 do not end the wait; 'z' does, and 'q' is left for whoever reads next.
TEST(WaitForKey, TakesOneKeyPastBlanksAndExtendedKeys) {
  Rig rig("  " + kF1 + "zq");
  rig.console.waitForKey();
  EXPECT_EQ(rig.terminal.keysLeft(), 1u);
}

// Enter ends the line without becoming part of the result, and its echo is CR LF, which puts the
// cursor at column 1 of row 2. The 'x' typed ahead is not touched.
TEST(TypedLine, IsEchoedAndEnterMovesToTheNextLine) {
  Rig rig("Hello world\rx");
  rig.console.write("Name :  ");
  EXPECT_EQ(rig.console.readTypedLine(), "Hello world");
  EXPECT_EQ(rig.screen.rowTextTrimmed(1), "Name :  Hello world");
  EXPECT_EQ(rig.screen.cursorColumn(), 1);
  EXPECT_EQ(rig.screen.cursorRow(), 2);
  EXPECT_EQ(rig.text(), "Name :  Hello world\r\n");
  EXPECT_EQ(rig.terminal.keysLeft(), 1u);
}

// Each case compares the returned line with the row on the screen, because the two are kept in
// step by hand: the user must get exactly the text that is shown.
TEST(TypedLine, KeysThatAreNoCharacters) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string row;  // row 1 after Enter, trimmed
  };
  // In the path case nine Backspaces remove the nine characters of "some/path". Were the Ctrl-Z
  // stored, one Backspace would go to it and an 's' would remain in front of "my.txt". With Left
  // arrow between 'a' and 'b', a 'K' in the result would mean that its second code was taken as a
  // letter.
  const Case cases[] = {
      {"Backspace deletes the last character", "ab\bc\r", "ac", "ac"},
      {"Backspace at the line start does nothing", "\b\bq\r", "q", "q"},
      {"Backspace over everything", "abc\b\b\b\r", "", ""},
      {"Delete works as Backspace", "ab\x7f\r", "a", "a"},
      {"extended keys are passed over whole", "a" + kLeft + "b" + kF1 + "\r", "ab", "ab"},
      {"control keys are ignored", "a\x01\x1b\tb\r", "ab", "ab"},
      {"Ctrl-Z is no character", "1\x1a\r", "1", "1"},
      {"Ctrl-Z then Backspace erases what is seen",
       "some/path\x1a" + std::string(9, '\b') + "my.txt\r", "my.txt", "my.txt"},
      {"the bell and Escape are no characters",
       "a\x07\x1b"
       "b\r",
       "ab", "ab"},
      {"an empty line", "\r", "", ""},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    EXPECT_EQ(rig.console.readTypedLine(), c.line) << c.name;
    EXPECT_EQ(rig.screen.rowTextTrimmed(1), c.row) << c.name;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.name;
  }
}

// Keys as a POSIX terminal sends them: a character beyond ASCII is the
// keys of its UTF-8 bytes.
class Utf8Terminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  // Tells the console that one character may be several keys, which changes how much a Backspace
  // removes.
  bool keysAreUtf8() const override { return true; }
};

// Backspace erases the character the user typed, all of its bytes (and their
// echoes), so the name opened is the one seen; keys that are one byte a
// character (a Windows code page) are erased a byte at a time.
TEST(TypedLine, BackspaceErasesAWholeUtf8Character) {
  struct Case {
    const char* name;
    std::string keys;
    bool utf8;
    std::string line;
  };
  // A whole sequence goes only if its lead byte is followed by exactly the bytes it calls for. E2
  // announces three bytes, so after E2 82 a Backspace takes 82 alone and E2 stays; a stray A4
  // after 'a' goes alone and must not take the 'a' with it. The code page case removes A3 and
  // keeps E4.
  const Case cases[] = {
      {"two bytes", "d\xC3\xA4\xC3\xA4\bt\xC3\xA4.dat\r", true, "d\xC3\xA4t\xC3\xA4.dat"},
      {"three bytes", "a\xE2\x82\xAC\bb\r", true, "ab"},
      {"four bytes", "a\xF0\x9F\x98\x80\bb\r", true, "ab"},
      {"two in a row", "\xC3\xA4\xC3\xB6\b\b\r", true, ""},
      {"a stray continuation byte alone", "a\xA4\bb\r", true, "ab"},
      {"a lead byte without its rest", "a\xC3\bb\r", true, "ab"},
      {"a sequence cut short", "a\xE2\x82\bb\r", true,
       "a\xE2"
       "b"},
      {"code page bytes one by one", "\xE4\xA3\b\r", false, "\xE4"},
  };
  for (const Case& c : cases) {
    Screen screen;
    std::unique_ptr<ScriptedTerminal> terminal = c.utf8
                                                     ? std::make_unique<Utf8Terminal>(c.keys)
                                                     : std::make_unique<ScriptedTerminal>(c.keys);
    MemoryPrinter printer;
    // The console writes to this very screen, which is read back below, so the screen, terminal
    // and printer are declared first and outlive it.
    Console console{screen, *terminal, printer};
    EXPECT_EQ(console.readTypedLine(), c.line) << c.name;
    // One cell was echoed per byte; as many are left as the line holds.
    EXPECT_EQ(screen.rowTextTrimmed(1).size(), c.line.size()) << c.name;
  }
}

// The first Backspace removes 'x'; the other two find an empty line and must not move the cursor,
// or 'z' would overwrite the prompt.
TEST(TypedLine, BackspaceNeverErasesThePrompt) {
  Rig rig("x\b\b\bz\r");
  rig.console.write("N :  ");
  EXPECT_EQ(rig.console.readTypedLine(), "z");
  EXPECT_EQ(rig.screen.rowTextTrimmed(1), "N :  z");
}

// After the Backspace the line holds 125 characters, 'b' fills it to 126 again and 'c' is refused.
// Enter is still taken when the line is full.
TEST(TypedLine, AtMost126CharactersAreTaken) {
  Rig rig(std::string(130, 'a') + "\b" + "bc\r");
  const std::string line = rig.console.readTypedLine();
  // 126 taken, four ignored; Backspace makes room for one more.
  EXPECT_EQ(line, std::string(125, 'a') + "b");
  EXPECT_EQ(rig.screen.rowText(1), std::string(80, 'a'));
  // Refused keys are not echoed either: 80 cells in row 1 and 46 in row 2 make the 126 taken.
  EXPECT_EQ(rig.screen.rowTextTrimmed(2), std::string(45, 'a') + "b");
}

// 'a' lands in column 79, 'b' in column 80 and 'c' in column 1 of row 2. The screen's own
// backspace stops at the first column, so erasing 'b' needs a step back to the end of the row
// above.
TEST(TypedLine, BackspaceErasesAnEchoThatWrappedToTheNextRow) {
  Rig rig("abc\b\b\r");
  rig.console.write(std::string(78, '-'));
  EXPECT_EQ(rig.console.readTypedLine(), "a");
  EXPECT_EQ(rig.screen.rowText(1), std::string(78, '-') + "a ");
  EXPECT_EQ(rig.screen.rowTextTrimmed(2), "");
  // After the erasing the cursor is back in row 1, and Enter brings it down to row 2.
  EXPECT_EQ(rig.screen.cursorRow(), 2);
}

// Blanks at both ends are kept; a caller that wants them gone has to trim.
TEST(TextLine, IsTheWholeTypedLine) {
  Rig rig("  My model, 1991  \r");
  EXPECT_EQ(rig.console.readTextLine(), "  My model, 1991  ");
}

TEST(TextLine, TakesNoCtrlZ) {
  Rig rig(
      "abc\x1a"
      "def\r");
  EXPECT_EQ(rig.console.readTextLine(), "abcdef");
  EXPECT_EQ(rig.screen.rowTextTrimmed(1), "abcdef");
}

TEST(NumberAnswer, TwoNumbersOnOneLineOrTwo) {
  struct Case {
    const char* name;
    std::string keys;
    int first, second;
  };
  // In the fourth case the empty and blank lines give no number and no error, they only make the
  // console read another line. In the last one Backspace turns "38" into "3" before the line is
  // split.
  const Case cases[] = {
      {"one line", "3 4\r", 3, 4},
      {"two lines", "3\r4\r", 3, 4},
      {"a third number is discarded", "3 4 5\r", 3, 4},
      {"empty lines only wait for more", "\r\r  \r3\r\r4\r", 3, 4},
      {"tabs and blanks separate", "\t-3 \t +4 \r", -3, 4},
      {"Backspace corrects a number", "38\b 4\r", 3, 4},
  };
  for (const Case& c : cases) {
    // The extra line holds the answer after the pair. It shows that discardRestOfLine drops the 5
    // of "3 4 5" but takes nothing from the next line when the current one is already used up.
    Rig rig(c.keys + "7\r");
    EXPECT_EQ(rig.console.readInteger(), c.first) << c.name;
    EXPECT_EQ(rig.console.readInteger(), c.second) << c.name;
    rig.console.discardRestOfLine();
    // The next answer comes from the next typed line, whatever was left.
    EXPECT_EQ(rig.console.readInteger(), 7) << c.name;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.name;
  }
}

TEST(NumberAnswer, TheTypedNumbersAreEchoed) {
  Rig rig("3 4\r");
  rig.console.write("Enter :  ");
  rig.console.readInteger();
  rig.console.readInteger();
  EXPECT_EQ(rig.screen.rowTextTrimmed(1), "Enter :  3 4");
  EXPECT_EQ(rig.screen.cursorRow(), 2);
}

// With no line typed yet, discarding must return at once; reading a line just to drop it would
// lose the 5.
TEST(NumberAnswer, NoKeyIsReadUntilANumberIsAsked) {
  Rig rig("5\r");
  rig.console.write("x");
  rig.console.discardRestOfLine();
  EXPECT_EQ(rig.terminal.keysLeft(), 2u);
  EXPECT_EQ(rig.console.readInteger(), 5);
}

TEST(NumberAnswer, RealsAreTakenInTheirForms) {
  Rig rig("2.5 -1e2\r.5\r");
  EXPECT_DOUBLE_EQ(rig.console.readReal(), 2.5);
  EXPECT_DOUBLE_EQ(rig.console.readReal(), -100.0);
  EXPECT_DOUBLE_EQ(rig.console.readReal(), 0.5);
}

// The whole token has to form the number. Taking the longest valid start would turn "3,5" into 3
// and "1.2.3" into 1.2 without notice.
TEST(NumberAnswer, AWordIsAnInvalidNumber) {
  for (const std::string keys : {"abc\r", "3,5\r", "1.2.3\r", "4e\r"}) {
    Rig rig(keys);
    try {
      rig.console.readReal();
      ADD_FAILURE() << keys << " was taken as a number";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), kInvalidNumber) << keys;
      EXPECT_NE(error.where().find("keyboard"), std::string::npos) << error.where();
    }
  }
  // A valid real is still no integer: it raises the same code instead of being cut to 1.
  Rig rig("1.5\r");
  try {
    rig.console.readInteger();
    ADD_FAILURE() << "1.5 was taken as an integer";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kInvalidNumber);
  }
}

TEST(NumberAnswer, CtrlZTypedInALineIsNoEndOfInput) {
  // "1 ^Z": the Ctrl-Z is not taken, so the second number is typed next.
  Rig rig("1 \x1a\r8\r");
  EXPECT_EQ(rig.console.readInteger(), 1);
  EXPECT_EQ(rig.console.readInteger(), 8);
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
}

// A line with nothing but blanks left, as after "6  ", counts as done, so the text comes from a
// fresh line and not from an empty remainder. After "12 x" something is left, so discardRestOfLine
// has to come before the text is read.
TEST(NumberAnswer, ATextLineAfterANumberTakesANewLineOnceTheNumberLineIsDone) {
  Rig rig("5\rTitle here\r6  \rSecond\r12 x\rNext\r");
  EXPECT_EQ(rig.console.readInteger(), 5);
  EXPECT_EQ(rig.console.readTextLine(), "Title here");
  EXPECT_EQ(rig.console.readInteger(), 6);
  EXPECT_EQ(rig.console.readTextLine(), "Second");
  EXPECT_EQ(rig.console.readInteger(), 12);
  rig.console.discardRestOfLine();
  EXPECT_EQ(rig.console.readTextLine(), "Next");
}

// The flag decides for each line whether the printer gets it too. A blank line is one space and a
// line end on both, and printerWrite sends its bytes as they are, with no line end and nothing on
// the screen.
TEST(ReportLine, IsCopiedToThePrinterOnlyWhenAsked) {
  Rig rig("");
  rig.console.printLine("With copy", true);
  rig.console.printLine("Screen only", false);
  rig.console.printBlankLine(true);
  rig.console.printBlankLine(false);
  rig.console.printerWrite("\x0f");
  EXPECT_EQ(rig.printer.bytes(), "With copy\r\n \r\n\x0f");
  EXPECT_EQ(rig.screen.rowTextTrimmed(1), "With copy");
  EXPECT_EQ(rig.screen.rowTextTrimmed(2), "Screen only");
  EXPECT_EQ(rig.text(), "With copy\r\nScreen only\r\n \r\n \r\n");
  EXPECT_EQ(rig.screen.cursorRow(), 5);
}

// The arguments are column, then row, so column 8 leaves seven blanks before the text.
TEST(ConsoleOutput, BlankLineGoToAndClear) {
  Rig rig("");
  rig.console.writeLine("first");
  rig.console.blankLine();
  rig.console.write("third");
  EXPECT_EQ(rig.screen.rowText(2).substr(0, 2), "  ");
  EXPECT_EQ(rig.text(), "first\r\n \r\nthird");
  rig.console.writeAt(8, 4, "SELECT :");
  EXPECT_EQ(rig.screen.rowTextTrimmed(4), "       SELECT :");
  // The colours are set before clearing because clearWindow paints with the current ones: a cell
  // that never held text ends up as 14 on 2.
  rig.console.setBackground(2);
  rig.console.setTextColour(14);
  rig.console.clearWindow();
  EXPECT_EQ(rig.screen.rowTextTrimmed(4), "");
  EXPECT_EQ(rig.screen.cell(40, 12), (Cell{' ', 14, 2, false}));
  EXPECT_EQ(rig.screen.cursorRow(), 1);
}

}  // namespace
}  // namespace regstep
