// index.html: one page for the session, each run with its title, its
// picture, links to its CSV files, the best subset of every size beside the
// stepping's model of that size, and its report lines as printed, in a
// monospaced block. The page is self-contained apart from the run pictures
// beside it: no script, no font and nothing from a network.
#pragma once

#include <string>
#include <vector>

#include "results/run_results.hpp"

namespace regstep {

struct PageRun {
  int number = 0;
  std::string title;
  bool residuals = false;  // run-NNN-residuals.csv was written
  std::vector<std::string> reportLines;
  std::vector<SubsetRow> subsets;  // the best subset of every size
};

// "run-001" for run 1.
std::string RunStem(int number);

std::string SessionPage(const std::vector<PageRun>& runs);

}  // namespace regstep
