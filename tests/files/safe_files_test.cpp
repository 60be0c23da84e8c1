// Opening files the user did not mean as plain files: names with control
// characters, devices, FIFOs, folders and links as targets, owners, hard
// links, the temporaries beside a replaced file and the leftovers of dead
// writers.
#include <gtest/gtest.h>
// FIFOs, sockets, device links, owners and fork() are POSIX things; the
// Windows file host has its own tests.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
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

// A file of several names is no data file of the user's alone: it is
// neither replaced (the rename would part it from its other names) nor
// rewritten in place, and both names keep the old text.
TEST(Replacement, OfAHardLinkedFileIsRefusedAndNothingIsTouched) {
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  ASSERT_EQ(::link(dir.file("spare.dat").c_str(), dir.file("copy.dat").c_str()), 0);
  TextFile file(dir.file("spare.dat"));
  const RuntimeError error = ErrorOf([&] { file.openReplace(); });
  EXPECT_EQ(error.code(), kAccessDenied);
  EXPECT_EQ(error.where(), "open " + dir.file("spare.dat") + " (a file of 2 names)");
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
  EXPECT_EQ(dir.read("copy.dat"), "old\r\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"copy.dat", "spare.dat"}));
}

// A file of the program's own replaced whole (a results file) is never
// reached through a link: a link to a file, or a dangling one, is refused
// and nothing is made or changed where it points.
TEST(Replacement, OfAFileOfItsOwnRefusesALink) {
  TempDir dir;
  dir.write("model.dat", "models\r\n");
  ASSERT_EQ(::symlink("model.dat", dir.file("steps.csv").c_str()), 0);
  ASSERT_EQ(::symlink("gone.dat", dir.file("index.html").c_str()), 0);
  for (const char* name : {"steps.csv", "index.html"}) {
    TextFile file(dir.file(name));
    const RuntimeError error = ErrorOf([&] { file.openReplace(TextFile::Links::kRefused); });
    EXPECT_EQ(error.code(), kAccessDenied) << name;
    EXPECT_EQ(error.where(), "open " + dir.file(name) + " (a link)") << name;
  }
  EXPECT_EQ(dir.read("model.dat"), "models\r\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"index.html", "model.dat", "steps.csv"}));
}

// In a working folder deeper than PATH_MAX a link is followed all the
// same: the file it names gets the new text and the link stays a link.
TEST(Replacement, FollowsALinkInAFolderDeeperThanPathMax) {
  TempDir dir;
  const int status = test::StatusOfChildIn(dir.path(), [] {
    // Made step by step: the whole path is too long for any one call.
    const std::string step(200, 'd');
    int depth = 0;
    for (; depth * (step.size() + 1) <= PATH_MAX + 200; ++depth) {
      if (::mkdir(step.c_str(), 0755) != 0 || ::chdir(step.c_str()) != 0) return 10;
    }
    int answer = 0;
    if (std::FILE* data = std::fopen("spare.dat", "wb")) {
      std::fputs("old\r\n", data);
      std::fclose(data);
    }
    if (::symlink("spare.dat", "link.dat") != 0) answer = 11;
    if (answer == 0) {
      TextFile file("link.dat");
      file.openReplace();
      file.writeLine("new");
      file.commit();
      char text[16] = {};
      std::size_t n = 0;
      if (std::FILE* data = std::fopen("spare.dat", "rb")) {
        n = std::fread(text, 1, sizeof text, data);
        std::fclose(data);
      }
      struct stat info {};
      if (::lstat("link.dat", &info) != 0 || !S_ISLNK(info.st_mode)) answer = 1;
      if (std::string(text, n) != "new\r\n") answer = 2;
    }
    ::unlink("link.dat");
    ::unlink("spare.dat");
    for (; depth > 0; --depth) {
      if (::chdir("..") != 0 || ::rmdir(step.c_str()) != 0) return 12;
    }
    return answer;
  });
  EXPECT_EQ(status, 0) << "1: the link was replaced by a file; 2: the target kept its text";
}

// ---- temporaries --------------------------------------------------------------

constexpr char kRandom[] = "0123456789abcdef";

// The name of a temporary of target of writer pid, with a random part.
std::string TemporaryOf(const std::string& target, const std::string& pid,
                        const std::string& random = kRandom) {
  return target + ".regstep-" + pid + "-" + random + ".tmp";
}

bool IsTemporaryNameOf(const std::string& name, const std::string& target) {
  const std::string front = target + ".regstep-" + std::to_string(::getpid()) + "-";
  if (name.size() != front.size() + 16 + 4 || name.compare(0, front.size(), front) != 0) {
    return false;
  }
  for (std::size_t i = front.size(); i < front.size() + 16; ++i) {
    if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0) return false;
  }
  return name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// While a replacement is written its temporary is named after the target,
// this process and a random part; two replacements never share a name.
TEST(Temporary, IsNamedAfterTheTargetTheWriterAndARandomPart) {
  TempDir dir;
  TextFile file(dir.file("spare.dat"));
  TextFile other(dir.file("spare.dat"));
  file.openReplace();
  other.openReplace();
  const std::vector<std::string> names = dir.list();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(IsTemporaryNameOf(names[0], "spare.dat")) << names[0];
  EXPECT_TRUE(IsTemporaryNameOf(names[1], "spare.dat")) << names[1];
  file.close();
  other.close();
  EXPECT_TRUE(dir.list().empty());
}

TEST(Temporary, AFolderThatCannotTakeItNamesTheTemporaryAndWhy) {
  TempDir dir;
  dir.write("korval.cfg", "old");
  const FileOperation open = FileOperation::kOpen;
  FileFaults faults(1, kAccessDenied, ".tmp", &open);
  TextFile file(dir.file("korval.cfg"));
  const RuntimeError error = ErrorOf([&] { file.openReplace(); });
  EXPECT_EQ(error.code(), kAccessDenied);
  const std::string line = RuntimeErrorLine(error);
  EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(line.rfind("Runtime error 5 at create temporary ", 0), 0u) << line;
  const std::string why = std::string(" (") + kInjectedReason + ").";
  EXPECT_EQ(line.compare(line.size() - why.size(), why.size(), why), 0) << line;
  // The start of the temporary's name, which tells its target, as the
  // reason leaves room for it.
  EXPECT_NE(line.find("create temporary korval.c"), std::string::npos) << line;
  EXPECT_EQ(dir.read("korval.cfg"), "old");
}

// A target whose name leaves no room for the temporary's (the system's
// limit of a name): error 3 that says so, in a line of at most 79 columns.
TEST(Temporary, ANameTooLongSaysSoInOneLine) {
  TempDir dir;
  const std::string name(250, 'n');
  dir.write(name, "old\r\n");
  TextFile file(dir.file(name));
  const RuntimeError error = ErrorOf([&] { file.openReplace(); });
  const std::string line = RuntimeErrorLine(error);
  EXPECT_EQ(error.code(), kPathNotFound);
  EXPECT_LE(line.size(), 79u) << line;
  EXPECT_NE(line.find(std::string("(") + std::strerror(ENAMETOOLONG) + ")"), std::string::npos)
      << line;
  EXPECT_EQ(dir.read(name), "old\r\n");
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
  EXPECT_NE(error.where().find("korval.cfg.regstep-"), std::string::npos) << error.where();
}

// A child process that holds the writer's lock on path until it is told to
// let go (its standard input closed), as a writer in another process,
// container or client does.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      const int fd = ::open(path.c_str(), O_RDWR);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      const char answer = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0 ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      char ignored = 0;
      ::close(release_[1]);
      (void)::read(release_[0], &ignored, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char answer = 0;
    locked_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() {
    ::close(release_[1]);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool locked() const { return locked_; }

 private:
  int release_[2] = {-1, -1};
  pid_t child_ = -1;
  bool locked_ = false;
};

struct Leftover {
  const char* name;
  std::string file;  // laid in the folder as a regular file
  bool removed;
};

// Only the temporaries' form of the program's own files' names goes, and
// only unlocked: whatever its writer's number (this process's own, a
// running process's, a dead one's), since a number tells nothing across
// containers or hosts. Every other name stays.
TEST(Temporary, OnlyTheProgramsOwnUnlockedTemporariesAreRemoved) {
  const std::string dead = std::to_string(test::DeadProcessId());
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const Leftover cases[] = {
      {"dead writer", TemporaryOf("spare.dat", dead), true},
      {"dead writer of model.dat", TemporaryOf("model.dat", dead), true},
      {"this process's own stale one", TemporaryOf("korval.cfg", self), true},
      {"a running process's number", TemporaryOf("spare.dat", parent), true},
      {"ten digits", TemporaryOf("spare.dat", "4294967295"), true},
      {"eleven digits", TemporaryOf("spare.dat", "42949672950"), false},
      {"a leading zero", TemporaryOf("spare.dat", "012"), false},
      {"a user's own name", "notes.regstep-12.tmp", false},
      {"a user's file of the new form", TemporaryOf("notes", "12"), false},
      {"the form without a random part", "spare.dat.regstep-" + dead + ".tmp", false},
      {"a short random part", TemporaryOf("spare.dat", dead, "0123abcd"), false},
      {"capital digits", TemporaryOf("spare.dat", dead, "0123456789ABCDEF"), false},
      {"no number", TemporaryOf("spare.dat", ""), false},
      {"other suffix", TemporaryOf("spare.dat", dead) + "x", false},
      {"no target", TemporaryOf("", dead), false},
      {"a user's file", "spare.dat", false},
  };
  TempDir dir;
  for (const Leftover& c : cases) dir.write(c.file, "x");
  RemoveDeadTemporaries(dir.path(), {"spare.dat", "model.dat", "korval.cfg", "notes.txt"});
  for (const Leftover& c : cases) EXPECT_EQ(!dir.exists(c.file), c.removed) << c.name;
}

// A temporary of the right name is left alone when it is not a regular
// file of this user's that nobody holds: a writer's lock, a link (and what
// it names), a folder, another user's file.
TEST(Temporary, ALockedLinkedFolderOrForeignOneStays) {
  TempDir dir;
  const std::string locked = TemporaryOf("spare.dat", "1");
  dir.write(locked, "live");
  LockHolder writer(dir.file(locked));
  ASSERT_TRUE(writer.locked()) << "cannot lock a file here";

  dir.write("precious", "keep");
  const std::string link = TemporaryOf("spare.dat", "2");
  ASSERT_EQ(::symlink(dir.file("precious").c_str(), dir.file(link).c_str()), 0);
  const std::string folder = TemporaryOf("spare.dat", "3");
  ASSERT_EQ(::mkdir(dir.file(folder).c_str(), 0755), 0);
  const std::string foreign = TemporaryOf("spare.dat", "4");
  dir.write(foreign, "theirs");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir.file(foreign).c_str(), 65534, 65534), 0);
  }

  RemoveDeadTemporaries(dir.path(), {"spare.dat"});
  EXPECT_EQ(dir.read(locked), "live");
  struct stat info {};
  EXPECT_EQ(::lstat(dir.file(link).c_str(), &info), 0);
  EXPECT_EQ(dir.read("precious"), "keep");
  EXPECT_TRUE(dir.exists(folder));
  if (root) {
    EXPECT_EQ(dir.read(foreign), "theirs");
  } else {
    EXPECT_FALSE(dir.exists(foreign)) << "this user's own unlocked one goes";
  }
}

// This process's temporary being written is its own to keep: a sweep in
// the middle of its writing (a second replacement of the same target)
// leaves it, and the first replacement then commits.
TEST(Temporary, ASweepLeavesThisProcesssLiveTemporary) {
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  TextFile first(dir.file("spare.dat"));
  first.openReplace();
  first.writeLine("first");
  RemoveDeadTemporaries(dir.path(), {"spare.dat"});
  ASSERT_EQ(dir.list().size(), 2u);
  first.commit();
  EXPECT_EQ(dir.read("spare.dat"), "first\r\n");
}

// Before a rewrite, only the target's own leftovers are cleared.
TEST(Temporary, ARewriteClearsOnlyItsTargetsLeftovers) {
  const std::string dead = std::to_string(test::DeadProcessId());
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  dir.write(TemporaryOf("spare.dat", dead), "half");
  dir.write(TemporaryOf("model.dat", dead), "half");
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  file.writeLine("new");
  file.commit();
  EXPECT_EQ(dir.list(), (std::vector<std::string>{TemporaryOf("model.dat", dead), "spare.dat"}));
}

}  // namespace
}  // namespace regstep
#endif
