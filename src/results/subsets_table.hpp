// The best subset of every size beside the stepwise path: the rows of
// run-NNN-subsets.csv and of the session page's table.
#pragma once

#include <vector>

#include "engine/best_subsets.hpp"
#include "results/fitted_data.hpp"
#include "results/run_results.hpp"

namespace regstep {

// One row per size the search gave a subset, with the stepwise path's last
// model of that size beside it. Each subset's RSS is that of its fit to the
// data as fitted (when `data` holds the run's observations; else from the
// search's share of S_yy), and its R^2, adjusted R^2, AIC, BIC and Mallows'
// Cp (with fullMeanSquare its s^2) are the fit measures the steps file
// uses; the stepping's R^2 is the steps file's.
std::vector<SubsetRow> SubsetRows(const RunResults& run, const BestSubsetsResult& best,
                                  const FittedData& data, double fullMeanSquare);

}  // namespace regstep
