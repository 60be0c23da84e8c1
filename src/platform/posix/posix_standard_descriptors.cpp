// The standard descriptors on POSIX: fcntl tells a closed one, /dev/null
// takes its number.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/runtime_error.hpp"
#include "platform/terminal/standard_descriptors.hpp"

namespace regstep {

int SecureStandardDescriptors() {
  bool screenClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 1) screenClosed = true;
    // open() takes the lowest free number, which is fd: the lower ones are
    // open by now.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) ::close(opened);
  }
  if (!screenClosed) return 0;
  const RuntimeError error(kDeviceWriteFault, "write screen");
  const std::string line = RuntimeErrorLine(error) + "\n";
  const ssize_t ignored = ::write(2, line.data(), line.size());
  (void)ignored;
  return error.code();
}

}  // namespace regstep
