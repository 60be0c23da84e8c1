// The text lines of the regression report: the summary statistics (block 1),
// one block per reported step (block 2), and the program's own lines for the
// ends of a run. Lines are returned without their line ends; a blank line is
// the single blank kBlankLine.
#pragma once

#include <string>
#include <vector>

#include "engine/stepwise.hpp"

namespace regstep {

inline constexpr const char* kBlankLine = " ";

// The two degrees-of-freedom error lines (screen only).
inline constexpr const char* kDegreesOfFreedomLine1 =
    "ERROR, degrees of freedom, sample size must exceed number of";
inline constexpr const char* kDegreesOfFreedomLine2 = "independent variables by at least 2.";
// The end question (screen only, no line end).
inline constexpr const char* kEndQuestion =
    "Enter: 1 - more calc., 2 - repeat with FIN=FOUT=0.0, 3 - End of Job : ";
inline constexpr const char* kPerfectFitLine =
    "Perfect fit: the variables in the regression explain all the variation.";

// "Too few observations: 1."
std::string TooFewObservationsLine(int n);
// "Variable 3 is constant: it cannot enter the regression." or, for the
// dependent variable, "The dependent variable 5 is constant: no variable can
// enter the regression."
std::string ConstantVariableLine(int variable, bool dependent);
// The line that ends the stepping before a sweep that would bring back a set
// of variables the run has had: "Stepping ends: variable 3 would be entered
// again." / "Stepping ends: deleting variable 3 would bring back an earlier
// set."
std::string WouldRepeatLine(int variable, bool deletion);
std::string SetLimitLine();

// Block 1: averages, standard deviations, simple correlations.
std::vector<std::string> SummaryLines(const SummaryStatistics& summary, const WorkingMatrix& A);
// The lines naming the constant variables, after block 1.
std::vector<std::string> ConstantVariableLines(const SummaryStatistics& summary);
// Block 2 of a reported step.
std::vector<std::string> StepLines(const StepRecord& record);

}  // namespace regstep
