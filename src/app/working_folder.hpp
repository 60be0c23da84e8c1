// regstep --init: a new working folder in the program's folder, made of the
// files a session needs and nothing the user has to write by hand.
#pragma once

#include <ostream>

#include "files/program_folder.hpp"

namespace regstep {

// Writes korval.cfg (empty paths: everything in this folder; readable
// colours), spare.dat holding the end record alone, an empty loads.dat and a
// model.dat holding an empty store. Refuses, naming the file, when any of
// them exists; then nothing is written. Returns the exit status: 0, 1 for a
// refusal, or the run-time error number of a file that could not be written.
int LayWorkingFolder(const ProgramFolder& folder, std::ostream& out, std::ostream& err);

}  // namespace regstep
