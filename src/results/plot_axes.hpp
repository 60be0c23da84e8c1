// Axes of the plots: a range widened to round tick values (steps of 1, 2 or
// 5 times a power of ten), the tick labels, and the map from data values to
// picture coordinates.
#pragma once

#include <string>
#include <vector>

namespace regstep {

struct Axis {
  double lo = 0;    // first tick
  double hi = 1;    // last tick
  double step = 1;  // between ticks
  std::vector<double> ticks() const;
};

// An axis whose ticks cover min..max with about `ticks` intervals; an empty
// range is widened around its value. Values that are not finite are
// ignored by the caller before this.
Axis NiceAxis(double min, double max, int ticks = 5);

// A tick value of the axis as its label: digits down to the step's, so
// that no two ticks read the same; scientific form for axes beyond 1e7 or
// within 1e-4 of zero; '.' as the decimal point; never "-0".
std::string TickLabel(double value, const Axis& axis);

// A picture coordinate with two decimals.
std::string Coordinate(double value);

// A plot area of the picture and the axes drawn along it.
struct PlotFrame {
  double left = 0, top = 0, width = 0, height = 0;  // picture units
  Axis x, y;
  double px(double value) const { return left + (value - x.lo) / (x.hi - x.lo) * width; }
  double py(double value) const { return top + (y.hi - value) / (y.hi - y.lo) * height; }
};

// The normal score of rank i among n: the standard normal quantile of
// (i - 3/8) / (n + 1/4) (Blom's plotting positions).
double NormalScore(int i, int n);

}  // namespace regstep
