// The names of the ends of the stepping.
#include "results/run_results.hpp"

namespace regstep {

// Translates the end of a run in two steps: EndReasonOf reduces the engine's outcome to an
// EndReason, and EndReasonText gives the words for it.
const char* EndReasonText(EndReason reason) {
  switch (reason) {
    case EndReason::kNormalEnd:
      return "normal end";
    case EndReason::kDegreesOfFreedom:
      return "degrees of freedom";
    case EndReason::kPerfectFit:
      return "perfect fit";
    case EndReason::kWouldRecur:
      return "set would recur";
    case EndReason::kSetLimit:
      return "set limit";
  }
  // Reached only for a value outside the enumerators.
  return "normal end";
}

EndReason EndReasonOf(StepOutcome outcome) {
  switch (outcome) {
    case StepOutcome::kDegreesOfFreedom:
      return EndReason::kDegreesOfFreedom;
    case StepOutcome::kPerfectFit:
      return EndReason::kPerfectFit;
    case StepOutcome::kWouldRepeat:
      return EndReason::kWouldRecur;
    case StepOutcome::kSetLimit:
      return EndReason::kSetLimit;
    // Any outcome not listed counts as a normal end, so a new abnormal outcome needs its own case
    // here.
    default:
      return EndReason::kNormalEnd;
  }
}

}  // namespace regstep
