// The POSIX host's errno values as the program's run-time error numbers
// (ENOENT 2, ENOSPC 101, ...).
#pragma once

#include <string>

namespace regstep {

// Maps a host errno to the program's error number.
int ErrorCodeFromErrno(int errnoValue);

// Throws RuntimeError for errnoValue with a location "operation name".
[[noreturn]] void ThrowIoError(int errnoValue, const std::string& operation,
                               const std::string& name);

}  // namespace regstep
