// Scrollback in a real terminal emulator (tmux): a 300-line listing leaves
// every line, in order and once, in the history or on the screen, at 80x25
// and on a 24-row terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

constexpr int kRecords = 300;

double Value(int n) {
  return n * 1.5 - 0.25;
}

std::string ListingLine(int n) {
  char line[40];
  std::snprintf(line, sizeof line, "%5d%20.4f", n, Value(n));
  return line;
}

void PrepareListing(const test::TempDir& dir) {
  std::vector<std::string> records;
  for (int n = 1; n <= kRecords; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "%20.4f", Value(n));
    records.push_back(line);
  }
  records.push_back("-2 0");
  test::PrepareFolder(dir, test::Crlf(records));
}

// The listing lines among all lines, by their number; a line of the
// listing's form with the wrong text counts as number 0.
std::vector<int> ListingNumbers(const std::vector<std::string>& lines) {
  static const std::regex form(R"(^ *(\d+) +-?\d+\.\d{4}$)");
  std::vector<int> numbers;
  std::smatch match;
  for (const std::string& line : lines) {
    if (!std::regex_match(line, match, form)) continue;
    const int n = std::stoi(match[1]);
    numbers.push_back(n >= 1 && n <= kRecords && line == ListingLine(n) ? n : 0);
  }
  return numbers;
}

class Scrollback : public ::testing::TestWithParam<int> {};

TEST_P(Scrollback, ListingLinesAreAllInTheHistoryOrOnTheScreenInOrderOnce) {
  if (!TmuxRun::Available()) GTEST_SKIP() << "tmux is not installed";
  const int rows = GetParam();
  test::TempDir dir;
  PrepareListing(dir);
  TmuxRun run(dir.path(), rows, 80);
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  run.send("2");
  ASSERT_TRUE(run.waitForText("2 - Correct one record"));
  run.send("1");
  ASSERT_TRUE(run.waitForText("Is printing required ?"));
  run.send("n");
  ASSERT_TRUE(run.waitForText("Print Table of Residuals ?"));
  run.send("n");
  ASSERT_TRUE(run.waitForText("Enter no. of data per line"));
  run.send("1");
  ASSERT_TRUE(run.waitForText(ListingLine(kRecords)));

  std::vector<int> expected;
  for (int n = 1; n <= kRecords; ++n) expected.push_back(n);
  EXPECT_EQ(ListingNumbers(run.everyLine()), expected);

  // The screen holds the listing's last lines, the cursor's empty row last:
  // rows 1..24 of the model on 25 rows, rows 2..25 on 24.
  const std::vector<std::string> screen = run.visibleRows();
  ASSERT_GE(screen.size(), static_cast<size_t>(rows - 1));
  for (int t = 1; t < rows; ++t)
    EXPECT_EQ(screen[t - 1], ListingLine(kRecords - rows + 1 + t)) << "row " << t;
  if (screen.size() >= static_cast<size_t>(rows)) {
    EXPECT_EQ(screen[rows - 1], "");
  }

  run.send("x");
  ASSERT_TRUE(run.waitForText("3 - Configuration"));
  run.send("4");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(ListingNumbers(run.everyLine()).size(), expected.size() - (rows - 1))
      << "the menu is drawn over the listing's last lines, not scrolled";
}

INSTANTIATE_TEST_SUITE_P(TerminalRows, Scrollback, ::testing::Values(25, 24),
                         [](const auto& info) { return "Rows" + std::to_string(info.param); });

}  // namespace
}  // namespace regstep::e2e
