// The printer device: the file LPT1 in the current directory, opened for
// appending at start-up (a user may make it a link to a real printer).
#pragma once

#include <string>

#include "job/printer.hpp"

namespace regstep {

class PrinterFile : public PrinterDevice {
 public:
  explicit PrinterFile(std::string path = "LPT1");  // RuntimeError when it cannot be opened
  ~PrinterFile() override;
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;
  void write(std::string_view bytes) override;
  void discardIfUnused() override;

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;  // this start made the file
  bool written_ = false;
};

}  // namespace regstep
