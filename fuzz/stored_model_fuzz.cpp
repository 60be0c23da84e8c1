// Fuzz target: model.dat of arbitrary bytes, read as the listing reads it
// (count, then each model), every accepted model put through the check that
// refuses a model which cannot run, written back and read again; and, for a
// file of a few models, the store of one more model through the work file.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "job/runtime_error.hpp"
#include "job/text_file.hpp"
#include "model/control_cards.hpp"
#include "model/model_check.hpp"
#include "model/stored_models.hpp"

using regstep::fuzz::CheckNoNanOrInf;
using regstep::fuzz::Fail;
using regstep::fuzz::ReadWholeFile;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string folder = regstep::fuzz::ScratchFolder();
  const std::string modelPath = folder + "/model.dat";
  const std::string copyPath = folder + "/copy.dat";
  regstep::fuzz::WriteWholeFile(modelPath, bytes);

  int count = 0;
  try {
    regstep::TextFile file(modelPath);
    file.openRead();
    count = file.readInteger();
    file.skipLine();
    regstep::ControlCards cards;
    for (int m = 1; m <= count && m <= kMaxModelsRead; ++m) {
      std::string refusal;
      if (!regstep::ReadStoredModel(file, cards, &refusal)) {
        if (refusal.empty()) Fail("a model refused without a reason", bytes);
        continue;
      }
      if (regstep::CheckControlCards(cards).has_value()) continue;
      regstep::TextFile copy(copyPath);
      copy.openWrite();
      regstep::WriteStoredModel(copy, cards);
      copy.close();
      const std::string written = ReadWholeFile(copyPath);
      CheckNoNanOrInf(written.substr(written.find('\n') + 1), "a written model");
      copy.openRead();
      regstep::ControlCards again;
      if (!regstep::ReadStoredModel(copy, again)) Fail("a written model is refused", written);
      CheckSame(cards, again, written);
    }
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber) {
      Fail("model read error " + std::to_string(error.code()), bytes);
    }
    return 0;
  }

  if (count > kMaxModelsStored) return 0;
  // The store keeps what the file held (or refuses, or stops at a malformed
  // number before the file is touched) and adds one model at the end.
  regstep::ControlCards model;
  model.title = "fuzz";
  model.NVAL = 2;
  model.NV = 2;
  model.NTRAN = 2;
  model.entry(1) = {regstep::kOpMoveInput, 2, 1, 0};
  model.entry(2) = {regstep::kOpMoveInput, 1, 2, 0};
  model.FIN = 4.2;
  model.FOUT = 4.0;
  regstep::TextFile work(folder + "/work.fil");
  try {
    if (!regstep::StoreModel(model, modelPath, work)) return 0;
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber) {
      Fail("store error " + std::to_string(error.code()), bytes);
    }
    if (ReadWholeFile(modelPath) != bytes) Fail("a failed store changed model.dat", bytes);
    return 0;
  }
  const std::string stored = ReadWholeFile(modelPath);
  regstep::TextFile file(modelPath);
  file.openRead();
  const int newCount = file.readInteger();
  file.skipLine();
  if (newCount != std::max(count, 0) + 1) Fail("the store did not add one model", stored);
  regstep::ControlCards last;
  for (int m = 1; m <= newCount; ++m) regstep::ReadStoredModel(file, last);
  CheckSame(model, last, stored);
  return 0;
}
