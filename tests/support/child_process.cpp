// Child processes for the tests (POSIX hosts only).
#include "support/child_process.hpp"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

namespace regstep::test {

long DeadProcessId() {
  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers or flushing the output buffers it
  // copied from the test process, so nothing is printed twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<long>(child);
}

int StatusOfChildIn(const std::string& folder, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::_exit(work());
  }
  int status = 0;
  // -1 covers a failed fork, a failed wait and a child ended by a signal.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace regstep::test
#endif
