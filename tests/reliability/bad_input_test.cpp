// Every kind of bad input a user can give, one session each: the run-time
// error it ends with, its report line, and a folder that is otherwise exactly
// as it was. Left out of the comparison, as the program writes them by
// design: work.fil, which every job start creates empty and a correction
// fills, and loads.dat in a run whose data pass began, which rewrites it.
// (LPT1 does not arise: the in-process printer is memory.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep::test {
namespace {

const std::string kSpare = Crlf({"1 2", "2 4.1", "3 5.9", "4 8.2", "-2 0"});
const std::string kOneModel = Crlf({"   1", "Line", "   0    2    2    2    0   4.200   4.000",
                                    "   1   2   1   0", "   1   1   2   0"});
// Regression on the preset file, no printing, no zero sets, no residuals;
// the same with the table of residuals asked for.
const std::string kPresetJob = "12ynnn";
const std::string kPresetJobWithResiduals = "12ynny";
// Simple regression: 2 values a record, Y at 1, X at 2.
const std::string kSimpleModel =
    "1"
    "2\r"
    "1 2\r";

// 499 good records, then one whose second value is malformed, then more.
std::string FileBadAtRecord500() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 499; ++i) lines.push_back(std::to_string(i) + " " + std::to_string(2 * i));
  lines.push_back("500 1O00");
  lines.push_back("501 1002");
  lines.push_back("-2 0");
  return Crlf(lines);
}

// Every file of the folder and its bytes, work.fil (and loads.dat when
// asked) aside.
std::map<std::string, std::string> Snapshot(const TempDir& dir, bool withLoads) {
  std::map<std::string, std::string> files;
  for (const std::string& name : dir.list()) {
    if (name == "work.fil" || (name == "loads.dat" && !withLoads)) continue;
    if (std::filesystem::is_directory(dir.file(name))) {
      files[name] = "<folder>";
    } else if (::access(dir.file(name).c_str(), R_OK) == 0) {
      files[name] = dir.read(name);
    } else {
      files[name] = "<unreadable>";
    }
  }
  return files;
}

struct BadInput {
  const char* what;
  std::function<void(const TempDir&)> lay;  // after the ready folder is laid
  std::string keys;
  int status;                                          // the run-time error expected
  const char* naming;                                  // a text the report line must hold, or ""
  std::function<std::unique_ptr<FileFaults>()> fault;  // an injected failure, or none
  bool passRewritesLoads = false;                      // the data pass began: loads.dat is its own
};

std::unique_ptr<FileFaults> FailFirst(FileOperation operation, const char* file, int code) {
  return std::make_unique<FileFaults>(1, code, file, &operation);
}

std::vector<BadInput> BadInputs() {
  auto none = [](const TempDir&) {};
  auto remove = [](const char* name) {
    return [name](const TempDir& dir) { std::filesystem::remove(dir.file(name)); };
  };
  auto withModels = [](const TempDir& dir) { dir.write("model.dat", kOneModel); };
  const bool modesIgnored = !NoPermissionTestReason().empty();
  return {
      {"korval.cfg missing", remove("korval.cfg"), "4", 2, "korval.cfg", nullptr},
      {"korval.cfg of 329 bytes",
       [](const TempDir& dir) { dir.write("korval.cfg", ConfigBytes().substr(0, 329)); }, "4", 100,
       "korval.cfg", nullptr},
      {"spare.dat missing at a regression job", remove("spare.dat"), "1", 2, "spare.dat", nullptr},
      {"spare.dat missing at a correction job", remove("spare.dat"), "2", 2, "spare.dat", nullptr},
      {"loads.dat missing", remove("loads.dat"), "2", 2, "loads.dat", nullptr},
      {"model.dat missing at the choice of a stored model", remove("model.dat"), kPresetJob + "43",
       2, "model.dat", nullptr},
      {"model.dat unreadable at the store of a designed model", none,
       kPresetJob + "41Line\rn2\r2\r0\r0\r1\r0\r1\r0\ry", 5, "model.dat",
       [] { return FailFirst(FileOperation::kOpen, "model.dat", kAccessDenied); }},
      {"a word for the counts of a keyboard entry", none,
       "11nnn"
       "two 2\r",
       106, "two", nullptr},
      {"a word for a value of a keyboard entry", none,
       "11nnn"
       "2 2\r"
       "1 x\r",
       106, "x", nullptr},
      {"a word for the record number of a correction", none,
       "22nn"
       "one 2\r",
       106, "one", nullptr},
      {"a word for a value of a correction", none,
       "22nn"
       "2 2\r"
       "7 eight\r",
       106, "eight", nullptr},
      {"a word for the record length of a model", none,
       kPresetJob + "1"
                    "two\r",
       106, "two", nullptr},
      {"a word for the number of a stored model", withModels,
       kPresetJob + "43"
                    "first\r",
       106, "first", nullptr},
      {"a word for the choice at the end of a run", none, kPresetJob + kSimpleModel + "more\r", 106,
       "more", nullptr, true},
      {"a comma as the decimal sign", none,
       "11nnn"
       "2 1\r"
       "1,5 2\r",
       106, "1,5", nullptr},
      {"40000 for the counts of a keyboard entry", none,
       "11nnn"
       "40000 2\r",
       106, "40000", nullptr},
      {"40000 for the record number of a correction", none,
       "22nn"
       "40000 2\r",
       106, "40000", nullptr},
      {"a folder as the data file",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.file("sub")); },
       "12n"
       "sub\r",
       5, "sub", nullptr},
      {"a data file named that does not exist", none,
       "12n"
       "nothing.dat\r",
       2, "nothing.dat", nullptr},
      {"a malformed value in record 500",
       [](const TempDir& dir) { dir.write("spare.dat", FileBadAtRecord500()); },
       kPresetJob + kSimpleModel, 106, "1O00", nullptr, true},
      // Root reads a file of mode 000 all the same (and Windows takes no
      // notice of the mode); the refusal of the host is then injected instead.
      {"an unreadable spare.dat",
       [modesIgnored](const TempDir& dir) {
         if (!modesIgnored) {
           ::chmod(dir.file("spare.dat").c_str(), 0);
         }
       },
       "21", 5, "spare.dat",
       modesIgnored ? std::function<std::unique_ptr<FileFaults>()>([] {
         return FailFirst(FileOperation::kOpen, "spare.dat", kAccessDenied);
       })
                    : nullptr},
      {"a full disk for loads.dat", none, kPresetJobWithResiduals + kSimpleModel, 101, "loads.dat",
       [] { return FailFirst(FileOperation::kWrite, "loads.dat", kDiskWriteError); }},
  };
}

TEST(BadInput, EachEndsWithItsErrorAndChangesNothingOnDisk) {
  for (const BadInput& bad : BadInputs()) {
    SCOPED_TRACE(bad.what);
    TempDir dir;
    PrepareFolder(dir, kSpare);
    bad.lay(dir);
    const bool withLoads = !bad.passRewritesLoads;
    const std::map<std::string, std::string> before = Snapshot(dir, withLoads);
    SessionResult result;
    {
      std::unique_ptr<FileFaults> fault = bad.fault ? bad.fault() : nullptr;
      result = RunSession(dir, bad.keys);
      if (fault) {
        EXPECT_TRUE(fault->fired()) << "the injected failure was never met";
      }
    }
    EXPECT_EQ(bad.status, result.status) << result.transcript();
    const std::string line = "Runtime error " + std::to_string(bad.status) + " at ";
    const std::string transcript = result.transcript();
    const size_t at = transcript.find(line);
    ASSERT_NE(std::string::npos, at) << transcript;
    const std::string reportLine = transcript.substr(at, transcript.find('\r', at) - at);
    EXPECT_NE(std::string::npos, reportLine.find(bad.naming)) << reportLine;
    EXPECT_EQ('.', reportLine.back()) << reportLine;
    const std::map<std::string, std::string> after = Snapshot(dir, withLoads);
    for (const auto& [name, bytes] : after) {
      EXPECT_TRUE(before.count(name) != 0 && before.at(name) == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(1u, after.count(name)) << name << " lost";
  }
}

}  // namespace
}  // namespace regstep::test
