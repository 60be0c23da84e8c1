// run-NNN.html: a page for each run with its title, its picture and CSV
// files beside the page, the tables of its final equation and its steps
// (figures held against an independent fit), and its report lines exactly
// as the printer copy has them; index.html: a row for each run, in order,
// linking to its page and files, with its final R squared; titles escaped,
// nothing fetched from elsewhere.
#include "results/session_page.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/independent_fit.hpp"
#include "picture_reading.hpp"
#include "results/results_session.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

// The printer copy of each run: the control-card printout of every data
// pass starts with the condensed-print character and a line end.
std::vector<std::string> PrinterRuns(const std::string& printer) {
  std::vector<std::string> runs;
  const std::string start = "\x0f\r\n";
  for (size_t at = printer.find(start); at != std::string::npos;) {
    const size_t next = printer.find(start, at + start.size());
    std::string run = printer.substr(at + start.size(), next - at - start.size());
    for (size_t cr = run.find("\r\n"); cr != std::string::npos; cr = run.find("\r\n", cr)) {
      run.erase(cr, 1);
    }
    runs.push_back(run);
    at = next;
  }
  return runs;
}

TEST(SessionPage, EachRunShowsItsPrintedReportAndItsFiles) {
  ResultsSession s;
  RunOn(kDataSets[0], s);
  const std::vector<std::string> printed = PrinterRuns(s.outcome.printer);
  ASSERT_EQ(printed.size(), 2u);
  for (int run = 1; run <= 2; ++run) {
    const std::string stem = RunStem(run);
    SCOPED_TRACE(stem);
    const std::string page = s.file(stem + ".html");
    // One run a page, with the way back to the contents.
    EXPECT_NE(page.find("<a href=\"index.html\">"), std::string::npos);
    EXPECT_EQ(page.find("<section"), page.rfind("<section"));
    // Readable offline: nothing is fetched from a network.
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    const size_t section = page.find("<section id=\"" + stem + "\">");
    ASSERT_NE(section, std::string::npos);
    const size_t end = page.find("</section>", section);
    const std::string body = page.substr(section, end - section);
    EXPECT_NE(body.find("Reference data set longley"), std::string::npos);
    const size_t pre = body.find("<pre>") + 5;
    const std::string lines = Resolved(body.substr(pre, body.find("</pre>") - pre));
    EXPECT_TRUE(lines == printed[static_cast<size_t>(run - 1)])
        << lines << "\n---- printer copy ----\n"
        << printed[static_cast<size_t>(run - 1)];
    // Every picture and link is a file beside the page.
    const std::regex reference("(?:src|href)=\"([^\"#]+)\"");
    int files = 0;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), reference);
         it != std::sregex_iterator(); ++it, ++files) {
      EXPECT_TRUE(fs::is_regular_file(s.results / (*it)[1].str())) << (*it)[1];
    }
    EXPECT_EQ(files, 7);  // the picture, its link and the five CSV files
  }
  const std::string index = s.file("index.html");
  EXPECT_EQ(index.find("http"), std::string::npos);
  EXPECT_EQ(index.find("<script"), std::string::npos);
}

// The cells of each row of the table of class `cls` in a section, the
// header row first, references resolved.
std::vector<std::vector<std::string>> TableRows(const std::string& section,
                                                const std::string& cls) {
  std::vector<std::vector<std::string>> rows;
  const size_t from = section.find("<table class=\"" + cls + "\">");
  if (from == std::string::npos) return rows;
  const std::string table = section.substr(from, section.find("</table>", from) - from);
  const std::regex row("<tr>(.*?)</tr>"), cell("<t[hd]>([^<]*)</t[hd]>");
  for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator();
       ++r) {
    const std::string cells = (*r)[1];
    std::vector<std::string> fields;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
         c != std::sregex_iterator(); ++c) {
      fields.push_back(Resolved((*c)[1]));
    }
    rows.push_back(fields);
  }
  return rows;
}

// A cell holds the figure to its 6 significant digits.
void ExpectFigure(const std::string& cell, double want, const std::string& what) {
  ASSERT_FALSE(cell.empty()) << what;
  EXPECT_NEAR(std::stod(cell), want, 5e-6 * std::fabs(want) + 1e-300) << what << ": " << cell;
}

std::vector<int> Subset(const std::string& list) {
  std::vector<int> subset;
  std::istringstream in(list);
  for (int j; in >> j;) subset.push_back(j);
  return subset;
}

// Each run's tables against an independent fit of its subsets: the final
// equation's coefficients, standard errors, t and VIFs; each step's R squared,
// adjusted R squared (R's convention, n - p - 1) and AIC (as R's
// extractAIC counts it), and the F of the steps file.
TEST(SessionPage, TablesHoldTheFiguresOfAnIndependentFit) {
  for (const DataSet& set : {kDataSets[0], kDataSets[1], kDataSets[5]}) {
    SCOPED_TRACE(set.name);
    ResultsSession s;
    RunOn(set, s);
    const auto rows = ModelRows(set);
    const double n = static_cast<double>(rows.size());
    for (int run = 1; run <= 2; ++run) {
      const std::string stem = RunStem(run);
      SCOPED_TRACE(stem);
      const std::string page = s.file(stem + ".html");
      const size_t at = page.find("<section id=\"" + stem + "\">");
      ASSERT_NE(at, std::string::npos);
      const std::string section = page.substr(at, page.find("</section>", at) - at);
      const auto steps = ParseCsv(s.file(stem + "-steps.csv"));
      const std::vector<int> final = Subset(steps.back().at("in_regression"));
      const IndependentFit fit = FitSubset(rows, final);

      const auto terms = TableRows(section, "final");
      ASSERT_EQ(terms.size(), final.size() + 2);
      EXPECT_EQ(terms[0], (std::vector<std::string>{"Term", "Coefficient", "Std. error", "t",
                                                    "p-value", "95 % low", "95 % high", "VIF"}));
      EXPECT_EQ(terms[1][0], "(constant)");
      ExpectFigure(terms[1][1], fit.constant, "constant");
      // se(constant) = SE sqrt(((X'X)^-1)_00).
      const double constantSe = fit.standardError * std::sqrt(double(fit.inverse[0][0]));
      ExpectFigure(terms[1][2], constantSe, "constant standard error");
      ExpectFigure(terms[1][3], fit.constant / constantSe, "constant t");
      EXPECT_EQ(terms[1][7], "");  // the constant has no VIF
      for (size_t j = 0; j < final.size(); ++j) {
        const auto& row = terms[j + 2];
        EXPECT_EQ(row[0], "X" + std::to_string(final[j]));
        ExpectFigure(row[1], fit.coefficients[j], row[0] + " coefficient");
        ExpectFigure(row[2], fit.standardErrors[j], row[0] + " standard error");
        ExpectFigure(row[3], fit.tValues[j], row[0] + " t");
        // VIF_j = ((X'X)^-1)_jj sum (x_j - x-bar_j)^2.
        const size_t column = static_cast<size_t>(final[j] - 1);
        double mean = 0, squares = 0;
        for (const auto& r : rows) mean += r[column] / n;
        for (const auto& r : rows) squares += (r[column] - mean) * (r[column] - mean);
        ExpectFigure(row[7], static_cast<double>(fit.inverse[j + 1][j + 1]) * squares,
                     row[0] + " VIF");
      }

      const auto table = TableRows(section, "steps");
      ASSERT_EQ(table.size(), steps.size());  // a header, no end row
      EXPECT_EQ(table[0],
                (std::vector<std::string>{"Step", "Variables in", "R squared", "Adjusted R squared",
                                          "AIC", "F to enter / remove"}));
      for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const auto& row = table[i + 1];
        const std::vector<int> subset = Subset(steps[i].at("in_regression"));
        const IndependentFit at = FitSubset(rows, subset);
        const double p = static_cast<double>(subset.size());
        const std::string sign = steps[i].at("action") == "enter" ? "+" : "-";
        EXPECT_EQ(row[0], steps[i].at("step") + ": " + sign + "X" + steps[i].at("variable"));
        EXPECT_EQ(row[1], std::to_string(subset.size()));
        ExpectFigure(row[2], at.rSquared, row[0] + " R squared");
        ExpectFigure(row[3], 1 - (1 - at.rSquared) * (n - 1) / (n - p - 1), row[0] + " adjusted");
        const double rss = at.standardError * at.standardError * (n - p - 1);
        ExpectFigure(row[4], n * std::log(rss / n) + 2 * (p + 1), row[0] + " AIC");
        ExpectFigure(row[5], std::fabs(Number(steps[i], "f_to_enter_remove")), row[0] + " F");
      }
    }
  }
}

// The p-values and 95 % intervals of the Longley run's final equation are
// R's: summary(lm(y ~ X2 + X3 + X4 + X6))$coefficients and confint() (R
// 4.2.2).
TEST(SessionPage, InferenceOfTheFinalEquationIsRs) {
  ResultsSession s;
  RunOn(kDataSets[0], s);
  const std::string page = s.file("run-001.html");
  const size_t at = page.find("<section id=\"run-001\">");
  ASSERT_NE(at, std::string::npos);
  const auto terms = TableRows(page.substr(at, page.find("</section>", at) - at), "final");
  struct Want {
    const char* term;
    double p, low, high;
  };
  const Want want[] = {
      {"(constant)", 0.000503476025580525, -5.22885083352005e+06, -1.96860791511525e+06},
      {"X2", 0.032833216434351130, -7.64466861965546e-02, -3.93425313996301e-03},
      {"X3", 0.000017479000484568, -2.72661135071412e+00, -1.45017011286926e+00},
      {"X4", 0.000180083227521913, -1.41903411021521e+00, -6.10243681818228e-01},
      {"X6", 0.000448974793555167, 1.04494618432422e+03, 2.72987283574884e+03},
  };
  ASSERT_EQ(terms.size(), std::size(want) + 1);
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& row = terms[i + 1];
    ASSERT_EQ(row[0], want[i].term);
    ExpectFigure(row[4], want[i].p, row[0] + " p-value");
    ExpectFigure(row[5], want[i].low, row[0] + " 95 % low");
    ExpectFigure(row[6], want[i].high, row[0] + " 95 % high");
  }
}

// A run that ended on the degrees-of-freedom error has no final equation;
// a figure no row has is no column.
TEST(SessionPage, WhatARunDoesNotHaveIsNotShown) {
  PageRun run;
  run.number = 3;
  run.title = "short";
  run.endReason = "degrees of freedom";
  const std::string page = RunPage(run);
  EXPECT_NE(page.find("No final equation: the run ended on degrees of freedom."),
            std::string::npos);
  EXPECT_NE(page.find("No step was reported."), std::string::npos);
  run.finalKnown = true;
  PageTerm term;
  term.term = "X1";
  term.coefficient = 2.5;
  term.pValue = 1.25e-7;
  run.terms = {term};
  const std::string shown = RunPage(run);
  EXPECT_NE(shown.find("<tr><th>Term</th><th>Coefficient</th><th>p-value</th></tr>\n"
                       "<tr><td>X1</td><td>2.5</td><td>1.25e-7</td></tr>"),
            std::string::npos)
      << shown;
}

// Only a size where the stepping's model explains less than the best is
// marked: not one where it is the best, nor a tie of two subsets at
// rounding level, nor one where its model breaks the tolerance rule and
// so explains more than any candidate.
TEST(SessionPage, TheSubsetsTableMarksOnlyTheSizesTheSteppingMissed) {
  auto row = [](int size, const char* best, double r2, const char* stepwise, double stepR2) {
    SubsetRow r;
    r.size = size;
    r.found = *best != '\0';
    r.variables = best;
    r.rSquared = r2;
    r.proven = true;
    r.stepwise = *stepwise != '\0';
    r.stepwiseVariables = stepwise;
    r.stepwiseRSquared = stepR2;
    r.stepwiseAdmitted = true;
    return r;
  };
  PageRun run;
  run.number = 1;
  run.subsets = {row(1, "2", 0.5, "2", 0.5),
                 row(2, "3 6", 0.75, "2 3", 0.7385),
                 row(3, "1 4 5", 0.9, "1 4 6", 0.9 - 1e-14),
                 row(4, "2 3 4 6", 0.95, "", 0),
                 row(5, "1 2 3 4 6", 0.96, "2 3 4 5 6", 0.97),
                 row(6, "", 0, "1 2 3 4 5 6", 0.98)};
  run.subsets[4].stepwiseAdmitted = false;
  run.subsets[5].stepwiseAdmitted = false;
  const std::string page = RunPage(run);
  const size_t table = page.find("<table class=\"subsets\">");
  ASSERT_NE(table, std::string::npos);
  const std::string body = page.substr(table, page.find("</table>", table) - table);
  EXPECT_NE(body.find("marked: the 1 size where the stepping's model is not the best"),
            std::string::npos)
      << body;
  const size_t marked = body.find("<tr class=\"missed\">");
  ASSERT_NE(marked, std::string::npos);
  EXPECT_EQ(body.find("<tr class=\"missed\">", marked + 1), std::string::npos);
  EXPECT_EQ(body.find("<tr class=\"missed\"><td>2</td>"), marked) << body;
  EXPECT_NE(body.find("<td>0.0115</td>"), std::string::npos) << body;  // 0.75 - 0.7385
  EXPECT_NE(body.find("none passes the tolerance rule"), std::string::npos);
  size_t breaks = 0;
  for (size_t at = body.find("breaks the tolerance rule"); at != std::string::npos;
       at = body.find("breaks the tolerance rule", at + 1)) {
    ++breaks;
  }
  EXPECT_EQ(breaks, 2u);
  EXPECT_EQ(body.find("budget"), std::string::npos);
  run.subsets[3].proven = false;
  EXPECT_NE(RunPage(run).find("not proven where the search ran out of its budget"),
            std::string::npos);
}

TEST(SessionPage, TitlesAndLinesAreEscaped) {
  PageRun run;
  run.number = 12;
  run.title = "<b>GNP & \"jobs\"</b>\x01";
  run.reportLines = {"a < b", " "};
  const std::string page = RunPage(run);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;GNP &amp; &quot;jobs&quot;&lt;/b&gt;?"), std::string::npos);
  EXPECT_NE(page.find("<pre>a &lt; b\n \n</pre>"), std::string::npos);
  EXPECT_NE(page.find("<section id=\"run-012\">"), std::string::npos);
  EXPECT_EQ(page.find("run-012-residuals.csv"), std::string::npos);  // no table
  const std::string index = SessionPage({run});
  EXPECT_EQ(index.find("<b>"), std::string::npos);
  EXPECT_NE(index.find("<td class=\"text\">&lt;b&gt;GNP &amp; &quot;jobs&quot;&lt;/b&gt;?</td>"),
            std::string::npos)
      << index;
  EXPECT_EQ(index.find("run-012-residuals.csv"), std::string::npos);
}

// The contents of a session: a row for each run in the order of the runs,
// its number linking to its page; the final R squared empty where the run
// has no final equation; and nothing of a run's section.
TEST(SessionPage, TheContentsHaveARowForEachRunInOrder) {
  EXPECT_NE(SessionPage({}).find("No regression has run yet in this session."), std::string::npos);
  PageRun first;
  first.number = 1;
  first.title = "first";
  first.n = 16;
  first.endReason = "normal end";
  first.finalKnown = true;
  first.finalRSquared = 0.9954;
  first.residuals = true;
  first.reportLines = {"REPORT LINE"};
  PageRun second;
  second.number = 2;
  second.title = "second";
  second.n = 3;
  second.endReason = "degrees of freedom";
  const std::string index = SessionPage({first, second});
  const std::string one =
      "<tr><td><a href=\"run-001.html\">1</a></td><td class=\"text\">first</td><td>16</td>"
      "<td class=\"text\">normal end</td><td>0.9954</td><td class=\"text\">"
      "<a href=\"run-001-steps.csv\">steps</a> &middot; "
      "<a href=\"run-001-coefficients.csv\">coefficients</a> &middot; "
      "<a href=\"run-001-candidates.csv\">candidates</a> &middot; "
      "<a href=\"run-001-residuals.csv\">residuals</a> &middot; "
      "<a href=\"run-001-subsets.csv\">best subsets</a> &middot; "
      "<a href=\"run-001.svg\">picture</a></td></tr>\n";
  const std::string two =
      "<tr><td><a href=\"run-002.html\">2</a></td><td class=\"text\">second</td><td>3</td>"
      "<td class=\"text\">degrees of freedom</td><td></td><td class=\"text\">";
  const size_t at = index.find(one);
  ASSERT_NE(at, std::string::npos) << index;
  EXPECT_EQ(index.find(two), at + one.size()) << index;
  EXPECT_EQ(index.find("REPORT LINE"), std::string::npos);
  EXPECT_EQ(index.find("<section"), std::string::npos);
  // The contents end the page; a run's page too.
  const std::string end = "\n</body>\n</html>\n";
  EXPECT_EQ(index.rfind("</table>" + end), index.size() - end.size() - 8);
  const std::string page = RunPage(first);
  EXPECT_EQ(page.rfind("</section>" + end), page.size() - end.size() - 10);
}

// The contents' final R squared is the final equation's, held against an
// independent fit of the last step's subset; the observations are the run's.
TEST(SessionPage, TheContentsShowTheFinalRSquaredOfAnIndependentFit) {
  ResultsSession s;
  RunOn(kDataSets[0], s);
  const auto rows = ModelRows(kDataSets[0]);
  const std::string index = s.file("index.html");
  EXPECT_NE(index.find("<tr><th>Run</th><th class=\"text\">Title</th><th>Observations</th>"
                       "<th class=\"text\">Ended on</th><th>R squared</th>"
                       "<th class=\"text\">Files</th></tr>\n"),
            std::string::npos)
      << index;
  for (int run = 1; run <= 2; ++run) {
    const std::string stem = RunStem(run);
    SCOPED_TRACE(stem);
    const auto steps = ParseCsv(s.file(stem + "-steps.csv"));
    const IndependentFit fit = FitSubset(rows, Subset(steps.back().at("in_regression")));
    const size_t at = index.find("<tr><td><a href=\"" + stem + ".html\">");
    ASSERT_NE(at, std::string::npos) << index;
    const std::string row = index.substr(at, index.find("</tr>", at) - at);
    EXPECT_NE(row.find("Reference data set longley"), std::string::npos) << row;
    EXPECT_NE(row.find("<td>" + std::to_string(rows.size()) + "</td>"), std::string::npos) << row;
    const std::regex cell("<td>([-0-9.e]+)</td>");
    std::vector<std::string> figures;
    for (auto it = std::sregex_iterator(row.begin(), row.end(), cell); it != std::sregex_iterator();
         ++it) {
      figures.push_back((*it)[1]);
    }
    ASSERT_EQ(figures.size(), 2u) << row;  // the observations, R squared
    ExpectFigure(figures[1], fit.rSquared, "final R squared");
  }
}

TEST(SessionPage, RunStemsCountFromOne) {
  EXPECT_EQ(RunStem(1), "run-001");
  EXPECT_EQ(RunStem(42), "run-042");
  EXPECT_EQ(RunStem(999), "run-999");
  EXPECT_EQ(RunStem(1000), "run-1000");
}

}  // namespace
}  // namespace regstep::test
