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
  ~WindowsPrinter() override;
  WindowsPrinter(const WindowsPrinter&) = delete;
  WindowsPrinter& operator=(const WindowsPrinter&) = delete;
  void write(std::string_view bytes) override;
  const std::string& name() const { return name_; }  // "LPT1" or "printer.txt"

 private:
  std::string name_;
  void* handle_ = nullptr;
};

}  // namespace regstep
