// The test file host: the text files' failing calls (files/host_calls.hpp)
// as the test programs link them, in place of the program's host_calls.cpp.
// Each asks the FileFaults scope of its thread first and, unless this
// operation is the one to fail, hands it to the host as the program does.
#include "files/host_calls.hpp"
#include "support/file_faults.hpp"

namespace regstep {

using file_host::HostFile;

HostFile* HostOpen(const std::string& path, file_host::OpenMode mode, int& error,
                   std::string& reason) {
  reason.clear();
  if (const int code = FileFaults::Fails(FileOperation::kOpen, path); code != 0) {
    error = code;
    return nullptr;
  }
  return file_host::Open(path, mode, error, reason);
}
HostFile* HostCreateNew(const std::string& path, const file_host::FileStatus& like, int& error,
                        std::string& reason) {
  if (const int code = FileFaults::Fails(FileOperation::kOpen, path); code != 0) {
    error = code;
    reason = kInjectedReason;
    return nullptr;
  }
  return file_host::CreateNew(path, like, error, reason);
}
int HostWrite(const std::string& name, const void* data, std::size_t count, HostFile* file) {
  if (const int code = FileFaults::Fails(FileOperation::kWrite, name); code != 0) return code;
  return file_host::Write(file, data, count);
}
int HostFlush(const std::string& name, HostFile* file) {
  if (const int code = FileFaults::Fails(FileOperation::kFlush, name); code != 0) return code;
  return file_host::Flush(file);
}
int HostSync(const std::string& name, HostFile* file) {
  if (const int code = FileFaults::Fails(FileOperation::kSync, name); code != 0) return code;
  return file_host::Sync(file);
}
int HostClose(const std::string& name, HostFile* file) {
  if (const int code = FileFaults::Fails(FileOperation::kClose, name); code != 0) {
    // The file is released all the same; only the answer is a failure.
    file_host::Close(file);
    return code;
  }
  return file_host::Close(file);
}
int HostReplace(const std::string& from, const std::string& to) {
  if (const int code = FileFaults::Fails(FileOperation::kRename, to); code != 0) return code;
  return file_host::Replace(from, to);
}

}  // namespace regstep
