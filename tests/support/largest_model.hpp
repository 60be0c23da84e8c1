// The largest model, for the benchmarks and the byte-identity session: 1000
// observation records of 50 values, 40 moves into X1..X40 with the dependent
// variable X40 = R40.
#pragma once

#include <string>

#include "model/control_cards.hpp"

namespace regstep::test {

constexpr int kLargestModelRecords = 1000;

// Writes spare.dat (the records and the end record) into folder: the first
// `records` of the same sequence, so a smaller file is the start of the larger.
void WriteLargestData(const std::string& folder, int records = kLargestModelRecords);
// The model: NVAL 50, NV 40, NTRAN 40, residual flag 1, FIN = FOUT = 0, so
// the stepping enters every variable that passes its tolerance.
ControlCards LargestModel();
// The same model as a model.dat holding it alone.
std::string LargestModelFile();

}  // namespace regstep::test
