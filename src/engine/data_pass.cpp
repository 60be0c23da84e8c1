// The data pass: one reading of the observation file from its start. Each
// record becomes the model variables through the transformation list; zero
// sets are dropped on request; retained observations are counted, summed and
// cross-multiplied, and written to loads.dat when the model wants a table of
// residuals. The control cards are printed after the loop.
//
// A value outside an operator's domain stops the pass: after the control
// cards one line names the observation, the entry, its operator and the
// value; after a key the screen is cleared and the pass returns false so that
// no regression follows.
#include "engine/data_pass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "data/observation_file.hpp"
#include "model/model_menu.hpp"
#include "model/transformations.hpp"
#include "numbers/number_text.hpp"

namespace regstep {

namespace {

// A moved raw value below this in magnitude makes the record a zero set.
constexpr double kZeroSetLimit = 0.0001;
// A model variable above this in magnitude cannot be squared and summed over
// a full pass (1000 x 1e300) within the range of the reals.
constexpr double kLargestAccumulated = 1e150;

int Clamp(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}

std::string FailureLine(int record, int entryNumber, const std::string& mnemonic,
                        const std::string& problem) {
  return "Observation " + std::to_string(record) + ", transformation " +
         std::to_string(entryNumber) + " (" + mnemonic + ") " + problem +
         ": no regression is possible.";
}

std::array<bool, kMaxTransformations> EntriesInStorage(const ControlCards& cards, int ntran) {
  std::array<bool, kMaxTransformations> in{};
  for (int k = 1; k <= ntran; ++k)
    in[static_cast<std::size_t>(k - 1)] = AppliesInStorage(cards.entry(k));
  return in;
}

struct Pass {
  DataPassContext& c;
  const MnemonicTable mnemonics = BuildMnemonicTable();
  int ntran = Clamp(c.cards.NTRAN, 0, kMaxTransformations);
  int nv = Clamp(c.cards.NV, 0, kMaxRegressionVars);
  // Which entries are operators with every number inside the storage: the
  // same for every record, so known before the first.
  std::array<bool, kMaxTransformations> inStorage = EntriesInStorage(c.cards, ntran);
  std::string recordLine{};  // the line of a loads.dat record, kept between records

  std::string mnemonic(int code) const {
    if (IsOperator(code)) return mnemonics.text(code);
    return std::to_string(code);
  }

  enum class Outcome { kRetained, kDropped, kFailed };

  // Applies entries 1..NTRAN to the record just read. An entry is checked
  // before it is applied, so no value that is not a finite real ever reaches
  // the model record.
  Outcome transform(int record, std::string& failure) {
    for (int k = 1; k <= ntran; ++k) {
      const Transformation& entry = c.cards.entry(k);
      // Zero-set deletion looks at the raw value a move is about to copy.
      if (entry.code == kOpMoveInput && c.options.deleteZeroSets == 1 && entry.oldVariable >= 1 &&
          entry.oldVariable <= kMaxValues &&
          std::fabs(c.input.R(entry.oldVariable)) < kZeroSetLimit)
        return Outcome::kDropped;
      const Refusal problem = inStorage[static_cast<std::size_t>(k - 1)]
                                  ? ApplyTransformationInStorage(entry, c.input, c.model, c.cards)
                                  : ApplyCheckedTransformation(entry, c.input, c.model, c.cards);
      if (problem) {
        failure = FailureLine(record, k, mnemonic(entry.code), *problem);
        return Outcome::kFailed;
      }
    }
    return Outcome::kRetained;
  }

  // A retained observation whose variables cannot be summed within range.
  std::optional<std::string> tooLarge(int record) const {
    for (int i = 1; i <= nv; ++i) {
      if (std::fabs(c.model.X(i)) > kLargestAccumulated)
        return "Observation " + std::to_string(record) + ": X" + std::to_string(i) + " is " +
               FormatPlain(c.model.X(i)) +
               ", too large to sum and square: no regression is possible.";
    }
    return std::nullopt;
  }

  // The loop over record numbers 1..1000; false with the failure line set.
  bool readObservations(std::string& failure) {
    TextFile& observations = c.files.observationFile;
    TextFile& loads = c.files.transformedFile;
    const bool writeLoads = c.cards.residualFlag != 0;
    for (int record = 1; record <= kMaxRecords; ++record) {
      // A file that lacks its end record ends at the end of its text: records
      // of zeros read past it would enter the sums as observations.
      if (AtEndOfText(observations)) break;
      ReadObservationRecord(observations, c.cards.NVAL, c.input.values);
      // A one-value record has no second value: the end test takes it as 0,
      // so the end record ends the file whatever the record before held.
      const double second = c.cards.NVAL >= 2 ? c.input.R(2) : 0.0;
      if (IsEndRecord(c.input.R(1), second)) break;
      const Outcome outcome = transform(record, failure);
      if (outcome == Outcome::kFailed) return false;
      if (outcome == Outcome::kDropped) continue;
      if (auto problem = tooLarge(record)) {
        failure = *problem;
        return false;
      }
      if (writeLoads) WriteObservationRecord(loads, c.model.values.data(), nv, recordLine);
      c.accumulators.add(c.model);
      if (c.observer) c.observer->observationKept(record, c.model, nv);
    }
    return true;
  }

  void printControlCards() {
    const bool copy = c.options.printerCopy == 1;
    const ControlCards& cards = c.cards;
    // Condensed print for the printer copy of the run.
    if (copy) c.console.printerWrite("\x0f\r\n");
    c.console.printLine(cards.title, copy);
    c.console.printLine(FormatInteger(cards.residualFlag, 2) + FormatInteger(cards.NVAL, 3) +
                            FormatInteger(cards.NV, 3) + FormatInteger(cards.NTRAN, 3) +
                            FormatInteger(cards.NCONS, 3) + FormatFixed(cards.FIN, 7, 3) +
                            FormatFixed(cards.FOUT, 7, 3),
                        copy);
    if (cards.NTRAN > 0) {
      std::string line;
      for (int k = 1; k <= ntran; ++k) {
        const Transformation& e = cards.entry(k);
        line += FormatInteger(e.code, 2) + FormatInteger(e.newVariable, 2) +
                FormatInteger(e.oldVariable, 2) + FormatInteger(e.second, 2);
      }
      c.console.printLine(line, copy);
    }
    if (cards.NCONS > 0) {
      std::string line;
      for (int i = 1; i <= Clamp(cards.NCONS, 0, kMaxConstants); ++i)
        line += FormatFixed(cards.K(i), 8, 3);
      c.console.printLine(line, copy);
    }
  }
};

}  // namespace

bool RunDataPass(DataPassContext context) {
  if (context.observer) context.observer->passStarted();
  Pass pass{context};
  context.files.observationFile.openRead();
  context.files.transformedFile.openWrite();
  context.accumulators.clear(context.cards.NV);

  std::string failure;
  const bool complete = pass.readObservations(failure);
  // loads.dat is closed complete, up to the failing record after a failure:
  // the table of residuals reopens it for reading.
  context.files.transformedFile.close();

  pass.printControlCards();
  if (!complete) {
    Console& console = context.console;
    console.printMessage(failure, context.options.printerCopy == 1);
    // The model menu is written over the screen without clearing it: wait
    // until the line has been read, then hand over a clear screen, as the
    // model menu's own refusals do.
    AwaitKeyForModelMenu(console);
    console.clearWindow();
    return false;
  }
  return true;
}

}  // namespace regstep
