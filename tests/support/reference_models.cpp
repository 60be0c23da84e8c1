// model.dat for a reference data set.
#include "support/reference_models.hpp"

#include <vector>

#include "model/control_cards.hpp"
#include "numbers/number_text.hpp"
#include "support/session.hpp"

namespace regstep::test {
namespace {

// Builds the text of a model.dat that holds one model. ReferenceModelFile first collects the
// transformation lines, each four integers formatted to width 4, because the counts line ahead of
// them states how many there are.
std::string TransformationLine(int code, int newVariable, int oldVariable, int second) {
  return FormatInteger(code, 4) + FormatInteger(newVariable, 4) + FormatInteger(oldVariable, 4) +
         FormatInteger(second, 4);
}

}  // namespace

std::string ReferenceModelFile(const std::string& name, int values, int powers, double fin,
                               double fout) {
  std::vector<std::string> transformations;
  int nv = 0;
  if (powers > 0) {
    // With powers = 3, nv is 4: R2 moves into X1, X2 and X3 each multiply the previous power by
    // X1, and R1 moves into X4.
    nv = powers + 1;
    transformations.push_back(TransformationLine(kOpMoveInput, 1, 2, 0));
    for (int j = 2; j <= powers; ++j) transformations.push_back(TransformationLine(6, j, j - 1, 1));
  } else {
    // With values = 3, R2 and R3 move into X1 and X2, which leaves X3 for R1.
    nv = values;
    for (int j = 1; j < nv; ++j)
      transformations.push_back(TransformationLine(kOpMoveInput, j, j + 1, 0));
  }
  transformations.push_back(TransformationLine(kOpMoveInput, nv, 1, 0));
  std::vector<std::string> lines = {"   1", "Reference data set " + name};
  lines.push_back(FormatInteger(1, 4) + FormatInteger(values, 5) + FormatInteger(nv, 5) +
                  FormatInteger(static_cast<int>(transformations.size()), 5) + FormatInteger(0, 5) +
                  FormatFixed(fin, 8, 3) + FormatFixed(fout, 8, 3));
  lines.insert(lines.end(), transformations.begin(), transformations.end());
  return Crlf(lines);
}

}  // namespace regstep::test
