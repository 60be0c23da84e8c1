// The text files' failing calls, straight to the host. Only these are
// defined here (see host_calls.hpp): a test program's own definitions then
// take the place of this whole file at link time.
#include "files/host_calls.hpp"

namespace regstep {

using file_host::HostFile;

HostFile* HostOpen(const std::string& path, file_host::OpenMode mode, int& error,
                   std::string& reason) {
  return file_host::Open(path, mode, error, reason);
}
HostFile* HostCreateNew(const std::string& path, const file_host::FileStatus& like, int& error,
                        std::string& reason) {
  return file_host::CreateNew(path, like, error, reason);
}
int HostWrite(const std::string& /*name*/, const void* data, std::size_t count, HostFile* file) {
  return file_host::Write(file, data, count);
}
int HostFlush(const std::string& /*name*/, HostFile* file) {
  return file_host::Flush(file);
}
int HostSync(const std::string& /*name*/, HostFile* file) {
  return file_host::Sync(file);
}
int HostClose(const std::string& /*name*/, HostFile* file) {
  return file_host::Close(file);
}
int HostReplace(const std::string& from, const std::string& to) {
  return file_host::Replace(from, to);
}

}  // namespace regstep
