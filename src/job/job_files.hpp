// The file set of the current job: the names as built and the open files.
#pragma once

#include <string>

#include "files/program_folder.hpp"
#include "files/text_file.hpp"

namespace regstep {

struct JobFiles {
  // Where the names below are found when they are relative.
  ProgramFolder folder;
  std::string workFileName;         // work path + "work.fil"
  std::string observationFileName;  // data path + "spare.dat", or the typed name
  std::string transformedFileName;  // data path + "loads.dat"
  std::string modelFileName;        // data path + "model.dat"
  TextFile workFile;
  TextFile observationFile;
  TextFile transformedFile;

  // The preset observation file, data path + "spare.dat".
  std::string presetObservationFileName;
};

}  // namespace regstep
