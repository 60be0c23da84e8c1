// Scrollback of a long regression report in a real terminal emulator (tmux):
// every line of a report of more than 200 lines is in the history, in order
// and once, with the end-of-run question on the screen; and the design
// dialogue's legend window scrolls inside the screen, not into the history.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

constexpr int kObservations = 230;

// y = 2.385 + 1.5 x + a small deterministic wobble.
std::string Observations() {
  std::vector<std::string> records;
  for (int k = 1; k <= kObservations; ++k) {
    const double x = k * 0.5;
    const double y = 2.385 + 1.5 * x + ((k * 37) % 11 - 5) * 0.125;
    char line[48];
    std::snprintf(line, sizeof line, "%20.4f%20.4f", y, x);
    records.push_back(line);
  }
  records.push_back("-2 0");
  return test::Crlf(records);
}

// The observation numbers of the residual table's rows, in the order found.
std::vector<int> ResidualRows(const std::vector<std::string>& lines) {
  static const std::regex row(
      R"(^ *(\d+) *-?\d+\.\d{3} *-?\d+\.\d{3} *-?\d+\.\d{3} *-?\d+\.\d{4}$)");
  std::vector<int> numbers;
  std::smatch match;
  for (const std::string& line : lines)
    if (std::regex_match(line, match, row)) numbers.push_back(std::stoi(match[1]));
  return numbers;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) ++count;
  return count;
}

class ReportScrollback : public ::testing::TestWithParam<int> {};

TEST_P(ReportScrollback, EveryReportLineIsInTheHistoryInOrderOnce) {
  if (!TmuxRun::Available()) GTEST_SKIP() << "tmux is not installed";
  const int rows = GetParam();
  test::TempDir dir;
  test::PrepareFolder(dir, Observations());
  TmuxRun run(dir.path(), rows, 80);
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  // Regression, data file, preset file, no printing, keep zero sets,
  // residual table; simple regression with Y at 1 and X at 2.
  run.send("12ynny1");
  ASSERT_TRUE(run.waitForText("Enter total no. of variables"));
  run.send("2\r");
  ASSERT_TRUE(run.waitForText("Select position of  Y and  X"));
  run.send("1 2\r");
  ASSERT_TRUE(run.waitForText("Enter: 1 - more calc."));

  const std::vector<std::string> lines = run.everyLine();
  std::vector<int> expected;
  for (int k = 1; k <= kObservations; ++k) expected.push_back(k);
  EXPECT_EQ(ResidualRows(lines), expected);
  EXPECT_EQ(Count(lines, "Averages:"), 1);  // the emulator drops trailing blanks
  EXPECT_EQ(Count(lines, "Simple Correlation Coefficients"), 1);
  EXPECT_EQ(Count(lines, "STEP NUMBER   1          ENTER VARIABLE   1"), 1);
  EXPECT_EQ(Count(lines, " OBS     ACTUAL    ESTIMATE  RESIDUAL      INDEPENDENT VARIABLES"), 1);
  // The question stands on the screen's last text row, under the table.
  const std::vector<std::string> screen = run.visibleRows();
  size_t last = screen.size();
  while (last > 0 && screen[last - 1].empty()) --last;
  ASSERT_GT(last, 1u);
  EXPECT_EQ(screen[last - 1].rfind("Enter: 1 - more calc., 2 - repeat with FIN=FOUT=0.0", 0), 0u);
  EXPECT_EQ(ResidualRows({screen[last - 2]}), std::vector<int>{kObservations});

  run.send("3\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST_P(ReportScrollback, TheLegendWindowScrollsInsideTheScreen) {
  if (!TmuxRun::Available()) GTEST_SKIP() << "tmux is not installed";
  const int rows = GetParam();
  test::TempDir dir;
  test::PrepareFolder(dir, Observations());
  TmuxRun run(dir.path(), rows, 80);
  ASSERT_TRUE(run.waitForText("4 - End of Job"));
  run.send("12ynnn41");  // own design
  ASSERT_TRUE(run.waitForText("Enter title :"));
  run.send("t\rn2\r");
  ASSERT_TRUE(run.waitForText("Select independent variable  X  position"));
  run.send("2\r0\r0\r1\r");
  ASSERT_TRUE(run.waitForText("Old variable #  (0 - terminates the selection) :"));

  const std::string header =
      " CODE     MEANING            CODE    MEANING             CODE   MEANING";
  const std::vector<std::string> screen = run.visibleRows();
  // The legend's header stands on screen row 18 (row 17 of a 24-row view
  // that follows the cursor, which is on row 7: rows 1..24 are shown).
  ASSERT_GE(screen.size(), 18u);
  EXPECT_EQ(screen[17], header);
  EXPECT_EQ(screen[18].rfind(" >   move", 0), 0u);
  EXPECT_EQ(Count(run.everyLine(), header), 1) << "the legend must not enter the history";
  EXPECT_EQ(Count(run.everyLine(), "T A B L E    O F    T R A N S F O R M A T I O N S"), 1);
}

INSTANTIATE_TEST_SUITE_P(TerminalRows, ReportScrollback, ::testing::Values(25, 24),
                         [](const auto& info) { return "Rows" + std::to_string(info.param); });

}  // namespace
}  // namespace regstep::e2e
