// The observation records of a reference data set (tests/reference), as the
// engine tests read them: the dependent value first, then the independent
// values, up to the end record -2 0.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace regstep::test {

inline std::vector<std::vector<double>> ReadReferenceObservations(const std::string& file) {
  std::ifstream in(std::string(REGSTEP_REFERENCE_DIR) + "/" + file);
  std::vector<std::vector<double>> records;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::vector<double> values;
    double v;
    while (fields >> v) values.push_back(v);
    if (values.size() < 2) continue;
    if (std::fabs(values[0] + 2) <= 0.001 && std::fabs(values[1]) < 0.001) break;
    records.push_back(values);
  }
  return records;
}

}  // namespace regstep::test
