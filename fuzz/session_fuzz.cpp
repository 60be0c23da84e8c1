// Fuzz target: the whole program in-process, driven by an arbitrary key
// script (at most 4 KiB) in a folder laid anew for every input with a small
// spare.dat, model.dat, loads.dat and korval.cfg, so that every dialogue
// meets random answers. The run must end (End of Job or a run-time error
// with its report line); no screen text, printer copy or file may show
// "nan" or "inf".
//
// The script is tamed in two ways only, both to keep the checks honest: the
// letters a, f and i are typed as b, g and j, so the user can never type
// "nan" or "inf" (as a title or a file name) and any such word is the
// program's own; and "/" and "\" are typed as "_", so every name the user
// types stays inside the folder (no /dev/zero as a data file, no data path
// that reaches files outside).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "fuzz_support.hpp"
#include "job/runtime_error.hpp"
#include "job/screen.hpp"

namespace fs = std::filesystem;
using regstep::fuzz::CheckNoNanOrInf;
using regstep::fuzz::Fail;

namespace {

constexpr std::size_t kMaxKeys = 4096;

class FuzzTerminal : public regstep::Terminal {
 public:
  explicit FuzzTerminal(std::string keys) : keys_(std::move(keys)) {}
  int readKey() override {
    if (next_ >= keys_.size()) throw regstep::RuntimeError(regstep::kDeviceReadFault, "keyboard");
    return static_cast<unsigned char>(keys_[next_++]);
  }
  void show(regstep::Screen& screen) override {
    transcript_ += screen.takeTranscript();
    screen.takeScrolledRows();
  }
  const std::string& transcript() const { return transcript_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::string transcript_;
};

class Printer : public regstep::PrinterDevice {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  std::string bytes_;
};

class NoPause : public regstep::Clock {
 public:
  void pauseMilliseconds(int) override {}
};

std::string Crlf(std::initializer_list<const char*> lines) {
  std::string all;
  for (const char* line : lines) all += std::string(line) + "\r\n";
  return all;
}

// korval.cfg: empty paths, colour monitor, recognisable reserved records.
std::string ConfigImage() {
  std::string bytes(330, '\0');
  for (int record : {0, 1, 4, 9, 10}) {
    for (int i = 0; i < 30; ++i) bytes[record * 30 + i] = static_cast<char>('A' + record + i);
  }
  bytes[150] = 7;
  bytes[180] = 1;
  bytes[210] = 14;
  bytes[240] = 1;
  return bytes;
}

// Three values a record (y, x, z): z nearly a multiple of x, a small spread
// on y, so that the stepping meets a near-singular candidate.
const char* const kSpare[] = {
    "   10.5   1.0   2.001", "   12.1   2.0   3.999", "   13.9   3.0   6.002",
    "   16.2   4.0   7.998", "   17.8   5.0  10.003", "   20.1   6.0  11.997",
    "   21.9   7.0  14.001", "   24.2   8.0  16.000", "   -2 0 0",
};

const std::string kModels =
    Crlf({"   2", "Y on X", "   0    3    2    2    0   4.200   4.000", "   1   2   1   0",
          "   1   1   2   0", "Y on X, Z and log X", "   1    3    4    5    2   0.000   0.000",
          "   1   4   1   0", "   1   1   2   0", "   1   2   3   0", "  16   3   1   0",
          "  12   3   3   0", " 1.00000E+00  2.50000E+00"});

void LayFolder(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  std::string spare;
  for (const char* line : kSpare) spare += std::string(line) + "\r\n";
  regstep::fuzz::WriteWholeFile(folder + "/korval.cfg", ConfigImage());
  regstep::fuzz::WriteWholeFile(folder + "/spare.dat", spare);
  regstep::fuzz::WriteWholeFile(folder + "/loads.dat", "");
  regstep::fuzz::WriteWholeFile(folder + "/model.dat", kModels);
}

std::string Tame(std::string_view keys) {
  std::string tamed(keys.substr(0, kMaxKeys));
  for (char& ch : tamed) {
    switch (ch) {
      case 'a':
        ch = 'b';
        break;
      case 'A':
        ch = 'B';
        break;
      case 'f':
        ch = 'g';
        break;
      case 'F':
        ch = 'G';
        break;
      case 'i':
        ch = 'j';
        break;
      case 'I':
        ch = 'J';
        break;
      case '/':
      case '\\':
        ch = '_';
        break;
      default:
        break;
    }
  }
  return tamed;
}

const std::string& SessionFolder() {
  static const std::string folder = [] {
    const std::string path = regstep::fuzz::ScratchFolder() + "/session";
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// The program works in the current folder; libFuzzer's own paths may be
// relative, so the folder is entered for the run only.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path previous_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = SessionFolder();
  LayFolder(folder);
  const std::string keys = Tame(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzTerminal terminal(keys);
  Printer printer;
  NoPause clock;
  int status = 0;
  {
    InFolder here(folder);
    status = regstep::RunProgram({terminal, printer, clock, false});
  }

  const std::string& transcript = terminal.transcript();
  if (status != 0 &&
      transcript.find("Runtime error " + std::to_string(status) + " at ") == std::string::npos) {
    Fail("status " + std::to_string(status) + " without its report line", transcript);
  }
  CheckNoNanOrInf(transcript, "the screen text");
  CheckNoNanOrInf(printer.bytes_, "the printer copy");
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "korval.cfg" || !entry.is_regular_file()) continue;
    CheckNoNanOrInf(regstep::fuzz::ReadWholeFile(entry.path().string()), name);
  }
  return 0;
}
