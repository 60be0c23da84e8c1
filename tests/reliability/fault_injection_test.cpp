// The files that hold the user's data (spare.dat, model.dat, korval.cfg)
// under failures: every file operation of a correction, a keyboard entry, a
// store of a model and a save of the configuration made to fail in turn, and
// the real program killed at random moments of the same four operations.
// Each time the file is byte for byte the old one or the complete new one.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/runtime_error.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep::test {
namespace {

// One operation that replaces a file the user owns: how the folder is laid,
// the keys that do it, the file, and its content before and after, worked
// out by hand from the record layouts.
struct Replacement {
  std::string name;
  std::string target;
  std::string keys;
  std::string oldContent;
  std::string newContent;
  std::string spareDat;  // the observations the folder holds
};

// The content of a file that is not there, before or after.
const std::string kNoFile = "(no file)";

std::string ContentOf(const TempDir& dir, const std::string& name) {
  return dir.exists(name) ? dir.read(name) : kNoFile;
}

const std::string kOldSpare = Crlf({"1 2", "3 4", "-2 0"});
const std::string kRunSpare = Crlf({"1 2.1", "2 3.9", "3 6.2", "4 7.8", "5 10.1", "-2 0"});
const std::string kOldModels = Crlf({"   1", "Old", "   0    2    2    2    0   4.200   4.000",
                                     "   1   2   1   0", "   1   1   2   0"});

std::vector<Replacement> Replacements() {
  return {
      // Main menu 2, correct one record: record 2 of 2 values becomes 7.5 8;
      // record 1 keeps its line as it stands.
      {"correction", "spare.dat",
       "22nn"
       "2 2\r"
       "7.5 8\r"
       "4",
       kOldSpare,
       Crlf({"1 2", "              7.5000              8.0000",
             "             -2.0000              0.0000"}),
       kOldSpare},
      // Main menu 1, keyboard input: 2 values a line, 2 lines; then End of Job.
      {"keyboard entry", "spare.dat",
       "11nnn"
       "2 2\r"
       "1.5 2\r"
       "3 4\r"
       "5",
       kOldSpare,
       Crlf({"              1.5000              2.0000", "              3.0000              4.0000",
             "-2.0E+00 0.0E+00 0.0E+00"}),
       kOldSpare},
      // Own design, y at position 1 on x at position 2, stored (Y); the run
      // follows and the job ends at the end-of-run question.
      {"store of a model", "model.dat",
       "12ynnn"
       "41Norris line\rn2\r2\r0\r0\r1\r0\r1\r0\ry"
       "3\r",
       kOldModels,
       Crlf({"   2", "Old", "   0    2    2    2    0   4.200   4.000", "   1   2   1   0",
             "   1   1   2   0", "Norris line", "   0    2    2    2    0   4.200   4.000",
             "   1   1   2   0", "   1   2   1   0"}),
       kRunSpare},
      // The same store with no model.dat yet: a new one holds the model.
      {"store into a new model file", "model.dat",
       "12ynnn"
       "41Norris line\rn2\r2\r0\r0\r1\r0\r1\r0\ry"
       "3\r",
       kNoFile,
       Crlf({"   1", "Norris line", "   0    2    2    2    0   4.200   4.000", "   1   1   2   0",
             "   1   2   1   0"}),
       kRunSpare},
      // Main menu 3: monochrome, data path "data\" typed, work path kept.
      {"save of the configuration", "korval.cfg",
       "3m"
       "data\\\r"
       "\r"
       "4",
       ConfigBytes(), ConfigBytes("data\\"), kOldSpare},
  };
}

void Lay(const TempDir& dir, const Replacement& r) {
  PrepareFolder(dir, r.spareDat);
  dir.write("model.dat", r.target == "model.dat" ? r.oldContent : Crlf({"   0"}));
  if (r.oldContent == kNoFile) std::filesystem::remove(dir.file(r.target));
  if (r.target == "korval.cfg") dir.write("korval.cfg", r.oldContent);
}

// The names the folder may hold after a run in-process: the four files laid
// and work.fil, which every job start creates.
const std::set<std::string> kAllowedNames = {"korval.cfg", "loads.dat", "model.dat", "spare.dat",
                                             "work.fil"};

// A name the folder may hold after the run of r: one of kAllowedNames, or
// the copy a keyboard entry keeps of the spare.dat it replaces, which then
// holds the old file whole.
bool AllowedAfter(const TempDir& dir, const std::string& name, const Replacement& r) {
  if (kAllowedNames.count(name) != 0) return true;
  return name == "spare.dat.bak" && dir.read(name) == r.spareDat;
}

// The host's failures tried (a full disk, a device fault), and the run-time
// error each must end with.
struct HostFailure {
  int injected;
  int code;
};
const HostFailure kHostFailures[] = {{kDiskWriteError, 101}, {kGeneralFailure, 162}};

TEST(FaultInjection, EveryFailingFileOperationLeavesTheOldFileOrTheNew) {
  for (const Replacement& r : Replacements()) {
    SCOPED_TRACE(r.name);
    {
      // Without faults the operation gives the new file: the keys are right.
      TempDir dir;
      Lay(dir, r);
      const SessionResult clean = RunSession(dir, r.keys);
      ASSERT_EQ(0, clean.status) << clean.transcript();
      ASSERT_EQ(r.newContent, dir.read(r.target));
    }
    for (const HostFailure& failure : kHostFailures) {
      SCOPED_TRACE("error " + std::to_string(failure.injected));
      long trials = 0, harmless = 0;
      std::set<std::string> quietCloses;
      std::map<std::string, int> failedOperations;
      for (long n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "the faults never stop firing";
        TempDir dir;
        Lay(dir, r);
        SessionResult result;
        bool fired = false;
        FileOperation firedOn = FileOperation::kOpen;
        std::string firedPath;
        {
          FileFaults faults(n, failure.injected);
          result = RunSession(dir, r.keys);
          fired = faults.fired();
          firedOn = faults.firedOn();
          firedPath = faults.firedPath();
        }
        if (!fired) break;
        ++trials;
        ++failedOperations[FileOperationName(firedOn)];
        SCOPED_TRACE("operation " + std::to_string(n) + ", a " + FileOperationName(firedOn));

        const std::string after = ContentOf(dir, r.target);
        EXPECT_TRUE(after == r.oldContent || after == r.newContent) << after;
        for (const std::string& name : dir.list()) EXPECT_TRUE(AllowedAfter(dir, name, r)) << name;
        if (result.status == 0) {
          // Only the close of a file that was read may fail unreported: nothing
          // is lost by it, and the operation completes.
          EXPECT_EQ(FileOperation::kClose, firedOn);
          EXPECT_EQ(r.newContent, after);
          ++harmless;
          quietCloses.insert(firedPath);
        } else {
          const std::string line = "Runtime error " + std::to_string(failure.code) + " at ";
          EXPECT_EQ(failure.code, result.status) << result.transcript();
          EXPECT_NE(std::string::npos, result.transcript().find(line)) << result.transcript();
        }
      }
      EXPECT_GT(trials, 3);
      std::string summary;
      for (const auto& [operation, count] : failedOperations)
        summary += " " + operation + " " + std::to_string(count);
      std::cout << "[ faults   ] " << r.name << ", error " << failure.injected << ": " << trials
                << " trials;" << summary << "; " << harmless << " closes unreported:";
      for (const std::string& name : quietCloses) std::cout << " " << name;
      std::cout << "\n";
    }
  }
}

// The sync of the replacement comes before its rename: when it fails, the
// run ends with the failure and the target is still the old file (or still
// missing), with no temporary left beside it. A replacement that skipped the
// sync would let this fault never fire; one that synced after the rename
// would leave the new file.
TEST(FaultInjection, AFailedSyncOfAReplacementLeavesTheOldFile) {
  const FileOperation sync = FileOperation::kSync;
  for (const Replacement& r : Replacements()) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    Lay(dir, r);
    SessionResult result;
    bool fired = false;
    {
      FileFaults faults(1, kGeneralFailure, r.target, &sync);
      result = RunSession(dir, r.keys);
      fired = faults.fired();
    }
    ASSERT_TRUE(fired) << "no sync of " << r.target;
    EXPECT_EQ(162, result.status) << result.transcript();
    EXPECT_EQ(r.oldContent, ContentOf(dir, r.target));
    for (const std::string& name : dir.list()) EXPECT_TRUE(AllowedAfter(dir, name, r)) << name;
  }
}

#ifndef _WIN32
// The built program, run in dir with keys on its standard input and its
// output discarded; sent signalNumber after delay (or left to finish when
// delay is negative). Returns the wait status.
int RunBinary(const TempDir& dir, const std::string& keys, std::chrono::microseconds delay,
              int signalNumber = SIGKILL) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[0], 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::execl(REGSTEP_BINARY, REGSTEP_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[0]);
  // The keys fit the pipe's buffer, so the write never waits for the child;
  // a child that has already gone makes it fail (EPIPE) rather than raise
  // SIGPIPE in the test.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  const ssize_t written = ::write(pipeFds[1], keys.data(), keys.size());
  ::close(pipeFds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  if (written != static_cast<ssize_t>(keys.size())) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    ::kill(child, signalNumber);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// The signals a run is ended by: SIGKILL leaves no chance to clean up, the
// catchable ones remove the temporary being written before the end.
struct Ending {
  int signalNumber;
  const char* name;
  int runs;  // per operation
};

// A temporary's name: "<target>.regstep-<pid>.tmp".
bool IsTemporaryOf(const std::string& name, const std::string& target) {
  const std::string mark = target + ".regstep-";
  return name.rfind(mark, 0) == 0 && name.size() > mark.size() + 4 &&
         name.compare(name.size() - 4, 4, ".tmp") == 0;
}

TEST(FaultInjection, KilledAtRandomMomentsTheFileIsTheOldOrTheNew) {
  if (::access(REGSTEP_BINARY, X_OK) != 0) GTEST_SKIP() << "no built program at " << REGSTEP_BINARY;
    // Under the address sanitizer every start of the program costs a tenth of
    // a second, so fewer kills keep the test short there.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kKillsPerOperation = 20;
  constexpr int kSignalsPerOperation = 3;
#else
  constexpr int kKillsPerOperation = 50;
  constexpr int kSignalsPerOperation = 6;
#endif
  const Ending kEndings[] = {{SIGKILL, "SIGKILL", kKillsPerOperation},
                             {SIGINT, "SIGINT", kSignalsPerOperation},
                             {SIGTERM, "SIGTERM", kSignalsPerOperation},
                             {SIGHUP, "SIGHUP", kSignalsPerOperation},
                             {SIGQUIT, "SIGQUIT", kSignalsPerOperation}};
  std::mt19937 random(20240611);
  for (const Replacement& r : Replacements()) {
    SCOPED_TRACE(r.name);
    // Clean runs show that the keys work on the real program and how long
    // the operation takes (the quickest of three, so that a cold start does
    // not stretch it); the kills are spread over one and a half times that.
    auto took = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
      TempDir cleanDir;
      Lay(cleanDir, r);
      const auto start = std::chrono::steady_clock::now();
      const int cleanStatus = RunBinary(cleanDir, r.keys, std::chrono::microseconds(-1));
      took = std::min(took, std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start));
      ASSERT_TRUE(WIFEXITED(cleanStatus) && WEXITSTATUS(cleanStatus) == 0) << cleanStatus;
      ASSERT_EQ(r.newContent, ContentOf(cleanDir, r.target));
    }
    std::uniform_int_distribution<long> moment(0, took.count() * 3 / 2 + 1);

    for (const Ending& ending : kEndings) {
      SCOPED_TRACE(ending.name);
      int killed = 0, oldKept = 0, newWhole = 0, leftovers = 0;
      for (int trial = 0; trial < ending.runs; ++trial) {
        TempDir dir;
        Lay(dir, r);
        const int status =
            RunBinary(dir, r.keys, std::chrono::microseconds(moment(random)), ending.signalNumber);
        if (WIFSIGNALED(status)) ++killed;
        const std::string after = ContentOf(dir, r.target);
        EXPECT_TRUE(after == r.oldContent || after == r.newContent) << "trial " << trial;
        oldKept += after == r.oldContent;
        newWhole += after == r.newContent;
        // A kill leaves no chance to clean up: a temporary beside the target
        // may stay, but never under the target's name, and nothing else. A
        // catchable signal leaves none.
        for (const std::string& name : dir.list()) {
          if (AllowedAfter(dir, name, r) || name == "LPT1") continue;
          EXPECT_TRUE(IsTemporaryOf(name, r.target) || IsTemporaryOf(name, r.target + ".bak"))
              << name;
          EXPECT_EQ(SIGKILL, ending.signalNumber) << name << " left by a caught signal";
          ++leftovers;
        }
        // The next start removes a dead writer's temporary and keeps the
        // file as the ended run left it.
        const int restart = RunBinary(dir, "4", std::chrono::microseconds(-1));
        EXPECT_TRUE(WIFEXITED(restart)) << restart;
        EXPECT_EQ(after, ContentOf(dir, r.target)) << "trial " << trial;
        for (const std::string& name : dir.list()) {
          EXPECT_FALSE(IsTemporaryOf(name, r.target)) << name << " outlived a new start";
        }
      }
      std::cout << "[ kills    ] " << r.name << ", " << ending.name << ": " << ending.runs
                << " runs, " << killed << " killed; old file " << oldKept << ", new file "
                << newWhole << ", temporaries left " << leftovers << "\n";
    }
  }
}
#else
TEST(FaultInjection, KilledAtRandomMomentsTheFileIsTheOldOrTheNew) {
  GTEST_SKIP() << "starts and kills the program with fork() and signals (POSIX)";
}
#endif

}  // namespace
}  // namespace regstep::test
