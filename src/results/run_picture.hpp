// The picture of a run, as SVG text: under the model's title, the four
// diagnostic plots of the final equation as a statistician knows them
// from R's plot(lm), and the fit by step:
//
//   Residuals vs Fitted     residual against estimate, with a LOWESS line
//   Normal Q-Q              standardized residual in ascending order
//                           against the normal quantile of its plotting
//                           position, with the line through the quartiles
//   Scale-Location          sqrt(|standardized residual|) against
//                           estimate, with a LOWESS line
//   Residuals vs Leverage   standardized residual against leverage, with
//                           the curves where Cook's distance is 0.5 and 1
//   R squared by step       on 0..1, each step named by what it did
//   Standard error by step  on an axis from 0, named the same way
//
// The three most extreme observations of each diagnostic plot are labelled
// with their record numbers. Marks carry what a reader of the file needs
// to find them: a circle of class "mark <plot>" and id "<plot>-<record>"
// (plot: fitted, qq, scale, leverage; class "mark rsq" and "mark se" for
// the steps); a label of class "point-label" names its mark in data-for.
// Every tick is a line of class "tick" with data-axis ("fitted-x", ...,
// "rsq-y", "se-y") and data-value the tick's value in full; its label
// shows it in the axis's form (an offset or power named once, in the
// axis title). Text boxes never overlap.
#pragma once

#include <string>

#include "results/run_results.hpp"

namespace regstep {

inline constexpr int kPictureWidth = 960;
inline constexpr int kPictureHeight = 920;
// Above this many observations the marks are drawn translucent, so that
// where they pile up the plot is darker.
inline constexpr int kDenseMarks = 200;

std::string RunPicture(const RunResults& run);

}  // namespace regstep
