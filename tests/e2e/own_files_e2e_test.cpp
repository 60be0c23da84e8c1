// The built program among files that are not its own: links, hard links,
// dangling links, FIFOs and devices where it writes; the temporaries of
// other writers (another user's, one in another pid namespace, a user's own
// file of a like name); files that never end or never take their bytes;
// and the endings of a container's pid 1, a full disk and a closed output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/child_process.hpp"
#include "support/fifo_maker.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using test::Crlf;
using test::TempDir;

// A number field of the program's files: width 20, 4 decimals.
std::string Field(const std::string& text) {
  return std::string(20 - text.size(), ' ') + text;
}

// One run of a command line (regstep, or regstep inside unshare) in dir:
// keys go in while it runs, its output goes to files of a folder of its
// own, and every wait is bounded.
class Started {
 public:
  Started(const std::string& dir, std::vector<std::string> command,
          const std::string& stdoutPath = {})
      : command_(std::move(command)) {
    outPath_ = stdoutPath.empty() ? side_.file("out") : stdoutPath;
    int in[2];
    if (::pipe(in) != 0) return;
    std::vector<char*> argv;
    for (std::string& word : command_) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string errPath = side_.file("err");
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(in[0], 0);
      ::close(in[0]);
      ::close(in[1]);
      const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    keys_ = in[1];
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~Started() {
    closeKeys();
    if (child_ > 0 && !ended_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t pid() const { return child_; }
  void send(const std::string& keys) const {
    const ssize_t ignored = ::write(keys_, keys.data(), keys.size());
    (void)ignored;
  }
  void closeKeys() {
    if (keys_ >= 0) ::close(keys_);
    keys_ = -1;
  }
  std::string out() const { return ReadAll(outPath_); }
  std::string err() const { return ReadAll(side_.file("err")); }
  // Waits until test() holds; false when it never does within the bound.
  static bool WaitFor(const std::function<bool()>& test, int milliseconds = kPatienceMilliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!test()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  bool waitForOutput(const std::string& text) const {
    return WaitFor([&] { return out().find(text) != std::string::npos; });
  }
  // The exit status, -signal, or -SIGKILL when it had to be killed.
  int waitForExit(int milliseconds = kPatienceMilliseconds) {
    int raw = 0;
    const bool ended =
        WaitFor([&] { return ::waitpid(child_, &raw, WNOHANG) == child_; }, milliseconds);
    ended_ = true;
    if (!ended) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &raw, 0);
      return -SIGKILL;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  }

 private:
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> command_;
  TempDir side_;
  std::string outPath_;
  pid_t child_ = -1;
  int keys_ = -1;
  bool ended_ = false;
};

std::vector<std::string> TemporariesIn(const TempDir& dir) {
  std::vector<std::string> found;
  for (const std::string& name : dir.list()) {
    if (name.find(".regstep-") != std::string::npos) found.push_back(name);
  }
  return found;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Why this host cannot start a process as pid 1 of a pid namespace of its
// own with util-linux's unshare; empty when it can.
std::string NoPidNamespaceReason() {
  const PipedRun probe = [] {
    TempDir dir;
    Started run(dir.path(), {"unshare", "--pid", "--fork", "sh", "-c", "echo $$"});
    run.closeKeys();
    PipedRun result;
    result.status = run.waitForExit();
    result.out = run.out();
    return result;
  }();
  if (probe.status == 127) return "unshare (util-linux) is not installed";
  if (probe.status != 0 || probe.out != "1\n") {
    return "this host allows no pid namespace here (unshare --pid --fork failed)";
  }
  return {};
}

const std::vector<std::string> kInPidNamespace = {"unshare", "--pid", "--fork", REGSTEP_BINARY};

// ---- files of the program's own: work.fil and loads.dat ---------------------

struct NotOwnFile {
  const char* name;
  const char* file;  // work.fil or loads.dat
  std::function<bool(const TempDir&, const std::string&)> lay;
  std::string line;  // the error line
};

bool LinkTo(const std::string& target, const std::string& path) {
  std::remove(path.c_str());
  return ::symlink(target.c_str(), path.c_str()) == 0;
}

// Correction job (work.fil is made at the job start), or a regression run
// with a residual table (loads.dat is written by the data pass).
std::string KeysFor(const std::string& file) {
  return file == "work.fil" ? "21nn2x4" : "12ynny12\r1 2\r3\r";
}

class NotAFileOfItsOwn : public ::testing::TestWithParam<NotOwnFile> {};

// Refused with a line that names the file and why; the file, whatever it
// leads to, keeps its bytes, and nothing is made where a link points.
TEST_P(NotAFileOfItsOwn, IsRefusedAndNothingIsTouched) {
  const NotOwnFile& c = GetParam();
  TempDir dir;
  test::PrepareFolder(dir, Crlf({"1 2", "2 4.1", "3 5.9", "-2 0"}));
  dir.write("precious", "keep\r\n");
  const std::string path = dir.file(c.file);
  if (!c.lay(dir, path)) GTEST_SKIP() << "cannot make " << c.name << " here";
  const PipedRun run = RunPiped(dir.path(), KeysFor(c.file));
  EXPECT_EQ(run.status, 5) << run.out;
  EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
  EXPECT_EQ(dir.read("precious"), "keep\r\n");
  EXPECT_FALSE(dir.exists("elsewhere"));
}

const NotOwnFile kNotOwnFiles[] = {
    {"WorkFilLinkToAFile", "work.fil",
     [](const TempDir& dir, const std::string& path) { return LinkTo(dir.file("precious"), path); },
     "Runtime error 5 at open work.fil (a link)."},
    {"WorkFilDanglingLink", "work.fil",
     [](const TempDir& dir, const std::string& path) {
       return LinkTo(dir.file("elsewhere"), path);
     },
     "Runtime error 5 at open work.fil (a link)."},
    {"WorkFilHardLink", "work.fil",
     [](const TempDir& dir, const std::string& path) {
       std::remove(path.c_str());
       return ::link(dir.file("precious").c_str(), path.c_str()) == 0;
     },
     "Runtime error 5 at open work.fil (a file of 2 names)."},
    {"WorkFilLinkToADevice", "work.fil",
     [](const TempDir&, const std::string& path) { return LinkTo("/dev/null", path); },
     "Runtime error 5 at open work.fil (a link)."},
    {"LoadsDatLinkToAFile", "loads.dat",
     [](const TempDir& dir, const std::string& path) { return LinkTo(dir.file("precious"), path); },
     "Runtime error 5 at open loads.dat (a link)."},
    {"LoadsDatHardLink", "loads.dat",
     [](const TempDir& dir, const std::string& path) {
       std::remove(path.c_str());
       return ::link(dir.file("precious").c_str(), path.c_str()) == 0;
     },
     "Runtime error 5 at open loads.dat (a file of 2 names)."},
    // Refused already where the job start opens it for reading.
    {"LoadsDatLinkToADevice", "loads.dat",
     [](const TempDir&, const std::string& path) { return LinkTo("/dev/null", path); },
     "Runtime error 5 at open loads.dat."},
};

INSTANTIATE_TEST_SUITE_P(Files, NotAFileOfItsOwn, ::testing::ValuesIn(kNotOwnFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO as work.fil with a reader waiting: not emptied, never written, and
// the program does not wait on it.
TEST(NotAFileOfItsOwn, AFifoWithAReaderIsRefused) {
  TempDir dir;
  test::PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  std::remove(dir.file("work.fil").c_str());
  ASSERT_TRUE(test::MakeFifo(dir.file("work.fil")));
  const int reader = ::open(dir.file("work.fil").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const PipedRun run = RunPiped(dir.path(), KeysFor("work.fil"));
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO was written";
  ::close(reader);
  EXPECT_EQ(run.status, 5) << run.out;
  EXPECT_NE(run.out.find("Runtime error 5 at open work.fil (not a regular file)."),
            std::string::npos)
      << run.out;
}

// ---- --init -----------------------------------------------------------------

// A dangling link is a name: --init refuses it and makes nothing where it
// points (run as root, that could be any file of the system).
TEST(InitInto, ADanglingLinkIsRefusedAndNothingIsMade) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("work").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("../elsewhere/file", dir.file("work/spare.dat").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("elsewhere").c_str(), 0755), 0);
  const PipedRun run = RunPiped(dir.file("work"), "", {"--init"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "regstep: spare.dat exists here; --init writes nothing over it\n");
  EXPECT_FALSE(dir.exists("elsewhere/file"));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"elsewhere", "work"}));
  EXPECT_TRUE(IsLink(dir.file("work/spare.dat")));
}

// Eight --inits started at once in one folder: one makes the files, the
// others refuse; none reports a success it did not have.
TEST(InitInto, OfEightAtOnceOnlyOneSucceeds) {
  constexpr int kRuns = 8;
  TempDir dir;
  std::vector<std::unique_ptr<Started>> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(
        std::make_unique<Started>(dir.path(), std::vector<std::string>{REGSTEP_BINARY, "--init"}));
  }
  int succeeded = 0;
  for (auto& run : runs) {
    run->closeKeys();
    const int status = run->waitForExit();
    if (status == 0) {
      ++succeeded;
    } else {
      EXPECT_EQ(status, 1) << run->err();
      EXPECT_NE(run->err().find("--init writes nothing over it"), std::string::npos) << run->err();
    }
  }
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"korval.cfg", "loads.dat", "model.dat", "spare.dat"}));
  EXPECT_EQ(dir.read("korval.cfg").size(), 330u);
  EXPECT_EQ(dir.read("model.dat"), Crlf({"   0"}));
}

// ---- the sweep of leftovers ---------------------------------------------------

const char kRandom[] = "0123456789abcdef";

std::string TemporaryOf(const std::string& target, const std::string& pid) {
  return target + ".regstep-" + pid + "-" + kRandom + ".tmp";
}

// At the start only the program's own files' abandoned temporaries go: a
// user's file of a like name, a link of the form (and what it names) and,
// as root, another user's temporary stay.
TEST(StartUpSweep, RemovesOnlyTheProgramsOwnAbandonedTemporaries) {
  TempDir dir;
  test::PrepareFolder(dir);
  dir.write("precious", "keep");
  const std::string gone = TemporaryOf("spare.dat", std::to_string(test::DeadProcessId()));
  const std::vector<std::string> kept = {"notes.regstep-12.tmp", "spare.dat.regstep-12.tmp",
                                         TemporaryOf("notes", "12"), TemporaryOf("model.dat", "7")};
  dir.write(gone, "half");
  for (const std::string& name : kept) dir.write(name, "mine");
  const std::string link = TemporaryOf("spare.dat", "8");
  ASSERT_EQ(::symlink(dir.file("precious").c_str(), dir.file(link).c_str()), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir.file(kept.back()).c_str(), 65534, 65534), 0);
  } else {
    ::unlink(dir.file(kept.back()).c_str());
  }
  const PipedRun run = RunPiped(dir.path(), "4");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_FALSE(dir.exists(gone));
  for (std::size_t i = 0; i + (root ? 0 : 1) < kept.size(); ++i) {
    EXPECT_EQ(dir.read(kept[i]), "mine") << kept[i];
  }
  EXPECT_TRUE(IsLink(dir.file(link)));
  EXPECT_EQ(dir.read("precious"), "keep");
}

// Two writers in pid namespaces of their own share a folder (two
// containers on one volume): both are pid 1. The second's entry, start-up
// sweep included, leaves the first one's live temporary alone, and the
// first then finishes its own entry.
TEST(TwoWriters, InSeparatePidNamespacesLeaveEachOthersTemporaries) {
  const std::string why = NoPidNamespaceReason();
  if (!why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  test::PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  Started first(dir.path(), kInPidNamespace);
  first.send("11nnn2 2\r");
  ASSERT_TRUE(Started::WaitFor([&] { return TemporariesIn(dir).size() == 1; })) << first.out();
  const std::vector<std::string> firstTemporary = TemporariesIn(dir);
  EXPECT_NE(firstTemporary[0].find(".regstep-1-"), std::string::npos) << firstTemporary[0];

  Started second(dir.path(), kInPidNamespace);
  second.send("11nnn2 1\r9 9\r5");
  second.closeKeys();
  EXPECT_EQ(second.waitForExit(), 0) << second.out();
  EXPECT_EQ(TemporariesIn(dir), firstTemporary);

  first.send("1.5 2\r3 4\r5");
  first.closeKeys();
  EXPECT_EQ(first.waitForExit(), 0) << first.out();
  EXPECT_TRUE(TemporariesIn(dir).empty());
  EXPECT_EQ(dir.read("spare.dat"),
            Crlf({Field("1.5000") + Field("2.0000"), Field("3.0000") + Field("4.0000"),
                  "-2.0E+00 0.0E+00 0.0E+00"}));
}

// ---- endings ------------------------------------------------------------------

// The process a pid namespace's pid 1 started: the child of unshare.
pid_t ChildOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = -1;
  children >> child;
  return child;
}

// As pid 1 of a container without an init, SIGTERM still ends the program
// (the system drops a re-raised signal there): with 128 + 15, after its
// temporary is gone.
TEST(AsPid1, SigtermEndsTheProgramAndRemovesItsTemporary) {
  const std::string why = NoPidNamespaceReason();
  if (!why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  const std::string old = Crlf({"1 2", "-2 0"});
  test::PrepareFolder(dir, old);
  Started run(dir.path(), kInPidNamespace);
  run.send("11nnn2 2\r");
  ASSERT_TRUE(Started::WaitFor([&] { return TemporariesIn(dir).size() == 1; })) << run.out();
  pid_t program = -1;
  ASSERT_TRUE(Started::WaitFor([&] { return (program = ChildOf(run.pid())) > 0; }));
  ::kill(program, SIGTERM);
  const int status = run.waitForExit();
  EXPECT_TRUE(status == 128 + SIGTERM || status == -SIGTERM) << status;
  EXPECT_TRUE(TemporariesIn(dir).empty());
  EXPECT_EQ(dir.read("spare.dat"), old);
}

// An output that cannot be written ends --help and --version with status 1
// and one line that says so; a session whose screen cannot be written ends
// with the screen's failure, not an internal fault.
TEST(UnwritableOutput, EndsWithTheRightStatus) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 1, "regstep: cannot write the help text to standard output\n"},
      {{"--version"}, 1, "regstep: cannot write the version to standard output\n"},
      {{}, 160, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    test::PrepareFolder(dir);
    std::vector<std::string> command = {REGSTEP_BINARY};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    Started run(dir.path(), command, "/dev/full");
    run.send("4");
    run.closeKeys();
    const std::string shown = c.arguments.empty() ? "session" : c.arguments[0];
    EXPECT_EQ(run.waitForExit(), c.status) << shown;
    EXPECT_EQ(run.err(), c.err) << shown;
  }
}

// A refusal quotes a name with "?" for bytes that would act on the
// terminal.
TEST(Refusal, QuotesAResultsFolderWithoutItsControlBytes) {
  TempDir dir;
  test::PrepareFolder(dir);
  const std::string name = "out\x1b[2J\x07";
  dir.write(name, "a file, not a folder");
  const PipedRun run = RunPiped(dir.path(), "4", {"--results", name});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("out?[2J?"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

// A link to a name so long that its temporary's cannot be made: error 3,
// in a line of at most 79 columns that says why.
TEST(Temporary, WhoseNameIsTooLongFailsInOneLineSayingWhy) {
  TempDir dir;
  const std::string old = Crlf({"1 2", "-2 0"});
  test::PrepareFolder(dir);
  const std::string target(250, 't');
  dir.write(target, old);
  ASSERT_TRUE(LinkTo(target, dir.file("spare.dat")));
  const PipedRun run = RunPiped(dir.path(), "11nnn2 1\r9 9\r5");
  EXPECT_EQ(run.status, 3);
  std::string line;
  for (std::istringstream lines(run.out); std::getline(lines, line);) {
    if (line.rfind("Runtime error", 0) == 0) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  EXPECT_LE(line.size(), 79u) << line;
  EXPECT_NE(line.find("(File name too long)"), std::string::npos) << line;
  EXPECT_EQ(dir.read(target), old);
  EXPECT_TRUE(IsLink(dir.file("spare.dat")));
}

// ---- reads that would never end ------------------------------------------------

// A NUL is no text: a data file holding one ends the read there with 106,
// and a sparse one of 16 GB is refused at once rather than read to its end.
TEST(NulInData, EndsTheReadWith106AtOnce) {
  struct Case {
    const char* name;
    std::function<bool(const TempDir&)> lay;
    std::string line;
  };
  const Case cases[] = {
      {"a NUL in a record",
       [](const TempDir& dir) {
         dir.write("spare.dat", std::string("1 2\r\n3\0 4\r\n-2 0\r\n", 17));
         return true;
       },
       "Runtime error 106 at read spare.dat (NUL byte at offset 6)."},
      {"a sparse file",
       [](const TempDir& dir) {
         dir.write("spare.dat", "");
         return ::truncate(dir.file("spare.dat").c_str(), 16LL << 30) == 0;
       },
       "Runtime error 106 at read spare.dat (NUL byte at offset 0)."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    test::PrepareFolder(dir);
    if (!c.lay(dir)) {
      ADD_FAILURE() << "cannot make " << c.name;
      continue;
    }
    const PipedRun run = RunPiped(dir.path(), "21nn2x4");
    EXPECT_EQ(run.status, 106) << c.name;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << c.name << "\n" << run.out;
  }
}

// A "regular" file whose read would wait for ever (the kernel's log) is
// refused rather than waited on.
TEST(WaitingRead, OfAFileThatSaysItIsRegularIsRefused) {
  if (::access("/proc/kmsg", R_OK) != 0) GTEST_SKIP() << "/proc/kmsg cannot be read here";
  TempDir dir;
  test::PrepareFolder(dir);
  const PipedRun run = RunPiped(dir.path(), "12n/proc/kmsg\rnny12\r1 2\r3\r");
  EXPECT_TRUE(run.status == 5 || run.status == 106) << run.status << "\n" << run.out;
}

// ---- the printer --------------------------------------------------------------

// The keys of a regression on the preset file with a printer copy and a
// residual table, simple regression of 1 on 2, ended at the end of the run.
const char kPrintedRun[] = "12yyny12\r1 2\r3\r";

std::string ManyObservations(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += std::to_string(i) + " " + std::to_string(2 * i + i % 3) + "\r\n";
  }
  return text + "-2 0\r\n";
}

// An LPT1 that is one of two names of a file (another file's) is no
// printer: refused at the start, that file untouched.
TEST(PrinterDevice, OfTwoNamesIsRefused) {
  TempDir dir;
  test::PrepareFolder(dir);
  dir.write("precious", "keep");
  ASSERT_EQ(::link(dir.file("precious").c_str(), dir.file("LPT1").c_str()), 0);
  const PipedRun run = RunPiped(dir.path(), "4");
  EXPECT_EQ(run.status, 5);
  EXPECT_NE(run.out.find("Runtime error 5 at open printer LPT1 (a file of 2 names)."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(dir.read("precious"), "keep");
}

// A printer (here a FIFO) whose reader stops taking bytes: after 30 s with
// no progress the copy is given up as a printer that is not ready.
TEST(PrinterDevice, ThatTakesNothingFor30SecondsIsAFailedPrinter) {
  TempDir dir;
  test::PrepareFolder(dir, ManyObservations(300));
  std::remove(dir.file("LPT1").c_str());
  ASSERT_TRUE(test::MakeFifo(dir.file("LPT1")));
  const int reader = ::open(dir.file("LPT1").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);
  Started run(dir.path(), {REGSTEP_BINARY});
  run.send(kPrintedRun);
  run.closeKeys();
  const auto start = Clock::now();
  const int status = run.waitForExit(60000);
  const auto waited = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
  ::close(reader);
  EXPECT_EQ(status, 152) << run.out();
  EXPECT_NE(run.out().find("Runtime error 152 at write printer LPT1."), std::string::npos)
      << run.out();
  EXPECT_GE(waited.count(), 29);
}

// ---- rewrites that lose nothing -------------------------------------------------

// A store keeps what follows a code 26 in model.dat, byte for byte.
TEST(Rewrite, AStoreKeepsTheBytesAfterACtrlZ) {
  TempDir dir;
  test::PrepareFolder(dir, Crlf({"1 2.1", "2 3.9", "3 6.2", "4 7.8", "5 10.1", "-2 0"}));
  const std::string models = Crlf({"   1", "Old", "   0    2    2    2    0   4.200   4.000",
                                   "   1   2   1   0", "   1   1   2   0"});
  const std::string after =
      "\x1a" + Crlf({"Kept", "   0    2    2    2    0   1.0   1.0", "source: a note"});
  dir.write("model.dat", models + after);
  const PipedRun run = RunPiped(dir.path(), "12ynnn41Norris line\rn2\r2\r0\r0\r1\r0\r1\r0\ry3\r");
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string stored = dir.read("model.dat");
  ASSERT_GE(stored.size(), after.size());
  EXPECT_EQ(stored.substr(0, 6), "   2\r\n");
  EXPECT_EQ(stored.substr(stored.size() - after.size()), after);
  EXPECT_NE(stored.find("Norris line"), std::string::npos);
}

// A correction keeps the lines after the end record as they stand.
TEST(Rewrite, ACorrectionKeepsTheLinesAfterTheEndRecord) {
  TempDir dir;
  test::PrepareFolder(dir, Crlf({"1 2", "3 4", "-2 0", "source: NIST, a note", "9 9"}));
  const PipedRun run = RunPiped(dir.path(), "22nn2 2\r9 8\r4");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(dir.read("spare.dat"),
            Crlf({"1 2", Field("9.0000") + Field("8.0000"), Field("-2.0000") + Field("0.0000"),
                  "source: NIST, a note", "9 9"}));
}

// ---- a full disk ------------------------------------------------------------------

// A folder on a small file system of its own, mounted for the test (root
// only); unmounted when the test ends.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& path, const std::string& size = "64k") : path_(path) {
    if (::mkdir(path.c_str(), 0755) != 0) return;
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Fills the disk but for room bytes.
  void fill(const std::string& filler, std::size_t room) const {
    std::ofstream out(path_ + "/" + filler, std::ios::binary);
    const std::string block(1024, 'f');
    for (int i = 0; i < 65536 && out; ++i) out.write(block.data(), block.size());
    out.close();
    // What could not be written was dropped; the rest of the room is made
    // again by shortening the filler.
    struct stat info {};
    if (::stat((path_ + "/" + filler).c_str(), &info) == 0 && info.st_size > 0) {
      const off_t size =
          info.st_size > static_cast<off_t>(room) ? info.st_size - static_cast<off_t>(room) : 0;
      const int ignored = ::truncate((path_ + "/" + filler).c_str(), size);
      (void)ignored;
    }
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

// Keyboard entry onto a full disk: the new spare.dat cannot be written
// whole, so the old one stays as it was, with no temporary beside it.
TEST(FullDisk, LeavesTheOldFileAndNoTemporary) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a small file system";
  TempDir dir;
  SmallDisk disk(dir.file("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "this host allows no tmpfs mount here";
  const std::string old = Crlf({"1 2", "-2 0"});
  dir.write("disk/korval.cfg", test::ConfigBytes());
  dir.write("disk/spare.dat", old);
  dir.write("disk/loads.dat", "");
  dir.write("disk/model.dat", Crlf({"   0"}));
  disk.fill("filler", 0);
  std::string keys = "11nnn2 200\r";
  for (int i = 0; i < 200; ++i) keys += "1234567.25 7654321.5\r";
  const PipedRun run = RunPiped(dir.file("disk"), keys + "5");
  EXPECT_EQ(run.status, 101) << run.out;
  EXPECT_EQ(dir.read("disk/spare.dat"), old);
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("disk"))) {
    EXPECT_EQ(entry.path().filename().string().find(".regstep-"), std::string::npos)
        << entry.path();
  }
}

// ---- results files -----------------------------------------------------------

// A run of simple regression on the preset file (1 on 2), ended there.
const char kOneRun[] = "12ynnn12\r1 2\r3\r";
const std::string kRunData = Crlf({"1 2.1", "2 3.9", "3 6.2", "4 7.8", "5 10.1", "-2 0"});

struct PlantedResult {
  const char* name;
  const char* planted;  // the results name taken before the session
  std::function<bool(const TempDir&, const std::string&)> lay;
};

class PlantedResultsName : public ::testing::TestWithParam<PlantedResult> {};

// A results name that is a link, a dangling link, a hard link or a FIFO is
// not the program's own: the session neither writes through it nor waits
// on it; the file it leads to keeps its bytes and it stays what it was.
TEST_P(PlantedResultsName, IsNeverWrittenThroughNorWaitedOn) {
  const PlantedResult& c = GetParam();
  TempDir dir;
  test::PrepareFolder(dir, kRunData);
  ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
  const std::string models = dir.read("model.dat");
  const std::string path = dir.file(std::string("out/") + c.planted);
  ASSERT_TRUE(c.lay(dir, path));
  struct stat before {};
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);
  const PipedRun run = RunPiped(dir.path(), kOneRun, {"--results", "out"});
  EXPECT_NE(run.status, -SIGKILL) << "the session hung";
  EXPECT_EQ(dir.read("model.dat"), models);
  EXPECT_EQ(dir.read("spare.dat"), kRunData);
  EXPECT_FALSE(dir.exists("elsewhere"));
  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  EXPECT_EQ((after.st_mode & S_IFMT), (before.st_mode & S_IFMT));
  EXPECT_EQ(after.st_ino, before.st_ino);
  // The run's other results are written all the same.
  EXPECT_TRUE(dir.exists("out/run-001-coefficients.csv") ||
              std::string(c.planted) == "run-001-coefficients.csv");
}

const PlantedResult kPlantedResults[] = {
    {"LinkToModelDat", "run-001-steps.csv",
     [](const TempDir&, const std::string& path) { return LinkTo("../model.dat", path); }},
    {"DanglingLink", "index.html",
     [](const TempDir&, const std::string& path) { return LinkTo("../elsewhere", path); }},
    {"PageLinkToModelDat", "run-001.html",
     [](const TempDir&, const std::string& path) { return LinkTo("../model.dat", path); }},
    {"HardLinkToSpareDat", "run-001.svg",
     [](const TempDir& dir, const std::string& path) {
       return ::link(dir.file("spare.dat").c_str(), path.c_str()) == 0;
     }},
    {"Fifo", "run-001.svg",
     [](const TempDir&, const std::string& path) { return test::MakeFifo(path); }},
};

INSTANTIATE_TEST_SUITE_P(Names, PlantedResultsName, ::testing::ValuesIn(kPlantedResults),
                         [](const auto& info) { return std::string(info.param.name); });

// The results folder on a disk that fills after the first run: the second
// run's files cannot be written, index.html stays the first run's and so
// does the first run's page, whole, with no temporary left beside them.
TEST(FullDisk, KeepsTheLastWholeIndexOfTheResults) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a small file system";
  TempDir dir;
  test::PrepareFolder(dir, kRunData);
  SmallDisk disk(dir.file("out"), "4m");
  if (!disk.mounted()) GTEST_SKIP() << "this host allows no tmpfs mount here";
  Started run(dir.path(), {REGSTEP_BINARY, "--results", "out"});
  run.send("12ynnn12\r1 2\r");
  ASSERT_TRUE(Started::WaitFor([&] { return dir.exists("out/index.html"); })) << run.out();
  ASSERT_TRUE(run.waitForOutput("Enter:")) << run.out();
  const std::string first = dir.read("out/index.html");
  const std::string page = dir.read("out/run-001.html");
  disk.fill("filler", 0);
  run.send("2\r3\r");
  run.closeKeys();
  EXPECT_EQ(run.waitForExit(), 0) << run.out();
  EXPECT_EQ(dir.read("out/index.html"), first);
  EXPECT_NE(first.find("</html>"), std::string::npos);
  EXPECT_EQ(dir.read("out/run-001.html"), page);
  EXPECT_NE(page.find("</html>"), std::string::npos);
  // Its steps, coefficients, candidates, best subsets, picture, page and
  // the contents.
  EXPECT_NE(run.out().find("Results: 7 files of run-002 not written (disk full)."),
            std::string::npos)
      << run.out();
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("out"))) {
    EXPECT_EQ(entry.path().filename().string().find(".regstep-"), std::string::npos)
        << entry.path();
  }
}

// The hrefs of a page, in order.
std::vector<std::string> Links(const std::string& html) {
  std::vector<std::string> links;
  const std::string open = "href=\"";
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
    at += open.size();
    links.push_back(html.substr(at, html.find('"', at) - at));
  }
  return links;
}

// A session of three runs: each run's page is written once, when the run
// ends, and never again (the same file, the same bytes, after the runs that
// follow); index.html lists every run in order, each row linking to the
// run's own page and files, all of them beside it.
TEST(ResultsPages, ARunsPageIsWrittenOnceAndTheContentsListEveryRun) {
  TempDir dir;
  test::PrepareFolder(dir, kRunData);
  Started run(dir.path(), {REGSTEP_BINARY, "--results", "out"});
  run.send("12ynnn12\r1 2\r");
  ASSERT_TRUE(Started::WaitFor([&] { return dir.exists("out/index.html"); })) << run.out();
  ASSERT_TRUE(run.waitForOutput("Enter:")) << run.out();
  const std::string page = dir.read("out/run-001.html");
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("out/run-001.html").c_str(), &before), 0);
  run.send("2\r2\r3\r");  // the repeat with FIN = FOUT = 0, twice
  run.closeKeys();
  ASSERT_EQ(run.waitForExit(), 0) << run.out();
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("out/run-001.html").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(dir.read("out/run-001.html"), page);
  EXPECT_NE(page.find("<a href=\"index.html\">"), std::string::npos);

  const std::string index = dir.read("out/index.html");
  EXPECT_EQ(index.find("<section"), std::string::npos) << "no run's section in the contents";
  std::vector<std::string> rows;
  for (size_t at = index.find("<tr><td>"); at != std::string::npos;
       at = index.find("<tr><td>", at + 1)) {
    rows.push_back(index.substr(at, index.find("</tr>", at) - at));
  }
  ASSERT_EQ(rows.size(), 3u) << index;
  for (int number = 1; number <= 3; ++number) {
    const std::string& row = rows[static_cast<size_t>(number - 1)];
    const std::string stem = "run-00" + std::to_string(number);
    SCOPED_TRACE(stem);
    EXPECT_EQ(
        row.find("<tr><td><a href=\"" + stem + ".html\">" + std::to_string(number) + "</a></td>"),
        0u)
        << row;
    const std::vector<std::string> links = Links(row);
    EXPECT_EQ(links, (std::vector<std::string>{stem + ".html", stem + "-steps.csv",
                                               stem + "-coefficients.csv", stem + "-candidates.csv",
                                               stem + "-subsets.csv", stem + ".svg"}));
    for (const std::string& link : links) EXPECT_TRUE(dir.exists("out/" + link)) << link;
  }
}

}  // namespace
}  // namespace regstep::e2e
