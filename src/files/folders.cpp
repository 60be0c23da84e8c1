// The missing folders of a path, made from the outermost in.
#include "files/folders.hpp"

#include "base/runtime_error.hpp"
#include "files/file_host.hpp"

namespace regstep {

int MakeFolders(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  file_host::FileStatus status;
  if (folder.empty()) return 0;
  if (file_host::StatusOf(folder, status) == 0 && status.kind != file_host::FileKind::kMissing) {
    // A file in the way leaves no path to the folder.
    return status.kind == file_host::FileKind::kFolder ? 0 : kPathNotFound;
  }
  // The parent first; a root ("/", "C:", "//server/share") is there or
  // cannot be made, and MakeFolder says which.
  const size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    const int error = MakeFolders(folder.substr(0, slash));
    if (error != 0) return error;
  }
  return file_host::MakeFolder(folder);
}

}  // namespace regstep
