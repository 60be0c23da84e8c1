// The POSIX host's errno values as the program's run-time error numbers.
#include "platform/posix/posix_error_codes.hpp"

#include <cerrno>

#include "base/runtime_error.hpp"

namespace regstep {

int ErrorCodeFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kAccessDenied;
    case ENOSPC:
#ifdef EDQUOT  // a disk quota: not every C library has the number
    case EDQUOT:
#endif
    case EFBIG:
      return kDiskWriteError;
    case EROFS:
      return kWriteProtected;
    case ENXIO:
    case ENODEV:
      return kDriveNotReady;
    case EIO:
      return kGeneralFailure;
    default:
      return kGeneralFailure;
  }
}

void ThrowIoError(int errnoValue, const std::string& operation, const std::string& name) {
  throw RuntimeError(ErrorCodeFromErrno(errnoValue), operation + " " + name);
}

}  // namespace regstep
