// The configuration kept in korval.cfg: 11 fixed records of 30 bytes
// (dataPath, workPath with a length byte; three colour bytes; the monitor as a
// little-endian 16-bit word; five reserved records kept byte for byte).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/runtime_error.hpp"
#include "files/program_folder.hpp"

namespace regstep {

constexpr int kConfigRecordSize = 30;
constexpr int kConfigRecordCount = 11;
constexpr int kConfigFileSize = kConfigRecordSize * kConfigRecordCount;  // 330
constexpr int kMaxConfigPath = 29;
constexpr const char* kConfigFileName = "korval.cfg";

using ConfigRecord = std::array<uint8_t, kConfigRecordSize>;

struct Configuration {
  std::string dataPath;                    // directory of spare.dat, loads.dat, model.dat
  std::string workPath;                    // directory of work.fil
  int16_t colourMonitor = 0;               // 1 colour, 0 monochrome
  uint8_t foreground = 7;                  // text colour
  uint8_t background = 0;                  // text background, used by the design dialogue
  uint8_t highlight = 15;                  // title screen and design dialogue
  std::array<ConfigRecord, 5> reserved{};  // records 1, 2, 5, 10, 11 as read
};

// Colours a screen shows readably: text and highlight colours 0..15, a
// background 0..7, and neither the text nor the highlight colour the same as
// the background, nor black: the menus, the reports and the title are drawn
// on the screen's own black whatever the background configured (which only
// the design dialogue uses).
constexpr int kHighestTextColour = 15;
constexpr int kHighestBackground = 7;
constexpr int kScreenColour = 0;
bool ColoursReadable(const Configuration& configuration);
// Puts the default colours in place of colours that are not readable (a
// korval.cfg written by an earlier version or by hand); true when it did.
bool ReplaceUnreadableColours(Configuration& configuration);

// Run-time error 2 for a korval.cfg that is not there, which the report
// follows with how to make one.
class MissingConfiguration : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// Reads the 11 records of fileName in folder. Missing: MissingConfiguration
// (2); shorter than 330 bytes: 100 at the record that cannot be read whole.
Configuration LoadConfiguration(const ProgramFolder& folder,
                                const std::string& fileName = kConfigFileName);
// The 330 bytes of the file that holds configuration.
std::string ConfigurationBytes(const Configuration& configuration);
// Writes exactly 330 bytes, replacing the file atomically.
void SaveConfiguration(const Configuration& configuration, const ProgramFolder& folder,
                       const std::string& fileName = kConfigFileName);

}  // namespace regstep
