// Where the running program's file is, as the host tells it: an installed
// program finds its guide and demo folder from there.
#pragma once

#include <string>

namespace regstep {

// The program file's full path with "/" separators; empty when the host
// cannot tell.
std::string ProgramFile();

}  // namespace regstep
