// The CSV files of a run.
#include "results/csv_files.hpp"

#include "results/results_text.hpp"

namespace regstep {
namespace {

using Fields = std::vector<std::string>;

Fields RunFields(const RunResults& run) {
  return {std::to_string(run.number), CsvField(PrintableText(run.title))};
}

void Append(Fields& fields, std::initializer_list<std::string> more) {
  fields.insert(fields.end(), more.begin(), more.end());
}

// "2 3 5": the variables in the regression, ascending.
std::string VariableList(const StepStatistics& st) {
  std::string list;
  for (int j = 0; j < st.p; ++j) {
    if (j > 0) list += ' ';
    list += std::to_string(st.inRegression[j].variable);
  }
  return list;
}

}  // namespace

std::string StepsCsv(const RunResults& run) {
  std::string text = CsvRow({"run", "title", "step", "action", "variable", "n", "p",
                             "in_regression", "standard_error", "percent_error",
                             "adjusted_standard_error", "multiple_r", "adjusted_r", "f_value",
                             "f_df1", "f_df2", "f_to_enter_remove", "constant", "end_reason"});
  for (const StepRecord& record : run.steps) {
    const StepStatistics& st = record.statistics;
    Fields row = RunFields(run);
    Append(row, {std::to_string(record.stepNumber), record.lastAction != 0 ? "enter" : "delete",
                 std::to_string(record.k), std::to_string(run.n), std::to_string(st.p),
                 VariableList(st), NumberText(st.standardError), NumberText(st.percentError),
                 NumberText(st.adjustedStandardError), NumberText(st.multipleR),
                 NumberText(st.adjustedR), NumberText(st.overallF), std::to_string(st.a),
                 std::to_string(st.b), NumberText(record.stepF), NumberText(st.constantTerm), ""});
    text += CsvRow(row);
  }
  // The end row names the final equation's variables and its constant.
  Fields end = RunFields(run);
  const StepStatistics& last = run.final;
  const bool known = run.finalKnown;
  Append(end,
         {std::to_string(run.endStep), "end",
          run.endVariable != 0 ? std::to_string(run.endVariable) : "", std::to_string(run.n),
          known ? std::to_string(last.p) : "", known ? VariableList(last) : "", "", "", "", "", "",
          "", "", "", "", known ? NumberText(last.constantTerm) : "", EndReasonText(run.end)});
  text += CsvRow(end);
  return text;
}

std::string CoefficientsCsv(const RunResults& run) {
  std::string text =
      CsvRow({"run", "title", "step", "variable", "coefficient", "std_error", "t_value", "beta"});
  for (const StepRecord& record : run.steps) {
    const StepStatistics& st = record.statistics;
    for (int j = 0; j < st.p; ++j) {
      const CoefficientRow& c = st.inRegression[j];
      Fields row = RunFields(run);
      Append(row, {std::to_string(record.stepNumber), std::to_string(c.variable),
                   NumberText(c.coefficient), NumberText(c.standardError), NumberText(c.tValue),
                   NumberText(c.beta)});
      text += CsvRow(row);
    }
  }
  return text;
}

std::string SubsetsCsv(const RunResults& run) {
  std::string text =
      CsvRow({"run", "title", "size", "variables", "r_squared", "adjusted_r_squared", "mallows_cp",
              "aic", "bic", "proven", "stepwise_variables", "stepwise_r_squared"});
  for (const SubsetRow& s : run.subsets) {
    Fields row = RunFields(run);
    auto number = [&](double value) { return s.found ? NumberText(value) : std::string(); };
    Append(row,
           {std::to_string(s.size), s.variables, number(s.rSquared), number(s.adjustedRSquared),
            number(s.mallowsCp), number(s.aic), number(s.bic), s.proven ? "true" : "false",
            s.stepwiseVariables, s.stepwise ? NumberText(s.stepwiseRSquared) : ""});
    text += CsvRow(row);
  }
  return text;
}

std::string ResidualsCsv(const RunResults& run) {
  Fields header = {"run", "title", "observation", "actual", "estimate", "residual"};
  for (int i = 1; i < run.nv; ++i) header.push_back("X" + std::to_string(i));
  Append(header, {"leverage", "studentized_residual", "cooks_distance"});
  std::string text = CsvRow(header);
  for (const ResidualRecord& r : run.residuals) {
    Fields row = RunFields(run);
    Append(row, {std::to_string(r.observation), NumberText(r.actual), NumberText(r.estimate),
                 NumberText(r.residual)});
    for (double x : r.independent) row.push_back(NumberText(x));
    Append(row, {NumberText(r.leverage), NumberText(r.studentized), NumberText(r.cooksDistance)});
    text += CsvRow(row);
  }
  return text;
}

}  // namespace regstep
