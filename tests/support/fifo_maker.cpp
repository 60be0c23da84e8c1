// A FIFO in the file system, made for the tests and fuzz targets.
#include "support/fifo_maker.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace regstep::test {

bool MakeFifo(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  return ::mkfifo(path.c_str(), 0644) == 0;
#endif
}

}  // namespace regstep::test
