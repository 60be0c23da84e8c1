// The picture of a run, as SVG text: the residuals against the estimates,
// a normal probability plot of the residuals, and R and the standard error
// of estimate against the step number, under the model's title.
//
// Marks carry what a reader of the file needs to find them: each residual
// is a circle of class "mark residual" with id "r<k>" (k the observation),
// and in the normal plot of class "mark normal" with id "q<k>". Every tick
// is a line of class "tick" with data-axis naming its axis ("residuals-x",
// "residuals-y", "normal-x", "normal-y", "steps-x", "steps-r", "steps-se")
// and data-value its label's value.
#pragma once

#include <string>

#include "results/run_results.hpp"

namespace regstep {

inline constexpr int kPictureWidth = 960;
inline constexpr int kPictureHeight = 400;

std::string RunPicture(const RunResults& run);

}  // namespace regstep
