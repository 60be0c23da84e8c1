// The table of residuals.
#include "engine/residual_table.hpp"

#include "engine/report.hpp"
#include "numbers/number_text.hpp"

namespace regstep {

int ResidualColumns(int nv) {
  return nv >= 5 ? 4 : nv - 1;
}

double Estimate(const StepStatistics& statistics, const ModelRecord& model) {
  double e = statistics.constantTerm;
  for (int j = 0; j < statistics.p; ++j) {
    const CoefficientRow& row = statistics.inRegression[j];
    e = row.coefficient * model.X(row.variable) + e;
  }
  return e;
}

std::string ResidualRow(int k, int nv, double estimate, const ModelRecord& model) {
  std::string line;
  AppendResidualRow(line, k, nv, estimate, model);
  return line;
}

void AppendResidualRow(std::string& line, int k, int nv, double estimate,
                       const ModelRecord& model) {
  // Every figure of the row follows another: one that fills its field is
  // kept apart from the one before it.
  const double actual = model.X(nv);
  line.reserve(line.size() + 3 + FixedFiguresRoom(3 + 4));  // the number, three figures, four X
  AppendInteger(line, k, 3);
  AppendFixedFigure(line, actual, 9, 3);
  AppendFixedFigure(line, estimate, 10, 3);
  AppendFixedFigure(line, actual - estimate, 10, 3);
  const int q = ResidualColumns(nv);
  AppendFixedFigures(line, model.values.data(), q, 12, 4);  // X1..Xq
}

void RunResidualTable(ResidualTableContext context) {
  ControlCards& cards = context.cards;
  if (context.options.residualTable == 0 || context.options.residualTable == 1) {
    cards.residualFlag = context.options.residualTable;
  }
  if (cards.residualFlag == 0) return;

  const bool copy = context.options.printerCopy == 1;
  Console& console = context.console;
  console.printBlankLine(copy);
  console.printBlankLine(copy);
  if (context.passResidualFlag == 0) {
    // loads.dat holds nothing of this run: a table of zeros would mislead.
    console.printLine(kResidualsNotKeptLine, copy);
    return;
  }
  console.printLine(kResidualHeading, copy);
  console.printBlankLine(copy);

  const int nv = cards.NV;
  TextFile& loads = context.files.transformedFile;
  loads.openRead();
  std::string row;  // kept from row to row
  for (int k = 1; k <= context.n; ++k) {
    for (int i = 1; i <= nv; ++i) context.model.X(i) = loads.readReal();
    loads.skipLine();
    const double estimate = Estimate(context.final, context.model);
    row.clear();
    AppendResidualRow(row, k, nv, estimate, context.model);
    console.printLine(row, copy);
    if (context.observer) context.observer->residualRow(k, context.model, estimate);
  }
}

}  // namespace regstep
