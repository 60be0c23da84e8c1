// A way for a test to make one host file operation of the text files fail.
//
// Every open, write, flush, sync, close and rename that a TextFile (and so
// korval.cfg, the observation files, loads.dat, work.fil and model.dat) hands
// to the host goes through files/host_calls.hpp, and the test programs link
// the test file host (test_file_host.cpp) in place of the program's
// host_calls.cpp: each of its calls asks FileFaults::Fails() first. With no
// FileFaults scope installed on the thread that is one thread-local load and
// a compare; with one installed, the operations are counted from 1 and the
// one numbered failAt fails with the chosen run-time error number instead of
// reaching the host (a close still releases the file, then reports the
// failure).
#pragma once

#include <string>
#include <utility>

namespace regstep {

enum class FileOperation {
  kOpen,    // fopen, or the creation of a replacement beside the target
  kWrite,   // fwrite
  kFlush,   // fflush
  kSync,    // fsync of a file
  kClose,   // fclose
  kRename,  // the rename of a replacement over its target
};

// Why an injected failure of a creation failed, as the host would say it.
inline constexpr const char* kInjectedReason = "a fault injected by the test";

inline const char* FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:
      return "open";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kFlush:
      return "flush";
    case FileOperation::kSync:
      return "sync";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kRename:
      return "rename";
  }
  return "?";
}

class FileFaults {
 public:
  // Installs this scope for the calling thread: operation number failAt
  // (counted from 1) fails with the program's error number code. A failAt of
  // 0 only counts. With a pathEnding, only operations on a file whose name
  // ends so are counted; with an only, only operations of that kind.
  FileFaults(long failAt, int code, std::string pathEnding = {},
             const FileOperation* only = nullptr)
      : failAt_(failAt), code_(code), pathEnding_(std::move(pathEnding)) {
    if (only != nullptr) {
      onlyOne_ = true;
      only_ = *only;
    }
    previous_ = Active();
    Active() = this;
  }
  ~FileFaults() { Active() = previous_; }
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // The seam: the error number this operation is to fail with, or 0 when it
  // is to reach the host.
  static int Fails(FileOperation operation, const std::string& path) {
    FileFaults* faults = Active();
    return faults != nullptr && faults->count(operation, path) ? faults->code_ : 0;
  }

  long operations() const { return operations_; }  // operations seen so far
  bool fired() const { return fired_; }
  FileOperation firedOn() const { return firedOn_; }
  const std::string& firedPath() const { return firedPath_; }

 private:
  static FileFaults*& Active() {
    thread_local FileFaults* active = nullptr;
    return active;
  }
  bool count(FileOperation operation, const std::string& path) {
    if (onlyOne_ && operation != only_) return false;
    if (path.size() < pathEnding_.size() ||
        path.compare(path.size() - pathEnding_.size(), pathEnding_.size(), pathEnding_) != 0) {
      return false;
    }
    if (++operations_ != failAt_) return false;
    fired_ = true;
    firedOn_ = operation;
    firedPath_ = path;
    return true;
  }

  long failAt_;
  int code_;
  std::string pathEnding_;
  bool onlyOne_ = false;
  FileOperation only_ = FileOperation::kOpen;
  long operations_ = 0;
  bool fired_ = false;
  FileOperation firedOn_ = FileOperation::kOpen;
  std::string firedPath_;
  FileFaults* previous_ = nullptr;
};

}  // namespace regstep
