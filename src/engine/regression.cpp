// RunRegression: summary statistics, the stepwise procedure with its report,
// the table of residuals and the end-of-run question.
#include "engine/regression.hpp"

#include "engine/report.hpp"
#include "engine/residual_table.hpp"
#include "engine/stepwise.hpp"

namespace regstep {
namespace {

void PrintLines(Console& console, const std::vector<std::string>& lines, bool copy) {
  for (const std::string& line : lines) {
    // The test is on content, so a line of exactly one blank goes out through printBlankLine;
    // every other string, even an empty one, goes through printLine.
    if (line == kBlankLine) {
      console.printBlankLine(copy);
    } else {
      console.printLine(line, copy);
    }
  }
}

// The degrees-of-freedom error goes to the screen alone.
int DegreesOfFreedomError(Console& console, RunObserver* observer, const StepRecord& record) {
  // Both ways to run out of degrees of freedom end here: a summary that cannot be formed, and a
  // step with that outcome. writeLine gets no copy flag, unlike the report's own lines.
  console.writeLine(kDegreesOfFreedomLine1);
  console.writeLine(kDegreesOfFreedomLine2);
  if (observer) {
    // The observer is told of both ends here, so the caller has to return at once and must not
    // report them again.
    observer->steppingEnded(record);
    observer->runEnded();
  }
  return kRunMoreCalculations;
}

// The line that tells why the stepping stopped early, if it did.
void PrintEndLine(Console& console, const StepRecord& record, bool copy) {
  switch (record.outcome) {
    case StepOutcome::kPerfectFit:
      console.printMessage(kPerfectFitLine, copy);
      break;
    case StepOutcome::kWouldRepeat:
      console.printMessage(WouldRepeatLine(record.variable, record.deletion), copy);
      break;
    case StepOutcome::kSetLimit:
      console.printMessage(SetLimitLine(), copy);
      break;
    // An ordinary end prints no line. The degrees-of-freedom outcome does not get this far, as
    // RunRegression returns on it first.
    default:
      break;
  }
}

}  // namespace

int RunRegression(RegressionContext context) {
  Console& console = context.console;
  const bool copy = context.options.printerCopy == 1;
  // Read before RunResidualTable, which may overwrite cards.residualFlag with the job's answer.
  // The table needs the data pass's value to know whether loads.dat holds this run's records: with
  // 0 here and an answer of 1 it prints a notice instead of rows.
  const int passResidualFlag = context.cards.residualFlag;
  RunObserver* observer = context.observer;
  if (observer) observer->runStarted(context.cards, context.accumulators.n());

  SummaryStatistics summary;
  WorkingMatrix A;
  if (!ComputeSummary(context.accumulators, summary, A)) {
    // This line quotes summary.n, so ComputeSummary has to set it even when it returns false.
    console.printMessage(TooFewObservationsLine(summary.n), copy);
    StepRecord none;
    none.outcome = StepOutcome::kDegreesOfFreedom;
    return DegreesOfFreedomError(console, observer, none);
  }
  // The correlations must be told and printed before the stepping, because the sweeps overwrite A
  // in place.
  if (observer) observer->correlationsFormed(summary, A);
  PrintLines(console, SummaryLines(summary, A), copy);
  for (const std::string& line : ConstantVariableLines(summary)) console.printMessage(line, copy);

  Stepwise stepwise(summary, A, context.cards.FIN, context.cards.FOUT);
  for (;;) {
    const StepRecord& record = stepwise.step();
    if (record.outcome == StepOutcome::kDegreesOfFreedom) {
      return DegreesOfFreedomError(console, observer, record);
    }
    // The block is printed before the outcome is tested, so a step that is both reported and last
    // still appears, with its end line below it.
    if (record.reported) {
      PrintLines(console, StepLines(record), copy);
      if (observer) observer->stepReported(record);
    }
    if (EndsNormally(record.outcome)) {
      PrintEndLine(console, record, copy);
      break;
    }
  }
  if (observer) {
    observer->steppingEnded(stepwise.last());
    observer->finalEquation(FinalEquation{summary, stepwise.last().statistics, A});
  }

  RunResidualTable(ResidualTableContext{context.cards, context.options, context.files, console,
                                        context.model, summary.n, passResidualFlag,
                                        stepwise.last().statistics, observer});

  if (observer) observer->runEnded();
  // The answer is returned as typed, and the caller acts on it.
  console.prompt(kEndQuestion);
  return console.answerInteger();
}

}  // namespace regstep
