// Axes and normal scores of the plots.
#include "results/plot_axes.hpp"

#include <charconv>
#include <cmath>

#include "engine/fit_measures.hpp"

namespace regstep {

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
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  }
  Axis axis;
  axis.step = step;
  axis.lo = std::floor(min / step) * step;
  axis.hi = std::ceil(max / step) * step;
  if (axis.hi <= axis.lo) axis.hi = axis.lo + step;
  return axis;
}

std::string TickLabel(double value, const Axis& axis) {
  const double step = axis.step;
  // Rounding residue of lo + i * step around zero.
  if (std::fabs(value) < step * 1e-9) value = 0;
  // The digit of the step is the last one shown, so that neighbouring
  // ticks never read the same (R between 0.9999996 and 1 has 7 decimals).
  const int stepDigit = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  const double magnitude = std::max(std::fabs(axis.lo), std::fabs(axis.hi));
  const int topDigit = static_cast<int>(std::floor(std::log10(magnitude) + 1e-9));
  char buffer[64];
  std::to_chars_result result{};
  if (magnitude >= 1e7 || magnitude < 1e-4) {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                           std::max(1, topDigit - stepDigit));
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                           std::max(0, -stepDigit));
  }
  return std::string(buffer, result.ptr);
}

std::string Coordinate(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  return text == "-0.00" ? "0.00" : text;
}

double NormalScore(int i, int n) {
  return NormalQuantile((i - 0.375) / (n + 0.25));
}

}  // namespace regstep
