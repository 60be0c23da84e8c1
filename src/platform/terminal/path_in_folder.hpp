// The hosts' rules for a path taken from a folder other than the current
// directory (file_host::PathInFolder). Pure string work, built and tested
// on every host; each file host answers with its own.
#pragma once

#include <string>

namespace regstep {

// POSIX: a path starting with "/" is absolute; any other goes under folder.
std::string PosixPathInFolder(const std::string& folder, const std::string& path);

// Windows ("/" between names, as the host paths have it): a path with a
// drive ("C:/data", "C:data") or a server ("//server/share") stands as it
// is; one from the root ("/data") goes to the root of folder's drive or
// share; any other goes under folder.
std::string WindowsPathInFolder(const std::string& folder, const std::string& path);

}  // namespace regstep
