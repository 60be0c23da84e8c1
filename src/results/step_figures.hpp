// The figures of the results files that the report does not print: for each
// reported step its measures of fit, probabilities, the constant's standard
// error, the tolerance of each variable in and what each variable out would
// add; for the final equation each observation's diagnostics. All from the
// data as fitted (FittedData); the formulas are the fit measures'.
#pragma once

#include <cstdint>

#include "engine/stepwise.hpp"
#include "results/fitted_data.hpp"
#include "results/run_results.hpp"

namespace regstep {

// The bits of the variables in the regression of a step.
uint64_t SetOf(const StepStatistics& statistics);

// s^2 of Mallows' Cp: RSS / (n - q - 1) of the regression on the fullest
// set (FittedData::fullestSet, q variables); NaN without degrees of freedom.
double FullestMeanSquare(const FittedData& data);

// The figures of a reported step with fullMeanSquare the s^2 of Mallows' Cp.
StepFigures FiguresOfStep(const FittedData& data, const StepRecord& record, double fullMeanSquare);

// The figures of a step whose observations are not known: every one NaN
// (empty fields), a tolerance for each of the p variables in.
StepFigures UnknownFigures(int p);

// The residuals file's row of observation k (from 1) under the final
// equation, whose fit is given; p variables, standardError its SE (0 for a
// perfect fit, which leaves the studentized figures empty).
ResidualRecord ResidualOf(const FittedData& data, const FittedData::Fit& fit, int k,
                          double standardError);

}  // namespace regstep
