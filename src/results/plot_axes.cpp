// Axes, tick labels and normal quantiles of the plots.
#include "results/plot_axes.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/fit_measures.hpp"
#include "numbers/decimal_text.hpp"
#include "results/results_text.hpp"
#include "results/text_width.hpp"

namespace regstep {
namespace {

// The offset and power that keep the labels of lo..hi (ticks `step` apart)
// within kMaxLabelDigits significant digits.
void ChooseLabelForm(Axis& axis) {
  axis.offset = 0;
  axis.power = 0;
  const int stepDigit = DecimalExponent(axis.step);
  const double magnitude = std::max(std::fabs(axis.lo), std::fabs(axis.hi));
  if (DecimalExponent(magnitude) - stepDigit + 1 > kMaxLabelDigits) {
    // The offset: the middle of the axis rounded to the power of ten above
    // its span, so that the labels need only the digits of the span.
    // A negative power of ten is not exact: divide by its exact inverse.
    const int unit = DecimalExponent(axis.hi - axis.lo) + 1;
    const double middle = (axis.lo + axis.hi) / 2;
    axis.offset = unit >= 0 ? std::round(middle / PowerOfTen(unit)) * PowerOfTen(unit)
                            : std::round(middle * PowerOfTen(-unit)) / PowerOfTen(-unit);
  }
  const double relative =
      std::max(std::fabs(axis.lo - axis.offset), std::fabs(axis.hi - axis.offset));
  if (relative > 0 && (relative >= 1e6 || relative < 1e-3)) axis.power = DecimalExponent(relative);
}

}  // namespace

std::vector<double> Axis::ticks() const {
  std::vector<double> values;
  const int count = static_cast<int>(std::lround((hi - lo) / step));
  for (int i = 0; i <= count; ++i) values.push_back(lo + i * step);
  return values;
}

Axis NiceAxis(double min, double max, int ticks) {
  if (!(max > min)) {
    const double spread = min == 0 ? 1.0 : std::fabs(min) * 0.5;
    min -= spread;
    max += spread;
  }
  // The step: 1, 2 or 5 times a power of ten, the first that gives at most
  // `ticks` intervals.
  const double rough = (max - min) / ticks;
  const double power = PowerOfTen(DecimalExponent(rough));
  double step = power * 10;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  }
  Axis axis;
  axis.step = step;
  // A value a rounding away from a tick is on it.
  axis.lo = std::floor(min / step + 1e-9) * step;
  axis.hi = std::ceil(max / step - 1e-9) * step;
  if (axis.hi <= axis.lo) axis.hi = axis.lo + step;
  ChooseLabelForm(axis);
  return axis;
}

Axis FittedAxis(double min, double max, double length, bool horizontal, double size) {
  constexpr double kGap = 8;
  Axis axis;
  for (int intervals = 6; intervals >= 1; --intervals) {
    axis = NiceAxis(min, max, intervals);
    const std::vector<double> ticks = axis.ticks();
    if (ticks.size() < 2) return axis;
    const double spacing = length / static_cast<double>(ticks.size() - 1);
    bool apart = true;
    for (size_t i = 0; apart && i + 1 < ticks.size(); ++i) {
      const double need = horizontal ? (TextWidth(TickLabel(ticks[i], axis), size) +
                                        TextWidth(TickLabel(ticks[i + 1], axis), size)) /
                                               2 +
                                           kGap
                                     : (kFontAscent + kFontDescent) * size + kGap / 2;
      apart = spacing >= need;
    }
    if (apart) return axis;
  }
  return axis;
}

std::string TickLabel(double value, const Axis& axis) {
  double relative = value - axis.offset;
  // Rounding residue of lo + i * step around the offset.
  if (std::fabs(relative) < axis.step * 1e-9) relative = 0;
  const double scale = PowerOfTen(axis.power);
  // The digit of the step is the last one shown, so that neighbouring
  // ticks never read the same (R squared between 0.9999996 and 1 has 7
  // decimals).
  return FixedText(relative / scale, axis.power - DecimalExponent(axis.step));
}

std::string AxisNote(const Axis& axis) {
  std::string note;
  if (axis.power != 0) note = "x 1e" + std::to_string(axis.power);
  if (axis.offset != 0) {
    if (!note.empty()) note += ", ";
    note += (axis.offset > 0 ? "+" : "-") + ShortNumber(std::fabs(axis.offset));
  }
  return note;
}

std::string Coordinate(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  return text == "-0.00" ? "0.00" : text;
}

double PlottingPosition(int i, int n) {
  const double a = n <= 10 ? 0.375 : 0.5;
  return (i - a) / (n + 1 - 2 * a);
}

}  // namespace regstep
