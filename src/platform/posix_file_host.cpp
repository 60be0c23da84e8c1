// The text files' host calls on POSIX: stdio streams for the bytes, the
// system calls for kinds, modes, links, sync and rename; errno mapped to the
// program's run-time error numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "job/file_host.hpp"
#include "job/runtime_error.hpp"

namespace regstep::file_host {

// Carries out file operations through stdio streams and POSIX calls. Open and CreateNew hand back
// a heap-allocated HostFile that Read, Write, Flush and Sync work on and that Close frees.
// Functions that report failures clear errno before the host call, so that LastError or OpenError
// sees only what that call left, and takes the fallback when it left nothing. A result or error of
// 0 means success.
struct HostFile {
  std::FILE* stream;
};

namespace {

// The program's number for the failure the host just reported, or for
// fallback when the host left no errno.
int LastError(int fallback) {
  return ErrorCodeFromErrno(errno != 0 ? errno : fallback);
}

// The folder part of a path ("" for the current folder).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  // For a file directly under the root, such as "/a.txt", substr(0, 0) would give the empty
  // string, which stands for the current folder.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A missing file is "file not found" only when its folder exists; otherwise
// the path itself is wrong.
int OpenError(int fallback, const std::string& path) {
  // Saved first, because the stat below may overwrite errno.
  const int errnoValue = errno != 0 ? errno : fallback;
  if (errnoValue == ENOENT) {
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (!folder.empty() && (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
      return kPathNotFound;
    }
  }
  return ErrorCodeFromErrno(errnoValue);
}

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  if (S_ISFIFO(mode)) return FileKind::kFifo;
  if (S_ISSOCK(mode)) return FileKind::kSocket;
  return FileKind::kOther;
}

void Describe(const struct stat& info, FileStatus& status) {
  status.kind = KindOf(info.st_mode);
  status.mode = static_cast<unsigned>(info.st_mode & 07777);
}

}  // namespace

HostFile* Open(const std::string& path, OpenMode mode, int& error) {
  const char* how = mode == OpenMode::kRead ? "rb" : mode == OpenMode::kWrite ? "wb" : "ab";
  errno = 0;
  std::FILE* stream = std::fopen(path.c_str(), how);
  if (stream == nullptr) {
    error = OpenError(mode == OpenMode::kRead ? ENOENT : EACCES, path);
    return nullptr;
  }
  error = 0;
  return new HostFile{stream};
}

HostFile* CreateNew(const std::string& path, unsigned mode, int& error) {
  errno = 0;
  // O_EXCL makes the call fail when the name already exists, so no existing file is touched. The
  // file stays private to its owner until fchmod sets the mode, which the umask does not narrow.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = OpenError(EACCES, path);
    return nullptr;
  }
  std::FILE* stream = nullptr;
  if (::fchmod(fd, static_cast<mode_t>(mode)) == 0) stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    // Map the error before close and unlink, which may change errno.
    error = OpenError(EACCES, path);
    ::close(fd);
    ::unlink(path.c_str());
    return nullptr;
  }
  error = 0;
  return new HostFile{stream};
}

std::size_t Read(HostFile* file, void* buffer, std::size_t count, int& error) {
  errno = 0;
  const std::size_t got = std::fread(buffer, 1, count, file->stream);
  // A short count may just be the end of the file, which gives error 0; the stream's error flag
  // marks a failure.
  error = got < count && std::ferror(file->stream) ? LastError(EIO) : 0;
  return got;
}

int Write(HostFile* file, const void* data, std::size_t count) {
  errno = 0;
  if (std::fwrite(data, 1, count, file->stream) == count) return 0;
  return LastError(ENOSPC);
}

int Flush(HostFile* file) {
  errno = 0;
  return std::fflush(file->stream) == 0 ? 0 : LastError(ENOSPC);
}

// fsync does not cover bytes still in the stream's buffer, so Flush has to come first.
int Sync(HostFile* file) {
  errno = 0;
  return ::fsync(::fileno(file->stream)) == 0 ? 0 : LastError(ENOSPC);
}

int Close(HostFile* file) {
  errno = 0;
  // fclose writes out what is still buffered, so a late write failure can show up here; the
  // HostFile is gone either way.
  const int result = std::fclose(file->stream);
  delete file;
  return result == 0 ? 0 : LastError(EIO);
}

int StatusOf(HostFile* file, FileStatus& status) {
  struct stat info {};
  errno = 0;
  if (::fstat(::fileno(file->stream), &info) != 0) return LastError(EIO);
  Describe(info, status);
  return 0;
}

int StatusOf(const std::string& path, FileStatus& status) {
  struct stat info {};
  status = FileStatus{};
  errno = 0;
  // A missing file is no error: the result is 0 and status keeps its default values.
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : LastError(EACCES);
  Describe(info, status);
  return 0;
}

int MayWrite(const std::string& path) {
  errno = 0;
  return ::access(path.c_str(), W_OK) == 0 ? 0 : LastError(EACCES);
}

std::string ResolveLinks(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

unsigned NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0666 &
  // ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<unsigned>(0666 & ~mask);
}

int Replace(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError(EACCES);
}

void SyncFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  // Syncing the folder makes a renamed entry durable; failures here are not reported.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void Remove(const std::string& path) {
  ::unlink(path.c_str());
}

long ProcessId() {
  return static_cast<long>(::getpid());
}

}  // namespace regstep::file_host
