// The stepwise core: Sweep, the summary statistics, the order of the steps and every stop.
#include "engine/stepwise.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/independent_fit.hpp"

namespace regstep {
namespace {

using Rows = std::vector<std::vector<double>>;  // x_1 .. x_{NV-1}, y last

Accumulators Accumulate(const Rows& rows) {
  Accumulators accumulators;
  const int nv = rows.empty() ? 2 : static_cast<int>(rows[0].size());
  accumulators.clear(nv);
  for (const auto& row : rows) {
    ModelRecord model;
    for (int i = 1; i <= nv; ++i) model.X(i) = row[i - 1];
    accumulators.add(model);
  }
  return accumulators;
}

struct Procedure {
  SummaryStatistics summary;
  std::vector<StepRecord> steps;
  const StepRecord& last() const { return steps.back(); }
  std::vector<const StepRecord*> reported() const {
    std::vector<const StepRecord*> out;
    for (const auto& s : steps) {
      if (s.reported) out.push_back(&s);
    }
    return out;
  }
};

Procedure RunProcedure(const Rows& rows, double fin, double fout) {
  Procedure run;
  Accumulators accumulators = Accumulate(rows);
  WorkingMatrix A;
  EXPECT_TRUE(ComputeSummary(accumulators, run.summary, A));
  Stepwise stepwise(run.summary, A, fin, fout);
  for (int guard = 0; guard < 200; ++guard) {
    run.steps.push_back(stepwise.step());
    const StepOutcome outcome = run.steps.back().outcome;
    if (outcome == StepOutcome::kDegreesOfFreedom || EndsNormally(outcome)) break;
  }
  return run;
}

std::vector<int> Variables(const StepRecord& record) {
  std::vector<int> out;
  for (int j = 0; j < record.statistics.p; ++j) {
    out.push_back(record.statistics.inRegression[j].variable);
  }
  return out;
}

// The reported figures of a step against the independent fit of its subset.
void ExpectMatchesIndependentFit(const Rows& rows, const StepRecord& record) {
  const auto subset = Variables(record);
  SCOPED_TRACE("step " + std::to_string(record.stepNumber));
  const test::IndependentFit fit = test::FitSubset(rows, subset);
  const StepStatistics& st = record.statistics;
  auto near = [](double got, double want) {
    return std::fabs(got - want) <= 1e-9 * (1 + std::fabs(want));
  };
  EXPECT_PRED2(near, st.standardError, fit.standardError);
  EXPECT_PRED2(near, st.adjustedStandardError, fit.adjustedStandardError);
  EXPECT_PRED2(near, st.multipleR, fit.multipleR);
  EXPECT_PRED2(near, st.overallF, fit.overallF);
  EXPECT_PRED2(near, st.constantTerm, fit.constant);
  for (size_t j = 0; j < subset.size(); ++j) {
    EXPECT_PRED2(near, st.inRegression[j].coefficient, fit.coefficients[j]);
    EXPECT_PRED2(near, st.inRegression[j].standardError, fit.standardErrors[j]);
    EXPECT_PRED2(near, st.inRegression[j].tValue, fit.tValues[j]);
    EXPECT_PRED2(near, st.inRegression[j].beta, fit.betas[j]);
  }
}

// --- Sweep -------------------------------------------------------------------

TEST(Sweep, PivotOnOneVariableByHand) {
  // [[1, 0.6], [0.6, 1]] swept on 1: [[1, 0.6], [-0.6, 1 - 0.36]].
  WorkingMatrix A;
  A(1, 1) = 1;
  A(1, 2) = 0.6;
  A(2, 1) = 0.6;
  A(2, 2) = 1;
  Sweep(A, 2, 1);
  EXPECT_DOUBLE_EQ(A(1, 1), 1);
  EXPECT_DOUBLE_EQ(A(1, 2), 0.6);
  EXPECT_DOUBLE_EQ(A(2, 1), -0.6);
  EXPECT_DOUBLE_EQ(A(2, 2), 0.64);
}

TEST(Sweep, AllPivotsGiveTheInverseAndASecondSweepUndoesTheFirst) {
  // M = [[4, 2, 0.5], [2, 3, 1], [0.5, 1, 2]] and its inverse, worked by
  // cofactors: det = 4(6-1) - 2(4-0.5) + 0.5(2-1.5) = 13.25.
  const double m[3][3] = {{4, 2, 0.5}, {2, 3, 1}, {0.5, 1, 2}};
  const double inverse[3][3] = {{5 / 13.25, -3.5 / 13.25, 0.5 / 13.25},
                                {-3.5 / 13.25, 7.75 / 13.25, -3 / 13.25},
                                {0.5 / 13.25, -3 / 13.25, 8 / 13.25}};
  WorkingMatrix A;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) A(i, j) = m[i - 1][j - 1];
  }
  Sweep(A, 3, 2);
  Sweep(A, 3, 2);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(A(i, j), m[i - 1][j - 1], 1e-14) << i << "," << j;
  }
  for (int k = 1; k <= 3; ++k) Sweep(A, 3, k);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(A(i, j), inverse[i - 1][j - 1], 1e-14) << i << "," << j;
  }
}

TEST(Root, IsTheSquareRootWithZeroAndNegativeArguments) {
  EXPECT_NEAR(Root(2.25), 1.5, 1e-15);
  EXPECT_EQ(Root(0), 0);
  EXPECT_TRUE(std::isnan(Root(-1)));
}

// --- Summary statistics ----------------------------------------------------

TEST(Summary, SimpleRegressionWorkedByHand) {
  // x = 1..4, y = 2, 4, 5, 9: Sxx = 5, Syy = 26, Sxy = 11.
  const Rows rows = {{1, 2}, {2, 4}, {3, 5}, {4, 9}};
  Accumulators accumulators = Accumulate(rows);
  SummaryStatistics summary;
  WorkingMatrix A;
  ASSERT_TRUE(ComputeSummary(accumulators, summary, A));
  EXPECT_DOUBLE_EQ(summary.mean(1), 2.5);
  EXPECT_DOUBLE_EQ(summary.mean(2), 5);
  EXPECT_NEAR(summary.deviation(1), std::sqrt(5.0 / 3), 1e-14);  // divisor n - 1
  EXPECT_NEAR(summary.deviation(2), std::sqrt(26.0 / 3), 1e-14);
  EXPECT_NEAR(summary.scale(2), std::sqrt(26.0), 1e-14);
  EXPECT_NEAR(A(1, 2), 11 / std::sqrt(130.0), 1e-14);
  EXPECT_NEAR(A(2, 1), 11 / std::sqrt(130.0), 1e-14);
  EXPECT_NEAR(A(1, 1), 1, 1e-14);
  EXPECT_EQ(summary.constant, 0U);
}

TEST(Summary, FewerThanTwoObservationsFormNothing) {
  for (const Rows& rows : {Rows{}, Rows{{2.385, 1.5}}}) {
    Accumulators accumulators = Accumulate(rows);
    SummaryStatistics summary;
    WorkingMatrix A;
    EXPECT_FALSE(ComputeSummary(accumulators, summary, A));
    EXPECT_EQ(summary.n, static_cast<int>(rows.size()));
  }
}

TEST(Summary, AConstantVariableHasUnitDiagonalAndNoCorrelation) {
  const Rows rows = {{1, 7.5, 2}, {2, 7.5, 4}, {3, 7.5, 5}, {4, 7.5, 9}};
  Accumulators accumulators = Accumulate(rows);
  SummaryStatistics summary;
  WorkingMatrix A;
  ASSERT_TRUE(ComputeSummary(accumulators, summary, A));
  EXPECT_TRUE(summary.isConstant(2));
  EXPECT_FALSE(summary.isConstant(1));
  EXPECT_EQ(summary.deviation(2), 0);
  EXPECT_EQ(A(2, 2), 1);
  for (int j : {1, 3}) {
    EXPECT_EQ(A(2, j), 0);
    EXPECT_EQ(A(j, 2), 0);
  }
}

// --- The steps ---------------------------------------------------------------

TEST(Steps, SimpleRegressionWorkedByHand) {
  // b = Sxy / Sxx = 2.2, constant = 5 - 2.2 * 2.5 = -0.5, RSS = 26 - 24.2 = 1.8,
  // SE = sqrt(1.8 / 2), se_b = SE / sqrt(5), F = 24.2 / 0.9; F-to-enter equals F.
  const Rows rows = {{1, 2}, {2, 4}, {3, 5}, {4, 9}};
  const Procedure run = RunProcedure(rows, 4.2, 4.0);
  ASSERT_EQ(run.steps.size(), 2U);
  EXPECT_FALSE(run.steps[0].reported);
  EXPECT_EQ(run.steps[0].outcome, StepOutcome::kEntered);
  const StepRecord& step = run.steps[1];
  ASSERT_TRUE(step.reported);
  EXPECT_EQ(step.outcome, StepOutcome::kEnded);
  EXPECT_EQ(step.stepNumber, 1);
  EXPECT_EQ(step.lastAction, 1);
  EXPECT_EQ(step.k, 1);
  const StepStatistics& st = step.statistics;
  const double se = std::sqrt(0.9);
  EXPECT_NEAR(step.stepF, 24.2 / 0.9, 1e-12);
  EXPECT_NEAR(st.standardError, se, 1e-14);
  EXPECT_NEAR(st.percentError, se / 5 * 100, 1e-12);
  EXPECT_NEAR(st.adjustedStandardError, se, 1e-14);  // n - a = n - 1
  EXPECT_NEAR(st.multipleR, 11 / std::sqrt(130.0), 1e-14);
  EXPECT_NEAR(st.adjustedR, st.multipleR, 1e-14);
  EXPECT_NEAR(st.overallF, 24.2 / 0.9, 1e-11);
  EXPECT_EQ(st.a, 1);
  EXPECT_EQ(st.b, 2);
  EXPECT_NEAR(st.constantTerm, -0.5, 1e-14);
  ASSERT_EQ(st.p, 1);
  EXPECT_NEAR(st.inRegression[0].coefficient, 2.2, 1e-14);
  EXPECT_NEAR(st.inRegression[0].standardError, se / std::sqrt(5.0), 1e-14);
  EXPECT_NEAR(st.inRegression[0].tValue, 2.2 / (se / std::sqrt(5.0)), 1e-12);
  EXPECT_NEAR(st.inRegression[0].beta, 11 / std::sqrt(130.0), 1e-14);
}

// Hald's cement data, the classical stepwise example: with F 4.2 in and 4.0
// out the procedure enters X4, X1, X2 and then deletes X4.
const Rows kHald = {
    {7, 26, 6, 60, 78.5},   {1, 29, 15, 52, 74.3},  {11, 56, 8, 20, 104.3}, {11, 31, 8, 47, 87.6},
    {7, 52, 6, 33, 95.9},   {11, 55, 9, 22, 109.2}, {3, 71, 17, 6, 102.7},  {1, 31, 22, 44, 72.5},
    {2, 54, 18, 22, 93.1},  {21, 47, 4, 26, 115.9}, {1, 40, 23, 34, 83.8},  {11, 66, 9, 12, 113.3},
    {10, 68, 8, 12, 109.4},
};

TEST(Steps, HaldEntersThreeThenDeletesOneRemovalBeforeEntry) {
  const Procedure run = RunProcedure(kHald, 4.2, 4.0);
  std::vector<StepOutcome> outcomes;
  std::vector<int> variables;
  for (const auto& s : run.steps) {
    outcomes.push_back(s.outcome);
    variables.push_back(s.variable);
  }
  using O = StepOutcome;
  EXPECT_EQ(outcomes,
            (std::vector<O>{O::kEntered, O::kEntered, O::kEntered, O::kDeleted, O::kEnded}));
  EXPECT_EQ(std::vector<int>(variables.begin(), variables.begin() + 4),
            (std::vector<int>{4, 1, 2, 4}));
  const auto reported = run.reported();
  ASSERT_EQ(reported.size(), 4U);
  EXPECT_EQ(Variables(*reported[3]), (std::vector<int>{1, 2}));
  for (const StepRecord* s : reported) ExpectMatchesIndependentFit(kHald, *s);
  // The well-known final equation y = 52.577 + 1.4683 X1 + 0.66225 X2.
  EXPECT_NEAR(run.last().statistics.constantTerm, 52.5773, 1e-4);
  EXPECT_NEAR(run.last().statistics.inRegression[0].coefficient, 1.46831, 1e-5);
  EXPECT_NEAR(run.last().statistics.inRegression[1].coefficient, 0.662250, 1e-6);
  // After the deletion the report tells it, with a negative F: the F-to-remove
  // -t^2 (n - p - 2) / (n - p - 1) of X4 in the fit of X1, X2, X4.
  const StepRecord& afterDeletion = *reported[3];
  EXPECT_EQ(afterDeletion.lastAction, 0);
  EXPECT_EQ(afterDeletion.k, 4);
  const double t4 = test::FitSubset(kHald, {1, 2, 4}).tValues[2];
  EXPECT_NEAR(afterDeletion.stepF, -t4 * t4 * 8 / 9, 1e-9);
  EXPECT_LT(afterDeletion.stepF, 0);
}

TEST(Steps, ZeroThresholdsEnterInOrderOfContributionAndNeverDelete) {
  const Procedure run = RunProcedure(kHald, 0, 0);
  std::vector<int> entered;
  for (const auto& s : run.steps) {
    EXPECT_NE(s.outcome, StepOutcome::kDeleted);
    if (s.outcome == StepOutcome::kEntered) entered.push_back(s.variable);
  }
  // X4 (r^2 0.675), then X1 with it (R^2 0.972), X2 (0.9823), X3 (0.9824).
  EXPECT_EQ(entered, (std::vector<int>{4, 1, 2, 3}));
  for (const StepRecord* s : run.reported()) ExpectMatchesIndependentFit(kHald, *s);
}

TEST(Steps, EqualContributionsEnterTheLowerNumberAndACollinearCandidateNever) {
  // X2 is X1 mirrored: the same contribution exactly, then A_22 = 0.
  const Rows rows = {{1, 5, 2.385}, {2, 4, 3.1}, {3, 3, 4.7},
                     {4, 2, 4.2},   {5, 1, 6.3}, {6, 0, 6.9}};
  const Procedure run = RunProcedure(rows, 0, 0);
  ASSERT_EQ(run.steps.size(), 2U);
  EXPECT_EQ(run.steps[0].variable, 1);
  EXPECT_EQ(run.steps[1].outcome, StepOutcome::kEnded);
  EXPECT_EQ(Variables(run.steps[1]), (std::vector<int>{1}));
}

TEST(Steps, ACandidateAtTheToleranceIsSkipped) {
  // X2 = X1 + a small wobble: after X1 enters A_22 = 1 - r12^2 is under
  // 0.001, so X2 is passed over and X3 enters although X2 would explain more.
  const Rows rows = {
      {1, 1.01, 0.3, 2.385}, {2, 1.99, -0.2, 3.9}, {3, 3.02, 0.5, 5.1},  {4, 3.98, 0.1, 6.8},
      {5, 5.01, -0.4, 7.2},  {6, 6.0, 0.2, 9.6},   {7, 6.99, 0.6, 10.1}, {8, 8.02, -0.3, 12.4},
  };
  Accumulators accumulators = Accumulate(rows);
  SummaryStatistics summary;
  WorkingMatrix A;
  ASSERT_TRUE(ComputeSummary(accumulators, summary, A));
  ASSERT_LE(1 - A(1, 2) * A(1, 2), kToleranceLimit);
  const Procedure run = RunProcedure(rows, 0, 0);
  for (const auto& s : run.steps)
    EXPECT_FALSE(s.outcome == StepOutcome::kEntered && s.variable == 2);
  EXPECT_EQ(Variables(run.last()), (std::vector<int>{1, 3}));
}

TEST(Steps, DegreesOfFreedomStop) {
  struct Case {
    const char* name;
    Rows rows;
    int errorStep;  // the step that ends in the error
  };
  const Case cases[] = {
      {"two observations: at step 0", {{1, 2.385}, {2, 3.5}}, 0},
      // Four observations, two variables: both enter (p = n - 2), then the error.
      {"after n - 2 entries", {{1, 0.5, 2.385}, {2, 1.5, 3.1}, {3, 0.2, 4.9}, {4, 1.1, 5.2}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Procedure run = RunProcedure(c.rows, 0, 0);
    EXPECT_EQ(run.last().outcome, StepOutcome::kDegreesOfFreedom);
    EXPECT_EQ(run.last().stepNumber, c.errorStep);
    EXPECT_FALSE(run.last().reported);
  }
}

TEST(Steps, NoCandidateAtStepZero) {
  // y uncorrelated with x exactly: nothing enters, ConstantTerm is y-bar.
  const Rows rows = {{1, 2.385}, {2, 4.0}, {3, 4.0}, {4, 2.385}};
  const Procedure run = RunProcedure(rows, 0, 0);
  ASSERT_EQ(run.steps.size(), 1U);
  EXPECT_EQ(run.last().outcome, StepOutcome::kEnded);
  EXPECT_FALSE(run.last().reported);
  EXPECT_DOUBLE_EQ(run.last().statistics.constantTerm, (2.385 * 2 + 8) / 4);
}

TEST(Steps, ConstantVariablesNeverEnter) {
  struct Case {
    const char* name;
    Rows rows;
    std::vector<int> finalSet;
  };
  const Case cases[] = {
      {"constant independent",
       {{1, 7.5, 2}, {2, 7.5, 4}, {3, 7.5, 5}, {4, 7.5, 9}, {5, 7.5, 9.5}},
       {1}},
      {"constant dependent", {{1, 3, 4.25}, {2, 1, 4.25}, {3, 4, 4.25}, {4, 1, 4.25}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Procedure run = RunProcedure(c.rows, 0, 0);
    EXPECT_TRUE(EndsNormally(run.last().outcome));
    EXPECT_EQ(Variables(run.last()), c.finalSet);
    for (const StepRecord* s : run.reported()) {
      EXPECT_TRUE(std::isfinite(s->statistics.standardError));
      EXPECT_TRUE(std::isfinite(s->statistics.overallF));
    }
  }
  const Procedure constantY = RunProcedure(cases[1].rows, 0, 0);
  EXPECT_DOUBLE_EQ(constantY.last().statistics.constantTerm, 4.25);
}

TEST(Steps, PerfectFitEndsAfterItsReport) {
  // y = 2.385 + 1.5 X1 - 0.75 X2 exactly.
  Rows rows;
  const double x1[] = {1, 2, 3, 4, 5, 6, 7};
  const double x2[] = {2.5, 0.5, 4, 1, 3.5, 6, 2};
  for (int i = 0; i < 7; ++i) rows.push_back({x1[i], x2[i], 2.385 + 1.5 * x1[i] - 0.75 * x2[i]});
  const Procedure run = RunProcedure(rows, 4.2, 4.0);
  const StepRecord& last = run.last();
  EXPECT_EQ(last.outcome, StepOutcome::kPerfectFit);
  ASSERT_TRUE(last.reported);
  const StepStatistics& st = last.statistics;
  ASSERT_EQ(st.p, 2);
  EXPECT_NEAR(st.inRegression[0].coefficient, 1.5, 1e-12);
  EXPECT_NEAR(st.inRegression[1].coefficient, -0.75, 1e-12);
  EXPECT_NEAR(st.constantTerm, 2.385, 1e-12);
  EXPECT_EQ(st.standardError, 0);
  EXPECT_EQ(st.adjustedStandardError, 0);
  EXPECT_EQ(st.multipleR, 1);
  EXPECT_EQ(st.inRegression[0].standardError, 0);
  // What cannot be formed is not finite, and is shown as asterisks.
  EXPECT_FALSE(std::isfinite(st.overallF));
  EXPECT_FALSE(std::isfinite(st.inRegression[0].tValue));
}

TEST(Steps, ACandidateExplainingAllVariationEntersWithAnInfiniteF) {
  const Rows rows = {{1, 5}, {2, 7}, {3, 9}, {4, 11}, {5, 13}};  // y = 3 + 2x
  const Procedure run = RunProcedure(rows, 4.2, 4.0);
  ASSERT_EQ(run.steps.size(), 2U);
  EXPECT_EQ(run.steps[0].outcome, StepOutcome::kEntered);
  EXPECT_EQ(run.steps[1].outcome, StepOutcome::kPerfectFit);
  EXPECT_TRUE(std::isinf(run.steps[1].stepF));
  EXPECT_NEAR(run.steps[1].statistics.inRegression[0].coefficient, 2, 1e-13);
}

TEST(Steps, EndlessSteppingEndsBeforeAnEarlierSetComesBack) {
  struct Case {
    const char* name;
    Rows rows;
    double fin, fout;
    StepOutcome end;
    int variable;
    bool deletion;
  };
  // x = 1..5: F-to-enter 5.43 passes 4.2, and at the next step the
  // F-to-remove 5.43 * 2/3 = 3.62 is under 4.0: deleting would bring back the
  // empty regression.
  const Rows small = {{1, 2.385}, {2, 1.9}, {3, 4.2}, {4, 3.1}, {5, 5.2}};
  const Case cases[] = {
      {"enter and delete alternately", small, 4.2, 4.0, StepOutcome::kWouldRepeat, 1, true},
      // A negative FIN with nothing left to enter: no candidate ends it.
      {"negative FIN, no candidate", small, -1, -1, StepOutcome::kEnded, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Procedure run = RunProcedure(c.rows, c.fin, c.fout);
    EXPECT_EQ(run.last().outcome, c.end);
    EXPECT_EQ(run.last().variable, c.variable);
    EXPECT_EQ(run.last().deletion, c.deletion);
    EXPECT_TRUE(run.last().reported);
    EXPECT_EQ(Variables(run.last()), (std::vector<int>{1}));
  }
}

// --- Thresholds at their boundaries -------------------------------------------

TEST(Boundaries, ACandidateJustAboveTheToleranceEntersAndJustBelowNever) {
  // x2 = x1 + c e with e orthogonal to x1 and to the constant, and
  // sum x1^2 = sum e^2 = 10: after x1 enters, the tolerance of x2, its
  // unexplained share 1 - r12^2, is c^2 / (1 + c^2) exactly, so c sets it.
  // y = x1 - e + u, u orthogonal to both: x1 enters first (r1y^2 = 10/34
  // beats r2y^2 = 10 (1 - c)^2 / (34 (1 + c^2))), and x2 then adds the -e
  // part. A tolerance limit of 0.0009 or 0.0011 instead of 0.001 fails one of
  // the cases. The limit itself cannot be hit: c = 1 / sqrt(999) has no
  // binary form and A_22 carries rounding of its own, so the strict '>' at
  // exactly 0.001 is left to the code.
  struct Case {
    const char* name;
    double tolerance;
    std::vector<int> finalSet;
  };
  const Case cases[] = {
      {"tolerance 0.00105 enters", 0.00105, {1, 2}},
      {"tolerance 0.00095 never", 0.00095, {1}},
  };
  const double x1[] = {-2, -1, 0, 1, 2};
  const double e[] = {1, -2, 0, 2, -1};
  const double u[] = {2, -1, -2, -1, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double scale = std::sqrt(c.tolerance / (1 - c.tolerance));
    Rows rows;
    for (int i = 0; i < 5; ++i) rows.push_back({x1[i], x1[i] + scale * e[i], x1[i] - e[i] + u[i]});
    const Procedure run = RunProcedure(rows, 0, 0);
    EXPECT_EQ(run.steps[0].variable, 1);
    EXPECT_EQ(run.last().outcome, StepOutcome::kEnded);
    EXPECT_EQ(Variables(run.last()), c.finalSet);
  }
}

TEST(Boundaries, AThresholdEqualToTheFIsNotPassed) {
  // Hald with 4.2 in and 4.0 out: step 2 enters X2, step 3 deletes X4. The
  // F values the program formed for those two decisions, as the reports of
  // the following steps give them, checked first against the independent
  // fit; then each used as the threshold: a variable enters only with an
  // F-to-enter strictly above FIN and leaves only with an F-to-remove
  // strictly below FOUT, so at equality nothing happens and one unit in the
  // last place past it the decision is taken.
  const Procedure reference = RunProcedure(kHald, 4.2, 4.0);
  ASSERT_EQ(reference.steps.size(), 5U);
  const double enterX2 = reference.steps[3].stepF;
  const double removeX4 = -reference.steps[4].stepF;
  const double r2With = test::FitSubset(kHald, {1, 2, 4}).rSquared;
  const double r2Without = test::FitSubset(kHald, {1, 4}).rSquared;
  EXPECT_NEAR(enterX2, (r2With - r2Without) * (13 - 3 - 1) / (1 - r2With), 1e-9);
  const double t4 = test::FitSubset(kHald, {1, 2, 4}).tValues[2];
  EXPECT_NEAR(removeX4, t4 * t4 * 8 / 9, 1e-9);

  struct Case {
    const char* name;
    double fin, fout;
    size_t step;  // the step that decides
    StepOutcome outcome;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"FIN equal to the F-to-enter", enterX2, 4.0, 2, StepOutcome::kEnded},
      {"FIN one unit below it", std::nextafter(enterX2, 0.0), 4.0, 2, StepOutcome::kEntered},
      {"FOUT equal to the F-to-remove", 4.2, removeX4, 3, StepOutcome::kEnded},
      {"FOUT one unit above it", 4.2, std::nextafter(removeX4, inf), 3, StepOutcome::kDeleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Procedure run = RunProcedure(kHald, c.fin, c.fout);
    ASSERT_GT(run.steps.size(), c.step);
    EXPECT_EQ(run.steps[c.step].outcome, c.outcome);
  }
}

}  // namespace
}  // namespace regstep
