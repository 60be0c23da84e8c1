// index.html: one page for the session, each run with its title, its
// picture, links to its CSV files and its report lines as printed, in a
// monospaced block. The page is self-contained apart from the run pictures
// beside it: no script, no font and nothing from a network.
#pragma once

#include <string>
#include <vector>

namespace regstep {

struct PageRun {
  int number = 0;
  std::string title;
  bool residuals = false;  // run-NNN-residuals.csv was written
  std::vector<std::string> reportLines;
};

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
