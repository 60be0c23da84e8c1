// The end row of the steps file names why the stepping ended, and a run
// without a table of residuals writes no residuals file and a picture that
// says so: small data sets that end each way, run as whole sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "results/results_recorder.hpp"
#include "results/results_session.hpp"
#include "support/reference_models.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

struct Ending {
  const char* name;
  std::vector<std::string> records;  // "y x", the end record added
  double fin;
  const char* reason;        // end_reason of the end row
  const char* inRegression;  // of the end row
  const char* variable;      // of the end row: of the sweep that would recur
  int reportedSteps;
  bool residuals;  // run-001-residuals.csv written
};

const Ending kEndings[] = {
    // n = 2: the degrees-of-freedom error at step 0; nothing is fitted.
    {"DegreesOfFreedom", {"1 1", "3 2"}, 4.2, "degrees of freedom", "", "", 0, false},
    // y = 2x + 1 exactly: one step, then the fit leaves nothing.
    {"PerfectFit", {"3 1", "5 2", "7 3", "11 5", "15 7"}, 4.2, "perfect fit", "1", "", 1, true},
    // No candidate passes FIN = 99: no step is reported, the equation is
    // the mean of y alone.
    {"NothingEnters", {"1 1", "2 3", "1 2", "3 5", "2 4"}, 99, "normal end", "", "", 0, true},
    // x enters (F 5.43 passes 4.2), then its F-to-remove 3.62 falls under
    // 4.2: deleting it would bring back the empty regression.
    {"WouldRecur",
     {"2.385 1", "1.9 2", "4.2 3", "3.1 4", "5.2 5"},
     4.2,
     "set would recur",
     "1",
     "1",
     1,
     true},
    // x explains y well: x enters, then the stepping ends normally.
    {"NormalEnd",
     {"1.1 1", "2.3 2", "2.9 3", "4.2 4", "4.8 5"},
     4.2,
     "normal end",
     "1",
     "",
     1,
     true},
};

class EndOfStepping : public ::testing::TestWithParam<Ending> {};

TEST_P(EndOfStepping, EndRowAndFilesSayHowTheRunEnded) {
  const Ending& c = GetParam();
  TempDir dir;
  std::vector<std::string> lines = c.records;
  lines.push_back("-2 0");
  PrepareFolder(dir, Crlf(lines));
  dir.write("model.dat", ReferenceModelFile(c.name, 2, 0, c.fin, c.fin));
  const fs::path results = fs::path(dir.path()) / "results";
  ASSERT_FALSE(PrepareResultsFolder(results.string()).has_value());
  ResultsRecorder recorder(results.string());
  // After the degrees-of-freedom error the model menu comes back: 5 ends.
  RunSession(dir, std::string("12ynny431\r") + (c.reportedSteps || c.residuals ? "3\r" : "5"),
             KeysFrom::kPipe, &recorder);
  EXPECT_EQ(recorder.runs(), 1);
  EXPECT_TRUE(recorder.failures().empty());

  const auto steps = ParseCsv(ReadWhole(results / "run-001-steps.csv"));
  ASSERT_EQ(steps.size(), static_cast<size_t>(c.reportedSteps + 1));
  const CsvRecord& end = steps.back();
  EXPECT_EQ(end.at("action"), "end");
  EXPECT_EQ(end.at("end_reason"), c.reason);
  EXPECT_EQ(end.at("in_regression"), c.inRegression);
  EXPECT_EQ(end.at("variable"), c.variable);
  EXPECT_EQ(std::stoi(end.at("n")), static_cast<int>(c.records.size()));
  if (std::string(c.reason) == "degrees of freedom") {
    // No equation was fitted: nothing of one is written, not even 0.
    for (const char* column : {"p", "constant", "variable", "in_regression", "r_squared"})
      EXPECT_EQ(end.at(column), "") << column;
  }
  // in_regression is text in every row: quoted even when it holds one
  // number.
  const std::string text = ReadWhole(results / "run-001-steps.csv");
  if (std::string(c.inRegression) == "1") {
    EXPECT_NE(text.find(",\"1\","), std::string::npos);
  }
  EXPECT_EQ(text.find(",-0,"), std::string::npos);
  EXPECT_EQ(fs::exists(results / "run-001-residuals.csv"), c.residuals);
  const std::string svg = ReadWhole(results / "run-001.svg");
  EXPECT_EQ(svg.find("no table of residuals") != std::string::npos, !c.residuals);
  EXPECT_EQ(svg.find("no step reported") != std::string::npos, c.reportedSteps == 0);
  if (c.residuals && c.reportedSteps == 0) {
    // The mean of y estimates every observation; h = 1/n.
    double mean = 0;
    for (const std::string& r : c.records) mean += std::stod(r) / c.records.size();
    for (const CsvRecord& row : ParseCsv(ReadWhole(results / "run-001-residuals.csv"))) {
      EXPECT_NEAR(Number(row, "estimate"), mean, 1e-12 * mean);
      EXPECT_NEAR(Number(row, "leverage"), 1.0 / c.records.size(), 1e-15);
    }
  }
  EXPECT_TRUE(fs::is_regular_file(results / "run-001.html"));
  EXPECT_TRUE(fs::is_regular_file(results / "index.html"));
}

// With "Delete all sets containing 0.0" answered Y, `observation` counts the
// records kept and `record` names each one's record in the data file.
TEST(ResidualRecords, NameTheRecordOfTheDataFileWhateverWasDeleted) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1.1 1", "0 2", "2.9 3", "4.2 4", "0.0 9", "4.8 5", "3.5 6", "-2 0"}));
  dir.write("model.dat", ReferenceModelFile("zero sets", 2, 0, 1.0, 1.0));
  const fs::path results = fs::path(dir.path()) / "results";
  ASSERT_FALSE(PrepareResultsFolder(results.string()).has_value());
  ResultsRecorder recorder(results.string());
  RunSession(dir, "12ynyy431\r3\r", KeysFrom::kPipe, &recorder);
  ASSERT_EQ(recorder.runs(), 1);
  const auto rows = ParseCsv(ReadWhole(results / "run-001-residuals.csv"));
  const int records[] = {1, 3, 4, 6, 7};
  ASSERT_EQ(rows.size(), std::size(records));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(std::stoi(rows[i].at("observation")), static_cast<int>(i + 1));
    EXPECT_EQ(std::stoi(rows[i].at("record")), records[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, EndOfStepping, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep::test
