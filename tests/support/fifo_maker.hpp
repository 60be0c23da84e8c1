// A FIFO in the file system, for the tests and fuzz targets
// that show the program's opens meeting one.
#pragma once

#include <string>

namespace regstep::test {

// Makes a FIFO at path; false when it cannot, or when the host has none in
// its file system (Windows).
bool MakeFifo(const std::string& path);

}  // namespace regstep::test
