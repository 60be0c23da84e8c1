// The printer on Windows: the printer port device LPT1 when the system has
// one (a local port, or a printer mapped with "net use LPT1: \\server\name"),
// otherwise the file printer.txt in the program's folder, appended to. (Not
// "LPT1.txt": Windows takes LPT1 with any extension for the device itself.)
// Opened at start-up; every write is checked.
#pragma once

#include <string>

#include "console/printer.hpp"
#include "files/program_folder.hpp"

namespace regstep {

class WindowsPrinter : public PrinterDevice {
 public:
  // RuntimeError when neither can be opened.
  explicit WindowsPrinter(const ProgramFolder& folder = {});
  // The printer port device at port (named LPT1 in messages), given up
  // when it takes no byte for patienceMilliseconds: for tests, which hand
  // it a pipe that reads slowly or not at all.
  WindowsPrinter(const std::wstring& port, unsigned long patienceMilliseconds);
  ~WindowsPrinter() override;
  WindowsPrinter(const WindowsPrinter&) = delete;
  WindowsPrinter& operator=(const WindowsPrinter&) = delete;
  void write(std::string_view bytes) override;
  const std::string& name() const { return name_; }  // "LPT1" or "printer.txt"

 private:
  // Opens the device for overlapped writes (INVALID_HANDLE_VALUE when it
  // cannot be opened) and makes the event its writes are waited on.
  void* openPort(const std::wstring& port);
  // One overlapped write to the device: the bytes it took.
  unsigned long writePort(const char* bytes, unsigned long count);

  std::string name_;
  unsigned long patience_;  // milliseconds a write may wait for the device
  void* handle_ = nullptr;
  void* written_ = nullptr;  // the device's write event; none for a file
};

}  // namespace regstep
