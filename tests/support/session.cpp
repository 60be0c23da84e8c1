// Test support: scripted keys, temporary folders, the in-process session.
#include "support/session.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/runtime_error.hpp"

namespace regstep::test {

int ScriptedTerminal::readKey() {
  if (next_ >= keys_.size()) throw RuntimeError(kDeviceReadFault, "keyboard read");
  // The cast keeps bytes above 127 from turning negative where char is signed.
  return static_cast<unsigned char>(keys_[next_++]);
}

void ScriptedTerminal::show(const Screen& screen) {
  transcript_ += screen.transcript();
  // The first show must push even under kLast, since back() needs a non-empty vector.
  if (kept_ == KeptScreens::kLast && !screens_.empty()) {
    screens_.back() = screen;
  } else {
    screens_.push_back(screen);
  }
}

namespace fs = std::filesystem;

std::string NoPermissionTestReason() {
#ifdef _WIN32
  return "Windows decides access by access lists, not by chmod modes";
#else
  return ::geteuid() == 0 ? "root is never denied access" : "";
#endif
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("REGSTEP_TEST_TMP");
  fs::path root = base ? fs::path(base) : fs::temp_directory_path() / "regstep-tests";
  fs::create_directories(root);
  // The process id separates test programs running at once, the counter the folders within one of
  // them.
  fs::path dir = root / ("t" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so an ended run may have left a folder of this name.
  fs::remove_all(dir);
  fs::create_directories(dir);
  path_ = dir.string();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have removed the folder's own permissions, and without them its contents could not
  // be listed or deleted. The error_code overloads keep file system errors from throwing out of
  // the destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file(name));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file(name));
  std::ostringstream all;
  // An empty file sets failbit on the string stream here, but str() still returns "".
  all << in.rdbuf();
  return all.str();
}

bool TempDir::exists(const std::string& name) const {
  return fs::exists(file(name));
}

std::vector<std::string> TempDir::list() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // The directory iterator gives no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\r\n";
  return all;
}

std::string ConfigBytes(const std::string& dataPath, const std::string& workPath, int foreground,
                        int background, int highlight, int colourMonitor) {
  // Eleven records of 30 bytes each; record n starts at byte 30 * n.
  std::string bytes(330, '\0');
  for (int record : {0, 1, 4, 9, 10})
    for (int i = 0; i < 30; ++i) bytes[record * 30 + i] = static_cast<char>('A' + record + i);
  // A length byte, then the characters: "ab" in record 2 puts 2 at byte 60 and the letters at 61
  // and 62. More than 29 characters would run into the next record.
  auto path = [&](int record, const std::string& text) {
    bytes[record * 30] = static_cast<char>(text.size());
    for (size_t i = 0; i < text.size(); ++i) bytes[record * 30 + 1 + i] = text[i];
  };
  path(2, dataPath);
  path(3, workPath);
  bytes[150] = static_cast<char>(foreground);
  bytes[180] = static_cast<char>(background);
  bytes[210] = static_cast<char>(highlight);
  // Low byte first: 258 is stored as 2, then 1.
  bytes[240] = static_cast<char>(colourMonitor & 0xff);
  bytes[241] = static_cast<char>((colourMonitor >> 8) & 0xff);
  return bytes;
}

void PrepareFolder(const TempDir& dir, const std::string& spareDat) {
  dir.write("korval.cfg", ConfigBytes());
  dir.write("spare.dat", spareDat);
  dir.write("loads.dat", "");
  dir.write("model.dat", Crlf({"   0"}));
}

std::vector<std::string> ScreenRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(screen.rowTextTrimmed(r));
  return rows;
}

std::vector<std::string> SessionResult::rows() const {
  return ScreenRows(screen());
}

SessionResult RunSession(const TempDir& dir, const std::string& keys, KeysFrom from,
                         ResultsRecorder* results) {
  return RunSession(dir.path(), keys, from, results);
}

SessionResult RunSession(const std::string& folder, const std::string& keys, KeysFrom from,
                         ResultsRecorder* results, KeptScreens kept) {
  SessionResult result;
  result.terminal = ScriptedTerminal(keys, kept);
  MemoryPrinter printer;
  NoPauseClock clock;
  result.status = RunProgram(
      {result.terminal, printer, clock, from == KeysFrom::kPerson, results, ProgramFolder(folder)});
  result.printer = printer.bytes();
  return result;
}

}  // namespace regstep::test
