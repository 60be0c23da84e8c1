// The built program with piped keys: plain text out, exit statuses of End of
// Job, a missing configuration, keys that run out and a printer that cannot open.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

// Runs the program once per case in its own temporary folder through RunPiped, then checks the
// captured status, stdout and stderr. All keys are written up front and stdin then closes, so a
// script that stops short of End of Job meets end of input at its next keyboard read. kMainMenu is
// matched against the tail of stdout, because prompts, listings or earlier menus may come before
// it.
const char kMainMenu[] =
    "SELECT :\n"
    " \n"
    "          1 - Regression analysis\n"
    "          2 - Data correction\n"
    "          3 - Configuration\n"
    "          4 - End of Job\n";

// Drops one final newline, then keeps what follows the last newline left: "a\nb\n" gives "b". When
// none is left, rfind returns npos and npos + 1 wraps to 0, so the whole text is returned.
std::string LastLine(const std::string& text) {
  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  return body.substr(body.rfind('\n') + 1);
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test must come first: with a tail longer than the text the unsigned subtraction would
  // wrap and compare would throw.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(PipedSession, EndOfJobAtTheFirstMenuPrintsThePlainMenu) {
  test::TempDir dir;
  test::PrepareFolder(dir);
  const PipedRun run = RunPiped(dir.path(), "4");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(EndsWith(run.out, kMainMenu)) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no escape sequence in plain output";
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << "LF line ends only";
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(dir.exists("LPT1")) << "the printer is opened at start-up";
  EXPECT_EQ(dir.read("LPT1"), "");
}

TEST(PipedSession, KeysWithCrLfLineEndsAreOneEnterEach) {
  // Space bars and line ends at a menu are passed over; "4" ends the job.
  test::TempDir dir;
  test::PrepareFolder(dir);
  const PipedRun run = RunPiped(dir.path(), " \r\n4\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(EndsWith(run.out, kMainMenu)) << run.out;
}

TEST(PipedSession, FailuresEndWithTheRunTimeErrorLineAndItsNumber) {
  struct Case {
    const char* name;
    bool withConfiguration;
    bool printerIsAFolder;
    std::string keys;
    int status;
    std::string lastLineStart;
  };
  const Case cases[] = {
      {"korval.cfg missing", false, false, "4", 2, "There is no korval.cfg here; "},
      {"keys end at the main menu", true, false, "", 161, "Runtime error 161 at keyboard read."},
      {"keys end at a sub-menu", true, false, "2", 161, "Runtime error 161 at keyboard read."},
      {"keys end at a yes/no question", true, false, "21", 161,
       "Runtime error 161 at keyboard read."},
      {"printer cannot be opened", true, true, "4", 5, "Runtime error 5 at open printer LPT1."},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::PrepareFolder(dir);
    if (!c.withConfiguration) std::filesystem::remove(dir.file("korval.cfg"));
    // A folder under the printer's name makes opening it for writing fail even for root, whom file
    // permissions would not stop.
    if (c.printerIsAFolder) std::filesystem::create_directory(dir.file("LPT1"));
    const PipedRun run = RunPiped(dir.path(), c.keys);
    EXPECT_EQ(run.status, c.status) << c.name;
    const std::string last = LastLine(run.out);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(last.rfind(c.lastLineStart, 0), 0u) << c.name << ": " << last;
    EXPECT_EQ(last.back(), '.') << c.name;
    EXPECT_TRUE(EndsWith(run.out, "\n")) << c.name;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

TEST(PipedSession, PrinterFailureIsTheOnlyOutput) {
  test::TempDir dir;
  test::PrepareFolder(dir);
  std::filesystem::create_directory(dir.file("LPT1"));
  const PipedRun run = RunPiped(dir.path(), "4");
  EXPECT_EQ(run.status, 5);
  // The exact comparison also shows that no menu text is written before the printer is opened.
  EXPECT_EQ(run.out, "Runtime error 5 at open printer LPT1.\n");
}

TEST(PipedSession, LongListingComesOutWholeAndInOrder) {
  std::vector<std::string> records;
  for (int n = 1; n <= 300; ++n) {
    char line[32];
    // A fraction of .25 is exact in binary, so four decimals print without rounding and the
    // listing can be compared byte for byte.
    std::snprintf(line, sizeof line, "%20.4f", n + 0.25);
    records.push_back(line);
  }
  records.push_back("-2 0");
  test::TempDir dir;
  test::PrepareFolder(dir, test::Crlf(records));
  // Data correction, list, no printing, no residuals, one value per line,
  // a key after the listing, End of Job.
  const PipedRun run = RunPiped(dir.path(), "21nn1x4");
  EXPECT_EQ(run.status, 0);
  std::string expected;
  for (int n = 1; n <= 300; ++n) {
    char line[40];
    // Five columns of record number, twenty of value and a newline make 26 bytes a row, 7800 in
    // all, which is more than RunPiped takes in one read.
    std::snprintf(line, sizeof line, "%5d%20.4f\n", n, n + 0.25);
    expected += line;
  }
  const size_t at = run.out.find("    1              1.2500\n");
  // This has to stop the test, since substr throws when given npos.
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(at, expected.size()), expected);
  EXPECT_TRUE(EndsWith(run.out, kMainMenu));
}

}  // namespace
}  // namespace regstep::e2e
