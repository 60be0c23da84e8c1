// Fuzz target: model.dat of arbitrary bytes, read as the listing reads it
// (count, then each model), every accepted model put through the check that
// refuses a model which cannot run, written back and read again; and, for a
// file of a few models, the store of one more model through the work file.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.hpp"
#include "console/console.hpp"
#include "console/screen.hpp"
#include "files/text_file.hpp"
#include "fuzz_support.hpp"
#include "model/control_cards.hpp"
#include "model/model_check.hpp"
#include "model/model_file_contents.hpp"
#include "model/records.hpp"
#include "model/stored_models.hpp"
#include "model/transformations.hpp"

using regstep::fuzz::CheckNoNanOrInf;
using regstep::fuzz::Fail;

namespace {

constexpr int kMaxModelsRead = 64;    // bounds one input's work
constexpr int kMaxModelsStored = 40;  // a store rewrites every model twice

// A written model read back keeps every count and entry, the thresholds to
// 3 decimals and the constants to 6 significant digits.
void CheckSame(const regstep::ControlCards& a, const regstep::ControlCards& b,
               std::string_view context) {
  if (a.title != b.title || a.residualFlag != b.residualFlag || a.NVAL != b.NVAL || a.NV != b.NV ||
      a.NTRAN != b.NTRAN || a.NCONS != b.NCONS) {
    Fail("a written model reads back with other counts", context);
  }
  for (int i = 1; i <= a.NTRAN; ++i) {
    if (!(a.entry(i) == b.entry(i))) Fail("an entry changed on writing", context);
  }
  if (std::fabs(a.FIN - b.FIN) > 0.0005 + std::fabs(a.FIN) * 1e-10 ||
      std::fabs(a.FOUT - b.FOUT) > 0.0005 + std::fabs(a.FOUT) * 1e-10) {
    Fail("a threshold changed on writing", context);
  }
  for (int k = 1; k <= a.NCONS; ++k) {
    if (std::fabs(a.K(k) - b.K(k)) > std::fabs(a.K(k)) * 5.1e-6) {
      Fail("a constant changed on writing", context);
    }
  }
}

// A model the store copied keeps its title, counts and entries, the
// thresholds to 3 decimals and the constants to 6 significant digits (or,
// copied as its text, exactly).
void CheckSameStored(const regstep::StoredModel& a, const regstep::StoredModel& b,
                     std::string_view context) {
  if (a.title != b.title || a.residualFlag != b.residualFlag || a.NVAL != b.NVAL || a.NV != b.NV ||
      a.NTRAN != b.NTRAN || a.NCONS != b.NCONS || a.entries != b.entries ||
      a.constants.size() != b.constants.size() || a.complete != b.complete) {
    Fail("a stored model was copied with other counts or entries", context);
  }
  if (std::fabs(a.FIN - b.FIN) > 0.0005 + std::fabs(a.FIN) * 1e-10 ||
      std::fabs(a.FOUT - b.FOUT) > 0.0005 + std::fabs(a.FOUT) * 1e-10) {
    Fail("a threshold changed in the store", context);
  }
  for (std::size_t k = 0; k < a.constants.size(); ++k) {
    if (std::fabs(a.constants[k] - b.constants[k]) > std::fabs(a.constants[k]) * 5.1e-6) {
      Fail("a constant changed in the store", context);
    }
  }
}

// The entries of a model that passed the check, on one record of values
// (zeros, negatives and tiny values among them): an entry the domain check
// lets through must give a finite value, as the data pass relies on that.
void ApplyEntries(const regstep::ControlCards& cards, std::string_view context) {
  regstep::InputRecord input;
  for (int i = 1; i <= regstep::kMaxValues; ++i)
    input.R(i) = (i % 7 - 3) * 1.25 + (i % 5 == 0) * 1e-300;
  regstep::ModelRecord model;
  for (int t = 1; t <= cards.NTRAN; ++t) {
    const regstep::Transformation& entry = cards.entry(t);
    if (regstep::TransformationDomainError(entry, input, model, cards).has_value()) return;
    regstep::ApplyTransformation(entry, input, model, cards);
    if (entry.newVariable >= 1 && entry.newVariable <= regstep::kMaxModelVariables &&
        !std::isfinite(model.X(entry.newVariable))) {
      Fail("entry " + std::to_string(t) + " gave a value that is not finite", context);
    }
  }
}

// The listing and choice of a stored model: the choice is the last byte of
// the input, typed as a number, then a key for a refusal's wait. The titles
// are the file's own text, so the listing is not searched for "nan".
void Select(const std::string& modelPath, std::string_view bytes) {
  const int choice = bytes.empty() ? 1 : static_cast<signed char>(bytes.back()) % 70;
  regstep::test::ScriptedTerminal keys(std::to_string(choice) + "\rx");
  regstep::Screen screen;
  regstep::test::MemoryPrinter printer;
  regstep::Console console(screen, keys, printer);
  regstep::JobFiles files;
  files.modelFileName = modelPath;
  const regstep::Configuration configuration;
  const regstep::MnemonicTable mnemonics = regstep::BuildMnemonicTable();
  regstep::ControlCards cards;
  try {
    regstep::SelectStoredModel({cards, console, files, configuration, mnemonics});
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber && error.code() != regstep::kDeviceReadFault) {
      Fail("select error " + std::to_string(error.code()), bytes);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const regstep::test::TempDir& folder = regstep::fuzz::Scratch();
  const std::string modelPath = folder.file("model.dat");
  const std::string copyPath = folder.file("copy.dat");
  folder.write("model.dat", std::string(bytes));

  int count = 0;
  try {
    regstep::TextFile file(modelPath);
    file.openRead();
    count = file.readInteger();
    file.skipLine();
    regstep::ControlCards cards;
    for (int m = 1; m <= count && m <= kMaxModelsRead; ++m) {
      if (const regstep::Refusal refusal = regstep::ReadStoredModel(file, cards)) {
        if (refusal->empty()) Fail("a model refused without a reason", bytes);
        continue;
      }
      if (regstep::CheckControlCards(cards).has_value()) continue;
      ApplyEntries(cards, bytes);
      regstep::TextFile copy(copyPath);
      copy.openWrite();
      regstep::WriteStoredModel(copy, cards);
      copy.close();
      const std::string written = folder.read("copy.dat");
      CheckNoNanOrInf(written.substr(written.find('\n') + 1), "a written model");
      // Read back as the store reads its work file: the title's first bytes
      // are data.
      copy.openReadRecords();
      regstep::ControlCards again;
      if (regstep::ReadStoredModel(copy, again)) Fail("a written model is refused", written);
      CheckSame(cards, again, written);
    }
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber) {
      Fail("model read error " + std::to_string(error.code()), bytes);
    }
    return 0;
  }

  if (count <= kMaxModelsRead) Select(modelPath, bytes);
  // The store copies every model the file holds, whatever its count line
  // says; a file of very many models is passed over to bound the work.
  regstep::ModelFileContents before;
  try {
    regstep::TextFile file(modelPath);
    file.openRead();
    before = regstep::ReadModelFile(file);
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber) {
      Fail("model file read error " + std::to_string(error.code()), bytes);
    }
  }
  const std::size_t held = before.models.size();
  if (held > static_cast<std::size_t>(kMaxModelsStored)) return 0;
  // The store keeps what the file held (or refuses, or stops at a malformed
  // number before the file is touched) and adds one model: at the end, or
  // just before a last model whose text ends before its last number.
  regstep::ControlCards model;
  model.title = "fuzz";
  model.NVAL = 2;
  model.NV = 2;
  model.NTRAN = 2;
  model.entry(1) = {regstep::kOpMoveInput, 2, 1, 0};
  model.entry(2) = {regstep::kOpMoveInput, 1, 2, 0};
  model.FIN = 4.2;
  model.FOUT = 4.0;
  regstep::TextFile work(folder.file("work.fil"));
  try {
    if (regstep::StoreModel(model, regstep::ProgramFolder(), modelPath, work)) return 0;
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber) {
      Fail("store error " + std::to_string(error.code()), bytes);
    }
    if (folder.read("model.dat") != bytes) Fail("a failed store changed model.dat", bytes);
    return 0;
  }
  // Every model of the file is there again with its own text, and the new
  // one stands after them, or just before a last model whose text ends
  // before its last number; any text after the models follows, unchanged.
  const std::string stored = folder.read("model.dat");
  regstep::TextFile file(modelPath);
  file.openRead();
  regstep::ModelFileContents after;
  try {
    after = regstep::ReadModelFile(file);
  } catch (const regstep::RuntimeError& error) {
    Fail("a stored file cannot be read again: " + std::string(error.what()), stored);
  }
  if (after.count != static_cast<int>(held) + 1 || after.models.size() != held + 1) {
    Fail("the store did not add one model", stored);
  }
  // Text after the models that reads as no model stays at the end as it was.
  if (after.rest != before.rest) Fail("the text after the models changed", stored);
  const bool lastUnfinished = held > 0 && !before.models.back().model.complete;
  const std::size_t added = lastUnfinished ? held - 1 : held;
  for (std::size_t m = 0, old = 0; m < after.models.size(); ++m) {
    if (m == added) continue;
    CheckSameStored(before.models[old].model, after.models[m].model, stored);
    ++old;
  }
  regstep::TextFile copy(copyPath);
  copy.openWrite();
  regstep::WriteStoredModel(copy, model);
  copy.close();
  if (after.models[added].text != folder.read("copy.dat")) {
    Fail("the stored model is not the one written", stored);
  }
  return 0;
}
