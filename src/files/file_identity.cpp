// File questions asked of the host's file system through the file host, so
// that a name is looked up the way the program opens it.
#include "files/file_identity.hpp"

#include "files/file_host.hpp"

namespace regstep {

bool NothingNamed(const ProgramFolder& folder, const std::string& name) {
  file_host::FileStatus status;
  return file_host::StatusOf(folder.hostPathOf(name), status) == 0 &&
         status.kind == file_host::FileKind::kMissing;
}

bool SameFile(const ProgramFolder& folder, const std::string& a, const std::string& b) {
  return file_host::SameFile(folder.hostPathOf(a), folder.hostPathOf(b));
}

}  // namespace regstep
