// Text files on Windows: a file whose read-only attribute is set is refused
// with access denied (5) by a plain rewrite and by a replacement alike, and
// keeps its bytes; taking the attribute away makes both work again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/runtime_error.hpp"
#include "files/text_file.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

int CodeOf(void (TextFile::*open)(), TextFile& file) {
  try {
    (file.*open)();
  } catch (const RuntimeError& error) {
    return error.code();
  }
  return 0;
}

TEST(WindowsTextFile, AReadOnlyFileIsAccessDeniedAndKeepsItsBytes) {
  test::TempDir dir;
  dir.write("spare.dat", "old\r\n");
  fs::permissions(dir.file("spare.dat"), kWrite, fs::perm_options::remove);
  TextFile file(dir.file("spare.dat"));
  EXPECT_EQ(CodeOf(&TextFile::openReplace, file), kAccessDenied);
  EXPECT_EQ(CodeOf(&TextFile::openWrite, file), kAccessDenied);
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");

  fs::permissions(dir.file("spare.dat"), kWrite, fs::perm_options::add);
  file.openReplace();
  file.writeLine("new");
  file.commit();
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
}

}  // namespace
}  // namespace regstep
