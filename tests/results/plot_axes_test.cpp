// The plots' arithmetic against independent figures: LOWESS against R's
// lowess() (R 4.2.2, defaults f = 2/3, iter = 3), plotting positions
// against R's ppoints(), and tick labels that keep within 6 significant
// digits, name an offset or power once, and never read "-0".
#include "results/plot_axes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/fit_measures.hpp"
#include "results/lowess.hpp"
#include "results/text_width.hpp"
#include "support/param_names.hpp"

namespace regstep {
namespace {

// Feeds fixed inputs to the smoother, the plotting positions, the normal quantile and the axis
// functions, and compares the results with stored figures. The smoother's tests share one
// comparison, which goes point by point in the order of the smooth, so expected values are listed
// by ascending x. A table of ranges drives one parameterized test that takes each axis from its
// ticks to its labels and note. The last test checks label spacing by a computed bound instead of
// stored figures. No test depends on another.
void ExpectSmooth(const Smooth& s, const std::vector<double>& want) {
  // Stops before the loop when the lengths differ, as the loop indexes both vectors by the
  // expected length.
  ASSERT_EQ(s.y.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // The tolerance is absolute near zero and relative for large values: 5e-9 at 0, about 4.3e-7
    // at 84.3. The expected figures carry 8 decimals, so their own rounding reaches 5e-9.
    EXPECT_NEAR(s.y[i], want[i], 5e-9 * (1 + std::fabs(want[i]))) << "point " << i;
  }
}

// R's cars data set (speed, stopping distance); lowess(cars)$y.
TEST(Lowess, AsRComputesItOnCars) {
  // Speeds repeat, and equal speeds share one smoothed value: the three 10s all expect
  // 21.28031258.
  const std::vector<double> speed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12,
                                     12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15,
                                     16, 16, 17, 17, 17, 18, 18, 18, 18, 19, 19, 19, 20,
                                     20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
  const std::vector<double> dist = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17,  28, 14, 20,
                                    24, 28, 26, 34, 34, 46, 26, 36, 60, 80,  20, 26, 54,
                                    32, 40, 32, 40, 50, 42, 56, 76, 84, 36,  46, 68, 32,
                                    48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};
  ExpectSmooth(
      Lowess(speed, dist),
      {4.96545928,  4.96545928,  13.12449504, 13.12449504, 15.85863338, 18.57969051, 21.28031258,
       21.28031258, 21.28031258, 24.12927715, 24.12927715, 27.11954855, 27.11954855, 27.11954855,
       27.11954855, 30.02727633, 30.02727633, 30.02727633, 30.02727633, 32.96250614, 32.96250614,
       32.96250614, 32.96250614, 36.75772834, 36.75772834, 36.75772834, 40.43507456, 40.43507456,
       43.46349178, 43.46349178, 43.46349178, 46.88547895, 46.88547895, 46.88547895, 46.88547895,
       50.79315173, 50.79315173, 50.79315173, 56.49122409, 56.49122409, 56.49122409, 56.49122409,
       56.49122409, 67.58582423, 73.07969527, 78.64316355, 78.64316355, 78.64316355, 78.64316355,
       84.32869810});
}

// lowess(1:10, c(2, 4, 3, 8, 5, 1, 9, 12, 10, 30))$y: an outlier the
// robustness weights discount; lowess(c(3, 1, 2, 2, 5), c(1, 5, 2, 8, 3))
// in ascending x, with a tie.
TEST(Lowess, AsRComputesItOnSmallSets) {
  ExpectSmooth(Lowess({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 4, 3, 8, 5, 1, 9, 12, 10, 30}),
               {2.16198039, 3.29866999, 4.44142513, 5.10147166, 6.17015579, 7.48566054, 9.21379901,
                14.41646970, 21.91500869, 29.46480380});
  // The input is out of order, so this also checks that each y moves with its x. The tied points
  // at x = 2, with y of 2 and 8, both expect 5, their mean.
  const Smooth s = Lowess({3, 1, 2, 2, 5}, {1, 5, 2, 8, 3});
  EXPECT_EQ(s.x, (std::vector<double>{1, 2, 2, 3, 5}));
  ExpectSmooth(s, {5, 5, 5, 1, 3});
}

// 150 points closer together than delta (1 % of the range): most are
// interpolated. i <- 0:149; lowess(i, sin(i / 10) + (i %% 7) / 3)$y.
TEST(Lowess, InterpolatesWithinDeltaAsRDoes) {
  std::vector<double> x, y;
  for (int i = 0; i < 150; ++i) {
    x.push_back(i);
    // A sawtooth from 0 to 2 on top of a sine. The divisors are floating point because R divides
    // so: for i = 5 the second term is 1.667, where integer division would give 1.
    y.push_back(std::sin(i / 10.0) + (i % 7) / 3.0);
  }
  const Smooth s = Lowess(x, y);
  // Samples both ends and the middle; neighbouring indices such as 50 and 51 are included, so a
  // shift by one point would show.
  const std::pair<int, double> want[] = {
      {0, 1.562325698},   {1, 1.546090933},   {2, 1.529936599},
      {3, 1.513874037},   {50, 0.977777973},  {51, 0.978419774},
      {100, 0.994004298}, {148, 1.429694108}, {149, 1.444842528}};
  for (const auto& [i, v] : want) EXPECT_NEAR(s.y[static_cast<size_t>(i)], v, 5e-9) << i;
}

// No points and a single point leave no line to fit: the first gives an empty smooth, the second
// its own y.
TEST(Lowess, FewPointsStayAsTheyAre) {
  EXPECT_TRUE(Lowess({}, {}).y.empty());
  ExpectSmooth(Lowess({2}, {7}), {7});
}

// ppoints(n): (i - 3/8) / (n + 1/4) up to n = 10, (i - 1/2) / n above.
TEST(PlottingPosition, AsRsPpoints) {
  // n = 10 and n = 11 lie on either side of the change of formula. For i = 1 the first gives (1 -
  // 0.375) / 10.25, the second (1 - 0.5) / 11.
  EXPECT_DOUBLE_EQ(PlottingPosition(1, 10), 0.625 / 10.25);
  EXPECT_DOUBLE_EQ(PlottingPosition(10, 10), 9.625 / 10.25);
  EXPECT_DOUBLE_EQ(PlottingPosition(1, 11), 0.5 / 11);
  EXPECT_DOUBLE_EQ(PlottingPosition(11, 11), 10.5 / 11);
  // qnorm(0.975), qnorm(0.025 / 1e3) from tables.
  EXPECT_NEAR(NormalQuantile(0.975), 1.959963984540054, 1e-12);
  // A point far out in the lower tail; the tolerance is wider because the reference has only 9
  // decimals.
  EXPECT_NEAR(NormalQuantile(2.5e-5), -4.055626981, 1e-8);
}

// The range is that of the data, not of the axis: -0.3 to 0.3 expects ticks from -0.4 to 0.4.
// Labels are listed in tick order, and an empty note means that they read as the full values.
struct AxisCase {
  const char* name;
  double min, max;
  std::vector<std::string> labels;
  std::string note;
};

// A label times the note's power, plus its offset, is the tick's value: "3" under "x 1e-6, +1e8"
// is 1e8 + 3e-6. SixDigits stays plain because 100005 fits in six digits, while IllConditioned
// would need seven for 1000010 and so takes an offset.
const AxisCase kAxisCases[] = {
    {"Plain", 0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}, ""},
    {"AroundZero", -0.3, 0.3, {"-0.4", "-0.2", "0.0", "0.2", "0.4"}, ""},
    {"Offset1e8", 1e8 - 7, 1e8 + 9, {"-10", "-5", "0", "5", "10"}, "+1e8"},
    {"IllConditioned", 999990, 1000010, {"-10", "-5", "0", "5", "10"}, "+1e6"},
    {"Tiny", -1.6e-37, 1.6e-37, {"-2", "-1", "0", "1", "2"}, "x 1e-37"},
    {"Huge", 0, 3.2e30, {"0", "1", "2", "3", "4"}, "x 1e30"},
    {"OffsetAndPower", 1e8, 1e8 + 3e-6, {"0", "1", "2", "3"}, "x 1e-6, +1e8"},
    {"SixDigits", 100000, 100005, {"100000", "100001", "100002", "100003", "100004", "100005"}, ""},
    {"RsquaredNearOne",
     0.9991,
     0.99917,
     {"0.99910", "0.99912", "0.99914", "0.99916", "0.99918"},
     ""},
};

class TickLabels : public ::testing::TestWithParam<AxisCase> {};

TEST_P(TickLabels, NeedAtMostSixDigitsAndNoMinusZero) {
  const AxisCase& c = GetParam();
  const Axis axis = NiceAxis(c.min, c.max);
  std::vector<std::string> labels;
  // Every label is formed with the whole axis at hand, so all share its decimals, offset and
  // power: 0 reads "0.0" beside "0.2".
  for (double v : axis.ticks()) labels.push_back(TickLabel(v, axis));
  // Compared as text, so a "-0", a lost trailing zero or a tick too many fails.
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(AxisNote(axis), c.note);
}

INSTANTIATE_TEST_SUITE_P(Axes, TickLabels, ::testing::ValuesIn(kAxisCases),
                         [](const ::testing::TestParamInfo<AxisCase>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so the
                           // names in the table have no blanks.
                           return std::string(info.param.name);
                         });

// A horizontal axis takes only as many ticks as its labels leave room for.
TEST(FittedAxis, LabelsKeepApart) {
  for (double length : {60.0, 120.0, 400.0}) {
    const Axis axis = FittedAxis(123456, 987654, length, true, 11);
    const std::vector<double> ticks = axis.ticks();
    // With fewer than two ticks the spacing below would divide by zero.
    ASSERT_GE(ticks.size(), 2u);
    // Takes the ticks as evenly spread from one end of the axis to the other: 3 ticks over 60 are
    // 30 apart.
    const double spacing = length / static_cast<double>(ticks.size() - 1);
    for (size_t i = 0; i + 1 < ticks.size(); ++i) {
      // Labels centred on their ticks each reach half their width towards the other, so neighbours
      // need the mean of their two widths.
      const double need = (TextWidth(TickLabel(ticks[i], axis), 11) +
                           TextWidth(TickLabel(ticks[i + 1], axis), 11)) /
                          2;
      EXPECT_GT(spacing, need) << "length " << length;
    }
  }
}

}  // namespace
}  // namespace regstep
