// model.dat for a reference data set (dependent value first in each
// record): the independent columns, or the powers of x for a polynomial,
// as X_1.., the dependent value R1 as the last variable; residual flag 1.
#pragma once

#include <string>

namespace regstep::test {

// values: NVAL of the data set; powers: X_j = x^j for j = 1..powers (each
// X_j = X_(j-1) * X_1), 0: the columns as they are.
std::string ReferenceModelFile(const std::string& name, int values, int powers, double fin,
                               double fout);

}  // namespace regstep::test
