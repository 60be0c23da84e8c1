// Wall-clock helpers for the benchmarks that print ratios: the stages and
// their limits are timed in interleaved rounds (a busy machine slows both
// alike) and compared by their medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace regstep::bench {

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace regstep::bench
