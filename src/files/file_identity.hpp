// Questions about the files that names name, asked of the file system as it
// stands: whether a name names nothing, and whether two names name one file.
#pragma once

#include <string>

#include "files/program_folder.hpp"

namespace regstep {

// The names are found in folder when they are relative.

// True when nothing is found under the name (the file is missing, or a
// folder of its path is); false for anything that is there, and for a name
// the file system cannot answer for (that is left to the open that follows).
bool NothingNamed(const ProgramFolder& folder, const std::string& name);

// True when both names name the same file (the same device and inode),
// whatever paths lead to it: another folder spelling, a link, "\" or "/".
// False when either is missing.
bool SameFile(const ProgramFolder& folder, const std::string& a, const std::string& b);

}  // namespace regstep
