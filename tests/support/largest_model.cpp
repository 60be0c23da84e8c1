// The largest model and its data, the same at every run.
#include "support/largest_model.hpp"

#include <cstdint>
#include <fstream>

#include "numbers/number_text.hpp"

namespace regstep::test {
namespace {

// A fixed linear congruential sequence in [0, 1), so every run reads the
// same file.
class Sequence {
 public:
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_ = 2385;
};

}  // namespace

void WriteLargestData(const std::string& folder, int records) {
  std::ofstream out(folder + "/spare.dat", std::ios::binary);
  Sequence random;
  for (int r = 0; r < records; ++r) {
    double values[kMaxValues];
    for (double& v : values) v = 10 + 90 * random.next();
    // R40, the dependent value: a few of the others plus noise, so the
    // stepping has real work to do.
    values[39] = 2.385 * values[0] - 1.25 * values[4] + 0.5 * values[11] + 0.1 * values[30] +
                 20 * random.next();
    std::string line;
    for (double v : values) line += FormatFixed(v, 20, 4);
    out << line << "\r\n";
  }
  out << FormatFixed(-2, 20, 4) << FormatFixed(0, 20, 4) << "\r\n";
}

ControlCards LargestModel() {
  ControlCards cards;
  cards.title = "Largest model: X1..X39 on X40";
  cards.residualFlag = 1;
  cards.NVAL = kMaxValues;
  cards.NV = kMaxRegressionVars;
  cards.NTRAN = kMaxTransformations;
  cards.NCONS = 0;
  cards.FIN = 0;
  cards.FOUT = 0;
  for (int i = 1; i <= kMaxTransformations; ++i) {
    cards.entry(i) =
        Transformation{kOpMoveInput, static_cast<int16_t>(i), static_cast<int16_t>(i), 0};
  }
  return cards;
}

std::string LargestModelFile() {
  const ControlCards cards = LargestModel();
  std::string text = FormatInteger(1, 4) + "\r\n" + cards.title + "\r\n";
  text += FormatInteger(cards.residualFlag, 4) + FormatInteger(cards.NVAL, 5) +
          FormatInteger(cards.NV, 5) + FormatInteger(cards.NTRAN, 5) +
          FormatInteger(cards.NCONS, 5) + FormatFixed(cards.FIN, 8, 3) +
          FormatFixed(cards.FOUT, 8, 3) + "\r\n";
  for (int i = 1; i <= cards.NTRAN; ++i) {
    const Transformation& t = cards.entry(i);
    text += FormatInteger(t.code, 4) + FormatInteger(t.newVariable, 4) +
            FormatInteger(t.oldVariable, 4) + FormatInteger(t.second, 4) + "\r\n";
  }
  return text;
}

}  // namespace regstep::test
