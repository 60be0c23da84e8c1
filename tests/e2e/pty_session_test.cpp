// The built program on a pseudo-terminal: the menu drawn, Ctrl-Z as a key,
// a typing slip asked again, and the terminal's mode and modes handed back
// on every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

TEST(PtySession, EndOfJobLeavesTheMenuOnScreenAndTheTerminalAsFound) {
  test::TempDir dir;
  test::PrepareFolder(dir);
  PtyRun run(dir.path());
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  EXPECT_EQ(run.screen().rowText(4), "       SELECT :");
  EXPECT_EQ(run.screen().rowText(6), "          1 - Regression analysis");
  EXPECT_EQ(run.screen().cursorRow(), 9);
  // Columns count from 1: the last menu line is 24 characters long, so the cursor rests just after
  // it.
  EXPECT_EQ(run.screen().cursorColumn(), 25);
  run.send("4");
  EXPECT_EQ(run.waitForExit(), 0);
  ExpectHandedBack(run, "End of Job");
  // The screen is not cleared; the shell's prompt goes below the menu.
  EXPECT_EQ(run.screen().rowText(9), "          4 - End of Job");
  EXPECT_EQ(run.screen().cursorRow(), 10);
  EXPECT_EQ(run.screen().cursorColumn(), 1);
}

TEST(PtySession, CtrlZIsAKeyNotASuspend) {
  test::TempDir dir;
  test::PrepareFolder(dir);
  PtyRun run(dir.path());
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  // Byte 0x1a is the usual suspend character, which the terminal driver keeps from the program
  // while signal keys are enabled.
  run.send("\x1a");  // passed over by the menu, which waits for a listed key
  run.send("4");
  EXPECT_EQ(run.waitForExit(), 0);
  ExpectHandedBack(run, "Ctrl-Z");
}

TEST(PtySession, ASlipAtANumberPromptIsAskedAgainAndTheJobGoesOn) {
  test::TempDir dir;
  test::PrepareFolder(dir, test::Crlf({"1 2", "3 4", "-2 0"}));
  PtyRun run(dir.path());
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  // Data correction, one record, no printing.
  run.send("22nn");
  ASSERT_TRUE(run.waitForText("no. of data/line :"));
  run.send("q\r");
  ASSERT_TRUE(run.waitForText("Type the answer again."));
  const std::string prompt = " Enter record no. to be corrected and no. of data/line : ";
  // The emulator's rows end at their last character.
  EXPECT_EQ(run.screen().rowText(1), prompt + "q");
  EXPECT_EQ(run.screen().rowText(2), " Not a number: q. Type the answer again.");
  // The prompt's final blank is missing from rowText, so it is added back; row 1 needs no such
  // help because the q follows the blank.
  EXPECT_EQ(run.screen().rowText(3) + " ", prompt);
  EXPECT_EQ(run.screen().cursorRow(), 3);
  // The prompt has 57 characters, so column 58 proves that its final blank was printed too.
  EXPECT_EQ(run.screen().cursorColumn(), static_cast<int>(prompt.size()) + 1);
  // The first answer picks record 2 with two values per line, the second replaces its 3 and 4 with
  // 9 and 8.
  run.send("2 2\r9 8\r");
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  run.send("4");
  EXPECT_EQ(run.waitForExit(), 0);
  ExpectHandedBack(run, "slip");
  const auto field = [](const std::string& text) {
    // Pads on the left to 20 columns: "9.0000" gets 14 blanks. The text must not exceed 20
    // characters, or the unsigned count wraps.
    return std::string(20 - text.size(), ' ') + text;
  };
  // Record 1 keeps its original spelling, while the corrected record and the closing one come out
  // in 20-column fields.
  EXPECT_EQ(dir.read("spare.dat"), test::Crlf({"1 2", field("9.0000") + field("8.0000"),
                                               field("-2.0000") + field("0.0000")}));
}

TEST(PtySession, AKorvalCfgOfBlackOnBlackIsDrawnReadable) {
  test::TempDir dir;
  test::PrepareFolder(dir);
  dir.write("korval.cfg", test::ConfigBytes("", "", 0, 0, 15, 1));
  PtyRun run(dir.path());
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  // The arguments are column, then row: seven blanks precede SELECT on row 4, so its S is in
  // column 8.
  const auto& cell = run.screen().cell(8, 4);
  EXPECT_EQ(cell.ch, 'S');
  // White text (SGR 37) on a black background (SGR 40), never black on black.
  EXPECT_EQ(cell.fg, 37);
  EXPECT_EQ(cell.bg, 40);
  run.send("4");
  EXPECT_EQ(run.waitForExit(), 0);
  ExpectHandedBack(run, "black on black");
}

TEST(PtySession, SignalsEndTheProgramAndHandTheTerminalBack) {
  struct Case {
    const char* name;
    int signalNumber;
    bool byKey;  // Ctrl-C typed on the terminal
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
      {"Ctrl-C", SIGINT, true},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::PrepareFolder(dir);
    PtyRun run(dir.path());
    ASSERT_TRUE(run.waitForText("4 - End of Job")) << c.name;
    // Ctrl-C goes in as a typed byte and so tests the terminal's input path, whereas the other
    // signals are sent straight to the process.
    if (c.byKey)
      run.send("\x03");
    else
      run.signal(c.signalNumber);
    // A negative status means that the signal itself ended the process; a handler that cleaned up
    // and then called exit would give a positive one.
    EXPECT_EQ(run.waitForExit(), -c.signalNumber) << c.name;
    ExpectHandedBack(run, c.name);
  }
}

TEST(PtySession, RunTimeErrorsAreShownOnTheScreenAndTheTerminalHandedBack) {
  struct Case {
    const char* name;
    bool printerIsAFolder;
    int status;
    std::string line;  // its start
  };
  const Case cases[] = {
      {"korval.cfg missing", false, 2, "Runtime error 2 at "},
      {"printer cannot be opened", true, 5, "Runtime error 5 at open printer LPT1."},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::PrepareFolder(dir);
    if (c.printerIsAFolder)
      std::filesystem::create_directory(dir.file("LPT1"));
    else
      std::filesystem::remove(dir.file("korval.cfg"));
    PtyRun run(dir.path());
    // No menu is awaited, since the program ends by itself in both cases.
    EXPECT_EQ(run.waitForExit(), c.status) << c.name;
    EXPECT_TRUE(run.screenHolds(c.line)) << c.name;
    ExpectHandedBack(run, c.name);
  }
}

}  // namespace
}  // namespace regstep::e2e
