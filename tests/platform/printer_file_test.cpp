// The printer file: appended raw, created 0644, open and write failures as run-time errors.
#include "platform/posix/printer_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/runtime_error.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

// Opening and writing sit in the same try, so a failure at either step comes back as its report
// line. "no error" equals none of the expected lines, so a failure that does not happen shows up
// as a mismatch.
std::string ErrorLineOf(const ProgramFolder& folder, const std::string& name,
                        const std::string& bytes) {
  try {
    PrinterFile printer(folder, name);
    printer.write(bytes);
  } catch (const RuntimeError& error) {
    return RuntimeErrorLine(error);
  }
  return "no error";
}

TEST(PrinterFile, AppendsRawBytesToWhatIsThere) {
  test::TempDir dir;
  dir.write("LPT1", "earlier run\r\n");
  // The lengths are given because the last literal starts with a NUL: built from the pointer
  // alone, that string would be empty and the test would lose its three bytes.
  const std::string copy = std::string("\x0f\r\n", 3) + " 1 X1\r\n" + std::string("\0\x1b\x0c", 3);
  {
    PrinterFile printer(ProgramFolder(dir.path()));
    printer.write(copy);
    printer.write("");
  }
  EXPECT_EQ(dir.read("LPT1"), "earlier run\r\n" + copy);
}

TEST(PrinterFile, CreatesTheFileInTheProgramFolderWhenMissing) {
  test::TempDir dir;
  // The mask belongs to the whole process and cuts the mode of new files, so it is fixed here and
  // put back before the checks. 022 takes nothing from 0644.
  const mode_t oldMask = ::umask(022);
  {
    PrinterFile printer(ProgramFolder(dir.path()));
    printer.write("x\r\n");
  }
  ::umask(oldMask);
  EXPECT_EQ(dir.read("LPT1"), "x\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("LPT1").c_str(), &info), 0);
  // st_mode also holds the file type; 0777 keeps just the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(PrinterFile, DiscardRemovesOnlyAnUnusedFileThisStartMade) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no LPT1 before the start
    const char* written;
    bool left;
  };
  const Case cases[] = {
      {"made, nothing written", nullptr, "", false},
      {"made and written", nullptr, "x\r\n", true},
      {"there and empty", "", "", true},
      {"there with a copy", "old\r\n", "", true},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // An empty string still lays a file, of no bytes, which must survive the discard; a null
    // pointer lays none.
    if (c.before != nullptr) dir.write("LPT1", c.before);
    {
      PrinterFile printer(ProgramFolder(dir.path()));
      printer.write(c.written);
      printer.discardIfUnused();
    }
    EXPECT_EQ(dir.exists("LPT1"), c.left) << c.name;
    if (c.left) {
      // A std::string must not be built from a null pointer, hence the fallback to "".
      EXPECT_EQ(dir.read("LPT1"), std::string(c.before ? c.before : "") + c.written) << c.name;
    }
  }
}

TEST(PrinterFile, FailuresAreRunTimeErrorsNamingThePrinter) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("LPT1"));
  // The line names the printer as given, not the path under the folder.
  struct Case {
    const char* what;
    std::string folder;
    std::string name;
    std::string line;
  };
  // /dev/full opens normally and refuses each write with "no space left", so the last two rows
  // fail at the write, not at the open. In the last row the absolute name is used without the
  // folder.
  const Case cases[] = {
      {"a folder in its place", dir.path(), "LPT1", "Runtime error 5 at open printer LPT1."},
      {"no such folder", dir.file("none"), "LPT1", "Runtime error 2 at open printer LPT1."},
      {"device full", "/dev", "full", "Runtime error 101 at write printer full."},
      {"absolute name", dir.path(), "/dev/full", "Runtime error 101 at write printer /dev/full."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorLineOf(ProgramFolder(c.folder), c.name, "line\r\n"), c.line) << c.what;
  }
}

}  // namespace
}  // namespace regstep
