// Windows system error codes (winerror.h) to run-time error numbers.
#include "platform/terminal/win32_error_codes.hpp"

#include "base/runtime_error.hpp"

namespace regstep {
namespace {

constexpr unsigned long kWriteProtect = 19;  // ERROR_WRITE_PROTECT
constexpr unsigned long kGenFailure = 31;    // ERROR_GEN_FAILURE

}  // namespace

int ErrorCodeFromWindowsError(unsigned long windowsError) {
  if (windowsError >= kWriteProtect && windowsError <= kGenFailure)
    return kWriteProtected + static_cast<int>(windowsError - kWriteProtect);
  switch (windowsError) {
    case 2:  // ERROR_FILE_NOT_FOUND
      return kFileNotFound;
    case 3:    // ERROR_PATH_NOT_FOUND
    case 15:   // ERROR_INVALID_DRIVE
    case 123:  // ERROR_INVALID_NAME
    case 161:  // ERROR_BAD_PATHNAME
    case 206:  // ERROR_FILENAME_EXCED_RANGE
    case 267:  // ERROR_DIRECTORY
      return kPathNotFound;
    case 4:  // ERROR_TOO_MANY_OPEN_FILES
      return kTooManyOpenFiles;
    case 5:    // ERROR_ACCESS_DENIED
    case 32:   // ERROR_SHARING_VIOLATION
    case 33:   // ERROR_LOCK_VIOLATION
    case 80:   // ERROR_FILE_EXISTS
    case 183:  // ERROR_ALREADY_EXISTS
      return kAccessDenied;
    case 39:    // ERROR_HANDLE_DISK_FULL
    case 112:   // ERROR_DISK_FULL
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED
      return kDiskWriteError;
    default:  // a broken pipe, an I/O device error, ...
      return kGeneralFailure;
  }
}

}  // namespace regstep
