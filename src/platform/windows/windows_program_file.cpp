// The program file on Windows: the module file of the process, with "\"
// turned into "/".
#include <windows.h>

#include <algorithm>

#include "platform/terminal/program_file.hpp"

namespace regstep {

std::string ProgramFile() {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string file(path, length);
  std::replace(file.begin(), file.end(), '\\', '/');
  return file;
}

}  // namespace regstep
