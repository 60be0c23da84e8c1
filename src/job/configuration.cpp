// korval.cfg: 11 records of 30 bytes, read one record at a time and written
// back whole by replacing the file.
#include "job/configuration.hpp"

#include <algorithm>
#include <string_view>

#include "base/runtime_error.hpp"
#include "files/text_file.hpp"

namespace regstep {
namespace {

// Record numbers (1-based) of the interpreted records and the reserved ones.
constexpr int kDataPathRecord = 3;
constexpr int kWorkPathRecord = 4;
constexpr int kForegroundRecord = 6;
constexpr int kBackgroundRecord = 7;
constexpr int kHighlightRecord = 8;
constexpr int kMonitorRecord = 9;
constexpr std::array<int, 5> kReservedRecords = {1, 2, 5, 10, 11};

// Record 3 or 4: a length byte, then the characters. A stored length above
// 29 does not fit the record's text; the first 29 characters are taken.
std::string PathFromRecord(const ConfigRecord& record) {
  const int length = std::min<int>(record[0], kMaxConfigPath);
  return std::string(record.begin() + 1, record.begin() + 1 + length);
}

// The path with its length byte; a path longer than 29 characters keeps its
// first 29. The rest of the record is zeros.
ConfigRecord RecordFromPath(const std::string& path) {
  ConfigRecord record{};
  const std::size_t length = std::min<std::size_t>(path.size(), kMaxConfigPath);
  record[0] = static_cast<uint8_t>(length);
  std::copy_n(path.begin(), length, record.begin() + 1);
  return record;
}

void RefuseControlCharacters(const std::string& path, const std::string& where) {
  if (HoldsControlCharacter(path))
    throw RuntimeError(kPathNotFound, where + " (control character)");
}

ConfigRecord RecordFromByte(uint8_t value) {
  ConfigRecord record{};
  record[0] = value;
  return record;
}

}  // namespace

bool ColoursReadable(const Configuration& c) {
  return c.foreground <= kHighestTextColour && c.highlight <= kHighestTextColour &&
         c.background <= kHighestBackground && c.foreground != c.background &&
         c.highlight != c.background && c.foreground != kScreenColour &&
         c.highlight != kScreenColour;
}

bool ReplaceUnreadableColours(Configuration& configuration) {
  if (ColoursReadable(configuration)) return false;
  const Configuration defaults;
  configuration.foreground = defaults.foreground;
  configuration.background = defaults.background;
  configuration.highlight = defaults.highlight;
  return true;
}

Configuration LoadConfiguration(const ProgramFolder& folder, const std::string& fileName) {
  TextFile file(folder, fileName);
  try {
    file.openReadRecords();
  } catch (const RuntimeError& error) {
    if (error.code() != kFileNotFound) throw;
    throw MissingConfiguration(error.code(), error.where());
  }
  std::array<ConfigRecord, kConfigRecordCount + 1> records{};  // records[1..11]
  for (int r = 1; r <= kConfigRecordCount; ++r) {
    auto* bytes = reinterpret_cast<char*>(records[r].data());
    if (file.readBytes(bytes, kConfigRecordSize) != kConfigRecordSize) {
      throw RuntimeError(kDiskReadError, "read record " + std::to_string(r) + " of " + fileName);
    }
  }
  file.close();

  Configuration configuration;
  configuration.dataPath = PathFromRecord(records[kDataPathRecord]);
  configuration.workPath = PathFromRecord(records[kWorkPathRecord]);
  // A path holding a character below 32 (a NUL above all, which would end
  // the name early on the host and name another file) is refused here, so
  // the error names the file it came from.
  RefuseControlCharacters(configuration.dataPath, "data path in " + fileName);
  RefuseControlCharacters(configuration.workPath, "work path in " + fileName);
  configuration.foreground = records[kForegroundRecord][0];
  configuration.background = records[kBackgroundRecord][0];
  configuration.highlight = records[kHighlightRecord][0];
  // Little-endian 16-bit signed word.
  const auto& monitor = records[kMonitorRecord];
  configuration.colourMonitor = static_cast<int16_t>(static_cast<uint16_t>(monitor[0]) |
                                                     static_cast<uint16_t>(monitor[1] << 8));
  for (std::size_t i = 0; i < kReservedRecords.size(); ++i) {
    configuration.reserved[i] = records[kReservedRecords[i]];
  }
  return configuration;
}

std::string ConfigurationBytes(const Configuration& configuration) {
  std::array<ConfigRecord, kConfigRecordCount + 1> records{};  // records[1..11]
  for (std::size_t i = 0; i < kReservedRecords.size(); ++i) {
    records[kReservedRecords[i]] = configuration.reserved[i];
  }
  records[kDataPathRecord] = RecordFromPath(configuration.dataPath);
  records[kWorkPathRecord] = RecordFromPath(configuration.workPath);
  records[kForegroundRecord] = RecordFromByte(configuration.foreground);
  records[kBackgroundRecord] = RecordFromByte(configuration.background);
  records[kHighlightRecord] = RecordFromByte(configuration.highlight);
  const auto monitor = static_cast<uint16_t>(configuration.colourMonitor);
  records[kMonitorRecord][0] = static_cast<uint8_t>(monitor & 0xFF);
  records[kMonitorRecord][1] = static_cast<uint8_t>(monitor >> 8);

  std::string bytes;
  bytes.reserve(kConfigFileSize);
  for (int r = 1; r <= kConfigRecordCount; ++r) {
    bytes.append(reinterpret_cast<const char*>(records[r].data()), kConfigRecordSize);
  }
  return bytes;
}

void SaveConfiguration(const Configuration& configuration, const ProgramFolder& folder,
                       const std::string& fileName) {
  const std::string bytes = ConfigurationBytes(configuration);
  // Written beside the old file and renamed over it, so a failed save leaves
  // the previous configuration whole.
  TextFile file(folder, fileName);
  file.openReplace();
  file.write(bytes);
  file.commit();
}

}  // namespace regstep
