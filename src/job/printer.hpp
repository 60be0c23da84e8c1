// The printer device: raw bytes out, every write checked (RuntimeError on failure).
#pragma once

#include <string_view>

namespace regstep {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace regstep
