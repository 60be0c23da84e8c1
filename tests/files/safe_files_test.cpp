// Opening files the user did not mean as plain files: names with control
// characters, devices, FIFOs, folders and links as targets, owners, hard
// links, the temporaries beside a replaced file and the leftovers of dead
// writers.
#include <gtest/gtest.h>
// FIFOs, sockets, device links, owners and fork() are POSIX things; the
// Windows file host has its own tests.
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "files/temporaries.hpp"
#include "files/text_file.hpp"
#include "job/configuration.hpp"
#include "support/child_process.hpp"
#include "support/error_of.hpp"
#include "support/fifo_maker.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::DeadProcessId;
using test::ErrorOf;
using test::MakeFifo;
using test::TempDir;

// ---- names holding control characters -------------------------------------

struct ControlName {
  std::string name;
  std::string typed;  // as it reaches the program
  std::string shown;  // as the error line shows it
};

// A NUL within the name and at its end, an escape sequence, and every other
// byte below the blank in the middle of a name.
std::vector<ControlName> ControlNames() {
  std::vector<ControlName> names = {
      {"Nul", std::string("spare.dat\0x", 11), "spare.dat?x"},
      {"TrailingNul", std::string("spare.dat\0", 10), "spare.dat?"},
      {"Escape", "\x1b[2Jspare.dat", "?[2Jspare.dat"},
  };
  for (int byte = 1; byte < ' '; ++byte) {
    names.push_back({"Byte" + std::to_string(byte),
                     "spare" + std::string(1, static_cast<char>(byte)) + ".dat", "spare?.dat"});
  }
  return names;
}

class ControlCharacterName : public ::testing::TestWithParam<ControlName> {};

// Nothing is opened, created or emptied: the file that a NUL would cut the
// name down to keeps its bytes, and the folder gets no new name.
TEST_P(ControlCharacterName, IsRefusedBeforeTheHostSeesIt) {
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  const std::string where = "open " + dir.file(GetParam().shown) + " (control character in name)";
  TextFile file(dir.file(GetParam().typed));
  const std::vector<std::function<void()>> opens = {
      [&] { file.openRead(); }, [&] { file.openWrite(); }, [&] { file.openReplace(); }};
  for (const auto& open : opens) {
    const RuntimeError error = ErrorOf(open);
    EXPECT_EQ(error.code(), kPathNotFound);
    EXPECT_EQ(error.where(), where);
    EXPECT_FALSE(file.isOpen());
  }
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
}

INSTANTIATE_TEST_SUITE_P(Names, ControlCharacterName, ::testing::ValuesIn(ControlNames()),
                         [](const auto& info) { return info.param.name; });

// A korval.cfg whose path holds a NUL names korval.cfg in its error; the
// files the path would have reached are never touched.
TEST(ConfigurationPaths, AControlCharacterInAPathIsRefusedNamingTheFile) {
  struct Case {
    std::string dataPath, workPath, where;
  };
  const Case cases[] = {
      {std::string("spare.dat\0", 10), "", "data path in "},
      {"", std::string("korval.cfg\0", 11), "work path in "},
      {"data\\\x07", "", "data path in "},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string bytes = test::ConfigBytes(c.dataPath, c.workPath);
    dir.write("korval.cfg", bytes);
    const RuntimeError error = ErrorOf([&] { LoadConfiguration(ProgramFolder(dir.path())); });
    EXPECT_EQ(error.code(), kPathNotFound);
    EXPECT_EQ(error.where(), c.where + "korval.cfg (control character)");
    EXPECT_EQ(dir.read("korval.cfg"), bytes);
  }
}

// ---- what a replacement may replace ----------------------------------------

struct Node {
  const char* name;
  // Makes path something other than a regular file; false when this host
  // cannot.
  bool (*make)(const std::string& path);
  mode_t kind;   // what lstat must still find after the refusal (S_IFMT)
  int readCode;  // the error of an open for reading (a socket cannot open)
};

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0;
}
bool MakeDeviceLink(const std::string& path) {
  return ::access("/dev/null", F_OK) == 0 && ::symlink("/dev/null", path.c_str()) == 0;
}
bool MakeFifoLink(const std::string& path) {
  return MakeFifo(path + ".fifo") && ::symlink((path + ".fifo").c_str(), path.c_str()) == 0;
}
bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

const Node kNodes[] = {
    {"Fifo", MakeFifo, S_IFIFO, kAccessDenied},
    {"Folder", MakeFolder, S_IFDIR, kAccessDenied},
    {"LinkToDevice", MakeDeviceLink, S_IFLNK, kAccessDenied},
    {"LinkToFifo", MakeFifoLink, S_IFLNK, kAccessDenied},
    {"Socket", MakeSocket, S_IFSOCK, 152},
};

class NotARegularFile : public ::testing::TestWithParam<Node> {};

// Replacing would swap the node (and, through a link, a device of the
// system's) for a regular file; reading would wait for a writer or never
// end. Both are refused at once with access denied, and the node stays.
TEST_P(NotARegularFile, IsNeitherReplacedNorRead) {
  TempDir dir;
  const std::string path = dir.file("spare.dat");
  if (!GetParam().make(path)) GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
  TextFile file(path);
  EXPECT_EQ(ErrorOf([&] { file.openReplace(); }).code(), kAccessDenied);
  EXPECT_EQ(ErrorOf([&] { file.openRead(); }).code(), GetParam().readCode);
  struct stat info {};
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & S_IFMT, GetParam().kind);
  for (const std::string& name : dir.list()) EXPECT_EQ(name.find(".regstep-"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, ::testing::ValuesIn(kNodes),
                         [](const auto& info) { return std::string(info.param.name); });

// A device that never ends (/dev/zero) is no data file: refused at the
// open rather than read for ever.
TEST(NotARegularFile, ADeviceThatNeverEndsIsRefusedAtTheOpen) {
  if (::access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero here";
  TextFile file("/dev/zero");
  const RuntimeError error = ErrorOf([&] { file.openRead(); });
  EXPECT_EQ(error.code(), kAccessDenied);
  EXPECT_EQ(error.where(), "open /dev/zero");
}

// A FIFO with nobody reading it cannot take a written file: the open says so
// at once (drive not ready) instead of waiting for a reader.
TEST(NotARegularFile, AFifoWithoutAReaderFailsAtOnceForWriting) {
  TempDir dir;
  ASSERT_TRUE(MakeFifo(dir.file("loads.dat")));
  TextFile file(dir.file("loads.dat"));
  EXPECT_EQ(ErrorOf([&] { file.openWrite(); }).code(), 152);
}

// Owner and group are kept where the process may give them (root may give
// any); the mode is kept always, set-group-id bit included.
TEST(ReplacementKeeps, TheOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  const std::string path = dir.file("spare.dat");
  dir.write("spare.dat", "old\r\n");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02664), 0);
  TextFile file(path);
  file.openReplace();
  file.writeLine("new");
  file.commit();
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 02664u);
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
}

// A hard-linked file is replaced by the rename all the same, so the new
// file is never torn; the other name keeps the old text.
TEST(ReplacementKeeps, AtomicityOverAHardLink) {
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  ASSERT_EQ(::link(dir.file("spare.dat").c_str(), dir.file("copy.dat").c_str()), 0);
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  file.writeLine("new");
  file.commit();
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
  EXPECT_EQ(dir.read("copy.dat"), "old\r\n");
}

// ---- temporaries --------------------------------------------------------------

// While a replacement is written its temporary is named after the target and
// this process; a failure to make it names the temporary, not the target.
TEST(Temporary, IsNamedAfterTheTargetAndTheWriter) {
  TempDir dir;
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  const std::string temp = "spare.dat.regstep-" + std::to_string(::getpid()) + ".tmp";
  EXPECT_EQ(dir.list(), std::vector<std::string>{temp});
  file.close();
  EXPECT_TRUE(dir.list().empty());
}

TEST(Temporary, AFolderThatCannotTakeItNamesTheTemporaryAndWhy) {
  TempDir dir;
  dir.write("korval.cfg", "old");
  const FileOperation open = FileOperation::kOpen;
  FileFaults faults(1, kAccessDenied, ".tmp", &open);
  TextFile file(dir.file("korval.cfg"));
  const RuntimeError error = ErrorOf([&] { file.openReplace(); });
  const std::string temp = dir.file("korval.cfg.regstep-") + std::to_string(::getpid()) + ".tmp";
  EXPECT_EQ(error.code(), kAccessDenied);
  const std::string full = "create temporary " + temp + " (" + kInjectedReason + ")";
  const std::string line = "Runtime error 5 at " + full + ".";
  // The long folder of a test may not leave room for the whole of it.
  if (line.size() <= 79) {
    EXPECT_EQ(error.where(), full);
  } else {
    EXPECT_NE(error.where().find("temporary " + temp), std::string::npos) << error.where();
  }
  EXPECT_EQ(dir.read("korval.cfg"), "old");
}

// A real folder without write permission (an ordinary user only).
TEST(Temporary, AReadOnlyFolderNamesTheTemporary) {
  const std::string why = test::NoPermissionTestReason();
  if (!why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  dir.write("korval.cfg", "old");
  ::chmod(dir.path().c_str(), 0555);
  TextFile file(dir.file("korval.cfg"));
  const RuntimeError error = ErrorOf([&] { file.openReplace(); });
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(error.code(), kAccessDenied);
  EXPECT_NE(error.where().find("temporary " + dir.file("korval.cfg.regstep-")), std::string::npos)
      << error.where();
}

struct Leftover {
  const char* name;
  std::string file;  // laid in the folder
  bool removed;
};

// Only names of the temporaries' form whose writer has ended go; a running
// writer's (this test, its parent), and every other name, stay.
TEST(Temporary, OnlyDeadWritersLeftoversAreRemoved) {
  const std::string dead = std::to_string(DeadProcessId());
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const Leftover cases[] = {
      {"dead writer", "spare.dat.regstep-" + dead + ".tmp", true},
      {"dead writer of another file", "model.dat.regstep-" + dead + ".tmp", true},
      {"this process", "spare.dat.regstep-" + self + ".tmp", false},
      {"a running process", "spare.dat.regstep-" + parent + ".tmp", false},
      {"no number", "spare.dat.regstep-.tmp", false},
      {"not a number", "spare.dat.regstep-12a.tmp", false},
      {"other suffix", "spare.dat.regstep-" + dead + ".tmpx", false},
      {"no target", ".regstep-" + dead + ".tmp", false},
      {"the old form", "spare.dat.tmpAbC123", false},
      {"a user's file", "spare.dat", false},
  };
  TempDir dir;
  for (const Leftover& c : cases) dir.write(c.file, "x");
  RemoveDeadTemporaries(dir.path());
  for (const Leftover& c : cases) EXPECT_EQ(!dir.exists(c.file), c.removed) << c.name;
}

// Before a rewrite, only the target's own leftovers are cleared.
TEST(Temporary, ARewriteClearsOnlyItsTargetsLeftovers) {
  const std::string dead = std::to_string(DeadProcessId());
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  dir.write("spare.dat.regstep-" + dead + ".tmp", "half");
  dir.write("model.dat.regstep-" + dead + ".tmp", "half");
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  file.writeLine("new");
  file.commit();
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"model.dat.regstep-" + dead + ".tmp", "spare.dat"}));
}

}  // namespace
}  // namespace regstep
#endif
