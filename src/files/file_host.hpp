// The host's file system as the program's text files use it. files/ states
// these calls; each host implements them once, in its own folder of
// platform/ (POSIX: posix/posix_file_host.cpp), and the files library links
// the host's library, so every program and test that uses text files has
// them.
//
// A failure comes back as the program's run-time error number (2 file not
// found, 3 path not found, 4 too many open files, 5 access denied, 101 disk
// full, 150.. device errors), never as the host's own code; 0 is success.
// Paths are host paths (see HostPath in text_file.hpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace regstep::file_host {

// An open file; what it holds is the host's own affair.
struct HostFile;

enum class OpenMode {
  kRead,    // from the start
  kWrite,   // created, or emptied: only a regular file of its own
  kCreate,  // created; it must not be there yet (not even as a link)
  kAppend,  // created, or written at its end
};

enum class FileKind { kMissing, kRegular, kFolder, kDevice, kFifo, kSocket, kOther };

struct FileStatus {
  FileKind kind = FileKind::kMissing;
  unsigned mode = 0;     // permission bits, 07777 on POSIX
  long long owner = -1;  // owner and group where the host has them, else -1
  long long group = -1;
  unsigned long links = 1;  // names the file has (hard links)
};

// Opens path, never waiting for a partner: a FIFO without one, or a device
// that is not ready, is a failure at once (a FIFO opened for reading has no
// writer to wait for: the caller sees its kind). Once open, writes wait as
// usual, and so do reads of anything but a regular file: a "regular" file
// whose read would wait (/proc/kmsg) fails the read instead. On a failure
// returns nullptr with error set: a missing file is 2, or 3 when its folder
// is missing too; reason then says why where the error number alone would
// not (a link, a file of several names), else it is empty.
//
// kWrite never follows a link at the last name and never empties anything
// but a regular file of one name: a link, a hard-linked file, a device or a
// FIFO is refused untouched (error 5, reason set). kCreate makes a new file
// or fails (error 5, "exists").
HostFile* Open(const std::string& path, OpenMode mode, int& error, std::string& reason);
// Creates path for writing; it must not exist yet (a link of that name is
// not followed). The new file gets the permission bits like.mode exactly
// (no mask applied) and, where this process may give them, like.owner and
// like.group (-1: the creator's). The file is locked for this process while
// it is noted (NoteTemporary before the call, ForgetTemporary after its
// rename or removal: an advisory lock on POSIX, a second open handle on
// Windows, either outlasting its close), so that no sweep of leftovers
// takes it for one. On a failure also says why in the
// host's words (reason).
HostFile* CreateNew(const std::string& path, const FileStatus& like, int& error,
                    std::string& reason);

// Reads up to count bytes; fewer only at the end of the file or on a
// failure, which sets error (0 otherwise).
std::size_t Read(HostFile* file, void* buffer, std::size_t count, int& error);
// Writes all count bytes (they may wait in a buffer until Flush).
int Write(HostFile* file, const void* data, std::size_t count);
// Hands every buffered byte to the host.
int Flush(HostFile* file);
// Brings the file's bytes to the disk (after Flush).
int Sync(HostFile* file);
// Releases the file, also when the answer is a failure.
int Close(HostFile* file);

// The kind of an open file, or of the file a path names (links followed).
// A path that names nothing reports 0 and the kind kMissing.
int StatusOf(HostFile* file, FileStatus& status);
int StatusOf(const std::string& path, FileStatus& status);
// 0 when this process may write the existing file path, else the error.
int MayWrite(const std::string& path);
// True when both paths name one file that is there, links followed: the
// same file of the same volume, whatever paths lead to it.
bool SameFile(const std::string& a, const std::string& b);
// The file that path names with the links of its last name followed (the
// folders stay as they are written, however long the whole path): path
// itself when it is no link. A link that cannot be followed (a loop, a
// target that cannot be read) is the error; a dangling link gives its
// target.
int FollowLinks(const std::string& path, std::string& target);
// The permission bits a plainly created file would get here.
unsigned NewFileMode();

// The host path that path names when it is taken from folder rather than
// from the current directory: an absolute path stands as it is, a relative
// one goes under folder. An empty folder is the current directory: path
// itself, whatever it holds. An empty path names nothing and stays empty.
std::string PathInFolder(const std::string& folder, const std::string& path);

// Puts the file from in place of the file to in one step: a reader sees
// the old file or the new one, never a mix or none.
int Replace(const std::string& from, const std::string& to);
// Makes the name path in its folder durable (after Replace); a folder that
// cannot be synced is no failure (the rename has already happened).
void SyncFolderOf(const std::string& path);
// Removes path quietly (cleaning up; nothing to report).
void Remove(const std::string& path);
// Makes the folder path, whose parent is there. 0 when it is made, and when
// a folder of that name is there already (another writer may have made it
// meanwhile); else the error.
int MakeFolder(const std::string& path);

// This process's number, as other processes see it.
long ProcessId();
// Removes path when it is an abandoned temporary: a regular file (no link),
// owned by this user, that no writer holds (its lock can be taken), and not
// one this process is writing. True when it was removed.
bool RemoveAbandoned(const std::string& path);
// The names in folder ("" is the current folder); none when it cannot be
// read.
std::vector<std::string> FolderNames(const std::string& folder);

// The temporaries this process is writing. A signal that ends the program
// removes the ones noted here before the process dies; a host keeps a few
// (kLiveTemporaries) in storage its signal handler may touch.
constexpr int kLiveTemporaries = 4;
void NoteTemporary(const std::string& path);
void ForgetTemporary(const std::string& path);

// Text in the console's code page as UTF-8, for files that say UTF-8: true
// with out set where the host has a console code page (Windows); false
// where it has none (POSIX), and the caller reads the program's own bytes.
bool ConsoleTextToUtf8(const std::string& text, std::string& out);

}  // namespace regstep::file_host
