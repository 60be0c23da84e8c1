// The jobs after their start, in whole sessions through the real dialogues:
// the regression job loop (model menu, data pass, run, the end-of-run
// answer), End of Job from each place it can be chosen, keyboard entry
// before the model menu, a typed data file used by every run of its job,
// and a regression job after a data-correction job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "numbers/number_text.hpp"
#include "results/results_recorder.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::Crlf;
using test::PrepareFolder;
using test::RunSession;
using test::SessionResult;
using test::TempDir;

using Points = std::vector<std::pair<double, double>>;  // (x, y)

// Six observations of x and y. Their line: F-to-enter of x about 4.2.
const Points kPoints = {{1, 3}, {2, 6}, {3, 4}, {4, 8}, {5, 5}, {6, 9}};
// Another six, for a data file typed at the job start.
const Points kOtherPoints = {{2, 1}, {4, 2}, {6, 2}, {8, 5}, {10, 4}, {12, 7}};

std::string ObservationFile(const Points& points) {
  std::vector<std::string> lines;
  for (const auto& [x, y] : points) lines.push_back(FormatPlain(x) + " " + FormatPlain(y));
  lines.emplace_back("-2 0");
  return Crlf(lines);
}

// Three stored models of X1 = R1, X2 = R2: 1 "Line" (FIN = FOUT = 0, x
// enters), 2 "Strict" (FIN = FOUT = 500, x cannot enter), 3 "Log of -x"
// (X1 = log(-X1), which no observation allows: the data pass stops).
const std::string kModels = Crlf({
    "   3",
    "Line",
    "   0    2    2    2    0   0.000   0.000",
    "   1   1   1   0",
    "   1   2   2   0",
    "Strict",
    "   0    2    2    2    0 500.000 500.000",
    "   1   1   1   0",
    "   1   2   2   0",
    "Log of -x",
    "   0    2    2    4    0   0.000   0.000",
    "   1   1   1   0",
    "   1   2   2   0",
    "   2   1   1   0",
    "  12   1   1   0",
});

// Main menu 1 (regression), 2 (data file), the preset file, printing yes,
// zero sets no, residuals no.
const std::string kJob = "12yynn";
// Model menu 4 (stepwise), 3 (a stored model), the model's number.
std::string Stored(int model) {
  return "43" + std::to_string(model) + "\r";
}
const std::string kModelMenuEnd = "5";
const std::string kMenuLine = "Select the model:";
const std::string kFailedPass = "no regression is possible.";
const std::string kEndQuestion =
    "Enter: 1 - more calc., 2 - repeat with FIN=FOUT=0.0, 3 - End of Job : ";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The printer copy cut into one piece per run, each from its first report
// line on.
std::vector<std::string> Runs(const std::string& printed) {
  std::vector<std::string> runs;
  const std::string first = "Averages: ";
  for (size_t at = printed.find(first); at != std::string::npos;) {
    const size_t next = printed.find(first, at + 1);
    runs.push_back(printed.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return runs;
}

// How many variables each run entered.
std::vector<size_t> EnteredPerRun(const SessionResult& result) {
  std::vector<size_t> entered;
  for (const std::string& run : Runs(result.printer))
    entered.push_back(Count(run, "ENTER VARIABLE"));
  return entered;
}

// The averages line of a run of x and y, as the report writes it.
std::string AveragesOf(const Points& points) {
  double sx = 0, sy = 0;
  for (const auto& [x, y] : points) {
    sx += x;
    sy += y;
  }
  const double n = static_cast<double>(points.size());
  return "VAR( 1) = " + FormatFixed(sx / n, 10, 2) + ", VAR( 2) = " + FormatFixed(sy / n, 10, 2);
}

SessionResult Session(const TempDir& dir, const std::string& keys, const Points& points = kPoints) {
  PrepareFolder(dir, ObservationFile(points));
  dir.write("model.dat", kModels);
  return RunSession(dir, keys);
}

// ---------------------------------------------------------------------------
// The regression job loop

struct LoopCase {
  const char* name;
  std::string keys;             // after kJob
  size_t menus;                 // model menus shown
  size_t failedPasses;          // data passes that stopped
  std::vector<size_t> entered;  // variables entered, run by run
};

const LoopCase kLoopCases[] = {
    {"EndAtModelMenu", kModelMenuEnd, 1, 0, {}},
    {"ThreeEnds", Stored(1) + "3\r", 1, 0, {1}},
    {"OneBackToMenu", Stored(1) + "1\r" + kModelMenuEnd, 2, 0, {1}},
    // The repeat runs with FIN = FOUT = 0: x enters where the stored 500
    // kept it out.
    {"TwoRepeatsAtZero", Stored(2) + "2\r3\r", 1, 0, {0, 1}},
    {"ZeroAndNineRepeat", Stored(2) + "0\r9\r3\r", 1, 0, {0, 1, 1}},
    // A model chosen again after the repeat has its own FIN and FOUT.
    {"RepeatThenModelAgain", Stored(2) + "2\r1\r" + Stored(2) + "3\r", 2, 0, {0, 1, 0}},
    {"FailedPassBackToMenu", Stored(3) + "x" + Stored(1) + "3\r", 2, 1, {1}},
    {"RepeatMoreThenEnd",
     Stored(1) + "4\r1\r" + Stored(1) + "1\r" + kModelMenuEnd,
     3,
     0,
     {1, 1, 1}},
};

class RegressionLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(RegressionLoop, EndOfRunChoicesAndTheModelMenu) {
  const LoopCase& c = GetParam();
  TempDir dir;
  const SessionResult result = Session(dir, kJob + c.keys);
  EXPECT_EQ(result.status, 0) << result.transcript();
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  const std::string text = result.transcript();
  EXPECT_EQ(Count(text, kMenuLine), c.menus);
  EXPECT_EQ(Count(text, kFailedPass), c.failedPasses);
  EXPECT_EQ(Count(text, kEndQuestion), c.entered.size());
  EXPECT_EQ(EnteredPerRun(result), c.entered);
}

INSTANTIATE_TEST_SUITE_P(Answers, RegressionLoop, testing::ValuesIn(kLoopCases),
                         [](const testing::TestParamInfo<LoopCase>& info) {
                           return std::string(info.param.name);
                         });

// The repeat's fit is the least-squares line of the data, worked out here.
TEST(RegressionLoopRepeat, FitsTheLineOfTheData) {
  TempDir dir;
  const SessionResult result = Session(dir, kJob + Stored(2) + "2\r3\r");
  ASSERT_EQ(result.status, 0) << result.transcript();
  const std::vector<std::string> runs = Runs(result.printer);
  ASSERT_EQ(runs.size(), 2u);
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [x, y] : kPoints) {
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double n = static_cast<double>(kPoints.size());
  const double slope = (sxy - sx * sy / n) / (sxx - sx * sx / n);  // 15.5 / 17.5
  const double constant = (sy - slope * sx) / n;
  EXPECT_NE(runs[1].find("Constant term=" + FormatFixed(constant, 12, 4)), std::string::npos)
      << runs[1];
  EXPECT_NEAR(constant, 2.7333, 5e-5);
}

// The results of a run hold its own report lines: those a stopped data pass
// printed before it are dropped when the next pass starts.
TEST(RegressionLoopResults, AStoppedPassLeavesNoLinesInTheNextRun) {
  TempDir dir;
  PrepareFolder(dir, ObservationFile(kPoints));
  dir.write("model.dat", kModels);
  const std::string folder = dir.file("results");
  ASSERT_FALSE(PrepareResultsFolder(folder));
  ResultsRecorder results(folder);
  const SessionResult result =
      RunSession(dir, kJob + Stored(3) + "x" + Stored(1) + "3\r", test::KeysFrom::kPipe, &results);
  ASSERT_EQ(result.status, 0) << result.transcript();
  ASSERT_NE(result.printer.find("logarithm of -1"), std::string::npos);
  EXPECT_EQ(results.runs(), 1);
  const std::string page = dir.read("results/run-001.html");
  EXPECT_NE(page.find(AveragesOf(kPoints)), std::string::npos) << page;
  EXPECT_EQ(page.find("logarithm"), std::string::npos) << page;
  EXPECT_EQ(page.find("Log of -x"), std::string::npos) << page;
}

// ---------------------------------------------------------------------------
// End of Job closes the job's files with every close checked: a work file
// that cannot be closed is a disk error then, wherever End of Job was chosen
// (after a job, the files of a job are closed quietly, unchecked, only after
// a run-time error).
TEST(EndOfJobSession, ClosesTheJobFilesWithEveryCloseChecked) {
  const std::pair<const char*, std::string> cases[] = {
      {"main menu after a listing", "21nn2x4"},
      {"model menu", kJob + kModelMenuEnd},
      {"end-of-run answer", kJob + Stored(1) + "3\r"},
  };
  const FileOperation close = FileOperation::kClose;
  for (const auto& [where, keys] : cases) {
    TempDir clean;
    EXPECT_EQ(Session(clean, keys).status, 0) << where;
    TempDir dir;
    SessionResult result;
    {
      FileFaults faults(1, kDiskWriteError, "work.fil", &close);
      result = Session(dir, keys);
      EXPECT_TRUE(faults.fired()) << where;
    }
    EXPECT_EQ(result.status, kDiskWriteError) << where << result.transcript();
    EXPECT_NE(result.transcript().find("Runtime error 101 at "), std::string::npos) << where;
    EXPECT_EQ(result.terminal.keysLeft(), 0u) << where;
  }
}

// ---------------------------------------------------------------------------
// What comes before the model menu, and what follows a job

TEST(KeyboardEntrySession, TheTypedRecordsAreRunAfterTheModelMenu) {
  TempDir dir;
  // Keyboard input, printing, zero sets kept, no residuals; two values on
  // each of six lines; then the stored line and End of Job.
  std::string entry = "2 6\r";
  for (const auto& [x, y] : kOtherPoints) entry += FormatPlain(x) + " " + FormatPlain(y) + "\r";
  const SessionResult result = Session(dir, "11ynn" + entry + Stored(1) + "3\r");
  EXPECT_EQ(result.status, 0) << result.transcript();
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  const std::string text = result.transcript();
  EXPECT_LT(text.find(" Enter no. of data per line and no. of lines"), text.find(kMenuLine));
  // The run reads what was typed, not what spare.dat held before.
  const std::vector<std::string> runs = Runs(result.printer);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(AveragesOf(kOtherPoints)), std::string::npos) << runs[0];
}

TEST(TypedDataFileSession, EveryRunOfTheJobReadsIt) {
  TempDir dir;
  dir.write("mine.dat", ObservationFile(kOtherPoints));
  // The typed file; a repeat, more calculations, another run, End of Job.
  const SessionResult result =
      Session(dir, "12nmine.dat\rynn" + Stored(1) + "2\r1\r" + Stored(1) + "3\r");
  EXPECT_EQ(result.status, 0) << result.transcript();
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  const std::vector<std::string> runs = Runs(result.printer);
  ASSERT_EQ(runs.size(), 3u);
  for (const std::string& run : runs)
    EXPECT_NE(run.find(AveragesOf(kOtherPoints)), std::string::npos) << run;
  EXPECT_EQ(dir.read("spare.dat"), ObservationFile(kPoints));
}

TEST(CorrectionThenRegression, TheRegressionJobReadsThePresetFileAgain) {
  TempDir dir;
  // A listing with two values a line and its key, then a regression job.
  const SessionResult result = Session(dir, "21nn2x" + kJob + Stored(1) + "3\r");
  EXPECT_EQ(result.status, 0) << result.transcript();
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  const std::vector<std::string> runs = Runs(result.printer);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(AveragesOf(kPoints)), std::string::npos) << runs[0];
}

TEST(LoopSession, AWordAtTheFirstNumberPromptEndsWithCode106) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  // Data-file job, simple regression, then a word for the count of values.
  const auto result = RunSession(dir, "12ynnn1two\r");
  EXPECT_EQ(result.status, kInvalidNumber);
  std::vector<std::string> rows = result.rows();
  bool reported = false;
  for (const std::string& row : rows) reported |= row.rfind("Runtime error 106 at ", 0) == 0;
  EXPECT_TRUE(reported) << result.transcript();
}

TEST(LoopSession, EndOfJobAtTheModelMenu) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  const auto result = RunSession(dir, "12ynnn5");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  EXPECT_EQ(dir.read("work.fil"), "");
}

}  // namespace
}  // namespace regstep
