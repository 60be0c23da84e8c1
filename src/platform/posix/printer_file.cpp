// The printer copy, written raw to LPT1; every write is checked.
#include "platform/posix/printer_file.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_error.hpp"
#include "platform/posix/posix_error_codes.hpp"

namespace regstep {
namespace {

// A printer that takes no byte for this long is given up as a failed one
// (not ready), rather than holding the report for ever.
constexpr int kPrinterPatienceMilliseconds = 30000;

// Why the open file may not take the printer copy: the copy goes to a
// device, a FIFO, or a regular file of one name; never to one of several
// names (another file's), a folder or a socket. Empty when it may.
std::string NoPrinter(const struct stat& info) {
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode)) return {};
  if (!S_ISREG(info.st_mode)) return "not a printer or a regular file";
  if (info.st_nlink > 1) return "a file of " + std::to_string(info.st_nlink) + " names";
  return {};
}

}  // namespace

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
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    ThrowIoError(error, "open printer", name_);
  }
  if (const std::string why = NoPrinter(info); !why.empty()) {
    ::close(fd_);
    fd_ = -1;
    throw RuntimeError(kAccessDenied, "open printer " + name_ + " (" + why + ")");
  }
  // A device or a FIFO is written without waits, each wait then bounded by
  // the printer's patience; a regular file never waits.
  waits_ = !S_ISREG(info.st_mode);
  const int status = ::fcntl(fd_, F_GETFL);
  if (waits_) return;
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
    if (n < 0 && waits_ && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd_, POLLOUT, 0};
      const int answer = ::poll(&ready, 1, kPrinterPatienceMilliseconds);
      if (answer < 0 && errno == EINTR) continue;
      if (answer == 0) throw RuntimeError(kDriveNotReady, "write printer " + name_);
      if (answer < 0) ThrowIoError(errno, "write printer", name_);
      continue;
    }
    if (n <= 0) ThrowIoError(n < 0 ? errno : EIO, "write printer", name_);
    done += static_cast<size_t>(n);
  }
}

}  // namespace regstep
