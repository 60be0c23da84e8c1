// Folders the program makes for files of its own (the results folder).
#pragma once

#include <string>

namespace regstep {

// Makes the folder path (a host path, "/" between names) with every
// missing parent. 0 when it is there as a folder afterwards, else the
// program's run-time error number of the first folder that could not be
// made (3, path not found, where a file stands in the way).
int MakeFolders(const std::string& path);

}  // namespace regstep
