// The report's text lines: block 1, block 2 of a step, asterisks for figures that cannot be formed
// (the number forms fill the field with them).
#include "engine/report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// NaN and infinity are the two ways a figure fails to form. The tests expect the same asterisks
// for both, and minus infinity shows no sign.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Only a figure that is not finite turns into asterisks, exactly as many as the field is wide. A
// finite number too wide for its field is written in full: 123456.789 with width 7 comes out as 10
// characters, so callers must allow for a longer string.
TEST(Stars, FiguresThatAreNotFiniteFillTheirField) {
  struct Case {
    double value;
    int width, decimals;
    const char* want;
  };
  const Case fixed[] = {
      {kNaN, 7, 3, "*******"}, {kInf, 12, 4, "************"}, {-kInf, 4, 1, "****"},
      {4.2, 7, 3, "  4.200"},  {-0.5, 12, 4, "     -0.5000"}, {123456.789, 7, 3, "123456.789"},
  };
  for (const Case& c : fixed) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.want) << c.value;
  }
  EXPECT_EQ(FormatScientific(kNaN, 12), "************");
  EXPECT_EQ(FormatScientific(-kInf, 12), "************");
  EXPECT_EQ(FormatScientific(1, 12), " 1.00000E+00");
  EXPECT_EQ(FormatScientific(-0.000424264, 12), "-4.24264E-04");
}

// x = 1..4, y = 2, 4, 5, 9, worked by hand: means 2.5 and 5, standard
// deviations sqrt(5/3) = 1.2910 and sqrt(26/3) = 2.9439, r = 11/sqrt(130) =
// 0.96476.
TEST(SummaryBlock, TwoVariablesLineByLine) {
  // The means and deviations are indexed from 0 while A is indexed from 1, so variable 1 is
  // means[0] but row 1 of A.
  SummaryStatistics summary;
  summary.n = 4;
  summary.nv = 2;
  summary.means[0] = 2.5;
  summary.means[1] = 5;
  summary.deviations[0] = std::sqrt(5.0 / 3);
  summary.deviations[1] = std::sqrt(26.0 / 3);
  WorkingMatrix A;
  A(1, 1) = 1;
  // With deviations -1.5, -0.5, 0.5, 1.5 of x and -3, -1, 0, 4 of y, the cross products sum to 11
  // and the squares to 5 and 26, hence 11 / sqrt(5 * 26).
  A(1, 2) = A(2, 1) = 11 / std::sqrt(130.0);
  A(2, 2) = 1;
  const std::vector<std::string> want = {
      "Averages: ",
      "VAR( 1) =       2.50, VAR( 2) =       5.00",
      " ",
      "Standard Deviations:",
      "VAR( 1) =       1.29, VAR( 2) =       2.94",
      " ",
      "Simple Correlation Coefficients",
      "VARS( 1, 1) =   1.000, VARS( 1, 2) =   0.965",
  };
  EXPECT_EQ(SummaryLines(summary, A), want);
}

TEST(SummaryBlock, FortyVariablesMakeOneLongLineAndTwoDigitNumbersTouch) {
  SummaryStatistics summary;
  summary.n = 50;
  summary.nv = 40;
  // Only the diagonal is filled below. The last line's expected 0.000 for VARS(39,40) therefore
  // relies on a new WorkingMatrix holding zeros.
  WorkingMatrix A;
  for (int i = 1; i <= 40; ++i) {
    summary.means[i - 1] = i * 1.25;
    A(i, i) = 1;
  }
  const auto lines = SummaryLines(summary, A);
  // Seven lines come before the correlations, then one row for each variable but the last, whose
  // correlations already stand at the ends of the rows above.
  ASSERT_EQ(lines.size(), 7U + 39U);
  // Each entry takes 22 characters: 7 for the name, 2 for the equals sign and its blank, 11 for
  // the number and 2 for the comma and blank. The last entry has no comma and blank, hence the 2
  // taken off.
  EXPECT_EQ(lines[1].size(), 40U * 22U - 2U);
  EXPECT_EQ(lines[1].substr(0, 22), "VAR( 1) =       1.25, ");
  EXPECT_EQ(lines[1].substr(11 * 22, 22), "VAR(12) =      15.00, ");
  EXPECT_EQ(lines[1].substr(39 * 22), "VAR(40) =      50.00");
  // Row i of the correlations runs from VARS(i, i) to VARS(i, 40).
  EXPECT_EQ(lines[7].substr(0, 23), "VARS( 1, 1) =   1.000, ");
  EXPECT_EQ(lines.back(), "VARS(39,39) =   1.000, VARS(39,40) =   0.000");
}

TEST(SummaryBlock, ConstantVariablesAreNamed) {
  SummaryStatistics summary;
  summary.nv = 4;
  // Bit j - 1 stands for variable j, so bits 1 and 3 mark variables 2 and 4. Variable 4 gets the
  // other wording because it equals nv, the place of the dependent variable.
  summary.constant = 0b1010;  // X2 and the dependent X4
  const std::vector<std::string> want = {
      "Variable 2 is constant: it cannot enter the regression.",
      "The dependent variable 4 is constant: no variable can enter the regression.",
  };
  EXPECT_EQ(ConstantVariableLines(summary), want);
}

// The simple regression above at step 1: b = 2.2, constant -0.5,
// SE = sqrt(0.9) = 0.94868, se_b = SE / sqrt(5) = 0.424264, t = 5.18545,
// F = 24.2 / 0.9 = 26.8889, percentage 18.97.
StepRecord SimpleRegressionStep() {
  // With one variable in the regression several figures coincide: the step's F equals the overall
  // F, beta equals the multiple R, and the adjusted figures equal the plain ones, since (n - 1) /
  // (n - p) = 3 / 3. Tests that need them to differ change their own copy.
  StepRecord record;
  record.stepNumber = 1;
  record.reported = true;
  record.lastAction = 1;
  record.k = 1;
  record.stepF = 24.2 / 0.9;
  StepStatistics& st = record.statistics;
  st.standardError = std::sqrt(0.9);
  // The error is taken as a percentage of the mean of y, which is 5; a mean of 0 would make it
  // infinite.
  st.percentError = std::sqrt(0.9) / 5 * 100;
  st.adjustedStandardError = std::sqrt(0.9);
  st.multipleR = st.adjustedR = 11 / std::sqrt(130.0);
  st.overallF = 24.2 / 0.9;
  st.a = 1;
  st.b = 2;
  st.constantTerm = -0.5;
  st.p = 1;
  st.inRegression[0] =
      CoefficientRow{1, 2.2, std::sqrt(0.9 / 5), 2.2 / std::sqrt(0.9 / 5), 11 / std::sqrt(130.0)};
  return record;
}

TEST(StepBlock, SimpleRegressionLineByLine) {
  // The positions in this list matter to the later tests, which pick lines by index: 2 is the
  // heading, 7 the overall F, 9 the constant term and 12 the first coefficient row. The t value is
  // 5.18545 only when rounded; it lies just below that, so four decimals give 5.1854.
  const std::vector<std::string> want = {
      " ",
      " ",
      "STEP NUMBER   1          ENTER VARIABLE   1",
      "Standard Error of Estimate =  0.949    percentage =19.0",
      "          Adjusted for D.F. =      0.949",
      "Multiple correlation coefficient = 0.965",
      "          Adjusted for D.F. =      0.965",
      "F-value( 1, 2)=     26.8889           (Sequential F-test)",
      "F-to-Enter-Remove value =   26.89",
      "Constant term=     -0.5000",
      "VAR    COEFF     STD ERROR     T VALUE    BETA COEFF",
      "                 OF COEFF",
      " 1  2.20000E+00  4.24264E-01      5.1854      0.9648",
  };
  EXPECT_EQ(StepLines(SimpleRegressionStep()), want);
}

TEST(StepBlock, DeletionNegativeFTwoDigitVariablesAndStars) {
  StepRecord record = SimpleRegressionStep();
  record.stepNumber = 12;
  // A lastAction of 0 selects the DELETE heading, and k names the variable deleted. That variable
  // is no longer among the rows, so k is 17 while the row shows 23.
  record.lastAction = 0;
  record.k = 17;
  record.stepF = -1.6612;
  record.statistics.percentError = kInf;  // a mean of 0
  record.statistics.adjustedR = kNaN;     // a negative root argument
  record.statistics.a = 12;
  record.statistics.b = 30;
  record.statistics.inRegression[0].variable = 23;
  record.statistics.inRegression[0].coefficient = -0.0000123456;
  record.statistics.inRegression[0].tValue = kInf;
  const auto lines = StepLines(record);
  EXPECT_EQ(lines[2], "STEP NUMBER  12         DELETE VARIABLE  17");
  EXPECT_EQ(lines[3], "Standard Error of Estimate =  0.949    percentage =****");
  EXPECT_EQ(lines[6], "          Adjusted for D.F. = **********");
  EXPECT_EQ(lines[7].substr(0, 15), "F-value(12,30)=");
  EXPECT_EQ(lines[8], "F-to-Enter-Remove value =   -1.66");
  // The stars fill the t value's field: a blank keeps them off the figure
  // before.
  EXPECT_EQ(lines[12], "23 -1.23456E-05  4.24264E-01 ************      0.9648");
}

// Both numbers need 14 characters in a field of 12. The line grows by two and the text after the F
// value moves right, so no digit is lost.
TEST(StepBlock, AWideNumberWidensTheLine) {
  StepRecord record = SimpleRegressionStep();
  record.statistics.overallF = 123456789.5;
  record.statistics.constantTerm = -98765432.25;
  const auto lines = StepLines(record);
  EXPECT_EQ(lines[7], "F-value( 1, 2)=123456789.5000           (Sequential F-test)");
  EXPECT_EQ(lines[9], "Constant term=-98765432.2500");
}

TEST(StepBlock, FiguresThatFillTheirFieldNeverTouchTheFigureBefore) {
  struct Case {
    const char* name;
    double tValue, beta;
    std::string row;
  };
  // The standard error 4.24264E-01 ends at column 28; the t value and the
  // beta take 12 columns each and get a blank only when they fill them.
  const Case cases[] = {
      {"both fit", -2.5, 0.9648, " 1  1.00000E+00  4.24264E-01     -2.5000      0.9648"},
      {"t fills", 1234567.25, 0.5, " 1  1.00000E+00  4.24264E-01 1234567.2500      0.5000"},
      {"t overflows", -12345678.5, 0.5, " 1  1.00000E+00  4.24264E-01 -12345678.5000      0.5000"},
      {"beta fills after a t that fits", 2.0, -123456.7891,
       " 1  1.00000E+00  4.24264E-01      2.0000 -123456.7891"},
      {"both fill", 1234567.25, 7654321.5,
       " 1  1.00000E+00  4.24264E-01 1234567.2500 7654321.5000"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh record, so no value carries over. The t value need not equal
    // coefficient / standardError, because the row prints the figures as stored.
    StepRecord record = SimpleRegressionStep();
    CoefficientRow& row = record.statistics.inRegression[0];
    row.variable = 1;
    row.coefficient = 1.0;
    row.standardError = 0.424264;
    row.tValue = c.tValue;
    row.beta = c.beta;
    EXPECT_EQ(StepLines(record)[12], c.row) << c.name;
  }
}

// Variable numbers in these sentences are not padded to two places as in the tables. The flag of
// WouldRepeatLine chooses between the wording for an entry (false) and for a deletion (true).
TEST(EndLines, Texts) {
  EXPECT_EQ(TooFewObservationsLine(1), "Too few observations: 1.");
  EXPECT_EQ(WouldRepeatLine(3, false), "Stepping ends: variable 3 would be entered again.");
  EXPECT_EQ(WouldRepeatLine(12, true),
            "Stepping ends: deleting variable 12 would bring back an earlier set.");
}

}  // namespace
}  // namespace regstep
