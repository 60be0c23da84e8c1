// Paths under a folder, by the rules of each host.
#include "platform/terminal/path_in_folder.hpp"

#include <cctype>

namespace regstep {
namespace {

std::string Under(const std::string& folder, const std::string& path) {
  const char last = folder.back();
  return last == '/' ? folder + path : folder + "/" + path;
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool OnServer(const std::string& path) {
  return path.rfind("//", 0) == 0;
}

// "C:" of "C:/data", "//server/share" of "//server/share/data"; "" when
// the folder names neither (it is on the current drive).
std::string RootOf(const std::string& folder) {
  if (HasDrive(folder)) return folder.substr(0, 2);
  if (!OnServer(folder)) return {};
  const std::size_t share = folder.find('/', 2);
  if (share == std::string::npos) return folder;
  const std::size_t end = folder.find('/', share + 1);
  return end == std::string::npos ? folder : folder.substr(0, end);
}

}  // namespace

std::string PosixPathInFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || path.front() == '/') return path;
  return Under(folder, path);
}

std::string WindowsPathInFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || HasDrive(path) || OnServer(path)) return path;
  if (path.front() == '/') return RootOf(folder) + path;
  // "C:" alone is the drive's current folder: "C:" + "data" is "C:data".
  if (folder.size() == 2 && HasDrive(folder)) return folder + path;
  return Under(folder, path);
}

}  // namespace regstep
