// The printer device: raw bytes out, every write checked (RuntimeError on failure).
#pragma once

#include <string_view>

namespace regstep {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual void write(std::string_view bytes) = 0;
  // The program could not start: a printer file that this start created and
  // never wrote to is removed, so the folder is left as it was.
  virtual void discardIfUnused() {}
};

}  // namespace regstep
