// Text files on Windows: a file whose read-only attribute is set is refused
// with access denied (5) by a plain rewrite and by a replacement alike, and
// keeps its bytes; taking the attribute away makes both work again. The
// program's own files and the temporaries' sweep by the host's own calls:
// hard links, exclusive creation, a writer's share mode as its lock.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/runtime_error.hpp"
#include "files/file_host.hpp"
#include "files/temporaries.hpp"
#include "files/text_file.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

int CodeOf(const std::function<void()>& open) {
  try {
    open();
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
  EXPECT_EQ(CodeOf([&] { file.openReplace(); }), kAccessDenied);
  EXPECT_EQ(CodeOf([&] { file.openWrite(); }), kAccessDenied);
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");

  fs::permissions(dir.file("spare.dat"), kWrite, fs::perm_options::add);
  file.openReplace();
  file.writeLine("new");
  file.commit();
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
}

std::string WhereOf(const std::function<void()>& open) {
  try {
    open();
  } catch (const RuntimeError& error) {
    return error.where();
  }
  return {};
}

// A file of two names is neither emptied as a file of the program's own
// nor replaced; both names keep their bytes.
TEST(WindowsTextFile, AHardLinkedFileIsNeitherEmptiedNorReplaced) {
  test::TempDir dir;
  dir.write("precious", "keep\r\n");
  ASSERT_TRUE(CreateHardLinkW(fs::path(dir.file("work.fil")).wstring().c_str(),
                              fs::path(dir.file("precious")).wstring().c_str(), nullptr));
  TextFile file(dir.file("work.fil"));
  EXPECT_EQ(WhereOf([&] { file.openWrite(); }),
            "open " + dir.file("work.fil") + " (a file of 2 names)");
  EXPECT_EQ(WhereOf([&] { file.openReplace(); }),
            "open " + dir.file("work.fil") + " (a file of 2 names)");
  EXPECT_EQ(dir.read("precious"), "keep\r\n");
  EXPECT_EQ(dir.read("work.fil"), "keep\r\n");
}

// A file made new (--init's) is never made over a name that is there.
TEST(WindowsTextFile, ACreatedFileRefusesANameThatIsThere) {
  test::TempDir dir;
  dir.write("spare.dat", "old\r\n");
  TextFile file(dir.file("spare.dat"));
  EXPECT_EQ(WhereOf([&] { file.openCreate(); }), "open " + dir.file("spare.dat") + " (exists)");
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
}

// A temporary open in a writer is never swept (its share mode is the
// writer's lock); once let go, it is a leftover and goes.
TEST(WindowsTextFile, TheSweepLeavesAnOpenTemporaryAndRemovesALeftover) {
  test::TempDir dir;
  const std::string leftover = "spare.dat.regstep-7-0123456789abcdef.tmp";
  dir.write("notes.regstep-12.tmp", "mine");
  TextFile writer(dir.file("spare.dat"));
  writer.openReplace();
  writer.writeLine("new");
  dir.write(leftover, "half");
  const std::vector<std::string> during = dir.list();
  ASSERT_EQ(during.size(), 3u);
  // The live one, written by this process but not noted as its own, is
  // held by its share mode alone.
  const std::string live = during[1] == leftover ? during[2] : during[1];
  file_host::ForgetTemporary(dir.file(live));
  EXPECT_FALSE(file_host::RemoveAbandoned(dir.file(live)));
  EXPECT_TRUE(dir.exists(live));
  RemoveDeadTemporaries(dir.path(), {"spare.dat"});
  EXPECT_FALSE(dir.exists(leftover));
  EXPECT_TRUE(dir.exists("notes.regstep-12.tmp"));
  writer.commit();
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
}

}  // namespace
}  // namespace regstep
