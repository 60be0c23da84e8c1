// The file host's calls that can fail, as the text files make them: each
// is the file_host call of its name (file_host.hpp), with the name of the
// file it works on. They sit apart from text_file.cpp so that a test
// program can link its own in place of host_calls.cpp (tests/support's test
// file host, which makes any one of them fail on purpose); host_calls.cpp
// therefore defines these and nothing else.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_host.hpp"

namespace regstep {

file_host::HostFile* HostOpen(const std::string& path, file_host::OpenMode mode, int& error,
                              std::string& reason);
file_host::HostFile* HostCreateNew(const std::string& path, const file_host::FileStatus& like,
                                   int& error, std::string& reason);
int HostWrite(const std::string& name, const void* data, std::size_t count,
              file_host::HostFile* file);
int HostFlush(const std::string& name, file_host::HostFile* file);
int HostSync(const std::string& name, file_host::HostFile* file);
int HostClose(const std::string& name, file_host::HostFile* file);
int HostReplace(const std::string& from, const std::string& to);

}  // namespace regstep
