// Fuzz target: korval.cfg of arbitrary bytes and length. A file of 330 bytes
// or more loads (a shorter one is the record read error 100, one whose data
// or work path holds a character below 32 the path error 3); what loads is
// saved as exactly 330 bytes, and loads back the same, reserved records byte
// for byte.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.hpp"
#include "fuzz_support.hpp"
#include "job/configuration.hpp"

using regstep::fuzz::Fail;

namespace {

// Whether the path of record 3 or 4 (a length byte, at most 29 characters)
// holds a character below 32, read straight from the bytes.
bool PathHoldsControlCharacter(std::string_view bytes) {
  for (const std::size_t record : {2u, 3u}) {
    const std::size_t start = record * 30;
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[start]), 29);
    for (std::size_t i = 1; i <= length; ++i) {
      if (static_cast<unsigned char>(bytes[start + i]) < 32) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const regstep::test::TempDir& folder = regstep::fuzz::Scratch();
  const regstep::ProgramFolder in(folder.path());
  folder.write("korval.cfg", std::string(bytes));

  regstep::Configuration configuration;
  try {
    configuration = regstep::LoadConfiguration(in);
  } catch (const regstep::RuntimeError& error) {
    const bool refusedPath = size >= regstep::kConfigFileSize &&
                             error.code() == regstep::kPathNotFound &&
                             PathHoldsControlCharacter(bytes);
    if (refusedPath) return 0;
    if (size >= regstep::kConfigFileSize || error.code() != regstep::kDiskReadError) {
      Fail("load of " + std::to_string(size) + " bytes: error " + std::to_string(error.code()),
           bytes);
    }
    return 0;
  }
  if (size < regstep::kConfigFileSize) Fail("a short file loaded", bytes);
  if (configuration.dataPath.size() > regstep::kMaxConfigPath ||
      configuration.workPath.size() > regstep::kMaxConfigPath) {
    Fail("a path longer than 29 characters", bytes);
  }

  regstep::SaveConfiguration(configuration, in, "saved.cfg");
  const std::string saved = folder.read("saved.cfg");
  if (saved.size() != regstep::kConfigFileSize) Fail("a save of other than 330 bytes", saved);
  for (int record : {0, 1, 4, 9, 10}) {
    if (saved.compare(record * 30, 30, bytes.substr(record * 30, 30)) != 0) {
      Fail("reserved record " + std::to_string(record + 1) + " changed", saved);
    }
  }
  const regstep::Configuration again = regstep::LoadConfiguration(in, "saved.cfg");
  if (again.dataPath != configuration.dataPath || again.workPath != configuration.workPath ||
      again.colourMonitor != configuration.colourMonitor ||
      again.foreground != configuration.foreground ||
      again.background != configuration.background || again.highlight != configuration.highlight ||
      again.reserved != configuration.reserved) {
    Fail("a saved configuration loads back different", saved);
  }
  return 0;
}
