// Axes of the plots: a range widened to round tick values (steps of 1, 2 or
// 5 times a power of ten), as many ticks as their labels leave room for,
// the tick labels, and the map from data values to picture coordinates.
//
// A label never needs more than 6 significant digits: when the ticks would
// (1e8 + 2, 1e8 + 4, ...), they are written relative to an offset named once
// on the axis ("+1e8"), and values far from 1 in size are written as
// multiples of a power of ten named once ("x 1e-37").
#pragma once

#include <string>
#include <vector>

namespace regstep {

inline constexpr int kMaxLabelDigits = 6;

struct Axis {
  double lo = 0;    // first tick
  double hi = 1;    // last tick
  double step = 1;  // between ticks
  // A tick's label shows (value - offset) / 10^power.
  double offset = 0;
  int power = 0;
  std::vector<double> ticks() const;
};

// An axis whose ticks cover min..max with about `ticks` intervals; an empty
// range is widened around its value. Values that are not finite are
// ignored by the caller before this.
Axis NiceAxis(double min, double max, int ticks = 5);

// Of the axes over min..max with at most 6 down to 1 intervals, the first
// whose tick labels (font of `size` units) keep apart along `length`
// picture units: side by side with a gap on a horizontal axis, one line
// height and a gap apart on a vertical one.
Axis FittedAxis(double min, double max, double length, bool horizontal, double size);

// A tick value of the axis as its label: digits down to the step's, so
// that no two ticks read the same; '.' as the decimal point; never "-0".
std::string TickLabel(double value, const Axis& axis);

// What the axis names once for all its labels: "", "+1e8", "x 1e-37" or
// "x 1e-3, +1e8".
std::string AxisNote(const Axis& axis);

// A picture coordinate with two decimals.
std::string Coordinate(double value);

// A plot area of the picture and the axes drawn along it.
struct PlotFrame {
  double left = 0, top = 0, width = 0, height = 0;  // picture units
  Axis x, y;
  double px(double value) const { return left + (value - x.lo) / (x.hi - x.lo) * width; }
  double py(double value) const { return top + (y.hi - value) / (y.hi - y.lo) * height; }
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// The plotting position of rank i among n, as R's ppoints:
// (i - a) / (n + 1 - 2a) with a = 3/8 for n <= 10 and a = 1/2 above.
double PlottingPosition(int i, int n);

}  // namespace regstep
