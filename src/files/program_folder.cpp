// Host paths of stored names, taken from the program's folder.
#include "files/program_folder.hpp"

#include "files/file_host.hpp"
#include "files/text_file.hpp"

namespace regstep {

std::string ProgramFolder::hostPathOf(const std::string& name) const {
  return file_host::PathInFolder(hostPath_, HostPath(name));
}

}  // namespace regstep
