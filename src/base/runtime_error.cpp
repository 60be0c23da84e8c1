// The run-time error report.
#include "base/runtime_error.hpp"

namespace regstep {

// The base class is initialised before the members, so the message copies the text of where before
// where_ moves it away.
RuntimeError::RuntimeError(int code, std::string where)
    : std::runtime_error("Runtime error " + std::to_string(code) + " at " + where + "."),
      code_(code),
      where_(std::move(where)) {}

std::string RuntimeErrorLine(const RuntimeError& error) {
  return error.what();
}

}  // namespace regstep
