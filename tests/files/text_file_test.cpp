// Text files: host names, the reading rules (tokens across lines, lone LF,
// code 26), CR LF writing, open failures with their codes and locations,
// replacement that leaves the old file whole until commit, and misuse.
#include "files/text_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "base/runtime_error.hpp"
#include "support/error_of.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::ErrorOf;
using test::TempDir;

// The mask keeps the nine permission bits and the set-id and sticky bits above them. The status
// call follows links, so for a link this is the mode of the file it points to.
unsigned ModeOf(const std::string& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 07777;
}

// The drive prefix, forward slashes and a bare name pass through unchanged, and an empty name
// stays empty.
TEST(HostPath, MapsBackslashesOnly) {
  EXPECT_EQ(HostPath("C:\\DATA\\spare.dat"), "C:/DATA/spare.dat");
  EXPECT_EQ(HostPath("data/spare.dat"), "data/spare.dat");
  EXPECT_EQ(HostPath("spare.dat"), "spare.dat");
  EXPECT_EQ(HostPath(""), "");
}

// Host-neutral cases: the absolute forms are each host's (its file host's
// PathInFolder, tested with the platform).
TEST(ProgramFolder, PutsRelativeNamesUnderTheFolderAndMapsBackslashes) {
  // An empty folder leaves the name relative, and a folder that already ends in a slash gets no
  // second one. The ".." step is kept as text, not resolved, so "w" with "..\spare.dat" gives
  // "w/../spare.dat". An empty name stays empty instead of turning into the folder itself.
  const struct {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"", "DATA\\spare.dat", "DATA/spare.dat"},
      {"", "spare.dat", "spare.dat"},
      {"", "", ""},
      {"w", "DATA\\spare.dat", "w/DATA/spare.dat"},
      {"w/", "spare.dat", "w/spare.dat"},
      {"w", "..\\spare.dat", "w/../spare.dat"},
      {"w", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgramFolder(c.folder).hostPathOf(c.name), c.expected) << c.folder << " " << c.name;
  }
}

// A file of the folder is opened there; its errors name it as stored.
TEST(TextFileInFolder, OpensTheFolderFileAndNamesItAsStored) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  dir.write("sub/spare.dat", "7\r\n");
  TextFile file(ProgramFolder(dir.path()), "sub\\spare.dat");
  file.openRead();
  EXPECT_EQ(file.readReal(), 7.0);
  file.close();
  // Renaming the closed object keeps its folder but changes the stored name. The error line below
  // shows that name with its backslash and without the folder in front.
  file.setName("sub\\none.dat");
  const RuntimeError error = ErrorOf([&] { file.openRead(); });
  EXPECT_EQ(RuntimeErrorLine(error), "Runtime error 2 at open sub\\none.dat.");
}

TEST(TextFileRead, FollowsTheNumberTokenRules) {
  TempDir dir;
  // Traced: blanks are skipped before 1.5, a tab separates 2, and two lone LFs and a tab are
  // crossed to reach -3. The skipLine then drops "9 9", and the next read crosses the empty line
  // to find 4.0000.
  dir.write("spare.dat", "  1.5\t2\n\n\t-3 9 9\r\n\r\n4.0000\r\n");
  TextFile file(dir.file("spare.dat"));
  file.openRead();
  EXPECT_EQ(file.readReal(), 1.5);
  EXPECT_EQ(file.readInteger(), 2);
  EXPECT_EQ(file.readReal(), -3);
  file.skipLine();
  EXPECT_EQ(file.readReal(), 4);
  file.skipLine();
  EXPECT_EQ(file.readReal(), 0);  // past the end
  EXPECT_EQ(file.peek(), kEndOfInput);
}

TEST(TextFileRead, Code26IsTheEndOfTheFileAndStaysThere) {
  TempDir dir;
  // The blank after \x1a matters to the compiler as well: a hex escape takes every hex digit that
  // follows, so a 4 placed directly after it would become part of the escape.
  dir.write("spare.dat", "1 2\r\n3\x1a 4 5\r\n");
  TextFile file(dir.file("spare.dat"));
  file.openRead();
  EXPECT_EQ(file.readReal(), 1);
  file.skipLine();
  // Code 26 also ends a token: the 3 directly before it is a valid number, and the 4 and 5 behind
  // it are never reached.
  EXPECT_EQ(file.readReal(), 3);
  EXPECT_EQ(file.peek(), kEndOfInput);
  EXPECT_EQ(file.get(), kEndOfInput);
  EXPECT_EQ(file.get(), kEndOfInput);
  EXPECT_EQ(file.readReal(), 0);
  // Neither skipping nor reading a line may step over code 26. If one did, the last read would
  // find a number behind it instead of giving 0.
  file.skipLine();
  EXPECT_EQ(file.readLine(), "");
  EXPECT_EQ(file.readReal(), 0);
}

// A file saved by Notepad as "UTF-8" starts with a byte-order mark; the text
// starts after it. Only the first three bytes of the file can be one.
TEST(TextFileRead, AByteOrderMarkAtTheStartIsPassedOver) {
  const std::string mark = "\xEF\xBB\xBF";
  TempDir dir;
  // The mark is joined on at run time because a digit written right after \xBF in one literal
  // would be read as part of the escape.
  dir.write("spare.dat", mark + "1.5 2\r\n-2 0\r\n");
  TextFile file(dir.file("spare.dat"));
  file.openRead();
  EXPECT_EQ(file.readReal(), 1.5);
  EXPECT_EQ(file.readReal(), 2);
  file.openRead();  // and again at every reopening
  EXPECT_EQ(file.readReal(), 1.5);

  dir.write("model.dat", mark + "Title line\r\n");
  TextFile model(dir.file("model.dat"));
  model.openRead();
  EXPECT_EQ(model.peek(), 'T');
  EXPECT_EQ(model.readLine(), "Title line");

  // A file holding nothing but the mark counts as empty, so the end shows at the first peek.
  dir.write("alone.dat", mark);
  TextFile alone(dir.file("alone.dat"));
  alone.openRead();
  EXPECT_EQ(alone.peek(), kEndOfInput);
  EXPECT_EQ(alone.readReal(), 0);

  // Later, or cut short, the bytes are text: an invalid number.
  for (const std::string& text : {"1 " + mark + "2\r\n", mark.substr(0, 2) + "1\r\n"}) {
    dir.write("later.dat", text);
    TextFile later(dir.file("later.dat"));
    later.openRead();
    // Only the first text has a good number ahead of the bytes. Its 1 is taken first, so that in
    // both texts the next token is the one holding the stray mark bytes.
    if (text[0] == '1') {
      EXPECT_EQ(later.readReal(), 1);
    }
    EXPECT_EQ(ErrorOf([&] { later.readReal(); }).code(), 106) << text;
  }
}

// The second openRead comes without a close in between. By then the reader is past both lines, so
// getting the title again shows that the position was reset.
TEST(TextFileRead, ReopeningStartsAgainFromTheTop) {
  TempDir dir;
  dir.write("model.dat", "Title line\r\n7\r\n");
  TextFile file(dir.file("model.dat"));
  file.openRead();
  EXPECT_EQ(file.readLine(), "Title line");
  EXPECT_EQ(file.readInteger(), 7);
  file.openRead();
  EXPECT_EQ(file.readLine(), "Title line");
}

TEST(TextFileRead, ABadTokenNamesTheFileAsStored) {
  TempDir dir;
  // A comma does not separate numbers, so "2,5" is one bad token, quoted whole in the error,
  // rather than a 2 followed by a 5.
  dir.write("spare.dat", "1 2,5\r\n");
  TextFile file(dir.file("spare.dat"));
  file.openRead();
  file.readReal();
  const RuntimeError error = ErrorOf([&] { file.readReal(); });
  EXPECT_EQ(error.code(), kInvalidNumber);
  EXPECT_EQ(error.where(), "read number \"2,5\" from file " + dir.file("spare.dat"));
}

TEST(TextFileRead, StoredBackslashNamesReachTheHostFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("DATA"));
  dir.write("DATA/spare.dat", "42\r\n");
  // The name mixes the host's own folder path with stored backslashes. It is mapped only for
  // reaching the file; the missing file's error below still quotes the backslashes.
  const std::string stored = dir.path() + "\\DATA\\spare.dat";
  TextFile file(stored);
  file.openRead();
  EXPECT_EQ(file.readReal(), 42);
  TextFile missing(dir.path() + "\\DATA\\none.dat");
  EXPECT_EQ(ErrorOf([&] { missing.openRead(); }).where(),
            "open " + dir.path() + "\\DATA\\none.dat");
}

TEST(TextFileOpen, FailuresCarryTheirCodeAndName) {
  TempDir dir;
  dir.write("plain.dat", "1\r\n");
  std::filesystem::create_directory(dir.file("folder"));
  // A missing last part is "file not found", while anything wrong with a folder on the way is
  // "path not found". A folder named as the file itself exists but cannot be read as text, hence
  // access denied.
  const struct {
    std::string name;
    int code;
  } cases[] = {
      {dir.file("none.dat"), kFileNotFound},
      {dir.file("nodir/spare.dat"), kPathNotFound},
      {dir.file("plain.dat/spare.dat"), kPathNotFound},  // a file where a folder should be
      {dir.file("folder"), kAccessDenied},
  };
  for (const auto& c : cases) {
    TextFile file(c.name);
    const RuntimeError error = ErrorOf([&] { file.openRead(); });
    EXPECT_EQ(error.code(), c.code) << c.name;
    EXPECT_EQ(error.where(), "open " + c.name);
    EXPECT_FALSE(file.isOpen());
  }
  // Writing may create a missing file, so what fails here is the missing folder. A replacement
  // reports it at openReplace too, before any text is written, not at commit.
  TextFile intoMissingFolder(dir.file("nodir/work.fil"));
  EXPECT_EQ(ErrorOf([&] { intoMissingFolder.openWrite(); }).code(), kPathNotFound);
  TextFile replaceInMissingFolder(dir.file("nodir/spare.dat"));
  EXPECT_EQ(ErrorOf([&] { replaceInMissingFolder.openReplace(); }).code(), kPathNotFound);
  TextFile replaceFolder(dir.file("folder"));
  EXPECT_EQ(ErrorOf([&] { replaceFolder.openReplace(); }).code(), kAccessDenied);
}

// The old text is 30 bytes and the new one 7, so any tail left by an open that did not empty the
// file would show. A plain write adds no line end, and an empty one adds nothing.
TEST(TextFileWrite, LinesEndWithCrLfAndOpenWriteEmptiesTheFile) {
  TempDir dir;
  dir.write("work.fil", "old contents that are longer\r\n");
  TextFile file(dir.file("work.fil"));
  file.openWrite();
  file.write("a");
  file.write("");
  file.writeLine(" b");
  file.writeLine();
  file.close();
  EXPECT_EQ(dir.read("work.fil"), "a b\r\n\r\n");
  EXPECT_FALSE(file.isOpen());
}

// A full disk (the host's ENOSPC) is 101 at the write; a real full disk is
// met by the built program's tests.
TEST(TextFileWrite, DiskFullIs101) {
  TempDir dir;
  TextFile file(dir.file("work.fil"));
  file.openWrite();
  // This is a named object because FileFaults takes the operation by address.
  const FileOperation write = FileOperation::kWrite;
  FileFaults faults(1, kDiskWriteError, "work.fil", &write);
  // The close is inside the checked call because written text may be held back until then; the
  // error may come from either statement. Afterwards the file must count as closed.
  const RuntimeError error = ErrorOf([&] {
    file.writeLine(std::string(100, 'x'));
    file.close();
  });
  EXPECT_EQ(error.code(), kDiskWriteError);
  EXPECT_EQ(error.where(), "write " + dir.file("work.fil"));
  EXPECT_FALSE(file.isOpen());
}

#ifndef _WIN32
// A file of the program's own (work.fil, loads.dat) is written only when it
// is a regular file of one name: a link (dangling or not), a hard-linked
// file or a device is refused naming why, and nothing is touched.
TEST(TextFileWrite, OnlyARegularFileOfItsOwnIsEmptied) {
  // One way of occupying work.fil with something other than a plain file of its own. The last
  // field is the reason expected in parentheses at the end of the error's location.
  struct Case {
    const char* name;
    std::function<bool(const TempDir&)> lay;  // makes work.fil; false: cannot here
    const char* why;
  };
  const Case cases[] = {
      {"a link to another file",
       [](const TempDir& dir) {
         return ::symlink(dir.file("precious").c_str(), dir.file("work.fil").c_str()) == 0;
       },
       "a link"},
      {"a dangling link",
       [](const TempDir& dir) {
         return ::symlink(dir.file("elsewhere").c_str(), dir.file("work.fil").c_str()) == 0;
       },
       "a link"},
      {"a hard link",
       [](const TempDir& dir) {
         return ::link(dir.file("precious").c_str(), dir.file("work.fil").c_str()) == 0;
       },
       "a file of 2 names"},
      {"a link to a device",
       [](const TempDir& dir) {
         // The device must be writable for this user, so that the refusal is due to the link and
         // not to missing permission.
         return ::access("/dev/null", W_OK) == 0 &&
                ::symlink("/dev/null", dir.file("work.fil").c_str()) == 0;
       },
       "a link"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, since the work.fil laid by the case before would make the
    // next link call fail.
    TempDir dir;
    dir.write("precious", "keep\r\n");
    if (!c.lay(dir)) continue;
    TextFile file(dir.file("work.fil"));
    const RuntimeError error = ErrorOf([&] { file.openWrite(); });
    EXPECT_EQ(error.code(), kAccessDenied) << c.name;
    EXPECT_EQ(error.where(), "open " + dir.file("work.fil") + " (" + c.why + ")") << c.name;
    EXPECT_EQ(dir.read("precious"), "keep\r\n") << c.name;
    // Opening through the dangling link would have created its target, so the target's absence
    // shows the link was not followed.
    EXPECT_FALSE(dir.exists("elsewhere")) << c.name;
  }
}
#endif

TEST(TextFileMisuse, WrongDirectionIs5AndNotOpenIs103) {
  TempDir dir;
  dir.write("spare.dat", "1\r\n");
  TextFile reading(dir.file("spare.dat"));
  reading.openRead();
  EXPECT_EQ(ErrorOf([&] { reading.writeLine("x"); }).code(), kAccessDenied);
  TextFile writing(dir.file("work.fil"));
  writing.openWrite();
  EXPECT_EQ(ErrorOf([&] { writing.readReal(); }).code(), kAccessDenied);
  // This file is open, but by openWrite. Only a replacement can be committed, so commit reports
  // "not open" here.
  EXPECT_EQ(ErrorOf([&] { writing.commit(); }).code(), kFileNotOpen);
  TextFile closed(dir.file("spare.dat"));
  const RuntimeError error = ErrorOf([&] { closed.get(); });
  EXPECT_EQ(error.code(), kFileNotOpen);
  EXPECT_EQ(error.where(), "read " + dir.file("spare.dat"));
  EXPECT_EQ(ErrorOf([&] { closed.write("x"); }).code(), kFileNotOpen);
  EXPECT_EQ(dir.read("spare.dat"), "1\r\n");
}

TEST(TextFileReplace, OldFileStaysWholeUntilCommit) {
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  file.writeLine("new");
  // The new line must not be visible under the target's name yet. After commit the folder lists
  // the target alone, so the temporary is gone as well.
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
  file.commit();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(dir.read("spare.dat"), "new\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
}

// Three ways to abandon a replacement: destroying the object, closing it, and opening it again for
// reading. The last must also drop the pending text first, so that the read finds the old line.
TEST(TextFileReplace, WithoutCommitNothingChangesAndNoTemporaryStays) {
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  {
    TextFile file(dir.file("spare.dat"));
    file.openReplace();
    file.writeLine("dropped by destruction");
  }
  {
    TextFile file(dir.file("spare.dat"));
    file.openReplace();
    file.writeLine("dropped by close");
    file.close();
  }
  {
    TextFile file(dir.file("spare.dat"));
    file.openReplace();
    file.writeLine("dropped by reopening");
    file.openRead();
    EXPECT_EQ(file.readLine(), "old");
  }
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
}

TEST(TextFileReplace, CreatesAMissingTargetOnCommit) {
  TempDir dir;
  TextFile file(dir.file("model.dat"));
  file.openReplace();
  file.writeLine("0");
  // Until commit the target's name does not exist at all, so a reader never meets a half-written
  // new file.
  EXPECT_FALSE(dir.exists("model.dat"));
  file.commit();
  EXPECT_EQ(dir.read("model.dat"), "0\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"model.dat"});
}

TEST(TextFileReplace, KeepsTheTargetsPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no permission bits (ReplaceFileW keeps the access list)";
#endif
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  ::chmod(dir.file("spare.dat").c_str(), 0640);
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  file.writeLine("new");
  file.commit();
  // The replacement is a newly made file, so the mode has to be carried over. Under a umask of
  // 022, for example, a default creation would give 0644 and fail here.
  EXPECT_EQ(ModeOf(dir.file("spare.dat")), 0640u);
}

TEST(TextFileReplace, ALinkKeepsPointingAtTheReplacedFile) {
  TempDir dir;
  dir.write("real.dat", "old\r\n");
  std::error_code linkError;
  // The link's target is relative and so is resolved from the link's own folder. The error_code
  // form reports failure without throwing, which lets the test skip where links are not allowed.
  std::filesystem::create_symlink("real.dat", dir.file("spare.dat"), linkError);
  if (linkError) GTEST_SKIP() << "this host cannot make a link here: " << linkError.message();
  TextFile file(dir.file("spare.dat"));
  file.openReplace();
  file.writeLine("new");
  file.commit();
  EXPECT_EQ(dir.read("real.dat"), "new\r\n");
  // Renaming the temporary onto the link's own name would turn the link into a regular file and
  // leave real.dat old; the replacement has to go to the file behind the link.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("spare.dat")));
}

// Root passes every permission check, so these cases only mean something
// for an ordinary user.
TEST(TextFileReplace, ReadOnlyTargetOrFolderIsAccessDeniedAndUntouched) {
  const std::string noTest = test::NoPermissionTestReason();
  if (!noTest.empty()) GTEST_SKIP() << noTest;
  TempDir dir;
  dir.write("spare.dat", "old\r\n");
  ::chmod(dir.file("spare.dat").c_str(), 0444);
  TextFile file(dir.file("spare.dat"));
  // On POSIX systems a rename needs write permission on the folder only, so a read-only file could
  // still be replaced. The refusal therefore has to come from a check of the file's own mode.
  EXPECT_EQ(ErrorOf([&] { file.openReplace(); }).code(), kAccessDenied);
  ::chmod(dir.file("spare.dat").c_str(), 0644);
  ::chmod(dir.path().c_str(), 0555);
  // Now the file is writable and the folder is not, so no temporary can be created beside it.
  EXPECT_EQ(ErrorOf([&] { file.openReplace(); }).code(), kAccessDenied);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.read("spare.dat"), "old\r\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"spare.dat"});
}

}  // namespace
}  // namespace regstep
