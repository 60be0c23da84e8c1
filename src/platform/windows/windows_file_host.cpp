// The text files' host calls on Windows: file handles for the bytes (with a
// write buffer of our own), FlushFileBuffers for the sync, ReplaceFileW for
// the replacement of a file that exists (it keeps the old file's
// attributes, owner and access list, as the POSIX replacement keeps mode
// and owner) and MoveFileExW for one that does not yet; the system's error
// codes mapped to the program's run-time error numbers.
//
// Paths come as the text files' host paths, "/" between names; they are
// handed to the system with the native "\" and in the console's code page
// (the one the names were typed in), or the OEM code page without a
// console. Windows has no permission bits: a file reports 0444 when it is
// read-only, else 0666, and a new file is created plain.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.hpp"
#include "files/file_host.hpp"
#include "platform/terminal/live_temporaries.hpp"
#include "platform/terminal/path_in_folder.hpp"
#include "platform/terminal/win32_error_codes.hpp"
#include "platform/windows/windows_file_names.hpp"

namespace regstep::file_host {

struct HostFile {
  HANDLE handle;
  std::string pending;  // written, not yet handed to the system
};

namespace {

constexpr std::size_t kWriteBuffer = 1 << 16;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int LastError() {
  return ErrorCodeFromWindowsError(GetLastError());
}

UINT NameCodePage() {
  const UINT console = GetConsoleCP();
  return console != 0 ? console : CP_OEMCP;
}

std::wstring Wide(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '/', '\\');
  if (native.empty()) return {};
  const UINT codePage = NameCodePage();
  const int n =
      MultiByteToWideChar(codePage, 0, native.data(), static_cast<int>(native.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  MultiByteToWideChar(codePage, 0, native.data(), static_cast<int>(native.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  const UINT codePage = NameCodePage();
  const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n,
                      nullptr, nullptr);
  std::replace(narrow.begin(), narrow.end(), '\\', '/');
  return narrow;
}

HostFile* Opened(HANDLE handle, int& error) {
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return nullptr;
  }
  error = 0;
  return new HostFile{handle, {}};
}

int WriteOut(HostFile* file) {
  std::size_t done = 0;
  while (done < file->pending.size()) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(file->pending.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file->handle, file->pending.data() + done, chunk, &written, nullptr)) {
      file->pending.erase(0, done);
      return LastError();
    }
    if (written == 0) {
      file->pending.erase(0, done);
      return kDiskWriteError;
    }
    done += written;
  }
  file->pending.clear();
  return 0;
}

FileKind KindOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kFolder : FileKind::kRegular;
}

unsigned ModeOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
}

bool IsReadOnly(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

namespace {

// Why an open handle is no file of the program's own to write whole: a
// link (a reparse point), anything but a disk file, or a file of several
// names. Empty when it is one.
std::string NotOwnFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return "not a regular file";
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return "not a regular file";
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "a link";
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "not a regular file";
  if (info.nNumberOfLinks > 1) return "a file of " + std::to_string(info.nNumberOfLinks) + " names";
  return {};
}

// Keeps the noted temporary path held from its creation to its rename or
// removal (ForgetTemporary), past the writer's close.
void HoldTemporary(const std::wstring& path);

}  // namespace

HostFile* Open(const std::string& path, OpenMode mode, int& error, std::string& reason) {
  reason.clear();
  // No name names no file (the system would call it a missing path).
  if (path.empty()) {
    error = kFileNotFound;
    return nullptr;
  }
  const std::wstring name = Wide(path);
  // A read-only file is never written, whatever the account may do (Wine
  // run as root would let it be).
  if (mode != OpenMode::kRead && mode != OpenMode::kCreate && IsReadOnly(name)) {
    error = kAccessDenied;
    return nullptr;
  }
  switch (mode) {
    case OpenMode::kRead:
      return Opened(CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr),
                    error);
    case OpenMode::kWrite: {
      // The link itself is opened, never what it names, and nothing is
      // emptied before it is known to be a disk file of one name.
      HANDLE handle =
          CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      if (handle == INVALID_HANDLE_VALUE) return Opened(handle, error);
      reason = NotOwnFile(handle);
      if (!reason.empty()) {
        CloseHandle(handle);
        error = kAccessDenied;
        return nullptr;
      }
      if (!SetEndOfFile(handle)) {
        error = LastError();
        CloseHandle(handle);
        return nullptr;
      }
      return Opened(handle, error);
    }
    case OpenMode::kCreate: {
      HostFile* file =
          Opened(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                 error);
      const DWORD why = GetLastError();
      if (file == nullptr && (why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS)) {
        reason = "exists";
        error = kAccessDenied;
      }
      return file;
    }
    case OpenMode::kAppend:
      // FILE_APPEND_DATA alone: every write lands at the end of the file.
      return Opened(CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                    error);
  }
  error = kGeneralFailure;
  return nullptr;
}

HostFile* CreateNew(const std::string& path, const FileStatus& like, int& error,
                    std::string& reason) {
  // Owner and access list come with ReplaceFileW at the replacement.
  const DWORD attributes =
      (like.mode & 0222u) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  // FILE_SHARE_DELETE lets the Ctrl-C handler delete the temporary while it
  // is still open here; the name goes when the process ends and closes it.
  // No read or write is shared: that is the writer's lock, which a sweep of
  // leftovers (asking for the file to itself) cannot take while it is open.
  HostFile* file =
      Opened(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
             error);
  reason = file != nullptr ? std::string() : "Windows error " + std::to_string(GetLastError());
  if (file != nullptr) HoldTemporary(Wide(path));
  return file;
}

std::size_t Read(HostFile* file, void* buffer, std::size_t count, int& error) {
  std::size_t done = 0;
  error = 0;
  while (done < count) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1 << 20));
    DWORD got = 0;
    if (!ReadFile(file->handle, static_cast<char*>(buffer) + done, chunk, &got, nullptr)) {
      // The write end of a pipe closed: the end of the file.
      if (GetLastError() != ERROR_BROKEN_PIPE) error = LastError();
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

int Write(HostFile* file, const void* data, std::size_t count) {
  file->pending.append(static_cast<const char*>(data), count);
  return file->pending.size() >= kWriteBuffer ? WriteOut(file) : 0;
}

int Flush(HostFile* file) {
  return WriteOut(file);
}

int Sync(HostFile* file) {
  if (!FlushFileBuffers(file->handle)) return LastError();
  return 0;
}

int Close(HostFile* file) {
  const int written = WriteOut(file);
  const bool closed = CloseHandle(file->handle) != 0;
  const int closeError = closed ? 0 : LastError();
  delete file;
  return written != 0 ? written : closeError;
}

int StatusOf(HostFile* file, FileStatus& status) {
  switch (GetFileType(file->handle)) {
    case FILE_TYPE_CHAR:
      status = FileStatus{FileKind::kDevice, 0666u};
      return 0;
    case FILE_TYPE_PIPE:
      status = FileStatus{FileKind::kFifo, 0666u};
      return 0;
    case FILE_TYPE_DISK:
      break;
    default:
      status = FileStatus{FileKind::kOther, 0666u};
      return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file->handle, &info)) return LastError();
  status =
      FileStatus{KindOfAttributes(info.dwFileAttributes), ModeOfAttributes(info.dwFileAttributes)};
  return 0;
}

int StatusOf(const std::string& path, FileStatus& status) {
  status = FileStatus{};
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return IsMissing(error) || error == ERROR_INVALID_NAME ? 0 : ErrorCodeFromWindowsError(error);
  }
  status = FileStatus{KindOfAttributes(attributes), ModeOfAttributes(attributes)};
  // The names of the file (its hard links), where it can be opened to ask.
  HANDLE handle = CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info)) status.links = info.nNumberOfLinks;
    CloseHandle(handle);
  }
  return 0;
}

int MayWrite(const std::string& path) {
  const std::wstring name = Wide(path);
  if (IsReadOnly(name)) return kAccessDenied;
  // The access list decides the rest: ask for write access and let go.
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  CloseHandle(handle);
  return 0;
}

namespace {

// The volume and the file number of what path names (a folder too), links
// followed; false when it cannot be opened.
bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE handle = CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return known;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return IdentityOf(a, first) && IdentityOf(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

int FollowLinks(const std::string& path, std::string& target) {
  target = path;
  const std::wstring name = Wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return 0;
  HANDLE handle = CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A link to nothing (or to what cannot be opened) cannot be followed.
  if (handle == INVALID_HANDLE_VALUE)
    return IsMissing(GetLastError()) ? kFileNotFound : LastError();
  std::wstring final(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                            FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (n == 0 || n >= final.size()) return kPathNotFound;
  final.resize(n);
  // "\\?\C:\..." names the same file as "C:\..."; "\\?\UNC\server\..." as
  // "\\server\...".
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
    final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0)
    final = final.substr(4);
  target = Narrow(final);
  return 0;
}

unsigned NewFileMode() {
  return 0666u;
}

int MakeFolder(const std::string& path) {
  const std::wstring name = Wide(path);
  if (CreateDirectoryW(name.c_str(), nullptr)) return 0;
  const int error = LastError();
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return 0;
  return error;
}

int Replace(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from), target = Wide(to);
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr)) {
    return 0;
  }
  // No file to replace yet, or one ReplaceFileW left as it was (it reports
  // which): the rename does the same in one step, waiting for the disk.
  if (MoveFileExW(source.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return LastError();
}

void SyncFolderOf(const std::string&) {
  // The folder's entries are the file system's own journal on Windows;
  // MOVEFILE_WRITE_THROUGH has waited for a rename. Nothing to do.
}

std::wstring WideHostPath(const std::string& path) {
  return Wide(path);
}

std::string PathInFolder(const std::string& folder, const std::string& path) {
  return WindowsPathInFolder(folder, path);
}

void Remove(const std::string& path) {
  DeleteFileW(Wide(path).c_str());
}

long ProcessId() {
  return static_cast<long>(GetCurrentProcessId());
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(Wide((folder.empty() ? "." : folder) + "/*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Narrow(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

namespace {
// The temporaries being written, for the Ctrl-C handler (another thread).
// hold is a second handle on the temporary, open from its creation until
// it is forgotten: the writer's own handle is closed before the rename,
// and the writer's lock must not lapse in between. It asks for delete
// access (so that a sweep, which asks for the file to itself, cannot have
// it) and shares everything, so that the rename and the Ctrl-C handler's
// removal still work while it is open.
struct LiveTemporary {
  volatile LONG used = 0;
  std::wstring path;
  HANDLE hold = nullptr;
};
LiveTemporary gLiveTemporaries[kLiveTemporaries];

void HoldTemporary(const std::wstring& path) {
  for (LiveTemporary& slot : gLiveTemporaries) {
    if (!slot.used || slot.path != path || slot.hold != nullptr) continue;
    // Where it cannot be had, the writer's own handle is the lock alone.
    HANDLE hold = CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (hold != INVALID_HANDLE_VALUE) slot.hold = hold;
    return;
  }
}

// Frees what a token information query filled in.
struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// Whether sid is this process's user, or the owner its new files get
// (an administrator's files may belong to the Administrators group).
bool IsThisUser(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  bool mine = false;
  for (const TOKEN_INFORMATION_CLASS asked : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    GetTokenInformation(token, asked, nullptr, 0, &size);
    if (size == 0) continue;
    std::unique_ptr<void, LocalFreer> info(LocalAlloc(LMEM_FIXED, size));
    if (!info || !GetTokenInformation(token, asked, info.get(), size, &size)) continue;
    const PSID own = asked == TokenUser ? static_cast<TOKEN_USER*>(info.get())->User.Sid
                                        : static_cast<TOKEN_OWNER*>(info.get())->Owner;
    if (EqualSid(own, sid)) mine = true;
  }
  CloseHandle(token);
  return mine;
}

// Whether the open file belongs to another user. A file whose owner
// cannot be read (FAT keeps none) is taken for this user's, and so is
// every file under Wine, which keeps no owner given to a file: the
// share-mode test alone then decides.
bool OwnedByAnother(HANDLE handle) {
  DWORD size = 0;
  GetKernelObjectSecurity(handle, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<unsigned char> descriptor(size);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetKernelObjectSecurity(handle, OWNER_SECURITY_INFORMATION, descriptor.data(), size,
                               &size) ||
      !GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted)) {
    return false;
  }
  return owner != nullptr && IsValidSid(owner) && !IsThisUser(owner);
}

bool IsLive(const std::wstring& path) {
  for (const LiveTemporary& slot : gLiveTemporaries) {
    if (slot.used && slot.path == path) return true;
  }
  return false;
}

}  // namespace

bool RemoveAbandoned(const std::string& path) {
  const std::wstring name = Wide(path);
  if (IsLive(name)) return false;
  // Asked for to itself: a writer's open handle (it shares no reading or
  // writing) makes this fail, so a live temporary is never touched. The
  // link itself is opened, never what it names.
  // READ_CONTROL: the owner is asked before anything goes; another user's
  // file is never removed, whatever its name.
  HANDLE handle = CreateFileW(name.c_str(), DELETE | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  bool removed = false;
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes &
       (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0 &&
      !OwnedByAnother(handle)) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    removed = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                         sizeof disposition) != 0;
  }
  CloseHandle(handle);
  return removed;
}

void NoteTemporary(const std::string& path) {
  for (LiveTemporary& slot : gLiveTemporaries) {
    if (slot.used) continue;
    slot.path = Wide(path);
    slot.used = 1;
    return;
  }
}

void ForgetTemporary(const std::string& path) {
  const std::wstring wide = Wide(path);
  for (LiveTemporary& slot : gLiveTemporaries) {
    if (!slot.used || slot.path != wide) continue;
    if (slot.hold != nullptr) CloseHandle(std::exchange(slot.hold, nullptr));
    slot.used = 0;
  }
}

bool ConsoleTextToUtf8(const std::string& text, std::string& out) {
  // The console's output code page is the one its text was shown in.
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = CP_OEMCP;
  out.clear();
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), n);
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return false;
  out.assign(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, out.data(), m, nullptr, nullptr);
  return true;
}

}  // namespace regstep::file_host

namespace regstep {

void RemoveLiveTemporaries() {
  for (file_host::LiveTemporary& slot : file_host::gLiveTemporaries) {
    if (!slot.used) continue;
    DeleteFileW(slot.path.c_str());
    slot.used = 0;
  }
}

}  // namespace regstep
