// The printer device: the file LPT1 in the program's folder, opened for
// appending at start-up (a user may make it a link to a real printer).
#pragma once

#include <string>

#include "console/printer.hpp"
#include "files/program_folder.hpp"

namespace regstep {

class PrinterFile : public PrinterDevice {
 public:
  // The file name in folder; errors name it as given. RuntimeError when it
  // cannot be opened.
  explicit PrinterFile(const ProgramFolder& folder = {}, std::string name = "LPT1");
  ~PrinterFile() override;
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;
  void write(std::string_view bytes) override;
  void discardIfUnused() override;

 private:
  std::string name_;  // as the errors show it
  std::string path_;  // as the host opens it
  int fd_ = -1;
  bool created_ = false;  // this start made the file
  bool written_ = false;
  bool waits_ = false;  // a device or FIFO: writes wait, each for a bounded time
};

}  // namespace regstep
