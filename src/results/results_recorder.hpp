// The results of a session as files in one folder: for every run of the
// regression (each repeat with FIN = FOUT = 0 included) run-NNN-steps.csv,
// run-NNN-coefficients.csv, run-NNN-residuals.csv when the table of
// residuals is printed, run-NNN-subsets.csv (the best subset of every size,
// searched when the run's output is complete), run-NNN.svg and run-NNN.html
// (the run's page, written once), and index.html, the session's contents,
// written again after every run with a row for each run that ended.
//
// The recorder listens to the engine (RunObserver) and to the report lines
// (ReportTap); it never changes what the program shows, prints or stores.
// The files are extra: one that cannot be written is named on one screen
// line and the session goes on.
//
// Each file is replaced whole through the program's text files (TextFile's
// openReplace and commit); the folder is made through the same file host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/refusal.hpp"
#include "console/console.hpp"
#include "console/report_tap.hpp"
#include "engine/best_subsets.hpp"
#include "engine/run_observer.hpp"
#include "results/fitted_data.hpp"
#include "results/run_results.hpp"
#include "results/session_page.hpp"

namespace regstep {

// Makes the folder (and its parents) when missing and checks that a file
// can be written in it (a trial file, removed at once), then removes the
// abandoned temporaries of every results file in it (the recorder's writes
// do not look for them one by one). Returns the line that refuses the
// folder, or nothing when it can be used.
Refusal PrepareResultsFolder(const std::string& folder);

class ResultsRecorder : public RunObserver, public ReportTap {
 public:
  explicit ResultsRecorder(std::string folder);

  // Listens to the console's report lines; failures are shown on it.
  void attach(Console& console);
  // The names of the input positions, from the names file beside the job's
  // data file (none: the results name no variable); the model variables of
  // the runs that follow are named from them.
  void useValueNames(std::vector<std::string> positionNames);

  // A data pass starts: the lines of a pass that did not reach the
  // regression are dropped.
  void passStarted() override;
  void observationKept(int record, const ModelRecord& model, int nv) override;
  void runStarted(const ControlCards& cards, int n) override;
  void correlationsFormed(const SummaryStatistics& summary, const WorkingMatrix& A) override;
  void stepReported(const StepRecord& record) override;
  void steppingEnded(const StepRecord& record) override;
  void finalEquation(const FinalEquation& equation) override;
  void residualRow(int k, const ModelRecord& model, double estimate) override;
  void runEnded() override;
  void reportLine(std::string_view text) override;

  int runs() const { return page_.runs(); }
  // The failure lines shown so far, in order.
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  // Replaces the file of the results folder whole; false with why set.
  bool writeFile(const std::string& name, const std::string& text, std::string& why);

  std::string folder_;
  Console* console_ = nullptr;
  std::vector<std::string> lines_;          // report lines since the pass started
  std::vector<std::string> positionNames_;  // of the job's data file
  RunResults run_;
  FittedData data_;               // the observations of the pass, as fitted
  bool fitted_ = false;           // data_ holds the run's observations
  double fullestMeanSquare_ = 0;  // s^2 of Mallows' Cp
  FittedData::Fit final_;         // the final equation's fit
  // The last best-subsets search and what it read: the repeat with FIN =
  // FOUT = 0 passes the same data again, so it finds the same subsets.
  struct Search {
    WorkingMatrix correlations;
    int nv = 0;
    uint64_t constant = 0;
    int n = 0;
    BestSubsetsResult result;
  };
  std::optional<Search> search_;
  const BestSubsetsResult& bestSubsets();
  SessionPageText page_;
  std::vector<std::string> failures_;
};

}  // namespace regstep
