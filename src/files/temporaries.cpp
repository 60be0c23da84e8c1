// Names of replacement temporaries, and the removal of dead writers' ones.
#include "files/temporaries.hpp"

#include <cctype>

#include "files/file_host.hpp"

namespace regstep {
namespace {

constexpr char kMark[] = ".regstep-";
constexpr char kSuffix[] = ".tmp";

// The target and writer of a temporary's name; false for any other name.
bool ReadTemporaryName(const std::string& name, std::string& target, long& processId) {
  const std::string suffix = kSuffix;
  if (name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::size_t mark = name.rfind(kMark);
  if (mark == std::string::npos || mark == 0) return false;
  const std::size_t digits = mark + sizeof kMark - 1;
  const std::size_t end = name.size() - suffix.size();
  if (digits >= end || end - digits > 9) return false;
  long number = 0;
  for (std::size_t i = digits; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    number = number * 10 + (name[i] - '0');
  }
  target = name.substr(0, mark);
  processId = number;
  return true;
}

}  // namespace

std::string FolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string BaseNameOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string TemporaryName(const std::string& target, long processId) {
  return target + kMark + std::to_string(processId) + kSuffix;
}

void RemoveDeadTemporaries(const std::string& folder, const std::string& target) {
  const long self = file_host::ProcessId();
  const std::string prefix = folder.empty() ? "" : folder == "/" ? "/" : folder + "/";
  for (const std::string& name : file_host::FolderNames(folder)) {
    std::string replaces;
    long writer = 0;
    if (!ReadTemporaryName(name, replaces, writer)) continue;
    if (!target.empty() && replaces != target) continue;
    if (writer == self || file_host::ProcessRunning(writer)) continue;
    file_host::Remove(prefix + name);
  }
}

}  // namespace regstep
