// The table of residuals and the whole run of RunRegression: screen, printer copy, the stops and
// the end question.
#include "engine/residual_table.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/regression.hpp"
#include "engine/report.hpp"
#include "numbers/number_text.hpp"
#include "support/console_rig.hpp"

namespace regstep {
namespace {

using test::Crlf;

// A console over scripted keys, a job's files in a temporary folder, and the
// records a run reads.
struct Bench : test::ConsoleRig {
  // The empty loads.dat is there from the start, so a test that never calls writeLoads still has a
  // file, one with no rows. The name goes into files twice, as text and into the file object, and
  // the two must agree.
  explicit Bench(std::string keys = "3\r") : ConsoleRig(std::move(keys)) {
    dir.write("loads.dat", "");
    files.transformedFileName = dir.file("loads.dat");
    files.transformedFile.setName(files.transformedFileName);
  }
  // loads.dat lines as the data pass writes them: each value (20, 4).
  void writeLoads(const std::vector<std::vector<double>>& rows) {
    std::vector<std::string> lines;
    for (const auto& row : rows) {
      std::string line;
      // The fields are joined with no separator, so the width alone tells the values apart. Test
      // data should keep to four decimals, since further ones are lost here while accumulate still
      // sums them.
      for (double v : row) line += FormatFixed(v, 20, 4);
      lines.push_back(line);
    }
    dir.write("loads.dat", Crlf(lines));
  }
  // Accumulates the rows (x.., y last) as a data pass would.
  void accumulate(const std::vector<std::vector<double>>& rows) {
    // NV counts y as well as the x's. The first row sets it and the loop below reads that many
    // values from every row, so no row may be shorter. With no rows it is 2, one x and y, which
    // gives a run on zero observations.
    cards.NV = static_cast<int16_t>(rows.empty() ? 2 : rows[0].size());
    accumulators.clear(cards.NV);
    for (const auto& row : rows) {
      // A local record takes the values, not the member model, so a run gets only the sums from
      // here. The rows of the table come from loads.dat, and a test that wants both must call
      // writeLoads with the same rows.
      ModelRecord m;
      for (int i = 1; i <= cards.NV; ++i) m.X(i) = row[i - 1];
      accumulators.add(m);
    }
  }
  // The result is the digit typed at the end question, or 1 when the degrees-of-freedom error ends
  // the run before the question is put.
  int run() {
    return RunRegression(RegressionContext{accumulators, cards, options, files, console, model});
  }
  // Call this after the run, since the screen is handed to the terminal first and the transcript
  // is read from there.
  std::string screenText() {
    terminal.show(screen);
    return terminal.transcript();
  }

  JobFiles files;
  ControlCards cards;
  JobOptions options;
  ModelRecord model;
  Accumulators accumulators;
};

TEST(ResidualTable, Columns) {
  // Each pair is NV and the expected column count, the smaller of NV - 1 and 4: y takes no
  // variable column, so 4 gives 3, and 40 is held at 4.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {40, 4}};
  for (auto [nv, q] : cases) EXPECT_EQ(ResidualColumns(nv), q) << nv;
}

TEST(ResidualTable, RowsByHand) {
  StepStatistics final;
  final.constantTerm = 1.5;
  final.p = 1;
  // The entry names its variable by number, so its place in the list must not be used instead:
  // X(2) = 4 gives 3.5, while X(1) would give 0.5 * 2.385 + 1.5 = 2.6925.
  final.inRegression[0].variable = 2;
  final.inRegression[0].coefficient = 0.5;
  ModelRecord model;
  model.X(1) = 2.385;
  model.X(2) = 4;
  model.X(3) = 3.7;
  // e = 0.5 * 4 + 1.5 = 3.5, residual 0.2; the first q = 2 variables follow.
  EXPECT_DOUBLE_EQ(Estimate(final, model), 3.5);
  EXPECT_EQ(ResidualRow(1, 3, 3.5, model),
            "  1    3.700     3.500     0.200      2.3850      4.0000");
  // NV = 1: no variable columns.
  EXPECT_EQ(ResidualRow(12, 1, 2.385, model), " 12    2.385     2.385     0.000");
}

TEST(ResidualTable, FiguresThatFillTheirFieldNeverTouchTheFigureBefore) {
  // The first Longley year: employment 60323 fills the 9 columns of the
  // actual value, GNP 234289 fits its 12; then a variable of 12 characters.
  StepStatistics final;
  // No variable is put into the regression, so the estimate is the constant alone and the residual
  // is 60323 - 60055.66 = 267.34.
  final.constantTerm = 60055.66;
  ModelRecord model;
  model.X(1) = 83.0;
  model.X(2) = 234289.0;
  model.X(3) = 2356.0;
  model.X(4) = 1234567.5;
  model.X(5) = 60323.0;
  // 60323.000 has 9 characters and 1234567.5000 has 12, as many as their fields, so each gets a
  // blank in front and the row grows by two characters. 234289.0000 has 11 and needs no extra
  // blank.
  EXPECT_EQ(ResidualRow(1, 5, Estimate(final, model), model),
            "  1 60323.000 60055.660   267.340     83.0000 234289.0000"
            "   2356.0000 1234567.5000");
  // A residual that fills its field after an estimate that fills its own.
  model.X(2) = -1.0;
  // With NV = 2 the actual value is X(2) = -1 and only X(1) follows as a variable. The residual is
  // -1 + 123456 = 123455, whose 10 characters fill the field.
  EXPECT_EQ(ResidualRow(12, 2, -123456.0, model),
            " 12   -1.000 -123456.000 123455.000     83.0000");
}

// The job's answer replaces the model's flag for good; the table needs the
// records that the pass kept.
TEST(ResidualTable, TheJobAnswerDecides) {
  struct Case {
    const char* name;
    int16_t modelFlag;  // the flag the data pass worked with
    int16_t answer;     // residualTable
    int16_t flagAfter;
    bool table;
    bool withheld;
  };
  // An answer of 0 or 1 overwrites the flag and -1 leaves it. The table needs a flag of 1
  // afterwards and a pass that worked with 1; if only the first holds, the line saying that the
  // residuals were not kept is printed instead.
  const Case cases[] = {
      {"answered yes", 1, 1, 1, true, false},
      {"not asked: the model's flag stays", 1, -1, 1, true, false},
      {"answered no suppresses a set flag", 1, 0, 0, false, false},
      {"not asked, flag 0", 0, -1, 0, false, false},
      {"yes after a pass that kept nothing", 0, 1, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    bench.cards.NV = 2;
    bench.cards.residualFlag = c.modelFlag;
    bench.options.residualTable = c.answer;
    bench.options.printerCopy = 1;
    bench.writeLoads({{1.5, 2.385}});
    StepStatistics final;
    final.constantTerm = 2.385;
    // The pass's flag is handed over apart from the cards because the answer overwrites
    // cards.residualFlag. In the last case that flag becomes 1, and only the separate 0 still
    // tells that no records were kept.
    RunResidualTable(ResidualTableContext{bench.cards, bench.options, bench.files, bench.console,
                                          bench.model, 1, c.modelFlag, final});
    EXPECT_EQ(bench.cards.residualFlag, c.flagAfter);
    const std::string& printed = bench.printer.bytes();
    EXPECT_EQ(printed.find(kResidualHeading) != std::string::npos, c.table);
    EXPECT_EQ(printed.find(kResidualsNotKeptLine) != std::string::npos, c.withheld);
    if (c.table) {
      EXPECT_EQ(printed, Crlf({" ", " ", kResidualHeading, " ",
                               "  1    2.385     2.385     0.000      1.5000"}));
    }
  }
}

// y = 2, 4, 5, 9 on x = 1..4 (b = 2.2, constant -0.5), loads.dat written with
// its 4 decimals; the estimates come from those values.
const std::vector<std::vector<double>> kSimple = {{1, 2}, {2, 4}, {3, 5}, {4, 9}};

TEST(RegressionRun, ScreenAndPrinterCopyOfAWholeRun) {
  Bench bench("2\r");
  bench.accumulate(kSimple);
  // The coefficients come from the accumulated sums and the table rows from this file, so both
  // calls must get the same observations.
  bench.writeLoads(kSimple);
  bench.cards.residualFlag = 1;
  // Variable 1 enters with F = 24.2 / 0.9 = 26.89, above 4.2. Its F-to-remove at the next step is
  // half of that, 13.44, still above 4.0, so the report has a single step.
  bench.cards.FIN = 4.2;
  bench.cards.FOUT = 4.0;
  bench.options.printerCopy = 1;
  bench.options.residualTable = 1;
  EXPECT_EQ(bench.run(), 2);
  // By hand: Sxx = 5, Syy = 26 and Sxy = 11, so the deviations are sqrt(5/3) = 1.29 and sqrt(26/3)
  // = 2.94, and r = 11 / sqrt(130) = 0.965. The residual sum of squares is 1.8, the standard error
  // sqrt(1.8 / 2) = 0.949, which is 19.0 percent of the mean 5.
  const std::vector<std::string> report = {
      "Averages: ",
      "VAR( 1) =       2.50, VAR( 2) =       5.00",
      " ",
      "Standard Deviations:",
      "VAR( 1) =       1.29, VAR( 2) =       2.94",
      " ",
      "Simple Correlation Coefficients",
      "VARS( 1, 1) =   1.000, VARS( 1, 2) =   0.965",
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
      " ",
      " ",
      kResidualHeading,
      " ",
      // e = 2.2 x - 0.5: 1.7, 3.9, 6.1, 8.3.
      "  1    2.000     1.700     0.300      1.0000",
      "  2    4.000     3.900     0.100      2.0000",
      "  3    5.000     6.100    -1.100      3.0000",
      "  4    9.000     8.300     0.700      4.0000",
  };
  // Comparing all the bytes also shows that the end question and its answer stay off the printer.
  EXPECT_EQ(bench.printer.bytes(), Crlf(report));
  // The screen has the same lines, then the question with the typed answer.
  EXPECT_EQ(bench.screenText(), Crlf(report) + kEndQuestion + "2\r\n");
}

TEST(RegressionRun, NoVariableInTheRegressionEstimatesEveryObservationByTheMean) {
  // y is uncorrelated with x exactly (the deviations -1.5..1.5 against
  // -0.875, 0.875, 0.875, -0.875), so nothing enters even with FIN = 0 and
  // every estimate is y-bar = 3.375.
  const std::vector<std::vector<double>> rows = {{1, 2.5}, {2, 4.25}, {3, 4.25}, {4, 2.5}};
  Bench bench("3\r");
  bench.accumulate(rows);
  bench.writeLoads(rows);
  bench.cards.residualFlag = 1;
  bench.options.printerCopy = 1;
  bench.options.residualTable = 1;
  EXPECT_EQ(bench.run(), 3);
  const std::string& printed = bench.printer.bytes();
  EXPECT_EQ(printed.find("STEP NUMBER"), std::string::npos);
  const size_t table = printed.find(kResidualHeading);
  // This must stop the test, because substr throws when it is given npos as its start.
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(printed.substr(table),
            Crlf({kResidualHeading, " ", "  1    2.500     3.375    -0.875      1.0000",
                  "  2    4.250     3.375     0.875      2.0000",
                  "  3    4.250     3.375     0.875      3.0000",
                  "  4    2.500     3.375    -0.875      4.0000"}));
}

TEST(RegressionRun, DegreesOfFreedomErrorGoesToTheScreenOnly) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    const char* firstLine;  // of the printer copy
  };
  // Two observations still give averages and deviations, so the report begins before the error.
  // With one or none the divisor n - 1 is not positive, and the line about too few observations
  // stands in place of the averages.
  const Case cases[] = {
      {"two observations", {{1, 2.385}, {2, 4.5}}, "Averages: "},
      {"one observation", {{1, 2.385}}, "Too few observations: 1."},
      {"none", {}, "Too few observations: 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench("");  // no key may be read
    bench.accumulate(c.rows);
    bench.cards.residualFlag = 1;
    bench.options.printerCopy = 1;
    bench.options.residualTable = 1;
    EXPECT_EQ(bench.run(), 1);
    const std::string& printed = bench.printer.bytes();
    EXPECT_EQ(printed.substr(0, printed.find('\r')), c.firstLine);
    EXPECT_EQ(printed.find("ERROR"), std::string::npos);
    EXPECT_EQ(printed.find(kResidualHeading), std::string::npos);
    const std::string screen = bench.screenText();
    const std::string tail = Crlf({kDegreesOfFreedomLine1, kDegreesOfFreedomLine2});
    // The sizes are unsigned, so a screen shorter than the tail would make the subtraction below
    // wrap round to a huge start position.
    ASSERT_GE(screen.size(), tail.size());
    EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail);
    EXPECT_EQ(screen.find(kEndQuestion), std::string::npos);
    EXPECT_EQ(screen.find("nan"), std::string::npos);
  }
}

TEST(RegressionRun, EndLinesOfTheStepping) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    double fin, fout;
    std::string line;
  };
  // In the first case variable 1 enters with F = 5.43, above 4.2, but its F-to-remove is 5.43 *
  // 2/3 = 3.62, below 4.0. Deleting it would restore the empty set and the same entry would follow
  // without end.
  const Case cases[] = {
      {"the cycle of entry and deletion",
       {{1, 2.385}, {2, 1.9}, {3, 4.2}, {4, 3.1}, {5, 5.2}},
       4.2,
       4.0,
       "Stepping ends: deleting variable 1 would bring back an earlier set."},
      {"a perfect fit", {{1, 5}, {2, 7}, {3, 9}, {4, 11}, {5, 13}}, 4.2, 4.0, kPerfectFitLine},
      {"a constant variable",
       {{1, 7.5, 2}, {2, 7.5, 4}, {3, 7.5, 5}, {4, 7.5, 9}},
       4.2,
       4.0,
       "Variable 2 is constant: it cannot enter the regression."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench("1\r");
    bench.accumulate(c.rows);
    bench.cards.FIN = c.fin;
    bench.cards.FOUT = c.fout;
    bench.options.printerCopy = 1;
    bench.options.residualTable = 0;
    // The typed 1 equals the result of the degrees-of-freedom error, so the check for the end
    // question below is what shows that the run ended normally.
    EXPECT_EQ(bench.run(), 1);
    // The line breaks on both sides make this match a whole line, not a part of a longer one.
    EXPECT_NE(bench.printer.bytes().find("\r\n" + c.line + "\r\n"), std::string::npos);
    const std::string screen = bench.screenText();
    EXPECT_NE(screen.find(kEndQuestion), std::string::npos);
    for (const char* bad : {"nan", "inf", "NaN", "INF"}) {
      EXPECT_EQ(screen.find(bad), std::string::npos) << bad;
    }
  }
}

TEST(RegressionRun, PerfectFitShowsAsterisksForWhatCannotBeFormed) {
  Bench bench("3\r");
  // The residual sum of squares is zero, so the standard errors print as 0 while F and t, which
  // divide by them, have no finite value.
  bench.accumulate({{1, 5}, {2, 7}, {3, 9}, {4, 11}, {5, 13}});  // y = 3 + 2x
  bench.cards.FIN = 4.2;
  bench.cards.FOUT = 4.0;
  bench.options.printerCopy = 1;
  EXPECT_EQ(bench.run(), 3);
  const std::string& printed = bench.printer.bytes();
  EXPECT_NE(printed.find("Standard Error of Estimate =  0.000    percentage = 0.0\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find("Multiple correlation coefficient = 1.000\r\n"), std::string::npos);
  // The asterisks fill the width the number would take: 12 here, as for 26.8889 with its leading
  // blanks, and 7 for the F-to-enter.
  EXPECT_NE(printed.find("F-value( 1, 3)=************"), std::string::npos);
  EXPECT_NE(printed.find("F-to-Enter-Remove value = *******\r\n"), std::string::npos);
  EXPECT_NE(printed.find(" 1  2.00000E+00  0.00000E+00 ************      1.0000\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace regstep
