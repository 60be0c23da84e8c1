// Test support for POSIX hosts: process numbers that are free, and work done
// in a child process whose current directory is not the test's.
#pragma once

#include <functional>
#include <string>

namespace regstep::test {

// The number of a process that has ended: a child that exits at once and
// has been waited for.
long DeadProcessId();

// Runs work in a child process whose current directory is folder (the
// test's own stays as it is) and returns the child's exit status: work's
// answer, or 126 when the child could not enter the folder.
int StatusOfChildIn(const std::string& folder, const std::function<int()>& work);

}  // namespace regstep::test
