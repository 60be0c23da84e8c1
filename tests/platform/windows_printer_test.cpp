// The printer on Windows without a printer port: the copy is appended to
// printer.txt in the program's folder, start after start. The printer
// port's patience, with a pipe for the port: a printer that reads keeps
// every byte, one that stops is given up as not ready.
#include "platform/windows/windows_printer.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "base/runtime_error.hpp"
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

// The printer end of a pipe that stands for the port: the test reads it
// (or does not). A one-byte buffer makes a write wait for its reader.
class PortPipe {
 public:
  PortPipe()
      : name_(L"\\\\.\\pipe\\regstep-printer-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(GetTickCount64())),
        server_(CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_INBOUND,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 1, 1, 0,
                                 nullptr)) {}
  ~PortPipe() {
    if (server_ != INVALID_HANDLE_VALUE) CloseHandle(server_);
  }
  PortPipe(const PortPipe&) = delete;
  PortPipe& operator=(const PortPipe&) = delete;
  bool made() const { return server_ != INVALID_HANDLE_VALUE; }
  const std::wstring& name() const { return name_; }
  // Reads until the printer lets go, a little at a time, resting pauseMs
  // between reads.
  std::string readAll(DWORD pauseMs = 0) {
    std::string got;
    char buffer[16];
    DWORD n = 0;
    while (ReadFile(server_, buffer, sizeof buffer, &n, nullptr) && n > 0) {
      got.append(buffer, n);
      if (pauseMs != 0) Sleep(pauseMs);
    }
    return got;
  }

 private:
  std::wstring name_;
  HANDLE server_;
};

std::string Report(std::size_t lines) {
  std::string report;
  for (std::size_t i = 0; i < lines; ++i) report += "line " + std::to_string(i) + "\r\n";
  return report;
}

TEST(WindowsPrinter, APortThatReadsGetsTheWholeCopy) {
  PortPipe port;
  ASSERT_TRUE(port.made()) << GetLastError();
  const std::string report = Report(2000);
  std::string got;
  std::thread reader;
  {
    WindowsPrinter printer(port.name(), 5000);
    reader = std::thread([&] { got = port.readAll(); });
    // The reader takes 16 bytes at a time: every write waits on it.
    EXPECT_NO_THROW(printer.write(report.substr(0, 1000)));
    EXPECT_NO_THROW(printer.write(report.substr(1000)));
  }
  reader.join();
  EXPECT_EQ(got, report);
}

// The patience is for a printer that takes nothing: one that takes the
// copy slowly is waited for, however long the whole copy takes.
TEST(WindowsPrinter, APortThatReadsSlowlyIsWaitedForAsLongAsItTakesBytes) {
  PortPipe port;
  ASSERT_TRUE(port.made()) << GetLastError();
  const std::string report = Report(700);
  std::string got;
  std::thread reader;
  {
    // 16 bytes every 8 ms or more: the copy takes 3.5 seconds or more in
    // all, half a second at most for each write the printer is handed.
    WindowsPrinter printer(port.name(), 2000);
    reader = std::thread([&] { got = port.readAll(8); });
    EXPECT_NO_THROW(printer.write(report));
  }
  reader.join();
  EXPECT_EQ(got, report);
}

TEST(WindowsPrinter, APortThatTakesNoByteIsANotReadyPrinter) {
  PortPipe port;
  ASSERT_TRUE(port.made()) << GetLastError();
  WindowsPrinter printer(port.name(), 300);
  // No reader: the pipe's buffer fills and the write waits.
  try {
    printer.write(Report(2000));
    FAIL() << "the copy was taken whole";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kDriveNotReady);
    EXPECT_EQ(error.where(), "write printer LPT1");
  }
}

}  // namespace
}  // namespace regstep
