// Text files on Windows: a file whose read-only attribute is set is refused
// with access denied (5) by a plain rewrite and by a replacement alike, and
// keeps its bytes; taking the attribute away makes both work again. The
// program's own files and the temporaries' sweep by the host's own calls:
// hard links, exclusive creation, a writer's share mode as its lock (held
// from the temporary's creation past its rename), the owner of a leftover.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Whether a sweep could have path to itself now (it asks for no sharing).
bool SweepCouldTake(const std::string& path) {
  HANDLE handle = CreateFileW(fs::path(path).wstring().c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

// The writer's handle is closed before the rename: the temporary stays
// held in between, and the renamed file until the writer lets it go.
TEST(WindowsTextFile, ATemporaryIsHeldFromItsCloseToItsRename) {
  test::TempDir dir;
  dir.write("spare.dat", "old\r\n");
  const std::string temp = dir.file("spare.dat.regstep-7-0123456789abcdef.tmp");
  file_host::NoteTemporary(temp);
  int error = 0;
  std::string reason;
  file_host::HostFile* file = file_host::CreateNew(
      temp, file_host::FileStatus{file_host::FileKind::kRegular, 0666u}, error, reason);
  ASSERT_NE(file, nullptr) << reason;
  ASSERT_EQ(file_host::Write(file, "new\r\n", 5), 0);
  ASSERT_EQ(file_host::Close(file), 0);
  EXPECT_FALSE(SweepCouldTake(temp));
  ASSERT_EQ(file_host::Replace(temp, dir.file("spare.dat")), 0);
  EXPECT_FALSE(SweepCouldTake(dir.file("spare.dat")));
  file_host::ForgetTemporary(temp);
  EXPECT_TRUE(SweepCouldTake(dir.file("spare.dat")));
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
  EXPECT_FALSE(fs::exists(temp));
}

// A temporary dropped unfinished goes, although it is still held.
TEST(WindowsTextFile, AHeldTemporaryDroppedUnfinishedGoes) {
  test::TempDir dir;
  dir.write("spare.dat", "old\r\n");
  {
    TextFile writer(dir.file("spare.dat"));
    writer.openReplace();
    writer.writeLine("half");
  }
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
}

// Another user's file of a temporary's name is never swept, although no
// one holds it. The test gives it another owner (the local system
// account); where the system lets no one do that, or keeps no owner, the
// test cannot be made.
TEST(WindowsTextFile, TheSweepLeavesALeftoverOfAnotherUser) {
  test::TempDir dir;
  const std::string theirs = "spare.dat.regstep-7-0123456789abcdef.tmp";
  const std::string mine = "spare.dat.regstep-8-0123456789abcdef.tmp";
  dir.write(theirs, "half");
  dir.write(mine, "half");
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID system = nullptr;
  ASSERT_TRUE(
      AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system));
  const std::wstring path = fs::path(dir.file(theirs)).wstring();
  SECURITY_DESCRIPTOR given{};
  InitializeSecurityDescriptor(&given, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorOwner(&given, system, FALSE);
  const bool set = SetFileSecurityW(path.c_str(), OWNER_SECURITY_INFORMATION, &given) != 0;
  const DWORD why = set ? 0 : GetLastError();
  // What the file's owner is now.
  DWORD size = 0;
  GetFileSecurityW(path.c_str(), OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<unsigned char> kept(size == 0 ? 1 : size);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  const bool moved = set &&
                     GetFileSecurityW(path.c_str(), OWNER_SECURITY_INFORMATION, kept.data(),
                                      static_cast<DWORD>(kept.size()), &size) &&
                     GetSecurityDescriptorOwner(kept.data(), &owner, &defaulted) &&
                     owner != nullptr && EqualSid(owner, system);
  FreeSid(system);
  if (!set) {
    GTEST_SKIP() << "this system lets no file be given to another owner (Windows error " << why
                 << ")";
  }
  if (!moved) GTEST_SKIP() << "this system keeps no owner given to a file (as under Wine)";
  RemoveDeadTemporaries(dir.path(), {"spare.dat"});
  EXPECT_TRUE(dir.exists(theirs));
  EXPECT_FALSE(dir.exists(mine));
}

}  // namespace
}  // namespace regstep
