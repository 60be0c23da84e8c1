// The program's folder is handed in: a session given a folder reads and
// writes the files of that folder (and of the data and work folders its
// korval.cfg names, under it), while the process's current directory holds
// other files of the same names, which stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/session.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32

// A folder's regular files, below it too, by their paths in it.
std::map<std::string, std::string> FilesOf(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), dir.path()).generic_string();
    files[name] = dir.read(name);
  }
  return files;
}

const std::string kOldSpare = Crlf({"1 2", "3 4", "-2 0"});
const std::string kRunSpare = Crlf({"1 2.1", "2 3.9", "3 6.2", "4 7.8", "5 10.1", "-2 0"});
const std::string kOldModels = Crlf({"   1", "Old", "   0    2    2    2    0   4.200   4.000",
                                     "   1   2   1   0", "   1   1   2   0"});
// Own design, y at position 1 on x at position 2, stored (Y); the run
// follows and the job ends at the end-of-run question.
const std::string kStoredDesign = "41Norris line\rn2\r2\r0\r0\r1\r0\r1\r0\ry3\r";

struct FolderCase {
  std::string name;
  std::function<void(const TempDir&)> lay;  // beside korval.cfg, spare.dat, ...
  std::string keys;
  // Files of the folder the session writes whose figures other tests check
  // (the work file, loads.dat of a run): here only their being there is.
  std::vector<std::string> unchecked;
  // The other files it writes, with their contents worked out by hand from
  // the record layouts.
  std::map<std::string, std::string> written;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<FolderCase> FolderCases() {
  const auto inDataAndWorkFolders = [](const TempDir& dir) {
    dir.write("korval.cfg", ConfigBytes("sub\\", "wk\\"));
    fs::create_directory(dir.file("sub"));
    fs::create_directory(dir.file("wk"));
    dir.write("sub/spare.dat", kOldSpare);
    dir.write("sub/loads.dat", "");
    dir.write("sub/model.dat", Crlf({"   0"}));
  };
  return {
      // Main menu 3: monochrome, data path "data\" typed, work path kept.
      {"Configuration",
       [](const TempDir&) {},
       "3mdata\\\r\r4",
       {},
       {{"korval.cfg", ConfigBytes("data\\")}}},
      // Main menu 2, correct one record: record 2 of 2 values becomes 7.5 8.
      {"Correction",
       [](const TempDir&) {},
       "22nn2 2\r7.5 8\r4",
       {"work.fil"},
       {{"spare.dat", Crlf({"1 2", "              7.5000              8.0000",
                            "             -2.0000              0.0000"})}}},
      // Keyboard input into the configured data folder: 2 values a line, 2
      // lines; then End of Job. work.fil is made in the work folder.
      {"EntryInDataFolder",
       inDataAndWorkFolders,
       "11nnn2 2\r1.5 2\r3 4\r5",
       {"wk/work.fil"},
       {{"sub/spare.dat",
         Crlf({"              1.5000              2.0000",
               "              3.0000              4.0000", "-2.0E+00 0.0E+00 0.0E+00"})},
        {"sub/spare.dat.bak", kOldSpare}}},
      // A data file named by a relative path, a design stored and run.
      {"TypedFileAndStore",
       [](const TempDir& dir) {
         dir.write("obs.dat", kRunSpare);
         dir.write("model.dat", kOldModels);
       },
       "12nobs.dat\rnnn" + kStoredDesign,
       {"work.fil", "loads.dat"},
       {{"model.dat",
         Crlf({"   2", "Old", "   0    2    2    2    0   4.200   4.000", "   1   2   1   0",
               "   1   1   2   0", "Norris line", "   0    2    2    2    0   4.200   4.000",
               "   1   1   2   0", "   1   2   1   0"})}}},
  };
}

class ProgramFolderSession : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolderSession, ReadsAndWritesOnlyTheGivenFolder) {
  const FolderCase& c = GetParam();
  const std::string dead = ".regstep-" + std::to_string(DeadProcessId()) + "-0123456789abcdef.tmp";
  // The current directory of the run: the same names, other contents, and
  // a korval.cfg whose folders do not exist; a dead writer's temporary.
  TempDir here;
  PrepareFolder(here, Crlf({"9 9", "-2 0"}));
  here.write("korval.cfg", ConfigBytes("nowhere\\", "nowhere\\", 2, 1, 3));
  here.write("korval.cfg" + dead, "left by a dead writer");
  here.write("obs.dat", Crlf({"-2 0"}));
  const auto hereBefore = FilesOf(here);

  TempDir folder;
  PrepareFolder(folder, kOldSpare);
  folder.write("korval.cfg" + dead, "left by a dead writer");
  c.lay(folder);
  std::map<std::string, std::string> expected = FilesOf(folder);
  expected.erase("korval.cfg" + dead);
  for (const auto& [name, content] : c.written) expected[name] = content;

  const int status =
      StatusOfChildIn(here.path(), [&] { return RunSession(folder, c.keys).status; });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FilesOf(here), hereBefore);
  std::map<std::string, std::string> after = FilesOf(folder);
  for (const std::string& name : c.unchecked) {
    EXPECT_EQ(after.erase(name), 1u) << name << " is not there";
    expected.erase(name);
  }
  EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Sessions, ProgramFolderSession, ::testing::ValuesIn(FolderCases()),
                         [](const auto& info) { return info.param.name; });
#else
TEST(ProgramFolderSession, ReadsAndWritesOnlyTheGivenFolder) {
  GTEST_SKIP() << "the session runs in a child process made with fork() (POSIX)";
}
#endif

}  // namespace
}  // namespace regstep::test
