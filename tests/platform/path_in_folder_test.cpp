// A path taken from a folder other than the current directory, by the
// rules of each host: absolute paths stand, relative ones go under the
// folder, and an empty folder leaves every path as it is.
#include "platform/terminal/path_in_folder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace regstep {
namespace {

struct Case {
  const char* folder;
  const char* path;
  const char* expected;
};

TEST(PathInFolder, PosixRules) {
  const Case cases[] = {
      {"", "spare.dat", "spare.dat"},
      {"", "data/spare.dat", "data/spare.dat"},
      {"", "/etc/x", "/etc/x"},
      {"", "", ""},
      {"/w", "spare.dat", "/w/spare.dat"},
      {"/w/", "spare.dat", "/w/spare.dat"},
      {"/w", "data/spare.dat", "/w/data/spare.dat"},
      {"/w", "../spare.dat", "/w/../spare.dat"},
      {"/w", "/data/spare.dat", "/data/spare.dat"},
      {"rel", "spare.dat", "rel/spare.dat"},
      {"/", "spare.dat", "/spare.dat"},
      {"/w", "", ""},
      {"/w", "C:/data", "/w/C:/data"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosixPathInFolder(c.folder, c.path), c.expected) << c.folder << " + " << c.path;
  }
}

TEST(PathInFolder, WindowsRules) {
  const Case cases[] = {
      {"", "spare.dat", "spare.dat"},
      {"", "/data/spare.dat", "/data/spare.dat"},
      {"C:/w", "spare.dat", "C:/w/spare.dat"},
      {"C:/w/", "data/spare.dat", "C:/w/data/spare.dat"},
      {"C:/w", "D:/data/spare.dat", "D:/data/spare.dat"},
      {"C:/w", "D:spare.dat", "D:spare.dat"},
      {"C:/w", "//server/share/spare.dat", "//server/share/spare.dat"},
      {"C:/w", "/data/spare.dat", "C:/data/spare.dat"},
      {"//server/share/w", "/data/spare.dat", "//server/share/data/spare.dat"},
      {"//server/share", "/data/spare.dat", "//server/share/data/spare.dat"},
      {"/w", "/data/spare.dat", "/data/spare.dat"},
      {"C:", "spare.dat", "C:spare.dat"},
      {"C:/", "spare.dat", "C:/spare.dat"},
      {"C:/w", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsPathInFolder(c.folder, c.path), c.expected) << c.folder << " + " << c.path;
  }
}

}  // namespace
}  // namespace regstep
