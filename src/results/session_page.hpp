// The session's pages, which read like a report. Each run has a page of its
// own, run-NNN.html, written once when the run ends: its title, links to
// its files and back to the contents, a table of the final equation (term,
// coefficient, standard error, t and, where the run has them, p-value, 95 %
// interval and VIF), a table of the steps (what entered or left, R squared,
// adjusted R squared, AIC, F to enter or remove), the best subset of every
// size beside the stepping's model of that size, its picture, and its
// report lines as printed, in a monospaced block. index.html is the
// session's contents: one short row a run (its number linking to its page,
// title, observations, why the stepping ended, the final R squared, links
// to its picture and CSV files), written again after every run; a row is
// formed once, so the session's pages cost what they hold, not the square
// of the runs. The tables' figures are those of the CSV files, in 6
// significant digits. The pages are self-contained apart from the files
// beside them: no script, no font and nothing from a network; a run's page
// prints as that run.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "results/run_results.hpp"

namespace regstep {

// A term of the final equation; a figure the run does not have is NaN,
// and a column no term has is left out.
struct PageTerm {
  std::string term;  // "(constant)" or "X3"
  double coefficient = NAN;
  double standardError = NAN;
  double tValue = NAN;
  double pValue = NAN;
  double low95 = NAN, high95 = NAN;
  double vif = NAN;
};

struct PageStep {
  int step = 0;
  std::string change;  // "+X3" entered, "-X5" removed
  int p = 0;
  double rSquared = NAN;
  double adjustedRSquared = NAN;  // 1 - (1 - R^2)(n - 1)/(n - p - 1)
  double aic = NAN;               // n ln(RSS / n) + 2 (p + 1)
  double fToEnterRemove = NAN;    // its magnitude
};

struct PageRun {
  int number = 0;
  std::string title;
  int n = 0;
  std::string endReason;
  bool residuals = false;  // run-NNN-residuals.csv was written
  bool finalKnown = false;
  double finalRSquared = NAN;  // of the final equation, as fitted
  std::vector<PageTerm> terms;
  std::vector<PageStep> steps;
  std::vector<SubsetRow> subsets;  // the best subset of every size
  std::vector<std::string> reportLines;
};

// The page's view of a run.
PageRun PageRunOf(const RunResults& run);

// "run-001" for run 1.
std::string RunStem(int number);

// The run's own page, run-NNN.html.
std::string RunPage(const PageRun& run);

// index.html of the runs.
std::string SessionPage(const std::vector<PageRun>& runs);

// index.html built one run at a time: each run's row is formed once, when
// it is added, so that the page costs its length to write out, not the
// work of every run again.
class SessionPageText {
 public:
  void add(const PageRun& run);
  int runs() const { return runs_; }
  std::string text() const;

 private:
  int runs_ = 0;
  std::string rows_;  // the <tr> lines of the runs
};

}  // namespace regstep
