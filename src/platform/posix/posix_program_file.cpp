// The program file on a POSIX host: the link /proc/self/exe where the
// system has one (Linux); elsewhere nothing is known.
#include <unistd.h>

#include "platform/terminal/program_file.hpp"

namespace regstep {

std::string ProgramFile() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  return path;
}

}  // namespace regstep
