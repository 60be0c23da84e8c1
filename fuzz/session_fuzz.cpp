// Fuzz target: the whole program in-process, driven by an arbitrary key
// script (at most 4 KiB) in a folder laid anew for every input with a small
// spare.dat, model.dat, loads.dat and korval.cfg, so that every dialogue
// meets random answers. The run must end (End of Job or a run-time error
// with its report line); no screen text, printer copy or file may show
// "nan" or "inf"; and the program, handed its folder, must write nothing
// into the process's current directory.
//
// Typed names are fuzzed too, inside a sandbox: the program runs four
// folders deep in it (sandbox/a/b/c/work), beside links to files of the
// sandbox, a link one folder up, a link to itself, a dangling link, a FIFO,
// a sub-folder and a file with a long name, so that relative names, "..",
// links, FIFOs and long names all meet the opens.
//
// Every run records its results (--results) in a folder of the work folder
// where links, a hard link and a FIFO are planted under the names of the
// first run's files, leading to sentinel files at the sandbox's top, which
// no typed path can reach: the results must never be written through them
// (the sentinels keep their bytes, the links stay links) and a FIFO must
// never hold the session.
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
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "results/results_recorder.hpp"
#include "support/fifo_maker.hpp"
#include "support/session.hpp"

namespace fs = std::filesystem;
using regstep::fuzz::CheckNoNanOrInf;
using regstep::fuzz::Fail;
using regstep::test::Crlf;

namespace {

constexpr std::size_t kMaxKeys = 4096;

// Three values a record (y, x, z): z nearly a multiple of x, a small spread
// on y, so that the stepping meets a near-singular candidate.
const std::string kSpare = Crlf({
    "   10.5   1.0   2.001",
    "   12.1   2.0   3.999",
    "   13.9   3.0   6.002",
    "   16.2   4.0   7.998",
    "   17.8   5.0  10.003",
    "   20.1   6.0  11.997",
    "   21.9   7.0  14.001",
    "   24.2   8.0  16.000",
    "   -2 0 0",
});

const std::string kModels =
    Crlf({"   2", "Y on X", "   0    3    2    2    0   4.200   4.000", "   1   2   1   0",
          "   1   1   2   0", "Y on X, Z and log X", "   1    3    4    5    2   0.000   0.000",
          "   1   4   1   0", "   1   1   2   0", "   1   2   3   0", "  16   3   1   0",
          "  12   3   3   0", " 1.00000E+00  2.50000E+00"});

// The work folder, four deep in the sandbox.
const std::string kWork = "a/b/c/work";

// Files at the sandbox's top that planted results names lead to.
const char* const kSentinels[] = {"sentinel-link.txt", "sentinel-hard.txt"};

// The sandbox laid anew: the work folder with the program's files (korval.cfg:
// empty paths, colour monitor) and the odd names beside them, and copies of
// spare.dat and model.dat above it.
void LaySandbox(const regstep::test::TempDir& sandbox) {
  for (const auto& entry : fs::directory_iterator(sandbox.path())) fs::remove_all(entry.path());
  const std::string work = sandbox.file(kWork);
  fs::create_directories(work + "/sub");
  sandbox.write(kWork + "/korval.cfg", regstep::test::ConfigBytes("", "", 7, 1, 14, 1));
  sandbox.write(kWork + "/spare.dat", kSpare);
  sandbox.write(kWork + "/loads.dat", "");
  sandbox.write(kWork + "/model.dat", kModels);
  sandbox.write(kWork + "/sub/spare.dat", kSpare);
  sandbox.write(kWork + "/../spare.dat", kSpare);
  sandbox.write(kWork + "/../../model.dat", kModels);
  sandbox.write(kWork + "/" + std::string(200, 'x') + ".dat", kSpare);
  std::error_code ignored;
  fs::create_symlink("spare.dat", work + "/s", ignored);
  fs::create_symlink("../spare.dat", work + "/u", ignored);
  fs::create_symlink("..", work + "/up", ignored);
  fs::create_symlink("loop", work + "/loop", ignored);
  fs::create_symlink("gone.dat", work + "/dangling", ignored);
  regstep::test::MakeFifo(work + "/fifo");
  // The results folder, its first run's names taken by what is not its own.
  const std::string out = work + "/out";
  fs::create_directories(out);
  for (const char* sentinel : kSentinels) sandbox.write(sentinel, "sentinel\n");
  fs::create_symlink(sandbox.file(kSentinels[0]), out + "/run-001-steps.csv", ignored);
  fs::create_symlink(sandbox.file("gone.txt"), out + "/run-001-coefficients.csv", ignored);
  fs::create_hard_link(sandbox.file(kSentinels[1]), out + "/run-001.svg", ignored);
  fs::create_symlink("../spare.dat", out + "/index.html", ignored);
  fs::create_symlink(sandbox.file(kSentinels[0]), out + "/run-001.html", ignored);
  regstep::test::MakeFifo(out + "/run-001-residuals.csv");
}

// The planted results names have not been written through: each sentinel
// keeps its bytes, no file appeared where the dangling link points, and the
// links are still links.
void CheckPlantedResults(const regstep::test::TempDir& sandbox, const std::string& transcript) {
  for (const char* sentinel : kSentinels) {
    if (sandbox.read(sentinel) != "sentinel\n") {
      Fail(std::string("a results file was written into ") + sentinel, transcript);
    }
  }
  if (sandbox.exists("gone.txt")) Fail("a results file was made through a dangling link", "");
  const std::string out = sandbox.file(kWork + "/out");
  for (const char* link :
       {"/run-001-steps.csv", "/run-001-coefficients.csv", "/run-001.html", "/index.html"}) {
    if (!fs::is_symlink(fs::symlink_status(out + link))) {
      Fail(std::string("the planted link ") + link + " was replaced", transcript);
    }
  }
}

// The names in the process's current directory, sorted.
std::vector<std::string> NamesHere() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += name + "\n";
  return all;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const regstep::test::TempDir& sandbox = regstep::fuzz::Scratch();
  static const std::vector<std::string> namesHere = NamesHere();
  LaySandbox(sandbox);
  const std::string keys = Tame(std::string_view(reinterpret_cast<const char*>(data), size));
  regstep::ResultsRecorder results(sandbox.file(kWork + "/out"));
  const regstep::test::SessionResult run =
      regstep::test::RunSession(sandbox.file(kWork), keys, regstep::test::KeysFrom::kPipe, &results,
                                regstep::test::KeptScreens::kLast);

  const std::string transcript = run.transcript();
  if (run.status != 0 && transcript.find("Runtime error " + std::to_string(run.status) + " at ") ==
                             std::string::npos) {
    Fail("status " + std::to_string(run.status) + " without its report line", transcript);
  }
  CheckNoNanOrInf(transcript, "the screen text");
  CheckNoNanOrInf(run.printer, "the printer copy");
  // Every regular file of the sandbox (links not followed), wherever a
  // typed path put it.
  for (const auto& entry : fs::recursive_directory_iterator(sandbox.path())) {
    const std::string name = entry.path().filename().string();
    if (name == "korval.cfg" || entry.symlink_status().type() != fs::file_type::regular) continue;
    CheckNoNanOrInf(sandbox.read(entry.path().lexically_relative(sandbox.path()).string()), name);
  }
  CheckPlantedResults(sandbox, transcript);
  if (NamesHere() != namesHere) {
    Fail("a name appeared in the process's current directory", Joined(NamesHere()));
  }
  return 0;
}
