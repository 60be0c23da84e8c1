// The CSV files of a run.
#include "results/csv_files.hpp"

#include <cmath>
#include <sstream>

#include "engine/fit_measures.hpp"
#include "numbers/decimal_text.hpp"
#include "results/results_text.hpp"

namespace regstep {
namespace {

using Fields = std::vector<std::string>;

// The two fields that open each row: the run number as digits, and the title, converted by
// UnicodeText before CsvText prepares it as a field. Callers append the remaining fields in the
// order of their header, since nothing here checks a value against its column.
Fields RunFields(const RunResults& run) {
  return {std::to_string(run.number), CsvText(UnicodeText(run.title))};
}

void Append(Fields& fields, std::initializer_list<std::string> more) {
  fields.insert(fields.end(), more.begin(), more.end());
}

// Holds the place of columns that a row leaves blank, so that the fields after them still fall
// under their own headings.
void AppendEmpty(Fields& fields, size_t count) {
  fields.insert(fields.end(), count, std::string());
}

// "2 3 5": the variables in the regression, ascending; always quoted, so
// that the column is text in every row, "2" as much as "2 3".
std::string VariableList(const StepStatistics& st) {
  // With st.p = 0 the result is a pair of quotes around nothing, not an empty field; StepsCsv
  // relies on that difference in its end row.
  std::string list;
  for (int j = 0; j < st.p; ++j) {
    if (j > 0) list += ' ';
    list += std::to_string(st.inRegression[j].variable);
  }
  return "\"" + list + "\"";
}

// The name column of a variable, there only when a names file is beside
// the job's data file (without one the files stay as they were).
void AppendName(Fields& fields, const RunResults& run, int variable) {
  // The same test as in HeaderWithName: the two must agree, or rows and header would differ by one
  // field.
  if (run.names.empty()) return;
  // Variable 0 stands for the constant, which has no name; its empty field keeps the row as long
  // as the others.
  fields.push_back(variable == 0 ? "" : CsvText(UnicodeText(VariableLabel(run.names, variable))));
}

// "GNP + Unemployed + Year" for "2 3 6", the variables of a set by name.
std::string NamesOfSet(const RunResults& run, const std::string& variables) {
  // Reads plain numbers separated by blanks and stops at the first text that is not one. An empty
  // list yields no names, and so would a list inside the quotes that VariableList adds.
  std::istringstream list(variables);
  std::string names;
  for (int k = 0; list >> k;) names += (names.empty() ? "" : " + ") + VariableLabel(run.names, k);
  return CsvText(UnicodeText(names));
}

// The name heading goes last, so callers must call AppendName after all the other fields of a row.
std::string HeaderWithName(Fields header, const RunResults& run) {
  if (!run.names.empty()) header.emplace_back("name");
  return CsvRow(header);
}

}  // namespace

std::string StepsCsv(const RunResults& run) {
  // A row has 28 fields: 8 up to in_regression, 9 from standard_error to f_to_enter_remove, then
  // constant and end_reason, then 9 from r_squared on. A new column needs its place here, in the
  // step row and in the end row, whose two runs of blanks are counted by hand.
  std::string text = CsvRow({"run",
                             "title",
                             "step",
                             "action",
                             "variable",
                             "n",
                             "p",
                             "in_regression",
                             "standard_error",
                             "percent_error",
                             "adjusted_standard_error",
                             "multiple_r",
                             "adjusted_r",
                             "f_value",
                             "f_df1",
                             "f_df2",
                             "f_to_enter_remove",
                             "constant",
                             "end_reason",
                             "r_squared",
                             "adjusted_r_squared",
                             "aic",
                             "bic",
                             "mallows_cp",
                             "p_value",
                             "p_value_to_enter_remove",
                             "press",
                             "predicted_r_squared"});
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const StepRecord& record = run.steps[i];
    const StepStatistics& st = record.statistics;
    // figures runs parallel to steps: entry i holds the figures of step i, so it must have at
    // least as many entries.
    const StepFigures& f = run.figures[i];
    Fields row = RunFields(run);
    // The step before the first has no action: its fields are empty.
    const bool acted = record.k != 0;
    // The fields follow the header one by one; the bare empty string after the constant is
    // end_reason, which the end row alone fills.
    Append(row, {std::to_string(record.stepNumber),
                 acted ? (record.lastAction != 0 ? "enter" : "delete") : "",
                 acted ? std::to_string(record.k) : "",
                 std::to_string(run.n),
                 std::to_string(st.p),
                 VariableList(st),
                 NumberText(st.standardError),
                 NumberText(st.percentError),
                 NumberText(st.adjustedStandardError),
                 NumberText(st.multipleR),
                 NumberText(st.adjustedR),
                 NumberText(st.overallF),
                 std::to_string(st.a),
                 std::to_string(st.b),
                 acted ? NumberText(record.stepF) : "",
                 NumberText(st.constantTerm),
                 "",
                 NumberText(f.rSquared),
                 NumberText(f.adjustedRSquared),
                 NumberText(f.aic),
                 NumberText(f.bic),
                 NumberText(f.mallowsCp),
                 NumberText(f.pValue),
                 NumberText(f.pValueToEnterRemove),
                 NumberText(f.press),
                 NumberText(f.predictedRSquared)});
    text += CsvRow(row);
  }
  // The end row names the final equation's variables and its constant; an
  // equation never fitted (the degrees-of-freedom stop) leaves them empty.
  Fields end = RunFields(run);
  const StepStatistics& last = run.final;
  const bool known = run.finalKnown;
  // An endVariable of 0 means that no variable is named. A known equation without variables shows
  // p as 0 and a quoted empty list, while an unknown one leaves both fields blank.
  Append(end, {std::to_string(run.endStep), "end",
               run.endVariable != 0 ? std::to_string(run.endVariable) : "", std::to_string(run.n),
               known ? std::to_string(last.p) : "", known ? VariableList(last) : ""});
  // standard_error .. f_to_enter_remove belong to the steps.
  AppendEmpty(end, 9);
  Append(end, {known ? NumberText(last.constantTerm) : "", StepOutcomeText(run.end)});
  // r_squared .. predicted_r_squared belong to the steps.
  AppendEmpty(end, 9);
  text += CsvRow(end);
  return text;
}

std::string CoefficientsCsv(const RunResults& run) {
  std::string text =
      HeaderWithName({"run", "title", "step", "variable", "coefficient", "std_error", "t_value",
                      "beta", "term", "p_value", "ci_low_95", "ci_high_95", "tolerance", "vif"},
                     run);
  for (size_t i = 0; i < run.steps.size(); ++i) {
    const StepRecord& record = run.steps[i];
    const StepStatistics& st = record.statistics;
    const StepFigures& f = run.figures[i];
    // b +- t(0.975, n - p - 1) se.
    const double df = st.b;
    // The 0.975 quantile leaves 2.5% in each tail, hence a 95% interval. It depends on the degrees
    // of freedom alone, so one value serves the constant and all variables of the step. With df =
    // 10, t is about 2.228; b = 5 and se = 2 then give 5 +- 4.456, or 0.544 to 9.456.
    const double t = TQuantile(0.975, df);
    auto interval = [&](double b, double se, Fields& row) {
      // A standard error that is zero or NaN fails the test, and the NaN carries into both ends of
      // the interval.
      const double half = se > 0 ? t * se : std::nan("");
      Append(row, {NumberText(TwoSidedTProbability(b / se, df)), NumberText(b - half),
                   NumberText(b + half)});
    };
    Fields constant = RunFields(run);
    const double c = st.constantTerm, se = f.constantStandardError;
    // The constant has no variable number and no beta, so those two fields stay empty; "constant"
    // goes under term, where the other rows have X and their number.
    Append(constant, {std::to_string(record.stepNumber), "", NumberText(c), NumberText(se),
                      NumberText(se > 0 ? c / se : std::nan("")), "", "constant"});
    interval(c, se, constant);
    // Tolerance and vif do not apply to the constant.
    Append(constant, {"", ""});
    AppendName(constant, run, 0);
    text += CsvRow(constant);
    for (int j = 0; j < st.p; ++j) {
      const CoefficientRow& r = st.inRegression[j];
      Fields row = RunFields(run);
      Append(row, {std::to_string(record.stepNumber), std::to_string(r.variable),
                   NumberText(r.coefficient), NumberText(r.standardError),
                   NumberText(r.standardError > 0 ? r.tValue : std::nan("")), NumberText(r.beta),
                   "X" + std::to_string(r.variable)});
      interval(r.coefficient, r.standardError, row);
      // tolerance is indexed by position in inRegression, not by variable number: entry 0 belongs
      // to the first variable listed.
      const double tolerance = f.tolerance[static_cast<size_t>(j)];
      // The variance inflation factor is the reciprocal of the tolerance: 0.2 gives 5.
      Append(row, {NumberText(tolerance), NumberText(1 / tolerance)});
      AppendName(row, run, r.variable);
      text += CsvRow(row);
    }
  }
  return text;
}

std::string CandidatesCsv(const RunResults& run) {
  std::string text = HeaderWithName(
      {"run", "title", "step", "variable", "f_to_enter", "p_value", "partial_r", "tolerance"}, run);
  for (size_t i = 0; i < run.steps.size(); ++i) {
    // A step without candidates adds no row, so a step number can be absent from this file.
    for (const CandidateRecord& c : run.figures[i].candidates) {
      Fields row = RunFields(run);
      Append(row, {std::to_string(run.steps[i].stepNumber), std::to_string(c.variable),
                   NumberText(c.fToEnter), NumberText(c.pValue), NumberText(c.partialR),
                   NumberText(c.tolerance)});
      AppendName(row, run, c.variable);
      text += CsvRow(row);
    }
  }
  return text;
}

std::string SubsetsCsv(const RunResults& run) {
  Fields header = {
      "run",        "title", "size", "variables", "r_squared",          "adjusted_r_squared",
      "mallows_cp", "aic",   "bic",  "proven",    "stepwise_variables", "stepwise_r_squared"};
  // With names: the two sets by name, as the name columns of the other files
  // end their rows.
  if (!run.names.empty()) Append(header, {"name", "stepwise_name"});
  std::string text = CsvRow(header);
  for (const SubsetRow& s : run.subsets) {
    Fields row = RunFields(run);
    // Blanks the five criteria when no subset of this size was found; size, variables and proven
    // are written either way.
    auto number = [&](double value) { return s.found ? NumberText(value) : std::string(); };
    Append(row,
           {std::to_string(s.size), s.variables, number(s.rSquared), number(s.adjustedRSquared),
            number(s.mallowsCp), number(s.aic), number(s.bic), s.proven ? "true" : "false",
            s.stepwiseVariables, s.stepwise ? NumberText(s.stepwiseRSquared) : ""});
    // The same condition as for the header, so that both grow by two fields together.
    if (!run.names.empty())
      Append(row, {NamesOfSet(run, s.variables), NamesOfSet(run, s.stepwiseVariables)});
    text += CsvRow(row);
  }
  return text;
}

std::string ResidualsCsv(const RunResults& run) {
  Fields header = {"run", "title", "observation", "actual", "estimate", "residual"};
  // The independent variables' columns by their names when they have them.
  for (int i = 1; i < run.nv; ++i)
    header.push_back(CsvText(UnicodeText(VariableLabel(run.names, i))));
  // The independent variables are 1 to nv - 1, variable nv being the dependent one. With nv = 4
  // three columns stand between residual and leverage, which is then the tenth.
  Append(header, {"leverage", "studentized_residual", "cooks_distance", "record", "rstudent",
                  "dffits", "press_residual"});
  std::string text = CsvRow(header);
  for (const ResidualRecord& r : run.residuals) {
    Fields row = RunFields(run);
    Append(row, {std::to_string(r.observation), NumberText(r.actual), NumberText(r.estimate),
                 NumberText(r.residual)});
    // independent must hold exactly nv - 1 values in variable order; one more or fewer would shift
    // the diagnostics under wrong headings.
    for (double x : r.independent) row.push_back(NumberText(x));
    Append(row, {NumberText(r.leverage), NumberText(r.studentized), NumberText(r.cooksDistance),
                 std::to_string(r.record), NumberText(r.rstudent), NumberText(r.dffits),
                 NumberText(r.pressResidual)});
    text += CsvRow(row);
  }
  return text;
}

}  // namespace regstep
