// The picture of each run as a person sees it: the SVG renders (rsvg-convert
// from Debian's librsvg2-bin), it holds one mark per observation in each
// residual plot and one per reported step, and every mark lies where the
// residuals of an independent fit, read off the picture's own tick labels,
// put it; in the rendered pixels the marks are where the SVG says and
// nowhere else.
#include "results/run_picture.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/independent_fit.hpp"
#include "results/results_session.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 960, kHeight = 400;
// Coordinates are written with two decimals.
constexpr double kPlaces = 0.01;

struct Mark {
  std::string id;
  double x = 0, y = 0;
};

// The circles of class "mark <kind>", in document order.
std::vector<Mark> Marks(const std::string& svg, const std::string& kind) {
  const std::regex circle("<circle class=\"mark " + kind +
                          "\"(?: id=\"([^\"]+)\")? cx=\"([^\"]+)\" cy=\"([^\"]+)\"");
  std::vector<Mark> marks;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator();
       ++it) {
    marks.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3])});
  }
  return marks;
}

// An axis as the picture draws it: each tick's position and label value.
// The map from a value to its position is read from the first and last
// tick; every other tick must lie on it.
class PictureAxis {
 public:
  PictureAxis(const std::string& svg, const std::string& axis, bool vertical) {
    const std::regex tick(
        "<line x1=\"([^\"]+)\" y1=\"([^\"]+)\" x2=\"[^\"]+\" y2=\"[^\"]+\" class=\"tick\" "
        "data-axis=\"" +
        axis + "\" data-value=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tick); it != std::sregex_iterator();
         ++it) {
      ticks_.push_back({std::stod((*it)[vertical ? 2 : 1]), std::stod((*it)[3])});
    }
  }
  bool usable() const { return ticks_.size() >= 2 && ticks_.front().value != ticks_.back().value; }
  // Only on a usable axis.
  double position(double value) const {
    const Tick &a = ticks_.front(), &b = ticks_.back();
    return a.position + (value - a.value) * (b.position - a.position) / (b.value - a.value);
  }
  double perUnit() const {
    const Tick &a = ticks_.front(), &b = ticks_.back();
    return std::fabs((b.position - a.position) / (b.value - a.value));
  }
  void expectConsistent(const std::string& name) const {
    for (const Tick& t : ticks_) {
      EXPECT_NEAR(position(t.value), t.position, 2 * kPlaces) << name << " tick " << t.value;
    }
  }
  double lowest() const { return std::min(ticks_.front().value, ticks_.back().value); }
  double highest() const { return std::max(ticks_.front().value, ticks_.back().value); }

 private:
  struct Tick {
    double position, value;
  };
  std::vector<Tick> ticks_;
};

// The standard normal distribution function.
double Phi(double z) {
  return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The colour of the marks, #1f4e9c, and nothing else drawn is that blue.
  bool markAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return p[2] > 120 && p[0] < 90 && p[2] > p[1] + 30;
  }
};

// The SVG rendered by rsvg-convert, read back with libpng.
Pixels Render(const fs::path& svg) {
  const fs::path png = fs::path(svg).replace_extension(".png");
  const std::string command = "rsvg-convert -o '" + png.string() + "' '" + svg.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command << " (rsvg-convert is in Debian's librsvg2-bin)";
  Pixels pixels;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png.string().c_str())) {
    ADD_FAILURE() << "no PNG: " << image.message;
    return pixels;
  }
  image.format = PNG_FORMAT_RGB;
  pixels.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "unreadable PNG: " << image.message;
    return pixels;
  }
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  return pixels;
}

// Residuals of the final equation fitted directly, from the values that
// loads.dat holds (as the table of residuals uses them).
struct Residual {
  double estimate, residual;
};

std::vector<Residual> DirectResiduals(const DataSet& set, const ResultsSession& s,
                                      const std::string& run) {
  const auto steps = ParseCsv(s.file(run + "-steps.csv"));
  std::vector<int> subset;
  std::istringstream list(steps.back().at("in_regression"));
  for (int j; list >> j;) subset.push_back(j);
  const auto rows = ModelRows(set);
  const IndependentFit fit = FitSubset(rows, subset);
  const int nv = static_cast<int>(rows[0].size());
  std::vector<Residual> residuals;
  for (const auto& x : LoadsRows(s.dir.read("loads.dat"), nv)) {
    long double e = fit.constant;
    for (size_t k = 0; k < subset.size(); ++k) {
      e += fit.coefficients[k] * x[static_cast<size_t>(subset[k] - 1)];
    }
    residuals.push_back({static_cast<double>(e), static_cast<double>(x.back() - e)});
  }
  return residuals;
}

std::string SetName(const ::testing::TestParamInfo<DataSet>& info) {
  return info.param.name;
}

class PlacedMarks : public ::testing::TestWithParam<DataSet> {};

TEST_P(PlacedMarks, LieWhereTheResidualsPutThem) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  for (const std::string run : {"run-001", "run-002"}) {
    SCOPED_TRACE(run);
    const std::string svg = s.file(run + ".svg");
    const std::vector<Residual> want = DirectResiduals(set, s, run);
    const size_t n = want.size();

    // Residuals against estimates: mark r<k> at (e_k, y_k - e_k).
    const PictureAxis ex(svg, "residuals-x", false), ey(svg, "residuals-y", true);
    ASSERT_TRUE(ex.usable() && ey.usable());
    ex.expectConsistent("residuals-x");
    ey.expectConsistent("residuals-y");
    const std::vector<Mark> marks = Marks(svg, "residual");
    ASSERT_EQ(marks.size(), n);
    for (size_t k = 0; k < n; ++k) {
      EXPECT_EQ(marks[k].id, "r" + std::to_string(k + 1));
      EXPECT_NEAR(marks[k].x, ex.position(want[k].estimate), kPlaces) << marks[k].id;
      EXPECT_NEAR(marks[k].y, ey.position(want[k].residual), kPlaces) << marks[k].id;
    }

    // Normal plot: mark q<k> at (normal score of its rank, residual k);
    // Phi(score of rank i) = (i - 3/8) / (n + 1/4).
    const PictureAxis nx(svg, "normal-x", false), ny(svg, "normal-y", true);
    ASSERT_TRUE(nx.usable() && ny.usable());
    const std::vector<Mark> normal = Marks(svg, "normal");
    ASSERT_EQ(normal.size(), n);
    std::vector<double> sorted;
    for (const Residual& r : want) sorted.push_back(r.residual);
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < n; ++i) {
      const Mark& m = normal[i];
      const size_t k = std::stoul(m.id.substr(1)) - 1;
      ASSERT_LT(k, n);
      EXPECT_NEAR(m.y, ny.position(want[k].residual), kPlaces) << m.id;
      EXPECT_NEAR(m.y, ny.position(sorted[i]), kPlaces) << m.id << " in rank order";
      const double score = nx.lowest() + (m.x - nx.position(nx.lowest())) / nx.perUnit();
      EXPECT_NEAR(Phi(score), (i + 1 - 0.375) / (n + 0.25), 1e-3) << m.id;
    }

    // R against the step: one mark per reported step at the R of its subset.
    const auto steps = ParseCsv(s.file(run + "-steps.csv"));
    const PictureAxis sx(svg, "steps-x", false), sr(svg, "steps-r", true);
    ASSERT_TRUE(sx.usable() && sr.usable());
    const std::vector<Mark> rMarks = Marks(svg, "r");
    ASSERT_EQ(rMarks.size(), steps.size() - 1);  // the end row has no mark
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
      EXPECT_NEAR(rMarks[i].x, sx.position(std::stoi(steps[i].at("step"))), kPlaces);
      std::vector<int> subset;
      std::istringstream list(steps[i].at("in_regression"));
      for (int j; list >> j;) subset.push_back(j);
      EXPECT_NEAR(rMarks[i].y, sr.position(FitSubset(ModelRows(set), subset).multipleR), kPlaces);
    }

    // Rendered: the picture's size, a mark's colour at every mark's centre,
    // and none of it in the residual plot away from the marks.
    const Pixels pixels = Render(s.results / (run + ".svg"));
    ASSERT_EQ(pixels.width, kWidth);
    ASSERT_EQ(pixels.height, kHeight);
    for (const Mark& m : marks) {
      EXPECT_TRUE(pixels.markAt(static_cast<int>(m.x), static_cast<int>(m.y))) << m.id;
    }
    const int left = static_cast<int>(ex.position(ex.lowest())),
              right = static_cast<int>(ex.position(ex.highest()));
    const int top = static_cast<int>(ey.position(ey.highest())),
              bottom = static_cast<int>(ey.position(ey.lowest()));
    int away = 0;
    for (int y = top + 2; y < bottom - 2; y += 3) {
      for (int x = left + 2; x < right - 2; x += 3) {
        const bool near = std::any_of(marks.begin(), marks.end(), [&](const Mark& m) {
          return std::hypot(m.x - x, m.y - y) < 6;
        });
        if (near) continue;
        ++away;
        EXPECT_FALSE(pixels.markAt(x, y)) << "stray mark colour at " << x << "," << y;
      }
    }
    EXPECT_GT(away, 1000);
  }
}

// The exact fits of Wampler1 and Wampler2, whose residuals are at rounding
// level: each picture still renders at its size with one mark per
// observation in both residual plots.
class RenderedPicture : public ::testing::TestWithParam<DataSet> {};

TEST_P(RenderedPicture, HasOneMarkPerObservation) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  const size_t n = ModelRows(set).size();
  for (const std::string run : {"run-001", "run-002"}) {
    const std::string svg = s.file(run + ".svg");
    EXPECT_EQ(Marks(svg, "residual").size(), n) << run;
    EXPECT_EQ(Marks(svg, "normal").size(), n) << run;
    const Pixels pixels = Render(s.results / (run + ".svg"));
    EXPECT_EQ(pixels.width, kWidth) << run;
    EXPECT_EQ(pixels.height, kHeight) << run;
  }
}

// A perfect fit's residuals are zero or at rounding level, and may all lie
// on one side of zero: the dashed zero line is still drawn within the plot
// of the residuals, its axis reaching zero, and every mark within it too.
TEST(ZeroLine, LiesWithinTheResidualPlotOfAPerfectFit) {
  struct Case {
    const char* name;
    std::vector<double> residuals;
  };
  const Case cases[] = {
      {"all zero", {0, 0, 0, 0}},
      {"all alike above zero", {8.9e-16, 8.9e-16, 8.9e-16, 8.9e-16}},
      {"close together below zero", {-1.3e-15, -1.1e-15, -1.2e-15, -1.3e-15}},
      {"spread below zero", {-4.4e-16, -4.4e-16, -8.9e-16, -1.8e-15}},
      {"either side", {-2.2e-16, 4.4e-16, 0, -2.2e-16}},
  };
  const std::regex zeroLine(
      "<line x1=\"[^\"]+\" y1=\"([^\"]+)\" x2=\"[^\"]+\" y2=\"([^\"]+)\" "
      "stroke=\"black\" stroke-dasharray=\"4 3\"/>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResults run;
    run.number = 1;
    run.title = "Perfect fit";
    run.end = EndReason::kPerfectFit;
    run.residualTable = true;
    for (size_t k = 0; k < c.residuals.size(); ++k) {
      ResidualRecord r;
      r.observation = static_cast<int>(k + 1);
      r.estimate = 2.0 * (k + 1) + 1;
      r.actual = r.estimate + c.residuals[k];
      r.residual = c.residuals[k];
      run.residuals.push_back(r);
    }
    const std::string svg = RunPicture(run);
    const PictureAxis axis(svg, "residuals-y", true);
    ASSERT_TRUE(axis.usable());
    EXPECT_LE(axis.lowest(), 0.0);
    EXPECT_GE(axis.highest(), 0.0);
    std::smatch line;
    ASSERT_TRUE(std::regex_search(svg, line, zeroLine));
    const double y = std::stod(line[1]);
    EXPECT_EQ(y, std::stod(line[2])) << "level";
    const double top = axis.position(axis.highest()), bottom = axis.position(axis.lowest());
    EXPECT_GE(y, top - kPlaces);
    EXPECT_LE(y, bottom + kPlaces);
    EXPECT_NEAR(y, axis.position(0.0), kPlaces);
    for (const Mark& m : Marks(svg, "residual")) {
      EXPECT_GE(m.y, top - kPlaces) << m.id;
      EXPECT_LE(m.y, bottom + kPlaces) << m.id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceData, RenderedPicture,
                         ::testing::Values(kDataSets[3], kDataSets[4]), SetName);

// The marks are placed for the fits that are not exact.
INSTANTIATE_TEST_SUITE_P(ReferenceData, PlacedMarks,
                         ::testing::Values(kDataSets[0], kDataSets[1], kDataSets[2], kDataSets[5],
                                           kDataSets[6], kDataSets[7]),
                         SetName);

}  // namespace
}  // namespace regstep::test
