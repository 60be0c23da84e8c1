// Making a folder with its missing parents, on every host.
#include "files/folders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

namespace fs = std::filesystem;

struct FolderCase {
  const char* name;
  std::vector<std::string> folders, files;  // there before, under the temporary folder
  std::string path;                         // made, under the temporary folder
  int error;                                // 0: the folder is there afterwards
};

const FolderCase kFolderCases[] = {
    {"New", {}, {}, "out", 0},
    {"Parents", {}, {}, "a/b/c", 0},
    {"ParentThere", {"a"}, {}, "a/b", 0},
    {"AlreadyThere", {"a/b"}, {}, "a/b", 0},
    {"TrailingSlashes", {}, {}, "a/b//", 0},
    {"FileInTheWay", {}, {"spare.dat"}, "spare.dat/out", kPathNotFound},
    {"FileDeeperInTheWay", {"a"}, {"a/f"}, "a/f/x/y", kPathNotFound},
    {"FileOfThatName", {}, {"out"}, "out", kPathNotFound},
};

class Folders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(Folders, MadeWithTheirParentsOrTheError) {
  const FolderCase& c = GetParam();
  test::TempDir dir;
  for (const std::string& folder : c.folders) fs::create_directories(dir.file(folder));
  for (const std::string& file : c.files) dir.write(file, "data");
  EXPECT_EQ(MakeFolders(dir.file(c.path)), c.error);
  EXPECT_EQ(fs::is_directory(dir.file(c.path)), c.error == 0);
  // A file in the way stays as it was.
  for (const std::string& file : c.files) EXPECT_EQ(dir.read(file), "data");
}

INSTANTIATE_TEST_SUITE_P(Cases, Folders, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep
