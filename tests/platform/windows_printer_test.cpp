// The printer on Windows without a printer port: the copy is appended to
// printer.txt in the program's folder, start after start.
#include "platform/windows/windows_printer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/session.hpp"

namespace regstep {
namespace {

TEST(WindowsPrinter, WithoutAPortTheCopyIsAppendedToPrinterTxt) {
  test::TempDir dir;
  dir.write("printer.txt", "earlier\r\n");
  {
    WindowsPrinter first{ProgramFolder(dir.path())};
    if (first.name() == "LPT1") GTEST_SKIP() << "this system has a printer port LPT1";
    EXPECT_EQ(first.name(), "printer.txt");
    first.write("\x0f\r\nfirst run\r\n");
  }
  {
    WindowsPrinter second{ProgramFolder(dir.path())};
    second.write("second run\r\n");
  }
  EXPECT_EQ(dir.read("printer.txt"), "earlier\r\n\x0f\r\nfirst run\r\nsecond run\r\n");
  EXPECT_FALSE(dir.exists("LPT1"));
}

}  // namespace
}  // namespace regstep
