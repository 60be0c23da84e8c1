// The SVG picture of a run, written as plain text (no library: the picture
// is a few hundred elements, and plain text keeps every mark's id and
// position under the program's control).
#include "results/run_picture.hpp"

#include <algorithm>
#include <cmath>

#include "results/plot_axes.hpp"
#include "results/results_text.hpp"

namespace regstep {
namespace {

constexpr const char* kMarkColour = "#1f4e9c";    // residuals, R
constexpr const char* kSecondColour = "#c8501e";  // standard error
constexpr const char* kGridColour = "#d8d8d8";
constexpr double kPanelWidth = kPictureWidth / 3.0;
constexpr double kPlotTop = 84;
constexpr double kPlotHeight = kPictureHeight - kPlotTop - 56;
constexpr double kMarkRadius = 3.5;

std::string Attr(const char* name, double value) {
  return std::string(" ") + name + "=\"" + Coordinate(value) + "\"";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& extra) {
  return "<line" + Attr("x1", x1) + Attr("y1", y1) + Attr("x2", x2) + Attr("y2", y2) + " " + extra +
         "/>\n";
}

std::string Text(double x, double y, const std::string& anchor, const std::string& text,
                 const std::string& extra = "") {
  return "<text" + Attr("x", x) + Attr("y", y) + " text-anchor=\"" + anchor + "\"" + extra + ">" +
         MarkupText(text) + "</text>\n";
}

// The width of the longest tick label of an axis, at about 6.5 units a
// character of the 11-unit font.
double LabelWidth(const Axis& axis) {
  size_t longest = 1;
  for (double v : axis.ticks()) longest = std::max(longest, TickLabel(v, axis).size());
  return 6.5 * longest;
}

// Room beside a plot for its tick labels, the gap and the axis title.
double Margin(const Axis& axis) {
  return LabelWidth(axis) + 30;
}

// The plot area of panel 0, 1 or 2, with room for the labels of its left
// axis and, when given, of a right axis.
PlotFrame PanelFrame(int panel, const Axis& x, const Axis& y, const Axis* right = nullptr) {
  PlotFrame frame;
  const double left = Margin(y), rightRoom = right ? Margin(*right) : 20;
  frame.left = panel * kPanelWidth + left;
  frame.top = kPlotTop;
  frame.width = kPanelWidth - left - rightRoom;
  frame.height = kPlotHeight;
  frame.x = x;
  frame.y = y;
  return frame;
}

std::string Heading(const PlotFrame& frame, const std::string& text) {
  return Text(frame.left + frame.width / 2, frame.top - 14, "middle", text,
              " font-size=\"14\" font-weight=\"bold\"");
}

// The frame, its grid, the ticks with their labels and the axis titles.
std::string Axes(const PlotFrame& f, const std::string& name, const std::string& xTitle,
                 const std::string& yTitle, const std::string& yName,
                 const std::string& yColour = "black") {
  std::string svg;
  for (double v : f.x.ticks()) {
    const double x = f.px(v);
    svg += Line(x, f.top, x, f.top + f.height, std::string("stroke=\"") + kGridColour + "\"");
    svg += Line(x, f.top + f.height, x, f.top + f.height + 5,
                "class=\"tick\" data-axis=\"" + name + "-x\" data-value=\"" + TickLabel(v, f.x) +
                    "\" stroke=\"black\"");
    svg += Text(x, f.top + f.height + 18, "middle", TickLabel(v, f.x));
  }
  for (double v : f.y.ticks()) {
    const double y = f.py(v);
    svg += Line(f.left, y, f.left + f.width, y, std::string("stroke=\"") + kGridColour + "\"");
    svg += Line(f.left - 5, y, f.left, y,
                "class=\"tick\" data-axis=\"" + yName + "\" data-value=\"" + TickLabel(v, f.y) +
                    "\" stroke=\"black\"");
    svg += Text(f.left - 8, y + 4, "end", TickLabel(v, f.y));
  }
  svg += "<rect" + Attr("x", f.left) + Attr("y", f.top) + Attr("width", f.width) +
         Attr("height", f.height) + " fill=\"none\" stroke=\"black\"/>\n";
  svg += Text(f.left + f.width / 2, f.top + f.height + 38, "middle", xTitle);
  const double yx = f.left - LabelWidth(f.y) - 20, yy = f.top + f.height / 2;
  svg += Text(yx, yy, "middle", yTitle,
              " fill=\"" + yColour + "\" transform=\"rotate(-90 " + Coordinate(yx) + " " +
                  Coordinate(yy) + ")\"");
  return svg;
}

std::string NoData(const PlotFrame& f, const std::string& text) {
  return Text(f.left + f.width / 2, f.top + f.height / 2, "middle", text, " font-style=\"italic\"");
}

std::string Mark(const PlotFrame& f, double x, double y, const std::string& cls,
                 const std::string& id) {
  return "<circle class=\"mark " + cls + "\" id=\"" + id + "\"" + Attr("cx", f.px(x)) +
         Attr("cy", f.py(y)) + Attr("r", kMarkRadius) + " fill=\"" + kMarkColour + "\"/>\n";
}

// The range of the finite values among those given.
Axis AxisOf(const std::vector<double>& values) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) lo = hi = 0;
  return NiceAxis(lo, hi);
}

bool Finite(double x, double y) {
  return std::isfinite(x) && std::isfinite(y);
}

std::string ResidualsPanel(const RunResults& run) {
  std::vector<double> estimates, residuals;
  for (const ResidualRecord& r : run.residuals) {
    estimates.push_back(r.estimate);
    residuals.push_back(r.residual);
  }
  residuals.push_back(0);  // the zero line is always in view
  const PlotFrame f = PanelFrame(0, AxisOf(estimates), AxisOf(residuals));
  std::string svg = Heading(f, "Residuals against estimates");
  svg += Axes(f, "residuals", "Estimate", "Residual", "residuals-y");
  if (!run.residualTable) return svg + NoData(f, "no table of residuals");
  svg +=
      Line(f.left, f.py(0), f.left + f.width, f.py(0), "stroke=\"black\" stroke-dasharray=\"4 3\"");
  for (const ResidualRecord& r : run.residuals) {
    if (!Finite(r.estimate, r.residual)) continue;
    svg += Mark(f, r.estimate, r.residual, "residual", "r" + std::to_string(r.observation));
  }
  return svg;
}

// The quantile of sorted values at probability q (linear between order
// statistics, as R's default).
double Quantile(const std::vector<double>& sorted, double q) {
  const double h = (sorted.size() - 1) * q;
  const size_t i = static_cast<size_t>(std::floor(h));
  if (i + 1 >= sorted.size()) return sorted.back();
  return sorted[i] + (h - i) * (sorted[i + 1] - sorted[i]);
}

std::string NormalPanel(const RunResults& run) {
  // Residuals in ascending order, each with its normal score.
  std::vector<const ResidualRecord*> order;
  for (const ResidualRecord& r : run.residuals) {
    if (std::isfinite(r.residual)) order.push_back(&r);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->residual < b->residual; });
  const int n = static_cast<int>(order.size());
  std::vector<double> scores, sorted;
  for (int i = 1; i <= n; ++i) {
    scores.push_back(NormalScore(i, n));
    sorted.push_back(order[i - 1]->residual);
  }
  const PlotFrame f = PanelFrame(1, AxisOf(scores), AxisOf(sorted));
  std::string svg = Heading(f, "Normal probability plot");
  svg += Axes(f, "normal", "Normal score", "Residual", "normal-y");
  if (!run.residualTable) return svg + NoData(f, "no table of residuals");
  if (n >= 2) {
    // The line through the quartiles of the residuals and of the normal
    // distribution (+-0.6745).
    const double q1 = Quantile(sorted, 0.25), q3 = Quantile(sorted, 0.75);
    const double z = 0.6744897501960817;
    const double slope = (q3 - q1) / (2 * z), centre = (q1 + q3) / 2;
    const double x0 = f.x.lo, x1 = f.x.hi;
    const double y0 = std::clamp(centre + slope * x0, f.y.lo, f.y.hi);
    const double y1 = std::clamp(centre + slope * x1, f.y.lo, f.y.hi);
    const double ax = slope != 0 ? (y0 - centre) / slope : x0;
    const double bx = slope != 0 ? (y1 - centre) / slope : x1;
    svg += Line(f.px(ax), f.py(y0), f.px(bx), f.py(y1), "stroke=\"#808080\"");
  }
  for (int i = 0; i < n; ++i) {
    svg += Mark(f, scores[i], sorted[i], "normal", "q" + std::to_string(order[i]->observation));
  }
  return svg;
}

std::string StepsPanel(const RunResults& run) {
  std::vector<double> steps, rs, ses;
  for (const StepRecord& s : run.steps) {
    steps.push_back(s.stepNumber);
    rs.push_back(s.statistics.multipleR);
    ses.push_back(s.statistics.standardError);
  }
  Axis x = AxisOf(steps);
  if (x.step < 1) x = NiceAxis(x.lo, x.hi, static_cast<int>(std::ceil(x.hi - x.lo)));
  const Axis seAxis = AxisOf(ses);
  const PlotFrame f = PanelFrame(2, x, AxisOf(rs), &seAxis);
  PlotFrame right = f;
  right.y = seAxis;
  std::string svg = Heading(f, "Fit by step");
  svg += Axes(f, "steps", "Step", "Multiple correlation R", "steps-r", kMarkColour);
  // The standard error's own axis on the right.
  for (double v : right.y.ticks()) {
    const double y = right.py(v);
    svg += Line(f.left + f.width, y, f.left + f.width + 5, y,
                "class=\"tick\" data-axis=\"steps-se\" data-value=\"" + TickLabel(v, right.y) +
                    "\" stroke=\"black\"");
    svg += Text(f.left + f.width + 8, y + 4, "start", TickLabel(v, right.y),
                std::string(" fill=\"") + kSecondColour + "\"");
  }
  const double tx = f.left + f.width + LabelWidth(seAxis) + 20, ty = f.top + f.height / 2;
  svg += Text(tx, ty, "middle", "Standard error of estimate",
              std::string(" fill=\"") + kSecondColour + "\" transform=\"rotate(90 " +
                  Coordinate(tx) + " " + Coordinate(ty) + ")\"");
  if (run.steps.empty()) return svg + NoData(f, "no step reported");
  std::string rLine, seLine;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (Finite(steps[i], rs[i]))
      rLine += Coordinate(f.px(steps[i])) + "," + Coordinate(f.py(rs[i])) + " ";
    if (Finite(steps[i], ses[i]))
      seLine += Coordinate(right.px(steps[i])) + "," + Coordinate(right.py(ses[i])) + " ";
  }
  svg += std::string("<polyline class=\"series r\" fill=\"none\" stroke=\"") + kMarkColour +
         "\" points=\"" + rLine + "\"/>\n";
  svg += std::string("<polyline class=\"series se\" fill=\"none\" stroke=\"") + kSecondColour +
         "\" stroke-dasharray=\"5 3\" points=\"" + seLine + "\"/>\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    if (Finite(steps[i], rs[i])) {
      svg += "<circle class=\"mark r\"" + Attr("cx", f.px(steps[i])) + Attr("cy", f.py(rs[i])) +
             Attr("r", kMarkRadius) + " fill=\"" + kMarkColour + "\"/>\n";
    }
    if (Finite(steps[i], ses[i])) {
      const double x = right.px(steps[i]), y = right.py(ses[i]);
      svg += "<rect class=\"mark se\"" + Attr("x", x - kMarkRadius) + Attr("y", y - kMarkRadius) +
             Attr("width", 2 * kMarkRadius) + Attr("height", 2 * kMarkRadius) + " fill=\"" +
             kSecondColour + "\"/>\n";
    }
  }
  return svg;
}

}  // namespace

std::string RunPicture(const RunResults& run) {
  const std::string title = UnicodeText(run.title);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(kPictureWidth) + "\" height=\"" + std::to_string(kPictureHeight) +
      "\" viewBox=\"0 0 " + std::to_string(kPictureWidth) + " " + std::to_string(kPictureHeight) +
      "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"11\">\n";
  svg += "<title>" + MarkupText(title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += Text(kPictureWidth / 2.0, 22, "middle", title, " font-size=\"16\" font-weight=\"bold\"");
  svg += Text(kPictureWidth / 2.0, 40, "middle",
              "run " + std::to_string(run.number) + ", n = " + std::to_string(run.n) + ", " +
                  EndReasonText(run.end));
  svg += ResidualsPanel(run);
  svg += NormalPanel(run);
  svg += StepsPanel(run);
  svg += "</svg>\n";
  return svg;
}

}  // namespace regstep
