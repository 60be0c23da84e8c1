// File questions through the standard library's file system, which asks the
// host the same way on every system the program is built for.
#include "job/file_identity.hpp"

#include <filesystem>
#include <system_error>

namespace regstep {

bool NothingNamed(const ProgramFolder& folder, const std::string& name) {
  std::error_code error;
  const auto status = std::filesystem::status(folder.hostPathOf(name), error);
  return status.type() == std::filesystem::file_type::not_found;
}

bool SameFile(const ProgramFolder& folder, const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(folder.hostPathOf(a), folder.hostPathOf(b), error) && !error;
}

}  // namespace regstep
