// index.html: one page for the session that reads like a report. Each run
// has its own section: its title, links to its files, a table of the
// final equation (term, coefficient, standard error, t and, where the run
// has them, p-value, 95 % interval and VIF), a table of the steps (what
// entered or left, R squared, adjusted R squared, AIC, F to enter or
// remove), the best subset of every size beside the stepping's model of
// that size, its picture, and its report lines as printed, in a monospaced
// block. The tables' figures are those of the CSV files, in 6 significant
// digits. The page is self-contained apart from the run pictures beside
// it: no script, no font and nothing from a network; it prints.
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
  std::vector<PageTerm> terms;
  std::vector<PageStep> steps;
  std::vector<SubsetRow> subsets;  // the best subset of every size
  std::vector<std::string> reportLines;
};

// The page's view of a run.
PageRun PageRunOf(const RunResults& run);

// "run-001" for run 1.
std::string RunStem(int number);

std::string SessionPage(const std::vector<PageRun>& runs);

// The page built one run at a time: each run's entry in the list and its
// section are formed once, when it is added, so that the page of a session
// costs its length to write out, not the work of every run again.
class SessionPageText {
 public:
  void add(const PageRun& run);
  int runs() const { return runs_; }
  std::string text() const;

 private:
  int runs_ = 0;
  std::string list_;      // the <li> lines
  std::string sections_;  // the <section> blocks
};

}  // namespace regstep
