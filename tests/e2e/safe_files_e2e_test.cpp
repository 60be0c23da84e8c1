// The built program against files and descriptors that are not what they
// seem: a temporary removed by every catchable signal, two sessions in one
// folder, closed standard descriptors, and opens that must not wait for
// ever (a FIFO without its partner, a device that never ends).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/fifo_maker.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

const std::string kOldSpare = test::Crlf({"1 2", "3 4", "-2 0"});

// Keyboard entry of 2 values a line, 2 lines; its temporary is open from the
// "Enter data" prompt on. The last key is End of Job at the model menu.
constexpr char kStartEntry[] = "11nnn2 2\r";
constexpr char kFinishEntry[] = "1.5 2\r3 4\r5";

std::vector<std::string> TemporariesIn(const test::TempDir& dir) {
  std::vector<std::string> found;
  for (const std::string& name : dir.list()) {
    if (name.find(".regstep-") != std::string::npos) found.push_back(name);
  }
  return found;
}

// Starts a keyboard entry and waits for its data prompt; true when the
// entry's one temporary is then there.
bool StartTypingData(PtyRun& run, const test::TempDir& dir) {
  if (!run.waitForText("4 - End of Job")) return false;
  run.send(kStartEntry);
  return run.waitForText("numbers per line") && TemporariesIn(dir).size() == 1;
}

struct CaughtSignal {
  const char* name;
  int signalNumber;
  bool byKey;  // Ctrl-C typed on the terminal
  // korval.cfg saved this many times first (the configuration kept): the
  // temporaries of saves that are over are forgotten, so they never crowd
  // out the one being written.
  int savesBefore = 0;
};

class TemporaryUnderSignal : public ::testing::TestWithParam<CaughtSignal> {};

// Ctrl-C while typing data: the entry's temporary goes with the program,
// spare.dat keeps its old bytes, and the terminal is handed back.
TEST_P(TemporaryUnderSignal, IsRemovedAndTheTerminalHandedBack) {
  test::TempDir dir;
  test::PrepareFolder(dir, kOldSpare);
  PtyRun run(dir.path());
  // Typed ahead: monochrome, both folders kept, saved; the main menu again.
  for (int save = 0; save < GetParam().savesBefore; ++save) run.send("3m\r\r");
  ASSERT_TRUE(StartTypingData(run, dir));
  if (GetParam().byKey) {
    run.send("\x03");
  } else {
    run.signal(GetParam().signalNumber);
  }
  EXPECT_EQ(run.waitForExit(), -GetParam().signalNumber);
  ExpectHandedBack(run, GetParam().name);
  EXPECT_TRUE(TemporariesIn(dir).empty());
  EXPECT_EQ(dir.read("spare.dat"), kOldSpare);
}

const CaughtSignal kCaughtSignals[] = {
    {"CtrlC", SIGINT, true},
    {"Sigterm", SIGTERM, false},
    {"Sighup", SIGHUP, false},
    {"Sigquit", SIGQUIT, false},
    {"CtrlCAfterFiveSaves", SIGINT, true, 5},
};

INSTANTIATE_TEST_SUITE_P(Signals, TemporaryUnderSignal, ::testing::ValuesIn(kCaughtSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// A second session in the same folder, started and rewriting spare.dat while
// the first is typing, leaves the first one's temporary alone; the first then
// finishes its entry as if alone.
TEST(TwoSessions, LeaveEachOthersTemporariesAlone) {
  test::TempDir dir;
  test::PrepareFolder(dir, kOldSpare);
  PtyRun first(dir.path());
  ASSERT_TRUE(StartTypingData(first, dir));
  const std::vector<std::string> firstTemporary = TemporariesIn(dir);

  const PipedRun second = RunPiped(dir.path(), "11nnn2 1\r9 9\r5");
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_EQ(TemporariesIn(dir), firstTemporary);

  first.send(kFinishEntry);  // the last key ends the job at the model menu
  EXPECT_EQ(first.waitForExit(), 0);
  EXPECT_TRUE(TemporariesIn(dir).empty());
  const auto field = [](const std::string& text) {
    return std::string(20 - text.size(), ' ') + text;
  };
  EXPECT_EQ(dir.read("spare.dat"),
            test::Crlf({field("1.5000") + field("2.0000"), field("3.0000") + field("4.0000"),
                        "-2.0E+00 0.0E+00 0.0E+00"}));
}

// ---- standard descriptors ---------------------------------------------------

struct ClosedRun {
  int status = -1;  // exit status, or -signal; -SIGKILL when it hung
  std::string out, err;
};

// regstep in dir with descriptor closedFd closed, the keys on a pipe and the
// other two standard descriptors in files of outDir.
ClosedRun RunWithClosed(const test::TempDir& dir, const test::TempDir& outDir, int closedFd,
                        const std::string& keys) {
  int in[2];
  if (::pipe(in) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    const int out = ::open(outDir.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(outDir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    ::close(closedFd);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::execl(REGSTEP_BINARY, REGSTEP_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::signal(SIGPIPE, SIG_IGN);
  const ssize_t ignored = ::write(in[1], keys.data(), keys.size());
  (void)ignored;
  ::close(in[1]);
  ClosedRun run;
  int raw = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMilliseconds);
  while (::waitpid(child, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &raw, 0);
      run.status = -SIGKILL;
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  run.out = outDir.exists("out") ? outDir.read("out") : "";
  run.err = outDir.exists("err") ? outDir.read("err") : "";
  return run;
}

std::string Lpt1Of(const test::TempDir& dir) {
  return dir.exists("LPT1") ? dir.read("LPT1") : "";
}

// A closed descriptor is never taken by the printer copy: the screen never
// lands in LPT1. A closed screen ends the program as a failed screen write.
TEST(StandardDescriptors, AClosedOneIsNeverTakenByAFile) {
  struct Case {
    const char* name;
    int closedFd;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"standard output", 1, 160, "Runtime error 160 at write screen.\n"},
      {"standard input", 0, 161, ""},  // no keys: the end of the keys
      {"standard error", 2, 0, ""},
  };
  for (const Case& c : cases) {
    test::TempDir dir, outDir;
    test::PrepareFolder(dir);
    const ClosedRun run = RunWithClosed(dir, outDir, c.closedFd, "4");
    EXPECT_EQ(run.status, c.status) << c.name << run.out;
    if (c.closedFd != 2) {
      EXPECT_EQ(run.err, c.err) << c.name;
    }
    EXPECT_EQ(Lpt1Of(dir), "") << c.name;
  }
}

// ---- opens that must not wait -------------------------------------------------

// Each ends at once with its run-time error, before any hang: the bound of
// RunPiped would show a hang as a kill.
TEST(NoOpenWaits, AFifoOrAnEndlessDeviceGivesARunTimeError) {
  struct Case {
    const char* name;
    const char* fifo;  // made a FIFO with no partner, or nullptr
    std::string keys;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {"LPT1 without a reader", "LPT1", "4", 152, "Runtime error 152 at open printer LPT1."},
      {"korval.cfg without a writer", "korval.cfg", "4", 5, "Runtime error 5 at open korval.cfg."},
      {"/dev/zero as the data file", nullptr, "12n/dev/zero\r", 5,
       "Runtime error 5 at open /dev/zero."},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::PrepareFolder(dir);
    if (c.fifo != nullptr) {
      std::remove(dir.file(c.fifo).c_str());
      ASSERT_TRUE(test::MakeFifo(dir.file(c.fifo))) << c.name;
    }
    const PipedRun run = RunPiped(dir.path(), c.keys);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.name << "\n" << run.out;
  }
}

}  // namespace
}  // namespace regstep::e2e
