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
#include <utility>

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
// Each keeps a descriptor of its temporary's open file, which holds the
// writer's lock from the creation to the rename (or the removal), past the
// close of the written stream.
struct LiveTemporary {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
  int lockFd = -1;
};
std::array<LiveTemporary, kLiveTemporaries> gLiveTemporaries;

}  // namespace

namespace {

// Takes this process's lock on the whole of the open file fd: a lock of
// the open file itself (OFD), so that it conflicts with every other open of
// it, this process's own included, and holds until the last descriptor of
// this open goes. Where the system has no such locks, the process's lock.
bool LockWhole(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
  if (errno != EINVAL) return false;
#endif
  return ::fcntl(fd, F_SETLK, &whole) == 0;
}

// Why a file of the program's own may not be written: it is not a regular
// file of one name. Empty when it may.
std::string NotOwnFile(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "a link";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (info.st_nlink > 1) return "a file of " + std::to_string(info.st_nlink) + " names";
  return {};
}

// Puts the waits back on fd (opened without them); false on a failure.
bool Waiting(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  return status != -1 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
}

}  // namespace

HostFile* Open(const std::string& path, OpenMode mode, int& error, std::string& reason) {
  // Opened without waiting, so that a FIFO without a partner or a device
  // that is not ready answers at once; then the waits of writing, and of
  // reading anything but a regular file, are put back. A regular file never
  // waits for its bytes, so one that would (/proc/kmsg) fails its read.
  //
  // A file written whole (kWrite) is the program's own: never a link at
  // the last name (O_NOFOLLOW), never emptied before it is known to be a
  // regular file of one name, so that nothing else is ever truncated.
  int flags = O_CLOEXEC | O_NONBLOCK;
  if (mode == OpenMode::kRead) flags |= O_RDONLY;
  if (mode == OpenMode::kWrite) flags |= O_WRONLY | O_CREAT | O_NOFOLLOW;
  if (mode == OpenMode::kCreate) flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  if (mode == OpenMode::kAppend) flags |= O_WRONLY | O_CREAT | O_APPEND;
  const char* how = mode == OpenMode::kRead ? "rb" : mode == OpenMode::kAppend ? "ab" : "wb";
  reason.clear();
  errno = 0;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int saved = errno;
    struct stat link {};
    if (mode == OpenMode::kCreate && saved == EEXIST) {
      reason = "exists";
      error = kAccessDenied;
      return nullptr;
    }
    if (mode == OpenMode::kWrite && saved == ELOOP && ::lstat(path.c_str(), &link) == 0 &&
        S_ISLNK(link.st_mode)) {
      reason = "a link";
      error = kAccessDenied;
      return nullptr;
    }
    errno = saved;
    error = OpenError(mode == OpenMode::kRead ? ENOENT : EACCES, path);
    return nullptr;
  }
  struct stat info {};
  bool ready = ::fstat(fd, &info) == 0;
  if (ready && mode == OpenMode::kWrite) {
    reason = NotOwnFile(info);
    if (!reason.empty()) {
      ::close(fd);
      error = kAccessDenied;
      return nullptr;
    }
    ready = ::ftruncate(fd, 0) == 0;
  }
  if (ready && !(mode == OpenMode::kRead && S_ISREG(info.st_mode))) ready = Waiting(fd);
  std::FILE* stream = ready ? ::fdopen(fd, how) : nullptr;
  if (stream == nullptr) {
    error = OpenError(mode == OpenMode::kRead ? ENOENT : EACCES, path);
    ::close(fd);
    return nullptr;
  }
  error = 0;
  return mode == OpenMode::kRead ? new HostFile{stream, nullptr} : Buffered(stream);
}

HostFile* CreateNew(const std::string& path, const FileStatus& like, int& error,
                    std::string& reason) {
  errno = 0;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  std::FILE* stream = nullptr;
  const bool made = fd >= 0;
  // The writer's lock, held for as long as the temporary is open: a sweep
  // of leftovers in any process, container or client that shares the lock
  // leaves a locked temporary alone. A file system without locks leaves it
  // unlocked; the sweep then cannot take a lock either and removes nothing.
  if (made && LockWhole(fd)) {
    for (LiveTemporary& slot : gLiveTemporaries) {
      if (slot.used && path == slot.path && slot.lockFd < 0) {
        slot.lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        break;
      }
    }
  }
  if (made) {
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
    // Only a file this call made is removed; a name that was there (another
    // writer's, a link) is left as it was.
    if (made) {
      ::unlink(path.c_str());
      ::close(fd);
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
  error = 0;
  if (got < count && std::ferror(file->stream)) {
    // A regular file is read without waits: one whose bytes would have to
    // be waited for (/proc/kmsg) is no file of text, and is refused.
    error = errno == EAGAIN || errno == EWOULDBLOCK ? kAccessDenied : LastError(EIO);
  }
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

int FollowLinks(const std::string& path, std::string& target) {
  // Link by link, each target read with readlink: a relative one is taken
  // from the folder of the link. No call here builds the whole resolved
  // path, so a folder deeper than PATH_MAX is followed all the same.
  constexpr int kMostLinks = 40;  // the system's own bound (ELOOP)
  target = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : LastError(EACCES);
    if (!S_ISLNK(info.st_mode)) return 0;
    std::string text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1,
                     '\0');
    errno = 0;
    const ssize_t n = ::readlink(target.c_str(), text.data(), text.size());
    if (n < 0 || static_cast<std::size_t>(n) >= text.size()) return LastError(EACCES);
    text.resize(static_cast<std::size_t>(n));
    if (text.empty()) return kFileNotFound;
    const std::string folder = FolderOf(target);
    if (text.front() == '/' || folder.empty()) {
      target = text;
    } else {
      target = (folder == "/" ? "" : folder) + "/" + text;
    }
  }
  return kPathNotFound;  // a loop of links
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

int MakeFolder(const std::string& path) {
  errno = 0;
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  struct stat st {};
  if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return LastError(EACCES);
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

namespace {

bool IsLive(const std::string& path) {
  for (const LiveTemporary& slot : gLiveTemporaries) {
    if (slot.used && path == slot.path) return true;
  }
  return false;
}

}  // namespace

bool RemoveAbandoned(const std::string& path) {
  if (IsLive(path)) return false;
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      named.st_uid != ::geteuid()) {
    return false;
  }
  // Opened without following a link and without waiting; the file opened
  // must be the one looked at, and its lock must be free: a writer holds
  // it for the temporary's whole life.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  bool removed = false;
  if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
      LockWhole(fd)) {
    // Still the same file under that name while the lock is held.
    struct stat again {};
    removed = ::lstat(path.c_str(), &again) == 0 && again.st_dev == opened.st_dev &&
              again.st_ino == opened.st_ino && ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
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
    if (!slot.used || path != slot.path) continue;
    if (slot.lockFd >= 0) ::close(std::exchange(slot.lockFd, -1));
    slot.used = 0;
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
