// The printer file: appended raw, created 0644, open and write failures as run-time errors.
#include "platform/printer_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "job/runtime_error.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

std::string ErrorLineOf(const std::string& path, const std::string& bytes) {
  try {
    PrinterFile printer(path);
    printer.write(bytes);
  } catch (const RuntimeError& error) {
    return RuntimeErrorLine(error);
  }
  return "no error";
}

TEST(PrinterFile, AppendsRawBytesToWhatIsThere) {
  test::TempDir dir;
  dir.write("LPT1", "earlier run\r\n");
  const std::string copy = std::string("\x0f\r\n", 3) + " 1 X1\r\n" + std::string("\0\x1b\x0c", 3);
  {
    PrinterFile printer(dir.file("LPT1"));
    printer.write(copy);
    printer.write("");
  }
  EXPECT_EQ(dir.read("LPT1"), "earlier run\r\n" + copy);
}

TEST(PrinterFile, CreatesTheFileInTheCurrentDirectoryWhenMissing) {
  test::TempDir dir;
  const mode_t oldMask = ::umask(022);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    PrinterFile printer;  // LPT1 here
    printer.write("x\r\n");
  }
  std::filesystem::current_path(before);
  ::umask(oldMask);
  EXPECT_EQ(dir.read("LPT1"), "x\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("LPT1").c_str(), &info), 0);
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
    if (c.before != nullptr) dir.write("LPT1", c.before);
    {
      PrinterFile printer(dir.file("LPT1"));
      printer.write(c.written);
      printer.discardIfUnused();
    }
    EXPECT_EQ(dir.exists("LPT1"), c.left) << c.name;
    if (c.left) {
      EXPECT_EQ(dir.read("LPT1"), std::string(c.before ? c.before : "") + c.written) << c.name;
    }
  }
}

TEST(PrinterFile, FailuresAreRunTimeErrorsNamingThePrinter) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("LPT1"));
  struct Case {
    const char* name;
    std::string path;
    std::string line;
  };
  const Case cases[] = {
      {"a folder in its place", dir.file("LPT1"),
       "Runtime error 5 at open printer " + dir.file("LPT1") + "."},
      {"no such folder", dir.file("none/LPT1"),
       "Runtime error 2 at open printer " + dir.file("none/LPT1") + "."},
      {"device full", "/dev/full", "Runtime error 101 at write printer /dev/full."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorLineOf(c.path, "line\r\n"), c.line) << c.name;
}

}  // namespace
}  // namespace regstep
