// Whole regression jobs from the main menu: the report checked against an independent fit,
// deletions, the repeat, the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/independent_fit.hpp"
#include "numbers/number_text.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::Crlf;
using Rows = std::vector<std::vector<double>>;  // x_1 .. x_{NV-1}, y last

// Main menu 1 (regression), 2 (data file), the preset file, printing yes,
// zero sets no, the residual table as asked; model menu 4 (stepwise),
// source 3 (stored model), model 1.
std::string JobKeys(bool residualTable) {
  return std::string("12yyn") + (residualTable ? "y" : "n") + "43" + "1\r";
}

// spare.dat: one record per row, in the rows' order, then the end record.
std::string ObservationFile(const Rows& rows) {
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    for (double v : row) line += FormatFixed(v, 20, 4);
    lines.push_back(line);
  }
  lines.push_back(FormatFixed(-2, 20, 4) + FormatFixed(0, 20, 4));
  return Crlf(lines);
}

// model.dat holding one model that moves R1..RNV into X1..XNV.
std::string ModelFile(int nv, int residualFlag, double fin, double fout) {
  std::vector<std::string> lines = {"   1", "Test model"};
  lines.push_back(FormatInteger(residualFlag, 4) + FormatInteger(nv, 5) + FormatInteger(nv, 5) +
                  FormatInteger(nv, 5) + FormatInteger(0, 5) + FormatFixed(fin, 8, 3) +
                  FormatFixed(fout, 8, 3));
  for (int i = 1; i <= nv; ++i) {
    lines.push_back(FormatInteger(1, 4) + FormatInteger(i, 4) + FormatInteger(i, 4) +
                    FormatInteger(0, 4));
  }
  return Crlf(lines);
}

test::SessionResult RunJob(const test::TempDir& dir, const Rows& rows, int residualFlag, double fin,
                           double fout, const std::string& keys) {
  test::PrepareFolder(dir, ObservationFile(rows));
  dir.write("model.dat", ModelFile(static_cast<int>(rows[0].size()), residualFlag, fin, fout));
  return test::RunSession(dir, keys);
}

// The printer copy from the first report line on, split into lines.
std::vector<std::string> ReportLines(const std::string& printed, size_t from = 0) {
  std::vector<std::string> lines;
  size_t start = printed.find("Averages: ", from);
  if (start == std::string::npos) return lines;
  while (start < printed.size()) {
    size_t end = printed.find("\r\n", start);
    if (end == std::string::npos) end = printed.size();
    lines.push_back(printed.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// --- The independent report --------------------------------------------------

double Mean(const Rows& rows, int i) {
  long double s = 0;
  for (const auto& r : rows) s += r[i - 1];
  return static_cast<double>(s / rows.size());
}
double Deviation(const Rows& rows, int i) {
  const long double m = Mean(rows, i);
  long double s = 0;
  for (const auto& r : rows) s += (r[i - 1] - m) * (r[i - 1] - m);
  return static_cast<double>(std::sqrt(s / (rows.size() - 1)));
}
double Correlation(const Rows& rows, int i, int j) {
  const long double mi = Mean(rows, i), mj = Mean(rows, j);
  long double sij = 0, sii = 0, sjj = 0;
  for (const auto& r : rows) {
    sij += (r[i - 1] - mi) * (r[j - 1] - mj);
    sii += (r[i - 1] - mi) * (r[i - 1] - mi);
    sjj += (r[j - 1] - mj) * (r[j - 1] - mj);
  }
  return static_cast<double>(sij / std::sqrt(sii * sjj));
}

std::vector<std::string> SummaryBlock(const Rows& rows) {
  const int nv = static_cast<int>(rows[0].size());
  auto groups = [&](auto value) {
    std::string line;
    for (int i = 1; i <= nv; ++i) {
      line += "VAR(" + FormatInteger(i, 2) + ") = " + FormatFixed(value(i), 10, 2);
      if (i < nv) line += ", ";
    }
    return line;
  };
  std::vector<std::string> lines = {"Averages: ",
                                    groups([&](int i) { return Mean(rows, i); }),
                                    " ",
                                    "Standard Deviations:",
                                    groups([&](int i) { return Deviation(rows, i); }),
                                    " ",
                                    "Simple Correlation Coefficients"};
  for (int i = 1; i < nv; ++i) {
    std::string line;
    for (int j = i; j <= nv; ++j) {
      line += "VARS(" + FormatInteger(i, 2) + "," + FormatInteger(j, 2) +
              ") = " + FormatFixed(i == j ? 1.0 : Correlation(rows, i, j), 7, 3);
      if (j < nv) line += ", ";
    }
    lines.push_back(line);
  }
  return lines;
}

// Block 2 of the step whose regression holds `subset`, reached by entering
// (or deleting) variable k with the F value stepF.
std::vector<std::string> StepBlock(const Rows& rows, int step, bool entered, int k, double stepF,
                                   const std::vector<int>& subset) {
  const test::IndependentFit fit = test::FitSubset(rows, subset);
  const int n = static_cast<int>(rows.size());
  const int p = static_cast<int>(subset.size());
  const double yBar = Mean(rows, static_cast<int>(rows[0].size()));
  const double adjustedR = std::sqrt(1 - (1 - fit.rSquared) * (n - 1.0) / (n - p));
  std::vector<std::string> lines = {
      " ",
      " ",
      "STEP NUMBER " + FormatInteger(step, 3) +
          RightAlign(entered ? "ENTER VARIABLE " : "DELETE VARIABLE ", 25) + FormatInteger(k, 3),
      "Standard Error of Estimate =" + FormatFixed(fit.standardError, 7, 3) +
          "    percentage =" + FormatFixed(fit.standardError / yBar * 100, 4, 1),
      "          Adjusted for D.F. = " + FormatFixed(fit.adjustedStandardError, 10, 3),
      "Multiple correlation coefficient =" + FormatFixed(fit.multipleR, 6, 3),
      "          Adjusted for D.F. = " + FormatFixed(adjustedR, 10, 3),
      "F-value(" + FormatInteger(p, 2) + "," + FormatInteger(n - p - 1, 2) +
          ")=" + FormatFixed(fit.overallF, 12, 4) + "           (Sequential F-test)",
      "F-to-Enter-Remove value = " + FormatFixed(stepF, 7, 2),
      "Constant term=" + FormatFixed(fit.constant, 12, 4),
      "VAR    COEFF     STD ERROR     T VALUE    BETA COEFF",
      "                 OF COEFF",
  };
  for (int j = 0; j < p; ++j) {
    lines.push_back(FormatInteger(subset[j], 2) + " " + FormatScientific(fit.coefficients[j], 12) +
                    " " + FormatScientific(fit.standardErrors[j], 12) +
                    FormatFixed(fit.tValues[j], 12, 4) + FormatFixed(fit.betas[j], 12, 4));
  }
  return lines;
}

std::vector<std::string> ResidualBlock(const Rows& rows, const std::vector<int>& subset) {
  const test::IndependentFit fit = test::FitSubset(rows, subset);
  const int nv = static_cast<int>(rows[0].size());
  std::vector<std::string> lines = {
      " ", " ", " OBS     ACTUAL    ESTIMATE  RESIDUAL      INDEPENDENT VARIABLES", " "};
  for (size_t k = 0; k < rows.size(); ++k) {
    double e = fit.constant;
    for (size_t j = 0; j < subset.size(); ++j) {
      e += fit.coefficients[j] * rows[k][static_cast<size_t>(subset[j] - 1)];
    }
    const double y = rows[k][static_cast<size_t>(nv - 1)];
    std::string line = FormatInteger(static_cast<long>(k + 1), 3) + FormatFixed(y, 9, 3) +
                       FormatFixed(e, 10, 3) + FormatFixed(y - e, 10, 3);
    for (int i = 1; i <= std::min(nv - 1, 4); ++i) line += FormatFixed(rows[k][i - 1], 12, 4);
    lines.push_back(line);
  }
  return lines;
}

// The partial F of entering: (R^2 - R^2_before)(n - p - 1) / (1 - R^2).
double EnterF(const Rows& rows, const std::vector<int>& before, const std::vector<int>& after) {
  const double r0 = before.empty() ? 0 : test::FitSubset(rows, before).rSquared;
  const double r1 = test::FitSubset(rows, after).rSquared;
  return (r1 - r0) * (rows.size() - after.size() - 1.0) / (1 - r1);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// Seven observations of two variables and y, values with up to 4 decimals so
// that loads.dat holds them exactly.
const Rows kSeven = {
    {2.385, 1.2, 5.1}, {3.1, 0.4, 5.9},   {4.75, 2.9, 8.7}, {5.2, 1.7, 8.2},
    {6.8, 3.3, 11.4},  {7.05, 2.1, 10.3}, {8.9, 4.6, 14.2},
};

TEST(RegressionJob, WholeReportAgainstAnIndependentFit) {
  // X1 has the larger simple correlation with y, so it enters first.
  ASSERT_GT(test::FitSubset(kSeven, {1}).rSquared, test::FitSubset(kSeven, {2}).rSquared);
  test::TempDir dir;
  const auto result = RunJob(dir, kSeven, 1, 0, 0, JobKeys(true) + "3\r");
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> want = SummaryBlock(kSeven);
  Append(want, StepBlock(kSeven, 1, true, 1, EnterF(kSeven, {}, {1}), {1}));
  Append(want, StepBlock(kSeven, 2, true, 2, EnterF(kSeven, {1}, {1, 2}), {1, 2}));
  Append(want, ResidualBlock(kSeven, {1, 2}));
  EXPECT_EQ(ReportLines(result.printer), want);
  // The screen shows the same report, then the question that the printer
  // never gets.
  const std::string screen = result.transcript();
  EXPECT_NE(screen.find(Crlf(want)), std::string::npos);
  EXPECT_NE(screen.find("Enter: 1 - more calc., 2 - repeat with FIN=FOUT=0.0, 3 - End of Job : 3"),
            std::string::npos);
  EXPECT_EQ(result.printer.find("Enter: 1 - more calc."), std::string::npos);
}

// Hald's cement data: X4, X1 and X2 enter, then X4 is deleted.
const Rows kHald = {
    {7, 26, 6, 60, 78.5},   {1, 29, 15, 52, 74.3},  {11, 56, 8, 20, 104.3}, {11, 31, 8, 47, 87.6},
    {7, 52, 6, 33, 95.9},   {11, 55, 9, 22, 109.2}, {3, 71, 17, 6, 102.7},  {1, 31, 22, 44, 72.5},
    {2, 54, 18, 22, 93.1},  {21, 47, 4, 26, 115.9}, {1, 40, 23, 34, 83.8},  {11, 66, 9, 12, 113.3},
    {10, 68, 8, 12, 109.4},
};

TEST(RegressionJob, ADeletionShowsANegativeFThenTheRepeatEntersByContribution) {
  test::TempDir dir;
  const auto result = RunJob(dir, kHald, 1, 4.2, 4.0, JobKeys(false) + "2\r3\r");
  EXPECT_EQ(result.status, 0);
  // F-to-remove of X4 from the fit of X1, X2, X4: -t^2 (n - p - 2) / (n - p - 1).
  const double t4 = test::FitSubset(kHald, {1, 2, 4}).tValues[2];
  std::vector<std::string> want = SummaryBlock(kHald);
  Append(want, StepBlock(kHald, 1, true, 4, EnterF(kHald, {}, {4}), {4}));
  Append(want, StepBlock(kHald, 2, true, 1, EnterF(kHald, {4}, {1, 4}), {1, 4}));
  Append(want, StepBlock(kHald, 3, true, 2, EnterF(kHald, {1, 4}, {1, 2, 4}), {1, 2, 4}));
  Append(want, StepBlock(kHald, 4, false, 4, -t4 * t4 * 8 / 9, {1, 2}));
  const auto first = ReportLines(result.printer);
  ASSERT_GE(first.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + want.size()), want);
  EXPECT_EQ(result.printer.find(" OBS     ACTUAL"), std::string::npos);  // answered no

  // The repeat: the control line shows 0 thresholds, and the four variables
  // enter in order of contribution, none is deleted.
  const size_t repeat = result.printer.find("  0.000  0.000\r\n");
  ASSERT_NE(repeat, std::string::npos);
  std::vector<std::string> again = SummaryBlock(kHald);
  Append(again, StepBlock(kHald, 1, true, 4, EnterF(kHald, {}, {4}), {4}));
  Append(again, StepBlock(kHald, 2, true, 1, EnterF(kHald, {4}, {1, 4}), {1, 4}));
  Append(again, StepBlock(kHald, 3, true, 2, EnterF(kHald, {1, 4}, {1, 2, 4}), {1, 2, 4}));
  Append(again, StepBlock(kHald, 4, true, 3, EnterF(kHald, {1, 2, 4}, {1, 2, 3, 4}), {1, 2, 3, 4}));
  EXPECT_EQ(ReportLines(result.printer, repeat), again);
}

TEST(RegressionJob, DegreesOfFreedomErrorReturnsToTheModelMenu) {
  struct Case {
    const char* name;
    Rows rows;
    int reportedSteps;
  };
  const Case cases[] = {
      {"two observations", {{1.5, 2.385}, {2.25, 4.5}}, 0},
      // Four observations, two variables: both enter, and the step that
      // would report the second ends in the error instead.
      {"after n - 2 entries", {{1, 0.5, 2.385}, {2, 1.5, 3.1}, {3, 0.2, 4.9}, {4, 1.1, 5.2}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // After the error the model menu comes back without a question: 5 ends the job.
    const auto result = RunJob(dir, c.rows, 1, 0, 0, JobKeys(true) + "5");
    EXPECT_EQ(result.status, 0);
    const std::string errors = Crlf({"ERROR, degrees of freedom, sample size must exceed number of",
                                     "independent variables by at least 2."});
    const std::string screen = result.transcript();
    const size_t error = screen.find(errors);
    ASSERT_NE(error, std::string::npos);
    EXPECT_EQ(screen.find("Enter: 1 - more calc."), std::string::npos);
    EXPECT_NE(screen.find("Select the model:", error), std::string::npos);
    EXPECT_EQ(result.printer.find("ERROR, degrees"), std::string::npos);
    EXPECT_EQ(result.printer.find(" OBS     ACTUAL"), std::string::npos);
    size_t steps = 0;
    for (size_t at = 0; (at = result.printer.find("STEP NUMBER", at)) != std::string::npos; ++at) {
      ++steps;
    }
    EXPECT_EQ(steps, static_cast<size_t>(c.reportedSteps));
  }
}

TEST(RegressionJob, TableAskedForAfterAPassThatKeptNothingIsWithheldThenTheRepeatPrintsIt) {
  test::TempDir dir;
  const Rows rows = {{1, 2}, {2, 4}, {3, 5}, {4, 9}};  // b = 2.2, constant -0.5
  const auto result = RunJob(dir, rows, 0, 0, 0, JobKeys(true) + "2\r3\r");
  EXPECT_EQ(result.status, 0);
  const std::string& printed = result.printer;
  const size_t withheld = printed.find(
      "\r\nTable of residuals: the transformed records were not kept for this run.\r\n");
  ASSERT_NE(withheld, std::string::npos);
  // The answer stays in the model: the repeat's pass keeps the records.
  const size_t table = printed.find(" OBS     ACTUAL", withheld);
  ASSERT_NE(table, std::string::npos);
  EXPECT_NE(printed.find("  3    5.000     6.100    -1.100      3.0000\r\n", table),
            std::string::npos);
}

TEST(RegressionJob, EnterAndDeleteWithoutEndStopsWithOneLine) {
  // F-to-enter 5.43 passes 4.2; the F-to-remove at the next step, 3.62, is
  // under 4.0, and the deletion would bring back the empty regression.
  test::TempDir dir;
  const Rows rows = {{1, 2.385}, {2, 1.9}, {3, 4.2}, {4, 3.1}, {5, 5.2}};
  const auto result = RunJob(dir, rows, 1, 4.2, 4.0, JobKeys(true) + "3\r");
  EXPECT_EQ(result.status, 0);
  const auto lines = ReportLines(result.printer);
  const auto at = std::find(lines.begin(), lines.end(),
                            "Stepping ends: deleting variable 1 would bring back an earlier set.");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("STEP NUMBER", 0) == 0; }),
            1);
  EXPECT_NE(std::find(at, lines.end(),
                      " OBS     ACTUAL    ESTIMATE  RESIDUAL      INDEPENDENT VARIABLES"),
            lines.end());
}

}  // namespace
}  // namespace regstep
