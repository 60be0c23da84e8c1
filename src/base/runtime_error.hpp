// How the program leaves: a failure of a file, device or number read is a
// RuntimeError; End of Job is a clean exit. One place in app/ catches both.
#pragma once

#include <stdexcept>
#include <string>

namespace regstep {

// I/O error numbers of the run-time error report.
enum ErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kDiskReadError = 100,   // a fixed-size record read past the end of its file
  kDiskWriteError = 101,  // disk full
  kFileNotOpen = 103,     // a text file used while it is not open
  kInvalidNumber = 106,   // a token that is not a number, or out of range
  kWriteProtected = 150,  // 150 + the system's device error number
  kDriveNotReady = 152,   // a device that is not there or not ready
  kDeviceWriteFault = 160,
  kDeviceReadFault = 161,  // also: end of keyboard input
  kGeneralFailure = 162,
};

// Thrown on any I/O failure; `where` names the operation and the file.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, std::string where);
  int code() const { return code_; }
  const std::string& where() const { return where_; }

 private:
  int code_;
  std::string where_;
};

// Thrown by End of Job: the files are closed and the program ends with status 0.
struct EndOfJob {};

// "Runtime error N at WHERE."
std::string RuntimeErrorLine(const RuntimeError& error);

}  // namespace regstep
