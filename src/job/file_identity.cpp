// File questions through the standard library's file system, which asks the
// host the same way on every system the program is built for.
#include "job/file_identity.hpp"

#include <filesystem>
#include <system_error>

#include "job/text_file.hpp"

namespace regstep {

bool NothingNamed(const std::string& name) {
  std::error_code error;
  const auto status = std::filesystem::status(HostPath(name), error);
  return status.type() == std::filesystem::file_type::not_found;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(HostPath(a), HostPath(b), error) && !error;
}

}  // namespace regstep
