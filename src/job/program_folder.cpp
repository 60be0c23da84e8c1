// Host paths of stored names, taken from the program's folder.
#include "job/program_folder.hpp"

#include "job/file_host.hpp"
#include "job/text_file.hpp"

namespace regstep {

std::string ProgramFolder::hostPathOf(const std::string& name) const {
  return file_host::PathInFolder(hostPath_, HostPath(name));
}

}  // namespace regstep
