// regstep.exe, the Windows build, run under Wine beside the Linux regstep:
// the same piped sessions (the example key script, the demo's stored
// models, every reference data set, keyboard entry, a correction, a saved
// configuration, a stored design, a slip and the end of the keys) give the
// same exit status, transcript, printer copy and files, byte for byte; and a
// console session under Wine in a terminal (tmux) reaches the main menu,
// runs a regression and ends with status 0, or with 130 on Ctrl-C.
//
// The Windows build is named by REGSTEP_WINDOWS_BUILD (the folder the
// windows preset builds, holding regstep.exe and its wine-run); without it
// these tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/reference_models.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The Windows build's folder, or "" when none is named. A folder named that
// holds no build fails the test: a run that was meant to compare must not
// pass by skipping.
std::string WindowsBuild() {
  const char* folder = std::getenv("REGSTEP_WINDOWS_BUILD");
  if (folder == nullptr || *folder == '\0') return {};
  EXPECT_TRUE(fs::exists(fs::path(folder) / "regstep.exe") &&
              fs::exists(fs::path(folder) / "wine-run"))
      << "no regstep.exe and wine-run in REGSTEP_WINDOWS_BUILD=" << folder;
  return folder;
}

constexpr char kNoWindowsBuild[] =
    "no Windows build named: REGSTEP_WINDOWS_BUILD=build-windows (tools/test-windows)";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string WineCommand(const std::string& build) {
  return Quoted(build + "/wine-run") + " " + Quoted(build + "/regstep.exe");
}

// Runs program in dir with stdin from keysPath and stdout into outPath;
// returns the exit status.
int RunPipedIn(const std::string& program, const std::string& dir, const std::string& keysPath,
               const std::string& outPath) {
  const std::string command = "cd " + Quoted(dir) + " && " + program + " < " + Quoted(keysPath) +
                              " > " + Quoted(outPath) + " 2>/dev/null";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Every file under dir (names relative, "/" between), with its bytes. The
// printer copy is named "LPT1" on both hosts.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), dir).generic_string();
    if (name == "printer.txt") name = "LPT1";
    files[name] = ReadWhole(entry.path().string());
  }
  return files;
}

std::vector<std::string> NamesOf(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

// Where two texts first differ: the line number and both lines.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0, line = 1, start = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') line++, start = i + 1;
    ++i;
  }
  auto lineOf = [&](const std::string& text) {
    return text.substr(start, text.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + ":\n  linux:   \"" + lineOf(a) + "\"\n  windows: \"" +
         lineOf(b) + "\"";
}

void CopyDemo(const TempDir& dir) {
  fs::copy(fs::path(REGSTEP_SOURCE_DIR) / "examples" / "demo", dir.path(),
           fs::copy_options::recursive);
}

struct PipedSession {
  std::string name;
  std::function<void(const TempDir&)> lay;
  std::string keys;
  int status;  // what the session ends with, on both hosts
};

void PrintTo(const PipedSession& session, std::ostream* out) {
  *out << session.name;
}

std::vector<PipedSession> PipedSessions() {
  const std::string norrisDesign = std::string("41") + "Norris line\r" + "n" + "2\r" +
                                   "2\r0\r0\r1\r" + "0\r" + "1\r" + "0\r" + "y";
  std::vector<PipedSession> sessions = {
      {"ExampleScript", CopyDemo,
       ReadWhole(std::string(REGSTEP_SOURCE_DIR) + "/examples/longley-stepwise.keys"), 0},
      {"KeyboardEntry",
       [](const TempDir& dir) {
         test::PrepareFolder(dir, test::Crlf({"5 5", "-2 0"}));
       },
       "11nnn2 2\r1.5 2\r3 4\r5", 0},
      {"Correction",
       [](const TempDir& dir) {
         test::PrepareFolder(dir, test::Crlf({"1 2", "3 4", "-2 0"}));
       },
       "22nn2 2\r9 8\r21nn2x4", 0},
      {"ConfigurationWithADataFolder",
       [](const TempDir& dir) {
         test::PrepareFolder(dir, test::Crlf({"1 2", "-2 0"}));
         fs::create_directory(dir.file("sub"));
         dir.write("sub/spare.dat", test::Crlf({"6 7", "-2 0"}));
         dir.write("sub/loads.dat", "");
       },
       "3msub\r\r21nn2x4", 0},
      {"StoredDesign",
       [](const TempDir& dir) {
         test::PrepareFolder(dir, ReadWhole(std::string(REGSTEP_REFERENCE_DIR) + "/norris.dat"));
       },
       "12yynn" + norrisDesign + "1\r" + "431\r" + "3\r", 0},
      {"TypingSlip",
       [](const TempDir& dir) {
         test::PrepareFolder(dir, test::Crlf({"5 5", "-2 0"}));
       },
       "11nnn2 2\r1 2\r3 x4\r", 106},
      {"EndOfKeys", CopyDemo, "12yyny", 161},
  };
  for (int model = 1; model <= 3; ++model) {
    sessions.push_back({"DemoModel" + std::to_string(model), CopyDemo,
                        "12yyny43" + std::to_string(model) + "\r2\r3\r", 0});
  }
  // The reference data sets with the byte-identity sessions' models: the
  // data file, NVAL, the powers of x (0: the columns), FIN and FOUT 2.0, 1.5.
  struct ReferenceSet {
    const char* name;
    int values, powers;
  };
  const ReferenceSet sets[] = {{"longley", 7, 0},  {"norris", 2, 1},   {"pontius", 2, 2},
                               {"wampler1", 2, 5}, {"wampler2", 2, 5}, {"wampler3", 2, 5},
                               {"wampler4", 2, 5}, {"wampler5", 2, 5}};
  for (const ReferenceSet& set : sets) {
    const std::string name = set.name;
    const std::string model = test::ReferenceModelFile(name, set.values, set.powers, 2.0, 1.5);
    auto lay = [name, model](const TempDir& dir) {
      test::PrepareFolder(dir, ReadWhole(std::string(REGSTEP_REFERENCE_DIR) + "/" + name + ".dat"));
      dir.write("model.dat", model);
    };
    // Printing and the table on, stepwise, the repeat with FIN = FOUT = 0.
    sessions.push_back({name, lay, "12yyny431\r2\r3\r", 0});
  }
  return sessions;
}

class SameOnWindows : public testing::TestWithParam<PipedSession> {};

TEST_P(SameOnWindows, StatusTranscriptPrinterCopyAndFiles) {
  const std::string windows = WindowsBuild();
  if (windows.empty()) GTEST_SKIP() << kNoWindowsBuild;
  const PipedSession& session = GetParam();
  TempDir onLinux, onWindows, io;
  session.lay(onLinux);
  session.lay(onWindows);
  io.write("keys", session.keys);

  const int linuxStatus =
      RunPipedIn(Quoted(REGSTEP_BINARY), onLinux.path(), io.file("keys"), io.file("linux.out"));
  const int windowsStatus =
      RunPipedIn(WineCommand(windows), onWindows.path(), io.file("keys"), io.file("windows.out"));
  EXPECT_EQ(linuxStatus, session.status);
  EXPECT_EQ(windowsStatus, session.status);

  const std::string linuxOut = io.read("linux.out"), windowsOut = io.read("windows.out");
  EXPECT_TRUE(linuxOut == windowsOut) << "transcript: " << FirstDifference(linuxOut, windowsOut);

  const auto linuxFiles = FilesOf(onLinux.path()), windowsFiles = FilesOf(onWindows.path());
  ASSERT_EQ(NamesOf(linuxFiles), NamesOf(windowsFiles));
  for (const auto& [name, bytes] : linuxFiles) {
    EXPECT_TRUE(bytes == windowsFiles.at(name))
        << name << ": " << FirstDifference(bytes, windowsFiles.at(name));
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SameOnWindows, testing::ValuesIn(PipedSessions()),
                         [](const auto& info) { return info.param.name; });

// The command line of regstep.exe: help by all three spellings, in the
// names a Windows user has, and the version with its licence line.
TEST(WineCommandLine, HelpAndVersion) {
  const std::string windows = WindowsBuild();
  if (windows.empty()) GTEST_SKIP() << kNoWindowsBuild;
  struct Case {
    std::string argument;
    std::vector<std::string> shown;  // lines of stdout, in this order
  };
  const std::vector<std::string> help = {"Usage: regstep", "printer.txt",      "/?, -h, --help",
                                         "User guide:  ",  "\\user-guide.txt", "Demo folder: "};
  const Case cases[] = {
      {"--help", help}, {"/?", help}, {"-h", help}, {"--version", {"regstep 1.", "MIT License"}}};
  for (const Case& c : cases) {
    TempDir dir, io;
    const std::string command = WineCommand(windows) + " " + Quoted(c.argument);
    EXPECT_EQ(RunPipedIn(command, dir.path(), "/dev/null", io.file("out")), 0) << c.argument;
    const std::string out = io.read("out");
    std::size_t at = 0;
    for (const std::string& part : c.shown) {
      at = out.find(part, at);
      ASSERT_NE(at, std::string::npos) << c.argument << ": no " << part << " in\n" << out;
    }
    EXPECT_EQ(out.find("man regstep"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.argument << ": nothing is written";
  }
}

// The console: keys as console input records, the screen drawn through the
// console API, which Wine shows in the terminal tmux keeps. Each test starts
// regstep.exe on the demo folder and waits for the main menu.
class WineConsole : public testing::Test {
 protected:
  void SetUp() override {
    const std::string windows = WindowsBuild();
    if (windows.empty()) GTEST_SKIP() << kNoWindowsBuild;
    if (!TmuxRun::Available()) GTEST_SKIP() << "tmux is not installed";
    CopyDemo(dir_);
    run_ = std::make_unique<TmuxRun>(dir_.path(), 25, 80, WineCommand(windows));
    ASSERT_TRUE(run_->waitForText("4 - End of Job"));
  }
  TempDir dir_;
  std::unique_ptr<TmuxRun> run_;
};

TEST_F(WineConsole, MainMenuThenARegressionThenEndOfJob) {
  // A regression on the data file, the stored model 1, stepwise.
  run_->send("12ynny431");
  run_->send("\r");
  ASSERT_TRUE(run_->waitForText("3 - End of Job :"));
  // The last rows of the table of residuals stand above the question. (What
  // scrolled off goes to Wine's own rendering of the console on the
  // terminal, which keeps no faithful scrollback; a Windows console keeps it
  // in its screen buffer.)
  bool lastResidual = false;
  for (const std::string& row : run_->visibleRows())
    lastResidual = lastResidual || row.rfind(" 16 70551.000 71201.435", 0) == 0;
  EXPECT_TRUE(lastResidual) << "the table's last row is not on the screen";
  run_->send("3");
  run_->send("\r");
  EXPECT_EQ(run_->waitForExit(), 0);
}

// The console window is titled after the program while it runs (Wine
// passes the title on to the terminal).
TEST_F(WineConsole, TheWindowIsTitledRegstep) {
  EXPECT_EQ(run_->paneTitle(), "regstep");
  run_->send("4");
  EXPECT_EQ(run_->waitForExit(), 0);
}

TEST_F(WineConsole, CtrlCEndsWithStatus130) {
  run_->send("\x03");
  EXPECT_EQ(run_->waitForExit(), 130);
}

// Keyboard entry writes the new spare.dat beside the old one while it waits
// for the records; Ctrl-C then leaves the old file and no temporary.
TEST_F(WineConsole, CtrlCDuringAnEntryLeavesTheOldFileAndNoTemporary) {
  const std::string before = ReadWhole(dir_.file("spare.dat"));
  auto temporaries = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      count += entry.path().filename().string().rfind("spare.dat.", 0) == 0;
    return count;
  };
  run_->send("11nnn2 2");
  run_->send("\r");
  ASSERT_TRUE(run_->waitForText("numbers per line"));
  EXPECT_EQ(temporaries(), 1) << "no replacement is being written";
  run_->send("\x03");
  EXPECT_EQ(run_->waitForExit(), 130);
  EXPECT_EQ(temporaries(), 0);
  EXPECT_TRUE(ReadWhole(dir_.file("spare.dat")) == before);
}

// regstep.exe alone in its console (as a double click starts it) in a folder
// without korval.cfg: the message lines stay until a key is pressed, so they
// can be read before the window closes.
TEST(WineConsoleOfItsOwn, AStartWithoutKorvalCfgWaitsForAKey) {
  const std::string windows = WindowsBuild();
  if (windows.empty()) GTEST_SKIP() << kNoWindowsBuild;
  if (!TmuxRun::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxRun run(dir.path(), 25, 80, WineCommand(windows));
  ASSERT_TRUE(run.waitForText("Press any key"));
  bool advice = false;
  for (const std::string& row : run.visibleRows())
    advice = advice || row.find("There is no korval.cfg here") != std::string::npos;
  EXPECT_TRUE(advice);
  run.send("x");
  EXPECT_EQ(run.waitForExit(), 2);
}

}  // namespace
}  // namespace regstep::e2e
