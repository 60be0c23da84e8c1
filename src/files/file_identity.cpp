// File questions asked of the host's file system through the file host, so
// that a name is looked up the way the program opens it.
#include "files/file_identity.hpp"

#include "files/file_host.hpp"

namespace regstep {

bool NothingNamed(const ProgramFolder& folder, const std::string& name) {
  // A dangling link names no file but is a name all the same.
  const std::string path = folder.hostPathOf(name);
  file_host::FileStatus status;
  std::string followed;
  return file_host::StatusOf(path, status) == 0 && status.kind == file_host::FileKind::kMissing &&
         file_host::FollowLinks(path, followed) == 0 && followed == path;
}

bool SameFile(const ProgramFolder& folder, const std::string& a, const std::string& b) {
  return file_host::SameFile(folder.hostPathOf(a), folder.hostPathOf(b));
}

}  // namespace regstep
