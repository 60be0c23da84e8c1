// Fuzz target: the whole program in-process, driven by an arbitrary key
// script (at most 4 KiB) in a folder laid anew for every input with a small
// spare.dat, model.dat, loads.dat and korval.cfg, so that every dialogue
// meets random answers. The run must end (End of Job or a run-time error
// with its report line); no screen text, printer copy or file may show
// "nan" or "inf".
//
// Typed names are fuzzed too, inside a sandbox: the program runs four
// folders deep in it (sandbox/a/b/c/work), beside links to files of the
// sandbox, a link one folder up, a link to itself, a dangling link, a FIFO,
// a sub-folder and a file with a long name, so that relative names, "..",
// links, FIFOs and long names all meet the opens.
//
// The script is tamed in two ways only, both to keep the checks honest: the
// letters a, f and i are typed as b, g and j, so the user can never type
// "nan" or "inf" (as a title or a file name) and any such word is the
// program's own; and "/" and "\" are typed as "_" unless they follow a "."
// ("./", "../"), so that no typed name starts at the root. A path of the
// configuration has 10 characters at most, three ".." at most, so the files
// the program writes stay inside the sandbox; a data file it only reads may
// be named anywhere below the root by enough "..", which the opens must
// meet safely too (a device or a FIFO refused, never a hang).
#include <sys/stat.h>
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
  void show(const regstep::Screen& screen) override { transcript_ += screen.transcript(); }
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

// The sandbox laid anew: the work folder with the program's files and the
// odd names beside them, and copies of spare.dat and model.dat above it.
void LaySandbox(const std::string& sandbox, const std::string& work) {
  for (const auto& entry : fs::directory_iterator(sandbox)) fs::remove_all(entry.path());
  fs::create_directories(work + "/sub");
  std::string spare;
  for (const char* line : kSpare) spare += std::string(line) + "\r\n";
  regstep::fuzz::WriteWholeFile(work + "/korval.cfg", ConfigImage());
  regstep::fuzz::WriteWholeFile(work + "/spare.dat", spare);
  regstep::fuzz::WriteWholeFile(work + "/loads.dat", "");
  regstep::fuzz::WriteWholeFile(work + "/model.dat", kModels);
  regstep::fuzz::WriteWholeFile(work + "/sub/spare.dat", spare);
  regstep::fuzz::WriteWholeFile(work + "/../spare.dat", spare);
  regstep::fuzz::WriteWholeFile(work + "/../../model.dat", kModels);
  regstep::fuzz::WriteWholeFile(work + "/" + std::string(200, 'x') + ".dat", spare);
  std::error_code ignored;
  fs::create_symlink("spare.dat", work + "/s", ignored);
  fs::create_symlink("../spare.dat", work + "/u", ignored);
  fs::create_symlink("..", work + "/up", ignored);
  fs::create_symlink("loop", work + "/loop", ignored);
  fs::create_symlink("gone.dat", work + "/dangling", ignored);
  ::mkfifo((work + "/fifo").c_str(), 0644);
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
        if (&ch == tamed.data() || (&ch)[-1] != '.') ch = '_';
        break;
      default:
        break;
    }
  }
  return tamed;
}

const std::string& Sandbox() {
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
  const std::string& sandbox = Sandbox();
  const std::string folder = sandbox + "/a/b/c/work";
  LaySandbox(sandbox, folder);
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
  // Every regular file of the sandbox (links not followed), wherever a
  // typed path put it.
  for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
    const std::string name = entry.path().filename().string();
    if (name == "korval.cfg" || entry.symlink_status().type() != fs::file_type::regular) continue;
    CheckNoNanOrInf(regstep::fuzz::ReadWholeFile(entry.path().string()), name);
  }
  return 0;
}
