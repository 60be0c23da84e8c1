// The text files' host calls on POSIX: stdio streams for the bytes, the
// system calls for kinds, modes, owners, links, sync and rename; errno mapped
// to the program's run-time error numbers.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/runtime_error.hpp"
#include "files/file_host.hpp"
#include "files/temporaries.hpp"
#include "platform/posix/posix_error_codes.hpp"
#include "platform/terminal/live_temporaries.hpp"
#include "platform/terminal/path_in_folder.hpp"

namespace regstep::file_host {

struct HostFile {
  std::FILE* stream;
  // The stream's buffer, freed after the stream is closed.
  std::unique_ptr<char[]> buffer;
};

namespace {

// A whole file of the program is written in blocks of this size, not in the
// stream's default of a few KiB: loads.dat of a large run is hundreds of KiB,
// and every block is one call into the system. A stream for reading keeps
// the default: the text file reads whole blocks of its own, which then go
// straight from the system into its buffer.
constexpr std::size_t kStreamBuffer = 65536;

HostFile* Buffered(std::FILE* stream) {
  auto* file = new HostFile{stream, std::make_unique<char[]>(kStreamBuffer)};
  std::setvbuf(stream, file->buffer.get(), _IOFBF, kStreamBuffer);
  return file;
}

// The program's number for the failure the host just reported, or for
// fallback when the host left no errno.
int LastError(int fallback) {
  return ErrorCodeFromErrno(errno != 0 ? errno : fallback);
}

// A missing file is "file not found" only when its folder exists; otherwise
// the path itself is wrong.
int OpenError(int fallback, const std::string& path) {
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
  status.owner = static_cast<long long>(info.st_uid);
  status.group = static_cast<long long>(info.st_gid);
  status.links = static_cast<unsigned long>(info.st_nlink);
}

// The temporaries being written, for the signal handler: a path is copied in
// before its slot is marked used, and a slot is marked free before it is
// used again, so the handler never reads a half-written path.
struct LiveTemporary {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
std::array<LiveTemporary, kLiveTemporaries> gLiveTemporaries;

}  // namespace

HostFile* Open(const std::string& path, OpenMode mode, int& error) {
  // Opened without waiting, so that a FIFO without a partner or a device
  // that is not ready answers at once; then the waits of reading and writing
  // are put back.
  int flags = O_CLOEXEC | O_NONBLOCK;
  if (mode == OpenMode::kRead) flags |= O_RDONLY;
  if (mode == OpenMode::kWrite) flags |= O_WRONLY | O_CREAT | O_TRUNC;
  if (mode == OpenMode::kAppend) flags |= O_WRONLY | O_CREAT | O_APPEND;
  const char* how = mode == OpenMode::kRead ? "rb" : mode == OpenMode::kWrite ? "wb" : "ab";
  errno = 0;
  const int fd = ::open(path.c_str(), flags, 0666);
  std::FILE* stream = nullptr;
  if (fd >= 0) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0) {
      stream = ::fdopen(fd, how);
    }
  }
  if (stream == nullptr) {
    error = OpenError(mode == OpenMode::kRead ? ENOENT : EACCES, path);
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  error = 0;
  return mode == OpenMode::kRead ? new HostFile{stream, nullptr} : Buffered(stream);
}

HostFile* CreateNew(const std::string& path, const FileStatus& like, int& error,
                    std::string& reason) {
  errno = 0;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  std::FILE* stream = nullptr;
  if (fd >= 0) {
    // The owner and group first: a change of owner clears the set-id bits,
    // which the mode then puts back. A process that may not give the old
    // owner may still give the group; failing both, the creator's stay.
    if (like.owner >= 0 || like.group >= 0) {
      const auto owner = static_cast<uid_t>(like.owner);
      const auto group = static_cast<gid_t>(like.group);
      if (::fchown(fd, owner, group) != 0 && like.group >= 0) {
        const int ignored = ::fchown(fd, static_cast<uid_t>(-1), group);
        (void)ignored;
      }
    }
    errno = 0;
    if (::fchmod(fd, static_cast<mode_t>(like.mode)) == 0) stream = ::fdopen(fd, "wb");
  }
  if (stream == nullptr) {
    const int saved = errno != 0 ? errno : EACCES;
    reason = std::strerror(saved);
    errno = saved;
    error = OpenError(EACCES, path);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(path.c_str());
    }
    return nullptr;
  }
  error = 0;
  reason.clear();
  return Buffered(stream);
}

std::size_t Read(HostFile* file, void* buffer, std::size_t count, int& error) {
  errno = 0;
  const std::size_t got = std::fread(buffer, 1, count, file->stream);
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

int Sync(HostFile* file) {
  errno = 0;
  return ::fsync(::fileno(file->stream)) == 0 ? 0 : LastError(ENOSPC);
}

int Close(HostFile* file) {
  errno = 0;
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
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : LastError(EACCES);
  Describe(info, status);
  return 0;
}

int MayWrite(const std::string& path) {
  errno = 0;
  return ::access(path.c_str(), W_OK) == 0 ? 0 : LastError(EACCES);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string ResolveLinks(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

unsigned NewFileMode() {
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
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string PathInFolder(const std::string& folder, const std::string& path) {
  return PosixPathInFolder(folder, path);
}

void Remove(const std::string& path) {
  ::unlink(path.c_str());
}

long ProcessId() {
  return static_cast<long>(::getpid());
}

bool ProcessRunning(long processId) {
  if (processId <= 0) return true;
  // A process of another user answers EPERM: it is running all the same.
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

void NoteTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (LiveTemporary& slot : gLiveTemporaries) {
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;
    return;
  }
}

void ForgetTemporary(const std::string& path) {
  for (LiveTemporary& slot : gLiveTemporaries) {
    if (slot.used && path == slot.path) slot.used = 0;
  }
}

bool ConsoleTextToUtf8(const std::string& /*text*/, std::string& /*out*/) {
  return false;  // a POSIX terminal has no code page of its own
}

}  // namespace regstep::file_host

namespace regstep {

void RemoveLiveTemporaries() {
  for (file_host::LiveTemporary& slot : file_host::gLiveTemporaries) {
    if (!slot.used) continue;
    ::unlink(slot.path);
    slot.used = 0;
  }
}

}  // namespace regstep
