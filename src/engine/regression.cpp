// RunRegression: summary statistics, the stepwise procedure with its report,
// the table of residuals and the end-of-run question.
#include "engine/regression.hpp"

#include "engine/report.hpp"
#include "engine/residual_table.hpp"
#include "engine/stepwise.hpp"

namespace regstep {
namespace {

constexpr int kChoiceAfterError = 1;  // back to the model menu

void PrintLines(Console& console, const std::vector<std::string>& lines, bool copy) {
  for (const std::string& line : lines) {
    if (line == kBlankLine) {
      console.printBlankLine(copy);
    } else {
      console.printLine(line, copy);
    }
  }
}

// The degrees-of-freedom error goes to the screen alone.
int DegreesOfFreedomError(Console& console) {
  console.writeLine(kDegreesOfFreedomLine1);
  console.writeLine(kDegreesOfFreedomLine2);
  return kChoiceAfterError;
}

// The line that tells why the stepping stopped early, if it did.
void PrintEndLine(Console& console, const StepRecord& record, bool copy) {
  switch (record.outcome) {
    case StepOutcome::kPerfectFit:
      console.printLine(kPerfectFitLine, copy);
      break;
    case StepOutcome::kWouldRepeat:
      console.printLine(WouldRepeatLine(record.variable, record.deletion), copy);
      break;
    case StepOutcome::kSetLimit:
      console.printLine(SetLimitLine(), copy);
      break;
    default:
      break;
  }
}

}  // namespace

int RunRegression(RegressionContext context) {
  Console& console = context.console;
  const bool copy = context.options.printerCopy == 1;
  const int passResidualFlag = context.cards.residualFlag;

  SummaryStatistics summary;
  WorkingMatrix A;
  if (!ComputeSummary(context.accumulators, summary, A)) {
    console.printLine(TooFewObservationsLine(summary.n), copy);
    return DegreesOfFreedomError(console);
  }
  PrintLines(console, SummaryLines(summary, A), copy);
  PrintLines(console, ConstantVariableLines(summary), copy);

  Stepwise stepwise(summary, A, context.cards.FIN, context.cards.FOUT);
  for (;;) {
    const StepRecord& record = stepwise.step();
    if (record.outcome == StepOutcome::kDegreesOfFreedom) return DegreesOfFreedomError(console);
    if (record.reported) PrintLines(console, StepLines(record), copy);
    if (EndsNormally(record.outcome)) {
      PrintEndLine(console, record, copy);
      break;
    }
  }

  RunResidualTable(ResidualTableContext{context.cards, context.options, context.files, console,
                                        context.model, summary.n, passResidualFlag,
                                        stepwise.last().statistics});

  console.prompt(kEndQuestion);
  return console.answerInteger();
}

}  // namespace regstep
