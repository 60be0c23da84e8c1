// The picture of each run as a person sees it: rendered by rsvg-convert
// (Debian's librsvg2-bin) and read back with libpng, and read as SVG: every
// mark where its value puts it on the axes the picture draws, every tick
// label reading as its tick's value with at most 6 significant digits,
// every text inside the picture and clear of every other (boxes from the
// font file's own advance widths), the curves of the leverage plot where
// Cook's distance is 0.5 and 1, the most extreme observations labelled
// with their record numbers, each step named by what it did.
//
// The reference data sets run through whole sessions; data with an offset
// of 1e8, values near 1e-37 and 1e30, a perfect fit, a single step and 1000
// observations are drawn from runs made here by an independent fit.
#include "results/run_picture.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/independent_fit.hpp"
#include "picture_reading.hpp"
#include "results/results_session.hpp"
#include "support/param_names.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

// Coordinates are written with two decimals.
constexpr double kPlaces = 0.011;

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return &rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x))];
  }
  // The colour of the marks, #1f4e9c, and nothing else drawn is that blue.
  bool markAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const unsigned char* p = at(x, y);
    return p[2] > 120 && p[0] < 90 && p[2] > p[1] + 30;
  }
  int brightness(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] + p[1] + p[2];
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

// The standard normal distribution function.
double Phi(double z) {
  return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// What one observation's marks should show.
struct Observation {
  int record = 0;
  double estimate = 0, residual = 0, leverage = 0, standardized = 0, cook = 0;
};

struct Step {
  int number = 0;
  std::string name;  // "+X3"
  double rSquared = 0, standardError = 0;
};

// What the picture of a run should show.
struct Expected {
  std::vector<Observation> observations;
  std::vector<Step> steps;
  int parameters = 0;  // p + 1 of the final equation
};

std::vector<SvgElement> Of(const std::vector<SvgElement>& svg, const std::string& tag,
                           const std::string& cls) {
  std::vector<SvgElement> out;
  for (const SvgElement& e : svg) {
    if (e.tag == tag && e.hasClass(cls)) out.push_back(e);
  }
  return out;
}

// Significant digits of a label: its digits without leading zeros.
int SignificantDigits(const std::string& label) {
  std::string digits;
  for (char c : label) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 1 : static_cast<int>(digits.size() - first);
}

// The value a label shows under its axis's note: "(x 1e-37)", "(+1e8)" or
// "(x 1e-3, +1e8)" at the end of the axis title.
double LabelValue(const std::string& label, const std::string& title) {
  double scale = 1, offset = 0;
  const size_t open = title.rfind(" (");
  if (open != std::string::npos && title.back() == ')') {
    std::istringstream note(title.substr(open + 2, title.size() - open - 3));
    for (std::string part; std::getline(note, part, ',');) {
      part.erase(0, part.find_first_not_of(' '));
      if (part.rfind("x 1e", 0) == 0) {
        scale = std::pow(10.0, std::stoi(part.substr(4)));
      } else {
        offset = std::stod(part);
      }
    }
  }
  return std::stod(label) * scale + offset;
}

// Every text in the picture and clear of every other.
void ExpectTextsApart(const std::vector<SvgElement>& svg) {
  std::vector<TextBox> boxes;
  for (const SvgElement& e : svg) {
    if (e.tag == "text") boxes.push_back(BoxOfText(e));
  }
  EXPECT_GT(boxes.size(), 30u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TextBox& a = boxes[i];
    EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= kPictureWidth && a.y1 <= kPictureHeight)
        << "\"" << a.text << "\" leaves the picture";
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& b = boxes[j];
      const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
      const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
      EXPECT_FALSE(across > 0.01 && down > 0.01)
          << "\"" << a.text << "\" and \"" << b.text << "\" overlap by " << across << " x " << down;
    }
  }
}

// Each axis: its labels read as its ticks' values, within 6 significant
// digits, never "-0"; R squared on 0..1, the standard error from 0.
void ExpectLabelledAxes(const std::vector<SvgElement>& svg) {
  std::map<std::string, std::string> titles;
  for (const SvgElement& e : Of(svg, "text", "axis-title")) titles[e.get("data-axis")] = e.text;
  for (const char* plot : {"fitted", "qq", "scale", "leverage", "rsq", "se"}) {
    for (const char* side : {"x", "y"}) {
      const std::string axis = std::string(plot) + "-" + side;
      SCOPED_TRACE(axis);
      std::vector<double> values;
      for (const SvgElement& e : Of(svg, "line", "tick")) {
        if (e.get("data-axis") == axis) values.push_back(e.number("data-value"));
      }
      std::vector<std::string> labels;
      for (const SvgElement& e : Of(svg, "text", "tick-label")) {
        if (e.get("data-axis") == axis) labels.push_back(e.text);
      }
      ASSERT_GE(values.size(), 2u);
      ASSERT_EQ(labels.size(), values.size());
      const double step = std::fabs(values[1] - values[0]);
      for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_LE(SignificantDigits(labels[i]), 6) << labels[i];
        EXPECT_FALSE(labels[i][0] == '-' && std::stod(labels[i]) == 0) << labels[i];
        EXPECT_NEAR(LabelValue(labels[i], titles[axis]), values[i], step * 1e-6)
            << labels[i] << " under \"" << titles[axis] << "\"";
      }
    }
  }
  const PictureAxis rsq(svg, "rsq-y", true), se(svg, "se-y", true);
  EXPECT_EQ(rsq.lowest(), 0);
  EXPECT_EQ(rsq.highest(), 1);
  EXPECT_EQ(se.lowest(), 0);
}

// The circles of class "mark <plot>" by id.
std::map<std::string, SvgElement> MarksOf(const std::vector<SvgElement>& svg,
                                          const std::string& plot) {
  std::map<std::string, SvgElement> marks;
  for (const SvgElement& e : Of(svg, "circle", "mark")) {
    if (e.hasClass(plot)) marks[e.get("id")] = e;
  }
  return marks;
}

struct PlotAxes {
  PictureAxis x, y;
  PlotAxes(const std::vector<SvgElement>& svg, const std::string& plot)
      : x(svg, plot + "-x", false), y(svg, plot + "-y", true) {}
  void expectAt(const SvgElement& mark, double vx, double vy) const {
    EXPECT_NEAR(mark.number("cx"), x.position(vx), kPlaces) << mark.get("id") << " x " << vx;
    EXPECT_NEAR(mark.number("cy"), y.position(vy), kPlaces) << mark.get("id") << " y " << vy;
  }
};

// The labels of a plot name the most extreme of its observations.
void ExpectLabels(const std::vector<SvgElement>& svg, const std::string& plot,
                  std::vector<std::pair<double, int>> extremity) {
  std::sort(extremity.rbegin(), extremity.rend());
  std::set<std::string> want;
  for (size_t i = 0; i < extremity.size() && i < 3; ++i) {
    want.insert(plot + "-" + std::to_string(extremity[i].second));
  }
  std::set<std::string> got;
  const auto marks = MarksOf(svg, plot);
  for (const SvgElement& e : Of(svg, "text", "point-label")) {
    const std::string id = e.get("data-for");
    if (id.rfind(plot + "-", 0) != 0) continue;
    got.insert(id);
    EXPECT_EQ(e.text, id.substr(plot.size() + 1));
    const SvgElement& mark = marks.at(id);
    EXPECT_LT(std::hypot(e.number("x") - mark.number("cx"), e.number("y") - mark.number("cy")), 30)
        << id << ": the label is away from its mark";
  }
  EXPECT_EQ(got, want) << plot;
}

void ExpectDiagnostics(const std::vector<SvgElement>& svg, const Expected& want) {
  const auto& obs = want.observations;
  const bool standardized = std::any_of(
      obs.begin(), obs.end(), [](const Observation& o) { return std::isfinite(o.standardized); });
  // Residuals vs Fitted: (estimate, residual).
  {
    const PlotAxes axes(svg, "fitted");
    const auto marks = MarksOf(svg, "fitted");
    EXPECT_EQ(marks.size(), obs.size());
    std::vector<std::pair<double, int>> extremity;
    for (const Observation& o : obs) {
      axes.expectAt(marks.at("fitted-" + std::to_string(o.record)), o.estimate, o.residual);
      extremity.push_back({std::fabs(o.residual), o.record});
    }
    ExpectLabels(svg, "fitted", extremity);
    EXPECT_EQ(Of(svg, "polyline", "smoother").size(), standardized ? 3u : 1u);
  }
  if (!standardized) {
    // An exact fit: the three plots of standardized residuals say why they
    // are empty.
    EXPECT_TRUE(MarksOf(svg, "qq").empty() && MarksOf(svg, "scale").empty() &&
                MarksOf(svg, "leverage").empty());
    int told = 0;
    for (const SvgElement& e : svg) told += e.tag == "text" && e.text.find("exact fit") == 0;
    EXPECT_EQ(told, 3);
    return;
  }
  // Normal Q-Q: the standardized residuals in ascending order against the
  // normal quantiles of ppoints(n).
  {
    const PlotAxes axes(svg, "qq");
    std::vector<SvgElement> marks;
    for (const SvgElement& e : Of(svg, "circle", "qq")) marks.push_back(e);
    ASSERT_EQ(marks.size(), obs.size());
    std::vector<double> sorted;
    std::map<int, double> byRecord;
    std::vector<std::pair<double, int>> extremity;
    for (const Observation& o : obs) {
      sorted.push_back(o.standardized);
      byRecord[o.record] = o.standardized;
      extremity.push_back({std::fabs(o.standardized), o.record});
    }
    std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(obs.size()), a = n <= 10 ? 0.375 : 0.5;
    for (size_t i = 0; i < marks.size(); ++i) {
      const int record = std::stoi(marks[i].get("id").substr(3));
      EXPECT_EQ(byRecord.at(record), sorted[i]) << marks[i].get("id") << " in rank order";
      const double q = axes.x.value(marks[i].number("cx"));
      EXPECT_NEAR(Phi(q), (static_cast<double>(i) + 1 - a) / (n + 1 - 2 * a), 2e-3);
      EXPECT_NEAR(marks[i].number("cy"), axes.y.position(sorted[i]), kPlaces);
    }
    ExpectLabels(svg, "qq", extremity);
    EXPECT_EQ(Of(svg, "line", "qq-line").size(), 1u);
  }
  // Scale-Location: (estimate, sqrt |standardized|).
  {
    const PlotAxes axes(svg, "scale");
    const auto marks = MarksOf(svg, "scale");
    EXPECT_EQ(marks.size(), obs.size());
    std::vector<std::pair<double, int>> extremity;
    for (const Observation& o : obs) {
      const double root = std::sqrt(std::fabs(o.standardized));
      axes.expectAt(marks.at("scale-" + std::to_string(o.record)), o.estimate, root);
      extremity.push_back({root, o.record});
    }
    EXPECT_EQ(axes.y.lowest(), 0);
    ExpectLabels(svg, "scale", extremity);
  }
  // Residuals vs Leverage: (h, standardized), leverage from 0; the curves
  // of Cook's distance 0.5 and 1 inside the plot, at those distances.
  {
    const PlotAxes axes(svg, "leverage");
    const auto marks = MarksOf(svg, "leverage");
    EXPECT_EQ(marks.size(), obs.size());
    std::vector<std::pair<double, int>> extremity;
    for (const Observation& o : obs) {
      axes.expectAt(marks.at("leverage-" + std::to_string(o.record)), o.leverage, o.standardized);
      extremity.push_back({o.cook, o.record});
    }
    EXPECT_EQ(axes.x.lowest(), 0);
    ExpectLabels(svg, "leverage", extremity);
    const double left = axes.x.position(axes.x.lowest()), right = axes.x.position(axes.x.highest());
    const double top = axes.y.position(axes.y.highest()), bottom = axes.y.position(axes.y.lowest());
    // A branch r = +-sqrt(D q (1 - h) / h) falls in the plot when at the
    // plot's largest leverage it lies within the plot's height.
    std::map<double, int> branches;
    for (double level : {0.5, 1.0}) {
      const double h = std::min(axes.x.highest(), 1.0);
      const double r = std::sqrt(level * want.parameters * (1 - h) / h);
      branches[level] += (r < axes.y.highest()) + (-r > axes.y.lowest());
    }
    std::map<double, int> drawn;
    for (const SvgElement& curve : Of(svg, "polyline", "cook")) ++drawn[curve.number("data-level")];
    EXPECT_EQ(drawn[0.5], branches[0.5]);
    EXPECT_EQ(drawn[1.0], branches[1.0]);
    for (const SvgElement& curve : Of(svg, "polyline", "cook")) {
      const double level = curve.number("data-level");
      EXPECT_TRUE(level == 0.5 || level == 1) << level;
      std::istringstream points(curve.get("points"));
      int vertices = 0;
      for (std::string point; points >> point; ++vertices) {
        const double px = std::stod(point), py = std::stod(point.substr(point.find(',') + 1));
        EXPECT_TRUE(px >= left - kPlaces && px <= right + kPlaces && py >= top - kPlaces &&
                    py <= bottom + kPlaces)
            << "Cook's curve " << level << " leaves the plot at " << point;
        // Cook's distance over the square of points that round to this
        // vertex's two decimals holds the level, within what the rounding
        // of the ticks' positions (the picture's scale) leaves: 0.1 %.
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (double ox : {-0.006, 0.006}) {
          for (double oy : {-0.006, 0.006}) {
            const double h = axes.x.value(px + ox), r = axes.y.value(py + oy);
            const double d = r * r * h / (want.parameters * (1 - h));
            lo = std::min(lo, d);
            hi = std::max(hi, d);
          }
        }
        EXPECT_TRUE(lo * 0.999 <= level && level <= hi * 1.001)
            << "at " << point << ": " << lo << ".." << hi;
      }
      EXPECT_GT(vertices, 10);
    }
  }
}

void ExpectSteps(const std::vector<SvgElement>& svg, const Expected& want) {
  const PlotAxes rsq(svg, "rsq"), se(svg, "se");
  const auto rMarks = MarksOf(svg, "rsq"), seMarks = MarksOf(svg, "se");
  EXPECT_EQ(rMarks.size(), want.steps.size());
  EXPECT_EQ(seMarks.size(), want.steps.size());
  std::map<std::string, std::string> names;
  for (const SvgElement& e : Of(svg, "text", "step-label")) names[e.get("data-for")] = e.text;
  for (const Step& s : want.steps) {
    const std::string n = std::to_string(s.number);
    rsq.expectAt(rMarks.at("rsq-" + n), s.number, s.rSquared);
    se.expectAt(seMarks.at("se-" + n), s.number, s.standardError);
    EXPECT_EQ(names["rsq-" + n], s.name) << "step " << n;
    EXPECT_EQ(names["se-" + n], s.name) << "step " << n;
  }
}

// Rendered: the picture's size; with few observations every fitted mark
// in the marks' blue; with many, translucent marks, darker where they
// pile up than where one stands alone.
void ExpectRendered(const fs::path& file, const std::vector<SvgElement>& svg) {
  const Pixels pixels = Render(file);
  ASSERT_EQ(pixels.width, kPictureWidth);
  ASSERT_EQ(pixels.height, kPictureHeight);
  const auto marks = MarksOf(svg, "fitted");
  if (marks.size() <= static_cast<size_t>(kDenseMarks)) {
    for (const auto& [id, m] : marks) {
      EXPECT_TRUE(pixels.markAt(static_cast<int>(m.number("cx")), static_cast<int>(m.number("cy"))))
          << id;
      EXPECT_TRUE(m.get("fill-opacity").empty());
    }
    return;
  }
  // Marks by how many others lie within a pixel of them.
  std::vector<std::pair<int, const SvgElement*>> crowd;
  for (const auto& [id, m] : marks) {
    EXPECT_LT(std::stod(m.get("fill-opacity")), 0.5) << id;
    int near = 0;
    for (const auto& [other, o] : marks) {
      near += std::hypot(m.number("cx") - o.number("cx"), m.number("cy") - o.number("cy")) < 1;
    }
    crowd.push_back({near, &m});
  }
  std::sort(crowd.begin(), crowd.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_GT(crowd.back().first, 3) << "the data should pile up somewhere";
  const SvgElement& alone = *crowd.front().second;
  const SvgElement& pile = *crowd.back().second;
  const int light =
      pixels.brightness(static_cast<int>(alone.number("cx")), static_cast<int>(alone.number("cy")));
  const int dark =
      pixels.brightness(static_cast<int>(pile.number("cx")), static_cast<int>(pile.number("cy")));
  EXPECT_LT(light, 3 * 255 - 60) << "a lone mark is still seen";
  EXPECT_LT(dark, light - 60) << "a pile of marks is darker than one";
}

void ExpectPicture(const fs::path& file, const Expected& want) {
  const std::vector<SvgElement> svg = SvgElements(ReadWhole(file));
  ASSERT_TRUE(BookFace().usable() && BoldFace().usable())
      << "DejaVu Sans is in Debian's fonts-dejavu-core";
  ExpectTextsApart(svg);
  ExpectLabelledAxes(svg);
  ExpectDiagnostics(svg, want);
  ExpectSteps(svg, want);
  ExpectRendered(file, svg);
}

// ---- Whole sessions on the reference data sets.

std::vector<int> InRegression(const CsvRecord& row) {
  std::vector<int> subset;
  std::istringstream list(row.at("in_regression"));
  for (int j; list >> j;) subset.push_back(j);
  return subset;
}

// What the run's CSV files say the picture shows: the figures come from
// the same values.
Expected FromFiles(const ResultsSession& s, const std::string& run) {
  Expected want;
  const auto steps = ParseCsv(s.file(run + "-steps.csv"));
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const std::string sign = steps[i].at("action") == "enter" ? "+" : "-";
    const double r = Number(steps[i], "multiple_r");
    want.steps.push_back({std::stoi(steps[i].at("step")), sign + "X" + steps[i].at("variable"),
                          r * r, Number(steps[i], "standard_error")});
  }
  want.parameters = static_cast<int>(InRegression(steps.back()).size()) + 1;
  for (const CsvRecord& row : ParseCsv(s.file(run + "-residuals.csv"))) {
    want.observations.push_back({std::stoi(row.at("record")), Number(row, "estimate"),
                                 Number(row, "residual"), Number(row, "leverage"),
                                 Number(row, "studentized_residual"),
                                 Number(row, "cooks_distance")});
  }
  return want;
}

std::string SetName(const ::testing::TestParamInfo<DataSet>& info) {
  return info.param.name;
}

class ReferencePicture : public ::testing::TestWithParam<DataSet> {};

TEST_P(ReferencePicture, ShowsTheRunsFiguresAsAPersonSeesThem) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  const auto rows = ModelRows(set);
  for (const std::string run : {"run-001", "run-002"}) {
    SCOPED_TRACE(run);
    const Expected want = FromFiles(s, run);
    ASSERT_EQ(want.observations.size(), rows.size());
    // The residuals the marks show, and R squared of every step, against
    // an independent fit of the data in full precision.
    const auto steps = ParseCsv(s.file(run + "-steps.csv"));
    const IndependentFit fit = FitSubset(rows, InRegression(steps.back()));
    const std::vector<int> subset = InRegression(steps.back());
    for (size_t k = 0; k < rows.size(); ++k) {
      long double e = fit.constant;
      for (size_t j = 0; j < subset.size(); ++j) {
        e += fit.coefficients[j] * rows[k][static_cast<size_t>(subset[j] - 1)];
      }
      const Observation& o = want.observations[k];
      EXPECT_EQ(o.record, static_cast<int>(k) + 1);  // nothing was deleted
      const double scale = std::fabs(rows[k].back()) + 1e-300;
      EXPECT_NEAR(o.estimate, static_cast<double>(e), 1e-9 * scale) << o.record;
      EXPECT_NEAR(o.residual, static_cast<double>(rows[k].back() - e), 1e-9 * scale) << o.record;
    }
    for (size_t i = 0; i < want.steps.size(); ++i) {
      const double r2 = FitSubset(rows, InRegression(steps[i])).rSquared;
      EXPECT_NEAR(want.steps[i].rSquared, r2, 1e-9 + 1e-9 * std::fabs(r2));
    }
    ExpectPicture(s.results / (run + ".svg"), want);
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceData, ReferencePicture, ::testing::ValuesIn(kDataSets), SetName);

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResults run;
    run.number = 1;
    run.title = "Perfect fit";
    run.end = StepOutcome::kPerfectFit;
    run.residualTable = true;
    for (size_t k = 0; k < c.residuals.size(); ++k) {
      ResidualRecord r;
      r.observation = static_cast<int>(k + 1);
      r.estimate = 2.0 * static_cast<double>(k + 1) + 1;
      r.actual = r.estimate + c.residuals[k];
      r.residual = c.residuals[k];
      r.studentized = NAN;
      r.cooksDistance = NAN;
      run.residuals.push_back(r);
    }
    const std::vector<SvgElement> svg = SvgElements(RunPicture(run));
    const PictureAxis axis(svg, "fitted-y", true);
    ASSERT_TRUE(axis.usable());
    EXPECT_LE(axis.lowest(), 0.0);
    EXPECT_GE(axis.highest(), 0.0);
    const std::vector<SvgElement> zero = Of(svg, "line", "zero");
    ASSERT_EQ(zero.size(), 1u);
    const double y = zero[0].number("y1");
    EXPECT_EQ(y, zero[0].number("y2")) << "level";
    const double top = axis.position(axis.highest()), bottom = axis.position(axis.lowest());
    EXPECT_GE(y, top - kPlaces);
    EXPECT_LE(y, bottom + kPlaces);
    EXPECT_NEAR(y, axis.position(0.0), kPlaces);
    for (const auto& [id, m] : MarksOf(svg, "fitted")) {
      EXPECT_GE(m.number("cy"), top - kPlaces) << id;
      EXPECT_LE(m.number("cy"), bottom + kPlaces) << id;
    }
  }
}

// ---- Runs made here: an independent fit of generated data.

struct Made {
  RunResults run;
  Expected want;
};

// The run that enters the subsets' variables one after another (a
// negative number deletes), with the final equation's residuals and
// diagnostics from the independent fit of the last subset. An exact fit
// has standard error 0 and no standardized residuals, as the program
// reports a perfect fit.
Made MadeRun(const std::vector<std::vector<double>>& rows, const std::vector<int>& actions,
             bool exact) {
  Made m;
  RunResults& run = m.run;
  run.number = 1;
  run.title = "Made data";
  run.n = static_cast<int>(rows.size());
  run.nv = static_cast<int>(rows[0].size());
  std::vector<int> subset;
  for (size_t i = 0; i < actions.size(); ++i) {
    const int v = std::abs(actions[i]);
    if (actions[i] > 0) {
      subset.push_back(v);
    } else {
      subset.erase(std::find(subset.begin(), subset.end(), v));
    }
    std::sort(subset.begin(), subset.end());
    IndependentFit fit = FitSubset(rows, subset);
    if (exact && i + 1 == actions.size()) fit.standardError = 0;
    StepRecord s;
    s.stepNumber = static_cast<int>(i) + 1;
    s.reported = true;
    s.lastAction = actions[i] > 0 ? v : 0;
    s.k = v;
    s.statistics.p = static_cast<int>(subset.size());
    for (size_t j = 0; j < subset.size(); ++j) s.statistics.inRegression[j].variable = subset[j];
    s.statistics.multipleR = fit.multipleR;
    s.statistics.standardError = fit.standardError;
    run.steps.push_back(s);
    m.want.steps.push_back({s.stepNumber, (actions[i] > 0 ? "+X" : "-X") + std::to_string(v),
                            fit.rSquared, fit.standardError});
  }
  run.end = exact ? StepOutcome::kPerfectFit : StepOutcome::kEnded;
  run.finalKnown = true;
  run.final = run.steps.back().statistics;
  run.residualTable = true;
  m.want.parameters = static_cast<int>(subset.size()) + 1;
  IndependentFit fit = FitSubset(rows, subset);
  if (exact) fit.standardError = 0;
  using L = long double;
  for (size_t k = 0; k < rows.size(); ++k) {
    std::vector<L> x = {1};
    for (int j : subset) x.push_back(rows[k][static_cast<size_t>(j - 1)]);
    L e = fit.constant, h = 0;
    for (size_t j = 0; j < subset.size(); ++j) e += fit.coefficients[j] * x[j + 1];
    for (size_t a = 0; a < x.size(); ++a) {
      for (size_t b = 0; b < x.size(); ++b) h += x[a] * fit.inverse[a][b] * x[b];
    }
    ResidualRecord r;
    r.observation = static_cast<int>(k) + 1;
    r.actual = rows[k].back();
    r.estimate = static_cast<double>(e);
    r.residual = static_cast<double>(rows[k].back() - e);
    r.independent.assign(rows[k].begin(), rows[k].end() - 1);
    r.leverage = static_cast<double>(h);
    r.studentized = fit.standardError > 0
                        ? static_cast<double>(r.residual / (fit.standardError * std::sqrt(1 - h)))
                        : NAN;
    r.cooksDistance = r.studentized * r.studentized * static_cast<double>(h) /
                      (m.want.parameters * (1 - static_cast<double>(h)));
    run.residuals.push_back(r);
    m.want.observations.push_back(
        {r.observation, r.estimate, r.residual, r.leverage, r.studentized, r.cooksDistance});
  }
  return m;
}

// A reproducible wobble in -1..1 (a linear congruential sequence).
double Wobble(unsigned& state) {
  state = state * 1103515245u + 12345u;
  return static_cast<double>((state >> 8) % 20001) / 10000.0 - 1;
}

struct MadeCase {
  const char* name;
  int n;
  double xScale, xOffset, yScale, yOffset;  // x = offset + scale t, ...
  double noise;                             // of y, in its scale
  std::vector<int> actions;
};

// Two independent variables over t = 1..n: X1 = t, X2 = t^2 / n, y =
// 2 + 3 X1 + X2 + noise, each scaled and offset; X1 enters, then X2.
std::vector<std::vector<double>> MadeRows(const MadeCase& c) {
  unsigned state = 7;
  std::vector<std::vector<double>> rows;
  for (int i = 1; i <= c.n; ++i) {
    const double t = i, u = t * t / c.n;
    const double y = 2 + 3 * t + u + c.noise * Wobble(state) + (i == c.n / 3 ? 8 * c.noise : 0);
    rows.push_back({c.xOffset + c.xScale * t, c.xOffset + c.xScale * u, c.yOffset + c.yScale * y});
  }
  return rows;
}

const MadeCase kMadeCases[] = {
    {"Offset1e8", 30, 10, 999990, 1, 1e8, 4, {1, 2}},
    {"Tiny1e37", 25, 1e-37, 0, 1e-37, 0, 3, {1, 2}},
    {"Huge1e30", 25, 1e30, 0, 1e30, 0, 3, {1, 2}},
    {"PerfectFit", 12, 1, 0, 1, 0, 0, {1, 2}},
    {"OneStep", 15, 1, 0, 1, 0, 5, {1}},
    {"EnterAndDelete", 40, 1, 0, 1, 0, 5, {2, 1, -2}},
    {"Thousand", 1000, 1, 0, 1, 0, 400, {1, 2}},
};

class MadePicture : public ::testing::TestWithParam<MadeCase> {};

TEST_P(MadePicture, ShowsTheRunsFiguresAsAPersonSeesThem) {
  const MadeCase& c = GetParam();
  Made m = MadeRun(MadeRows(c), c.actions, c.noise == 0);
  // A title as long as a model may have, of the widest letter: it fits.
  if (c.actions.size() > 2) m.run.title = std::string(255, 'W');
  TempDir dir;
  dir.write("run.svg", RunPicture(m.run));
  ExpectPicture(dir.file("run.svg"), m.want);
}

// With records deleted from the data (every other one here), marks and
// labels name the record in the data file, not the row of the table.
TEST(MadePictureOfKeptRecords, NamesTheRecordsInTheDataFile) {
  Made m = MadeRun(MadeRows(kMadeCases[0]), kMadeCases[0].actions, false);
  for (size_t k = 0; k < m.run.residuals.size(); ++k) {
    m.run.residuals[k].record = 2 * static_cast<int>(k + 1);
    m.want.observations[k].record = 2 * static_cast<int>(k + 1);
  }
  TempDir dir;
  dir.write("run.svg", RunPicture(m.run));
  ExpectPicture(dir.file("run.svg"), m.want);
}

INSTANTIATE_TEST_SUITE_P(Made, MadePicture, ::testing::ValuesIn(kMadeCases),
                         [](const ::testing::TestParamInfo<MadeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep::test
