// The text lines of the regression report.
#include "engine/report.hpp"

#include <cmath>

#include "numbers/number_text.hpp"

namespace regstep {
namespace {

constexpr int kScientificWidth = 12;

// "VAR(", i (2), ") = ", value (10, 2) for i = 1..NV, groups joined by ", ".
std::string VariableGroups(int nv, const std::array<double, kMaxRegressionVars>& values) {
  // Variables are numbered from 1 but the array starts at 0, hence values[i - 1]. With nv = 2 the
  // line holds VAR( 1) and VAR( 2) with one comma between them and none at the end.
  std::string line;
  for (int i = 1; i <= nv; ++i) {
    line += "VAR(" + FormatInteger(i, 2) + ") = " + FormatFixed(values[i - 1], 10, 2);
    if (i < nv) line += ", ";
  }
  return line;
}

// "VARS(", i (2), ",", j (2), ") = ", A_ij (7, 3) for j = i..NV.
std::string CorrelationGroups(int i, int nv, const WorkingMatrix& A) {
  std::string line;
  // Starting at j = i keeps the diagonal and leaves out pairs that earlier rows have shown. With
  // nv = 3, row 1 lists (1,1), (1,2), (1,3) and row 2 lists (2,2), (2,3).
  for (int j = i; j <= nv; ++j) {
    line += "VARS(" + FormatInteger(i, 2) + "," + FormatInteger(j, 2) +
            ") = " + FormatFixed(A(i, j), 7, 3);
    if (j < nv) line += ", ";
  }
  return line;
}

}  // namespace

std::string TooFewObservationsLine(int n) {
  return "Too few observations: " + std::to_string(n) + ".";
}

std::string ConstantVariableLine(int variable, bool dependent) {
  if (dependent) {
    return "The dependent variable " + std::to_string(variable) +
           " is constant: no variable can enter the regression.";
  }
  return "Variable " + std::to_string(variable) + " is constant: it cannot enter the regression.";
}

std::string WouldRepeatLine(int variable, bool deletion) {
  if (deletion) {
    return "Stepping ends: deleting variable " + std::to_string(variable) +
           " would bring back an earlier set.";
  }
  return "Stepping ends: variable " + std::to_string(variable) + " would be entered again.";
}

std::string SetLimitLine() {
  // The number comes from kMaxSetsSeen itself, so the text follows the constant if it changes.
  return "Stepping ends: " + std::to_string(kMaxSetsSeen) +
         " different sets of variables have been in the regression.";
}

std::vector<std::string> SummaryLines(const SummaryStatistics& summary, const WorkingMatrix& A) {
  const int nv = summary.nv;
  std::vector<std::string> lines;
  lines.emplace_back("Averages: ");
  lines.push_back(VariableGroups(nv, summary.means));
  lines.emplace_back(kBlankLine);
  lines.emplace_back("Standard Deviations:");
  lines.push_back(VariableGroups(nv, summary.deviations));
  lines.emplace_back(kBlankLine);
  lines.emplace_back("Simple Correlation Coefficients");
  // The last row is left out because it would hold only the diagonal pair (nv,nv); the dependent
  // variable's correlations already stand at the end of each earlier row. With nv = 1 the heading
  // has no rows under it.
  for (int i = 1; i <= nv - 1; ++i) lines.push_back(CorrelationGroups(i, nv, A));
  return lines;
}

std::vector<std::string> ConstantVariableLines(const SummaryStatistics& summary) {
  std::vector<std::string> lines;
  for (int i = 1; i <= summary.nv; ++i) {
    // The dependent variable is the last one, so with nv = 5 a constant variable 5 gets the
    // dependent wording and 1 to 4 the other. Without constant variables the list stays empty and
    // nothing is printed.
    if (summary.isConstant(i)) lines.push_back(ConstantVariableLine(i, i == summary.nv));
  }
  return lines;
}

std::vector<std::string> StepLines(const StepRecord& record) {
  const StepStatistics& st = record.statistics;
  std::vector<std::string> lines;
  lines.emplace_back(kBlankLine);
  lines.emplace_back(kBlankLine);
  // Any nonzero lastAction is worded as an entry, and 0 as a deletion. The texts are 15 and 16
  // characters long, so aligning them in 25 puts 10 or 9 blanks in front and the variable number
  // falls in the same column either way.
  const char* action = record.lastAction != 0 ? "ENTER VARIABLE " : "DELETE VARIABLE ";
  lines.push_back("STEP NUMBER " + FormatInteger(record.stepNumber, 3) + RightAlign(action, 25) +
                  FormatInteger(record.k, 3));
  lines.push_back("Standard Error of Estimate =" + FormatFixed(st.standardError, 7, 3) +
                  RightAlign("percentage =", 16) + FormatFixed(st.percentError, 4, 1));
  // This label is used twice, here for the standard error and below for the multiple correlation,
  // so each adjusted figure must directly follow the line it adjusts.
  lines.push_back(RightAlign("Adjusted for D.F. = ", 30) +
                  FormatFixed(st.adjustedStandardError, 10, 3));
  lines.push_back("Multiple correlation coefficient =" + FormatFixed(st.multipleR, 6, 3));
  lines.push_back(RightAlign("Adjusted for D.F. = ", 30) + FormatFixed(st.adjustedR, 10, 3));
  lines.push_back("F-value(" + FormatInteger(st.a, 2) + "," + FormatInteger(st.b, 2) +
                  ")=" + FormatFixed(st.overallF, 12, 4) + RightAlign("(Sequential F-test)", 30));
  // This F comes from the step record, while the F-value above it comes from the statistics with
  // its degrees of freedom a and b; the two are not interchangeable.
  lines.push_back("F-to-Enter-Remove value = " + FormatFixed(record.stepF, 7, 2));
  lines.push_back("Constant term=" + FormatFixed(st.constantTerm, 12, 4));
  lines.emplace_back("VAR    COEFF     STD ERROR     T VALUE    BETA COEFF");
  lines.emplace_back("                 OF COEFF");
  // j is a position in inRegression, not a variable number; the number is taken from the row. The
  // first p rows are the ones in use, the same ones Estimate sums over, and with p = 0 only the
  // column headings appear.
  for (int j = 0; j < st.p; ++j) {
    const CoefficientRow& row = st.inRegression[j];
    // The t value follows the standard error and the beta the t value with
    // nothing between: one that fills its field is kept apart.
    std::string line = FormatInteger(row.variable, 2) + " " +
                       FormatScientific(row.coefficient, kScientificWidth) + " " +
                       FormatScientific(row.standardError, kScientificWidth);
    AppendFigure(line, FormatFixed(row.tValue, 12, 4));
    AppendFigure(line, FormatFixed(row.beta, 12, 4));
    lines.push_back(line);
  }
  return lines;
}

}  // namespace regstep
