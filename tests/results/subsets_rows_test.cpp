// The rows of the best-subsets table: the stepping's last model of each
// size beside the best, including a path that deletes and so passes a size
// twice, and a size the stepping reached that the search had no subset of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/step_figures.hpp"
#include "results/subsets_table.hpp"

namespace regstep {
namespace {

StepRecord Step(int number, std::vector<int> in, double multipleR) {
  StepRecord record;
  record.stepNumber = number;
  record.reported = true;
  record.statistics.p = static_cast<int>(in.size());
  record.statistics.multipleR = multipleR;
  for (size_t j = 0; j < in.size(); ++j) record.statistics.inRegression[j].variable = in[j];
  return record;
}

TEST(SubsetRows, TheSteppingsLastModelOfEachSizeStandsBesideTheBest) {
  RunResults run;
  run.n = 30;
  run.nv = 5;  // X1..X4 and y
  run.syy = 2.385;
  run.correlationsKnown = true;
  for (int i = 1; i <= 5; ++i) run.correlations(i, i) = 1;
  run.correlations(1, 5) = run.correlations(5, 1) = 0.5;
  // Enter 1, enter 2, enter 3, delete 1: size 2 is passed twice, and the
  // model that counts is the later one, 2 3. The search knows sizes 1 and 2.
  run.steps = {Step(1, {1}, 0.5), Step(2, {1, 2}, 0.6), Step(3, {1, 2, 3}, 0.7),
               Step(4, {2, 3}, 0.65)};
  BestSubsetsResult best;
  best.largestSize = 2;
  best.complete = true;
  best.bySize[0] = BestSubset{true, 0b0001, 0.75, true};
  best.bySize[1] = BestSubset{true, 0b0110, 0.5, true};
  const std::vector<SubsetRow> rows = SubsetRows(run, best, FittedData{}, 1.5);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].variables, "1");
  EXPECT_EQ(rows[0].stepwiseVariables, "1");
  EXPECT_DOUBLE_EQ(rows[0].stepwiseRSquared, 0.25);
  EXPECT_EQ(rows[1].variables, "2 3");
  EXPECT_EQ(rows[1].stepwiseVariables, "2 3");
  EXPECT_DOUBLE_EQ(rows[1].stepwiseRSquared, 0.65 * 0.65);
  EXPECT_FALSE(rows[1].missed());
  // Size 3: the stepping's model alone.
  EXPECT_EQ(rows[2].size, 3);
  EXPECT_FALSE(rows[2].found);
  EXPECT_EQ(rows[2].stepwiseVariables, "1 2 3");
  EXPECT_FALSE(rows[2].missed());
}

// A run whose observations were not kept has no figures of its steps: the
// best subset that is the stepping's model keeps the search's own figures.
TEST(SubsetRows, WithoutTheObservationsTheSearchsFiguresStand) {
  RunResults run;
  run.n = 30;
  run.nv = 3;
  run.syy = 2;
  run.correlationsKnown = true;
  for (int i = 1; i <= 3; ++i) run.correlations(i, i) = 1;
  run.steps = {Step(1, {1}, 0.5)};
  run.figures = {UnknownFigures(1)};
  BestSubsetsResult best;
  best.largestSize = 1;
  best.complete = true;
  best.bySize[0] = BestSubset{true, 0b01, 0.75, true};
  const std::vector<SubsetRow> rows = SubsetRows(run, best, FittedData{}, 1.5);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].stepwiseVariables, rows[0].variables);
  EXPECT_DOUBLE_EQ(rows[0].rSquared, 0.25);
  EXPECT_DOUBLE_EQ(rows[0].mallowsCp, 0.75 * 2 / 1.5 - 30 + 4);
}

}  // namespace
}  // namespace regstep
