// The printer copy, written raw to LPT1; every write is checked.
#include "platform/posix/printer_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_error.hpp"
#include "platform/posix/posix_error_codes.hpp"

namespace regstep {

PrinterFile::PrinterFile(const ProgramFolder& folder, std::string name)
    : name_(std::move(name)), path_(folder.hostPathOf(name_)) {
  // Made here when there is none (so that discardIfUnused knows it may go);
  // an existing file, link or device is opened as it is. Opened without
  // waiting: a FIFO with no reader, or a device that is not ready, is a
  // run-time error at once rather than a hang before the first screen.
  // Writes then wait as usual.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK;
  fd_ = ::open(path_.c_str(), kFlags | O_EXCL, 0644);
  created_ = fd_ >= 0;
  if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path_.c_str(), kFlags, 0644);
  if (fd_ < 0) ThrowIoError(errno, "open printer", name_);
  const int status = ::fcntl(fd_, F_GETFL);
  if (status == -1 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    ThrowIoError(error, "open printer", name_);
  }
}

void PrinterFile::discardIfUnused() {
  if (!created_ || written_ || fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
}

PrinterFile::~PrinterFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PrinterFile::write(std::string_view bytes) {
  if (fd_ < 0) ThrowIoError(EBADF, "write printer", name_);
  written_ = written_ || !bytes.empty();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ThrowIoError(n < 0 ? errno : EIO, "write printer", name_);
    done += static_cast<size_t>(n);
  }
}

}  // namespace regstep
