// The printer copy, written raw to LPT1; every write is checked.
#include "platform/printer_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "job/runtime_error.hpp"

namespace regstep {

// Opens the printer path for appending, creating it when absent, and keeps the descriptor until
// destruction; write returns once all bytes are handed over and throws otherwise.
PrinterFile::PrinterFile(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) ThrowIoError(errno, "open printer", path_);
}

PrinterFile::~PrinterFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PrinterFile::write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno, so EIO is reported for it.
    if (n <= 0) ThrowIoError(n < 0 ? errno : EIO, "write printer", path_);
    done += static_cast<size_t>(n);
  }
}

}  // namespace regstep
