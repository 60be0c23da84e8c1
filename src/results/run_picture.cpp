// The SVG picture of a run.
#include "results/run_picture.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/fit_measures.hpp"
#include "numbers/decimal_text.hpp"
#include "results/lowess.hpp"
#include "results/plot_axes.hpp"
#include "results/results_text.hpp"
#include "results/text_width.hpp"

namespace regstep {
namespace {

constexpr const char* kMarkColour = "#1f4e9c";    // marks, R squared
constexpr const char* kSecondColour = "#c8501e";  // standard error
constexpr const char* kSmoothColour = "#d62728";  // LOWESS, Cook's curves
constexpr const char* kGridColour = "#e0e0e0";
constexpr double kFontSize = 11;
constexpr double kLabelSize = 10;
constexpr double kHeadingSize = 13;
constexpr double kTop = 48;  // below the title lines
constexpr double kCellWidth = kPictureWidth / 2.0;
constexpr double kCellHeight = (kPictureHeight - kTop) / 3.0;
constexpr double kMarkRadius = 3.5;
constexpr double kDenseRadius = 2.5;
constexpr double kDenseOpacity = 0.3;
constexpr int kLabelled = 3;  // extreme observations labelled per plot

// The leading space lets calls be chained straight after an element's name.
std::string Attr(const char* name, double value) {
  return std::string(" ") + name + "=\"" + Coordinate(value) + "\"";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& extra) {
  return "<line" + Attr("x1", x1) + Attr("y1", y1) + Attr("x2", x2) + Attr("y2", y2) + " " + extra +
         "/>\n";
}

bool Finite(double x, double y) {
  return std::isfinite(x) && std::isfinite(y);
}

// A text's box in picture units.
struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool within(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

enum class Anchor { kStart, kMiddle, kEnd };
enum class Turn { kNone, kLeft, kRight };  // rotated by -90 or 90 degrees

// The SVG being written and the boxes of the texts placed so far, so that
// a label goes only where it overlaps none of them.
class Canvas {
 public:
  std::string svg;

  // The box a text would take, by the font's advance widths.
  static Box BoxOf(double x, double y, Anchor anchor, double size, FontWeight weight,
                   const std::string& text, Turn turn = Turn::kNone) {
    const double w = TextWidth(text, size, weight);
    const double along = anchor == Anchor::kStart ? 0 : anchor == Anchor::kMiddle ? w / 2 : w;
    const double up = kFontAscent * size, down = kFontDescent * size;
    switch (turn) {
      case Turn::kLeft:  // reads upwards: the text's top is to the left
        return {x - up, y - w + along, x + down, y + along};
      case Turn::kRight:  // reads downwards: its top is to the right
        return {x - down, y - along, x + up, y + w - along};
      case Turn::kNone:
        break;
    }
    return {x - along, y - up, x - along + w, y + down};
  }

  bool free(const Box& box) const {
    auto hit = [&](const Box& b) { return b.overlaps(box); };
    return std::none_of(boxes_.begin(), boxes_.end(), hit) &&
           std::none_of(marks_.begin(), marks_.end(), hit);
  }

  // A mark that labels keep off.
  void mark(double x, double y, double r) { marks_.push_back({x - r, y - r, x + r, y + r}); }

  void text(double x, double y, Anchor anchor, const std::string& text, double size = kFontSize,
            FontWeight weight = FontWeight::kBook, const std::string& extra = "",
            Turn turn = Turn::kNone) {
    boxes_.push_back(BoxOf(x, y, anchor, size, weight, text, turn));
    svg += "<text" + Attr("x", x) + Attr("y", y) + " text-anchor=\"" +
           (anchor == Anchor::kStart    ? "start"
            : anchor == Anchor::kMiddle ? "middle"
                                        : "end") +
           "\"";
    if (size != kFontSize) svg += Attr("font-size", size);
    if (weight == FontWeight::kBold) svg += " font-weight=\"bold\"";
    if (turn != Turn::kNone) {
      svg += std::string(" transform=\"rotate(") + (turn == Turn::kLeft ? "-90 " : "90 ") +
             Coordinate(x) + " " + Coordinate(y) + ")\"";
    }
    svg += extra + ">" + MarkupText(text) + "</text>\n";
  }

  // A small label beside the point (x, y): to its right, left, above or
  // below, the first of these places that lies within `area` and clear of
  // every text so far. False, and nothing drawn, when there is none.
  bool label(double x, double y, const std::string& text, const Box& area,
             const std::string& extra) {
    const double gap = 5, half = (kFontAscent - kFontDescent) * kLabelSize / 2;
    const struct {
      double dx, dy;
      Anchor anchor;
    } places[] = {
        {gap, half, Anchor::kStart},
        {-gap, half, Anchor::kEnd},
        {0, -gap - kFontDescent * kLabelSize, Anchor::kMiddle},
        {0, gap + kFontAscent * kLabelSize, Anchor::kMiddle},
        {gap, -gap, Anchor::kStart},
        {-gap, -gap, Anchor::kEnd},
        {gap, gap + 2 * half, Anchor::kStart},
        {-gap, gap + 2 * half, Anchor::kEnd},
    };
    for (const auto& place : places) {
      const double tx = x + place.dx, ty = y + place.dy;
      const Box box = BoxOf(tx, ty, place.anchor, kLabelSize, FontWeight::kBook, text);
      if (!box.within(area) || !free(box)) continue;
      this->text(tx, ty, place.anchor, text, kLabelSize, FontWeight::kBook, extra);
      return true;
    }
    return false;
  }

 private:
  std::vector<Box> boxes_;
  std::vector<Box> marks_;
};

// The range of the finite values among those given, or 0..0.
std::pair<double, double> RangeOf(const std::vector<double>& values) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) lo = hi = 0;
  return {lo, hi};
}

// One plot of the picture: its cell (column 0 or 1, row 0 to 2), its
// names, and the data ranges its axes cover.
struct PlotLayout {
  int column = 0, row = 0;
  std::string name;  // of its marks and axes
  std::string heading, xTitle, yTitle;
  std::pair<double, double> xRange, yRange;
  bool xZero = false, yZero = false;  // the axis always shows 0
  const char* yColour = "black";
};

PlotLayout Layout(int column, int row, const char* name, const char* heading, const char* xTitle,
                  const char* yTitle) {
  PlotLayout layout;
  layout.column = column;
  layout.row = row;
  layout.name = name;
  layout.heading = heading;
  layout.xTitle = xTitle;
  layout.yTitle = yTitle;
  return layout;
}

// The width of an axis's longest tick label.
double WidestLabel(const Axis& axis) {
  double widest = 0;
  for (double v : axis.ticks()) widest = std::max(widest, TextWidth(TickLabel(v, axis), kFontSize));
  return widest;
}

// The plot area of a cell: room on the left for the y labels and title,
// below for the x labels and title, above for the heading; each axis with
// as many ticks as its labels leave room for.
PlotFrame FrameOf(const PlotLayout& layout, const Axis* fixedY = nullptr) {
  PlotFrame f;
  f.top = kTop + layout.row * kCellHeight + 34;
  f.height = kCellHeight - 34 - 50;
  f.y = fixedY ? *fixedY
               : FittedAxis(layout.yRange.first, layout.yRange.second, f.height, false, kFontSize);
  const double left = WidestLabel(f.y) + 8 + 6 + (kFontAscent + kFontDescent) * kFontSize + 6;
  f.left = layout.column * kCellWidth + left;
  f.width = kCellWidth - left - 18;
  f.x = FittedAxis(layout.xRange.first, layout.xRange.second, f.width, true, kFontSize);
  return f;
}

std::string Titled(const std::string& title, const Axis& axis) {
  const std::string note = AxisNote(axis);
  return note.empty() ? title : title + " (" + note + ")";
}

// The frame, its grid, the ticks with their labels, the axis titles and
// the heading.
void DrawAxes(Canvas& c, const PlotFrame& f, const PlotLayout& layout) {
  c.text(f.left + f.width / 2, f.top - 12, Anchor::kMiddle, layout.heading, kHeadingSize,
         FontWeight::kBold);
  auto tick = [&](const std::string& axis, double value, double x1, double y1, double x2,
                  double y2) {
    c.svg += Line(x1, y1, x2, y2,
                  "class=\"tick\" data-axis=\"" + layout.name + "-" + axis + "\" data-value=\"" +
                      NumberText(value) + "\" stroke=\"black\"");
  };
  for (double v : f.x.ticks()) {
    const double x = f.px(v);
    c.svg += Line(x, f.top, x, f.bottom(), std::string("stroke=\"") + kGridColour + "\"");
    tick("x", v, x, f.bottom(), x, f.bottom() + 5);
    c.text(x, f.bottom() + 19, Anchor::kMiddle, TickLabel(v, f.x), kFontSize, FontWeight::kBook,
           " class=\"tick-label\" data-axis=\"" + layout.name + "-x\"");
  }
  for (double v : f.y.ticks()) {
    const double y = f.py(v);
    c.svg += Line(f.left, y, f.right(), y, std::string("stroke=\"") + kGridColour + "\"");
    tick("y", v, f.left - 5, y, f.left, y);
    c.text(f.left - 8, y + 4, Anchor::kEnd, TickLabel(v, f.y), kFontSize, FontWeight::kBook,
           " class=\"tick-label\" data-axis=\"" + layout.name + "-y\"");
  }
  c.svg += "<rect" + Attr("x", f.left) + Attr("y", f.top) + Attr("width", f.width) +
           Attr("height", f.height) + " fill=\"none\" stroke=\"black\"/>\n";
  c.text(f.left + f.width / 2, f.bottom() + 38, Anchor::kMiddle, Titled(layout.xTitle, f.x),
         kFontSize, FontWeight::kBook, " class=\"axis-title\" data-axis=\"" + layout.name + "-x\"");
  const double yx = f.left - 8 - WidestLabel(f.y) - 6 - kFontDescent * kFontSize;
  c.text(
      yx, f.top + f.height / 2, Anchor::kMiddle, Titled(layout.yTitle, f.y), kFontSize,
      FontWeight::kBook,
      " class=\"axis-title\" data-axis=\"" + layout.name + "-y\" fill=\"" + layout.yColour + "\"",
      Turn::kLeft);
}

void NoData(Canvas& c, const PlotFrame& f, const std::string& text) {
  c.text(f.left + f.width / 2, f.top + f.height / 2, Anchor::kMiddle, text, kFontSize,
         FontWeight::kBook, " font-style=\"italic\"");
}

Box AreaOf(const PlotFrame& f) {
  return {f.left + 1, f.top + 1, f.right() - 1, f.bottom() - 1};
}

// Drawing inside a plot's area is clipped to it.
std::string ClipStart(const PlotFrame& f, const std::string& name) {
  return "<clipPath id=\"clip-" + name + "\"><rect" + Attr("x", f.left) + Attr("y", f.top) +
         Attr("width", f.width) + Attr("height", f.height) +
         "/></clipPath>\n<g clip-path=\"url(#clip-" + name + ")\">\n";
}

std::string Polyline(const PlotFrame& f, const std::vector<double>& x, const std::vector<double>& y,
                     const std::string& extra) {
  std::string points;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    if (!Finite(x[i], y[i])) continue;
    if (!points.empty()) points += ' ';
    points += Coordinate(f.px(x[i])) + "," + Coordinate(f.py(y[i]));
  }
  return "<polyline " + extra + " fill=\"none\" points=\"" + points + "\"/>\n";
}

// One observation in a diagnostic plot.
struct Point {
  int record = 0;
  double x = 0, y = 0;
  double extremity = 0;  // the three largest are labelled
};

class DiagnosticPlot {
 public:
  DiagnosticPlot(PlotLayout layout, std::vector<Point> points, bool dense)
      : layout_(std::move(layout)), points_(std::move(points)), dense_(dense) {
    std::vector<double> xs, ys;
    for (const Point& p : points_) {
      if (!Finite(p.x, p.y)) continue;
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    // A plot with nothing to show keeps plain axes of 0..1.
    layout_.xRange = xs.empty() ? std::make_pair(0.0, 1.0) : WithZero(RangeOf(xs), layout_.xZero);
    layout_.yRange = xs.empty() ? std::make_pair(0.0, 1.0) : WithZero(RangeOf(ys), layout_.yZero);
    frame_ = FrameOf(layout_);
  }
  const PlotFrame& frame() const { return frame_; }

  void drawAxes(Canvas& c) const { DrawAxes(c, frame_, layout_); }
  void clip(Canvas& c) const { c.svg += ClipStart(frame_, layout_.name); }

  void drawMarks(Canvas& c) const {
    const double r = dense_ ? kDenseRadius : kMarkRadius;
    const std::string paint = std::string(" fill=\"") + kMarkColour + "\"" +
                              (dense_ ? " fill-opacity=\"" + Coordinate(kDenseOpacity) + "\"" : "");
    for (const Point& p : points_) {
      if (!Finite(p.x, p.y)) continue;
      // Where marks are translucent labels may cover them.
      if (!dense_) c.mark(frame_.px(p.x), frame_.py(p.y), r);
      c.svg += "<circle class=\"mark " + layout_.name + "\" id=\"" + id(p) + "\"" +
               Attr("cx", frame_.px(p.x)) + Attr("cy", frame_.py(p.y)) + Attr("r", r) + paint +
               "/>\n";
    }
  }

  void drawSmoother(Canvas& c) const {
    std::vector<double> xs, ys;
    for (const Point& p : points_) {
      if (!Finite(p.x, p.y)) continue;
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    if (xs.size() < 3) return;
    const Smooth s = Lowess(xs, ys);
    c.svg += Polyline(
        frame_, s.x, s.y,
        std::string("class=\"smoother\" stroke=\"") + kSmoothColour + "\" stroke-width=\"1.5\"");
  }

  // The record numbers of the most extreme points, largest first.
  void drawLabels(Canvas& c) const {
    std::vector<const Point*> order;
    for (const Point& p : points_) {
      if (Finite(p.x, p.y) && std::isfinite(p.extremity)) order.push_back(&p);
    }
    const size_t count = std::min(order.size(), static_cast<size_t>(kLabelled));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
                      order.end(),
                      [](const Point* a, const Point* b) { return a->extremity > b->extremity; });
    for (size_t i = 0; i < count; ++i) {
      const Point& p = *order[i];
      c.label(frame_.px(p.x), frame_.py(p.y), std::to_string(p.record), AreaOf(frame_),
              " class=\"point-label\" data-for=\"" + id(p) + "\"");
    }
  }

 private:
  std::string id(const Point& p) const { return layout_.name + "-" + std::to_string(p.record); }
  // The data's range widened by 4 % each side, as R's plots have it, so
  // that no mark sits on the frame; with 0 in it when the plot asks.
  static std::pair<double, double> WithZero(std::pair<double, double> range, bool zero) {
    const double margin = 0.04 * (range.second - range.first);
    auto [lo, hi] = range;
    if (zero) {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, 0.0);
    }
    return {lo < 0 || !zero ? lo - margin : lo, hi > 0 || !zero ? hi + margin : hi};
  }

  PlotLayout layout_;
  std::vector<Point> points_;
  bool dense_;
  PlotFrame frame_;
};

void ZeroLine(Canvas& c, const PlotFrame& f) {
  c.svg += Line(f.left, f.py(0), f.right(), f.py(0),
                "class=\"zero\" stroke=\"#808080\" stroke-dasharray=\"4 3\"");
}

bool HasStandardized(const RunResults& run) {
  return std::any_of(run.residuals.begin(), run.residuals.end(),
                     [](const ResidualRecord& r) { return std::isfinite(r.studentized); });
}

// Why a plot of standardized residuals is empty, or "" when it is not.
std::string NoStandardized(const RunResults& run) {
  if (!run.residualTable) return "no table of residuals";
  if (!HasStandardized(run)) return "exact fit: no standardized residuals";
  return "";
}

bool Dense(const RunResults& run) {
  return static_cast<int>(run.residuals.size()) > kDenseMarks;
}

void FittedPlot(Canvas& c, const RunResults& run) {
  std::vector<Point> points;
  for (const ResidualRecord& r : run.residuals) {
    points.push_back({RecordNumber(r), r.estimate, r.residual, std::fabs(r.residual)});
  }
  PlotLayout layout = Layout(0, 0, "fitted", "Residuals vs Fitted", "Fitted values", "Residuals");
  layout.yZero = true;
  const DiagnosticPlot plot(layout, points, Dense(run));
  if (points.empty()) {
    // No table: an axis around 0 and the reason.
    plot.drawAxes(c);
    NoData(c, plot.frame(), "no table of residuals");
    return;
  }
  plot.drawAxes(c);
  plot.clip(c);
  ZeroLine(c, plot.frame());
  plot.drawSmoother(c);
  plot.drawMarks(c);
  c.svg += "</g>\n";
  plot.drawLabels(c);
}

void QqPlot(Canvas& c, const RunResults& run) {
  std::vector<const ResidualRecord*> order;
  for (const ResidualRecord& r : run.residuals) {
    if (std::isfinite(r.studentized)) order.push_back(&r);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->studentized < b->studentized; });
  const int n = static_cast<int>(order.size());
  std::vector<Point> points;
  std::vector<double> sorted;
  for (int i = 1; i <= n; ++i) {
    const ResidualRecord& r = *order[static_cast<size_t>(i - 1)];
    points.push_back({RecordNumber(r), NormalQuantile(PlottingPosition(i, n)), r.studentized,
                      std::fabs(r.studentized)});
    sorted.push_back(r.studentized);
  }
  PlotLayout layout =
      Layout(1, 0, "qq", "Normal Q-Q", "Theoretical quantiles", "Standardized residuals");
  const DiagnosticPlot plot(layout, points, Dense(run));
  plot.drawAxes(c);
  const std::string none = NoStandardized(run);
  if (!none.empty()) return NoData(c, plot.frame(), none);
  plot.clip(c);
  if (n >= 2) {
    // The line through the quartiles of the standardized residuals (R's
    // quantile type 7) and of the normal distribution.
    auto quantile = [&](double q) {
      const double h = (n - 1) * q;
      const auto i = static_cast<size_t>(std::floor(h));
      if (i + 1 >= sorted.size()) return sorted.back();
      return sorted[i] + (h - static_cast<double>(i)) * (sorted[i + 1] - sorted[i]);
    };
    const double q1 = quantile(0.25), q3 = quantile(0.75), z = NormalQuantile(0.75);
    const double slope = (q3 - q1) / (2 * z), centre = (q1 + q3) / 2;
    const PlotFrame& f = plot.frame();
    c.svg += Line(f.px(f.x.lo), f.py(centre + slope * f.x.lo), f.px(f.x.hi),
                  f.py(centre + slope * f.x.hi),
                  "class=\"qq-line\" stroke=\"#808080\" stroke-dasharray=\"4 3\"");
  }
  plot.drawMarks(c);
  c.svg += "</g>\n";
  plot.drawLabels(c);
}

void ScaleLocationPlot(Canvas& c, const RunResults& run) {
  std::vector<Point> points;
  for (const ResidualRecord& r : run.residuals) {
    const double root = std::sqrt(std::fabs(r.studentized));
    points.push_back({RecordNumber(r), r.estimate, root, root});
  }
  PlotLayout layout =
      Layout(0, 1, "scale", "Scale-Location", "Fitted values", "sqrt(|Standardized residuals|)");
  layout.yZero = true;
  const DiagnosticPlot plot(layout, points, Dense(run));
  plot.drawAxes(c);
  const std::string none = NoStandardized(run);
  if (!none.empty()) return NoData(c, plot.frame(), none);
  plot.clip(c);
  plot.drawSmoother(c);
  plot.drawMarks(c);
  c.svg += "</g>\n";
  plot.drawLabels(c);
}

// Where Cook's distance is `level`: D = r^2 h / (q (1 - h)) with q = p + 1
// parameters, so r = +-sqrt(level q (1 - h) / h). Each branch is drawn over
// the leverages at which it lies within the plot: r falls with h, and
// |r| = y at h = level q / (y^2 + level q).
void CookCurves(Canvas& c, const PlotFrame& f, int parameters, double level,
                const std::string& text) {
  const double k = level * parameters;
  for (int sign : {1, -1}) {
    const double edge = sign > 0 ? f.y.hi : f.y.lo;
    if (sign * edge <= 0) continue;  // this branch is off the plot
    const double from = std::max(f.x.lo, k / (edge * edge + k));
    const double to = std::min(f.x.hi, 1.0);
    if (!(from < to)) continue;
    std::vector<double> hs, rs;
    constexpr int kSegments = 100;
    for (int i = 0; i <= kSegments; ++i) {
      const double h = from + (to - from) * i / kSegments;
      hs.push_back(h);
      rs.push_back(sign * std::sqrt(k * (1 - h) / h));
    }
    c.svg += Polyline(f, hs, rs,
                      "class=\"cook\" data-level=\"" + NumberText(level) + "\" stroke=\"" +
                          kSmoothColour + "\" stroke-dasharray=\"6 3\"");
    // Its level, at the right end of the branch.
    const double y = f.py(rs.back());
    const Box area = AreaOf(f);
    const double x = f.px(hs.back()) - 3;
    const double ty = sign > 0 ? y - 3 : y + kFontAscent * kLabelSize + 2;
    const Box box = Canvas::BoxOf(x, ty, Anchor::kEnd, kLabelSize, FontWeight::kBook, text);
    if (box.within(area) && c.free(box)) {
      c.text(x, ty, Anchor::kEnd, text, kLabelSize, FontWeight::kBook,
             std::string(" class=\"cook-label\" fill=\"") + kSmoothColour + "\"");
    }
  }
}

void LeveragePlot(Canvas& c, const RunResults& run) {
  std::vector<Point> points;
  for (const ResidualRecord& r : run.residuals) {
    if (!(r.leverage < 1)) continue;  // h = 1: no standardized residual
    points.push_back({RecordNumber(r), r.leverage, r.studentized, r.cooksDistance});
  }
  // Leverage from 0, as R draws it.
  PlotLayout layout =
      Layout(1, 1, "leverage", "Residuals vs Leverage", "Leverage", "Standardized residuals");
  layout.xZero = true;
  layout.yZero = true;
  const DiagnosticPlot plot(layout, points, Dense(run));
  plot.drawAxes(c);
  const std::string none = NoStandardized(run);
  if (!none.empty()) return NoData(c, plot.frame(), none);
  const PlotFrame& f = plot.frame();
  plot.clip(c);
  ZeroLine(c, f);
  plot.drawSmoother(c);
  plot.drawMarks(c);
  c.svg += "</g>\n";
  const int parameters = run.final.p + 1;
  CookCurves(c, f, parameters, 0.5, "0.5");
  CookCurves(c, f, parameters, 1, "1");
  plot.drawLabels(c);
  // What the dashed curves are.
  const std::string key = "Cook's distance";
  const double kx = f.left + 4, ky = f.bottom() - 5;
  const Box box = Canvas::BoxOf(kx, ky, Anchor::kStart, kLabelSize, FontWeight::kBook, key);
  if (c.free(box)) {
    c.text(kx, ky, Anchor::kStart, key, kLabelSize, FontWeight::kBook,
           std::string(" fill=\"") + kSmoothColour + "\"");
  }
}

// "+X3" after an entry, "-X5" after a deletion.
std::string StepName(const RunResults& run, const StepRecord& s) {
  return (s.lastAction != 0 ? "+" : "-") + VariableLabel(run.names, s.k);
}

// The steps axis: whole step numbers, one either side of a single step.
Axis StepAxis(const std::vector<double>& steps, double length) {
  auto [lo, hi] = RangeOf(steps);
  lo -= 0.5;  // no mark on the frame
  hi += 0.5;
  Axis axis = FittedAxis(lo, hi, length, true, kFontSize);
  if (axis.step < 1) {
    axis = Axis{};
    axis.lo = std::floor(lo);
    axis.hi = std::ceil(hi);
    axis.step = 1;
  }
  return axis;
}

void StepPlot(Canvas& c, const RunResults& run, bool rSquared) {
  std::vector<double> steps, values;
  for (const StepRecord& s : run.steps) {
    steps.push_back(s.stepNumber);
    const StepStatistics& st = s.statistics;
    values.push_back(rSquared ? st.multipleR * st.multipleR : st.standardError);
  }
  PlotLayout layout =
      rSquared ? Layout(0, 2, "rsq", "R squared by step", "Step", "R squared")
               : Layout(1, 2, "se", "Standard error by step", "Step", "Standard error of estimate");
  const char* colour = rSquared ? kMarkColour : kSecondColour;
  layout.yColour = colour;
  // R squared on 0..1; the standard error from 0.
  Axis y = NiceAxis(0, 1, 5);
  PlotFrame probe = FrameOf(layout, &y);
  if (!rSquared) {
    const double top = RangeOf(values).second;
    y = FittedAxis(0, top > 0 ? top : 1, probe.height, false, kFontSize);
  }
  PlotFrame f = FrameOf(layout, &y);
  f.x = StepAxis(steps, f.width);
  DrawAxes(c, f, layout);
  if (run.steps.empty()) return NoData(c, f, "no step reported");
  c.svg += ClipStart(f, layout.name);
  c.svg += Polyline(f, steps, values,
                    std::string("class=\"series\" stroke=\"") + colour + "\" stroke-width=\"1.5\"");
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!Finite(steps[i], values[i])) continue;
    c.mark(f.px(steps[i]), f.py(values[i]), kMarkRadius);
    c.svg += "<circle class=\"mark " + layout.name + "\" id=\"" + layout.name + "-" +
             std::to_string(run.steps[i].stepNumber) + "\"" + Attr("cx", f.px(steps[i])) +
             Attr("cy", f.py(values[i])) + Attr("r", kMarkRadius) + " fill=\"" + colour + "\"/>\n";
  }
  c.svg += "</g>\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!Finite(steps[i], values[i])) continue;
    c.label(f.px(steps[i]), f.py(values[i]), StepName(run, run.steps[i]), AreaOf(f),
            " class=\"step-label\" data-for=\"" + layout.name + "-" +
                std::to_string(run.steps[i].stepNumber) + "\"");
  }
}

// The model's title, in a size that fits the picture's width.
void Title(Canvas& c, const std::string& title) {
  constexpr double kRoom = kPictureWidth - 20;
  double size = 16;
  std::string text = title;
  const double width = TextWidth(text, size, FontWeight::kBold);
  if (width > kRoom) size = std::max(8.0, size * kRoom / width);
  while (text.size() > 3 && TextWidth(text, size, FontWeight::kBold) > kRoom) {
    text = text.substr(0, text.size() - 4) + "...";
  }
  c.text(kPictureWidth / 2.0, 20, Anchor::kMiddle, text, size, FontWeight::kBold);
}

}  // namespace

std::string RunPicture(const RunResults& run) {
  const std::string title = UnicodeText(run.title);
  Canvas c;
  c.svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(kPictureWidth) + "\" height=\"" + std::to_string(kPictureHeight) +
      "\" viewBox=\"0 0 " + std::to_string(kPictureWidth) + " " + std::to_string(kPictureHeight) +
      "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"11\">\n";
  c.svg += "<title>" + MarkupText(title) + "</title>\n";
  c.svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  Title(c, title);
  c.text(kPictureWidth / 2.0, 38, Anchor::kMiddle,
         "run " + std::to_string(run.number) + ", n = " + std::to_string(run.n) + ", " +
             StepOutcomeText(run.end));
  FittedPlot(c, run);
  QqPlot(c, run);
  ScaleLocationPlot(c, run);
  LeveragePlot(c, run);
  StepPlot(c, run, true);
  StepPlot(c, run, false);
  c.svg += "</svg>\n";
  return c.svg;
}

}  // namespace regstep
