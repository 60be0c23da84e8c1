// The program's text file: buffered host file, the reading rules of the
// number tokens (code 26 is the end of the text), CR LF line ends, checked
// writes, and replacement of a file by writing beside it and renaming.
#include "job/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "job/file_faults.hpp"
#include "job/number_text.hpp"
#include "job/runtime_error.hpp"

namespace regstep {
namespace {

// The name as the error line shows it: an empty typed name must still read
// as one ("open (no file name)").
std::string ShownName(const std::string& name) {
  return name.empty() ? "(no file name)" : name;
}

// Every call into the host file system goes through these few functions, so
// that a failure of any one of them can be provoked in one place (FileFaults,
// for the tests). Each returns the host's answer and leaves errno as the host
// set it.
std::FILE* HostOpen(const std::string& path, const char* mode) {
  if (FileFaults::Fails(FileOperation::kOpen, path)) return nullptr;
  return std::fopen(path.c_str(), mode);
}
std::FILE* HostOpenTemp(std::string& pathTemplate, mode_t mode) {
  if (FileFaults::Fails(FileOperation::kOpen, pathTemplate)) return nullptr;
  std::vector<char> buffer(pathTemplate.begin(), pathTemplate.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return nullptr;
  pathTemplate.assign(buffer.data());
  std::FILE* file = nullptr;
  if (::fchmod(fd, mode) == 0) file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int saved = errno;
    ::close(fd);
    ::unlink(pathTemplate.c_str());
    errno = saved;
  }
  return file;
}
int HostStat(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info);
}
int HostMayWrite(const std::string& path) {
  return ::access(path.c_str(), W_OK);
}
int HostFileStat(std::FILE* file, struct stat& info) {
  return ::fstat(::fileno(file), &info);
}
std::size_t HostRead(void* buffer, std::size_t count, std::FILE* file) {
  return std::fread(buffer, 1, count, file);
}
std::size_t HostWrite(const std::string& name, const void* data, std::size_t count,
                      std::FILE* file) {
  if (FileFaults::Fails(FileOperation::kWrite, name)) return 0;
  return std::fwrite(data, 1, count, file);
}
int HostFlush(const std::string& name, std::FILE* file) {
  if (FileFaults::Fails(FileOperation::kFlush, name)) return EOF;
  return std::fflush(file);
}
int HostSync(const std::string& name, std::FILE* file) {
  if (FileFaults::Fails(FileOperation::kSync, name)) return -1;
  return ::fsync(::fileno(file));
}
int HostClose(const std::string& name, std::FILE* file) {
  if (FileFaults::Fails(FileOperation::kClose, name)) {
    // The file is released all the same; only the answer is a failure.
    const int injected = errno;
    std::fclose(file);
    errno = injected;
    return EOF;
  }
  return std::fclose(file);
}
int HostRename(const std::string& from, const std::string& to) {
  if (FileFaults::Fails(FileOperation::kRename, to)) return -1;
  return std::rename(from.c_str(), to.c_str());
}
void HostRemove(const std::string& path) {
  ::unlink(path.c_str());
}
// Makes a rename in folder durable; a folder that cannot be synced (some file
// systems refuse) is no failure of the save, which has already happened.
void HostSyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A number token runs to the next character with a code of 32 or less.
bool IsTokenCharacter(char ch) {
  return static_cast<unsigned char>(ch) > ' ';
}

// errno after a failed call, or `fallback` when the host left none.
int LastError(int fallback) {
  return errno != 0 ? errno : fallback;
}

// The folder part of a host path ("" for the current folder).
std::string FolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// A missing file is "file not found" only when its folder exists; otherwise
// the path itself is wrong.
int OpenErrorCode(int errnoValue, const std::string& hostPath) {
  if (errnoValue == ENOENT) {
    const std::string folder = FolderOf(hostPath);
    struct stat info {};
    if (!folder.empty() && (HostStat(folder, info) != 0 || !S_ISDIR(info.st_mode))) {
      return kPathNotFound;
    }
  }
  return ErrorCodeFromErrno(errnoValue);
}

// The file a replacement lands in: a link is followed, so the file it names
// is replaced and the link stays.
std::string ReplacementTarget(const std::string& hostPath) {
  char resolved[PATH_MAX];
  if (::realpath(hostPath.c_str(), resolved) != nullptr) return resolved;
  return hostPath;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string HostPath(const std::string& name) {
  std::string path = name;
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  return path;
}

TextFile::TextFile(std::string name) : name_(std::move(name)) {}

TextFile::~TextFile() {
  closeQuietly();
}

void TextFile::setName(std::string name) {
  closeQuietly();
  name_ = std::move(name);
}

std::string TextFile::sourceName() const {
  return "file " + name_;
}

void TextFile::fail(int errnoValue, const char* operation) {
  const int code = ErrorCodeFromErrno(errnoValue);
  closeQuietly();
  throw RuntimeError(code, std::string(operation) + " " + ShownName(name_));
}

void TextFile::openRead() {
  closeQuietly();
  const std::string path = HostPath(name_);
  errno = 0;
  std::FILE* file = HostOpen(path, "rb");
  if (file == nullptr) {
    throw RuntimeError(OpenErrorCode(LastError(ENOENT), path), "open " + ShownName(name_));
  }
  // A folder opens for reading on this host but holds no text.
  struct stat info {};
  if (HostFileStat(file, info) == 0 && S_ISDIR(info.st_mode)) {
    HostClose(path, file);
    throw RuntimeError(kAccessDenied, "open " + ShownName(name_));
  }
  file_ = file;
  writing_ = false;
}

void TextFile::openWrite() {
  closeQuietly();
  const std::string path = HostPath(name_);
  errno = 0;
  std::FILE* file = HostOpen(path, "wb");
  if (file == nullptr) {
    throw RuntimeError(OpenErrorCode(LastError(EACCES), path), "open " + ShownName(name_));
  }
  file_ = file;
  writing_ = true;
}

void TextFile::openReplace() {
  closeQuietly();
  const std::string path = HostPath(name_);
  struct stat info {};
  mode_t mode = NewFileMode();
  std::string target = path;
  if (HostStat(path, info) == 0) {
    // A folder cannot be replaced, and a read-only file is protected as it
    // would be against a plain rewrite.
    if (S_ISDIR(info.st_mode)) throw RuntimeError(kAccessDenied, "open " + ShownName(name_));
    if (HostMayWrite(path) != 0) {
      throw RuntimeError(ErrorCodeFromErrno(LastError(EACCES)), "open " + ShownName(name_));
    }
    mode = info.st_mode & 07777;
    target = ReplacementTarget(path);
  }
  std::string temp = target + ".tmpXXXXXX";
  errno = 0;
  std::FILE* file = HostOpenTemp(temp, mode);
  if (file == nullptr) {
    throw RuntimeError(OpenErrorCode(LastError(EACCES), path), "open " + ShownName(name_));
  }
  file_ = file;
  writing_ = true;
  tempPath_ = temp;
  targetPath_ = target;
}

void TextFile::commit() {
  if (file_ == nullptr || tempPath_.empty()) {
    throw RuntimeError(kFileNotOpen, "commit " + name_);
  }
  errno = 0;
  if (HostFlush(name_, file_) != 0 || HostSync(name_, file_) != 0) fail(LastError(ENOSPC), "write");
  std::FILE* file = std::exchange(file_, nullptr);
  errno = 0;
  if (HostClose(name_, file) != 0) fail(LastError(ENOSPC), "write");
  errno = 0;
  if (HostRename(tempPath_, targetPath_) != 0) fail(LastError(EACCES), "replace");
  HostSyncFolder(FolderOf(targetPath_));
  tempPath_.clear();
  targetPath_.clear();
}

void TextFile::close() {
  if (file_ == nullptr) return;
  if (!tempPath_.empty()) {
    // A replacement that was not committed is dropped; the target is kept.
    closeQuietly();
    return;
  }
  errno = 0;
  if (writing_ && HostFlush(name_, file_) != 0) fail(LastError(ENOSPC), "write");
  readPos_ = readEnd_ = 0;
  std::FILE* file = std::exchange(file_, nullptr);
  errno = 0;
  if (HostClose(name_, file) != 0 && writing_) fail(LastError(EIO), "close");
}

void TextFile::closeQuietly() {
  readPos_ = readEnd_ = 0;
  if (file_ != nullptr) HostClose(name_, std::exchange(file_, nullptr));
  if (!tempPath_.empty()) HostRemove(std::exchange(tempPath_, std::string()));
  targetPath_.clear();
}

void TextFile::requireOpen(bool forWriting, const char* operation) const {
  if (file_ == nullptr)
    throw RuntimeError(kFileNotOpen, std::string(operation) + " " + ShownName(name_));
  // Reading a file opened for writing, or the reverse, is refused as access
  // denied: the file was not opened for that use.
  if (writing_ != forWriting) {
    throw RuntimeError(kAccessDenied, std::string(operation) + " " + ShownName(name_));
  }
}

// The characters come from the file's own read buffer; the host is asked for
// the next block only when the buffer is used up. Closing or reopening the
// file empties the buffer, so a read of a file that is not open for reading
// always reaches requireOpen().
bool TextFile::fillReadBuffer() {
  requireOpen(false, "read");
  if (readBuffer_.empty()) readBuffer_.resize(kReadBlock);
  errno = 0;
  const std::size_t got = HostRead(readBuffer_.data(), readBuffer_.size(), file_);
  readPos_ = 0;
  readEnd_ = got;
  if (got == 0 && std::ferror(file_)) fail(LastError(EIO), "read");
  return got > 0;
}

int TextFile::peek() {
  if (readPos_ == readEnd_ && !fillReadBuffer()) return kEndOfInput;
  const int ch = static_cast<unsigned char>(readBuffer_[readPos_]);
  return ch == kCtrlZ ? kEndOfInput : ch;
}

int TextFile::get() {
  if (readPos_ == readEnd_ && !fillReadBuffer()) return kEndOfInput;
  const int ch = static_cast<unsigned char>(readBuffer_[readPos_]);
  // The end of the text stays where it is: every later read meets it too.
  if (ch == kCtrlZ) return kEndOfInput;
  ++readPos_;
  return ch;
}

std::size_t TextFile::readBytes(char* buffer, std::size_t count) {
  requireOpen(false, "read");
  // Bytes already in the read buffer come first.
  const std::size_t buffered = std::min(count, readEnd_ - readPos_);
  if (buffered > 0) std::memcpy(buffer, readBuffer_.data() + readPos_, buffered);
  readPos_ += buffered;
  if (buffered == count) return count;
  errno = 0;
  const std::size_t got = HostRead(buffer + buffered, count - buffered, file_);
  if (got < count - buffered && std::ferror(file_)) fail(LastError(EIO), "read");
  return buffered + got;
}

void TextFile::skipBlanks() {
  for (;;) {
    if (readPos_ == readEnd_ && !fillReadBuffer()) return;
    while (readPos_ < readEnd_) {
      const int ch = static_cast<unsigned char>(readBuffer_[readPos_]);
      if (ch > ' ' || ch == kCtrlZ) return;
      ++readPos_;
    }
  }
}

// A token that lies whole in the read buffer is taken from it directly; one
// that runs to the end of the buffer, or is not a valid number, is left to
// the token reader, which reads it again the usual way (and reports a bad
// one with its text and the file's name).
template <typename Number, typename Parse>
bool TextFile::takeBufferedToken(Number& value, Parse parse) {
  std::size_t end = readPos_;
  while (end < readEnd_ && IsTokenCharacter(readBuffer_[end])) ++end;
  if (end == readPos_ || end == readEnd_) return false;
  if (!parse(std::string(readBuffer_.data() + readPos_, end - readPos_), value)) return false;
  readPos_ = end;
  return true;
}

double TextFile::readReal() {
  skipBlanks();
  double value = 0;
  if (takeBufferedToken(value, ParseRealToken)) return value;
  return ReadRealToken(*this);
}
int16_t TextFile::readInteger() {
  skipBlanks();
  int16_t value = 0;
  if (takeBufferedToken(value, ParseIntegerToken)) return value;
  return ReadIntegerToken(*this);
}
void TextFile::skipLine() {
  SkipRestOfLine(*this);
}
std::string TextFile::readLine() {
  return ReadTextLine(*this);
}

void TextFile::write(std::string_view text) {
  requireOpen(true, "write");
  if (text.empty()) return;
  errno = 0;
  if (HostWrite(name_, text.data(), text.size(), file_) != text.size()) {
    fail(LastError(ENOSPC), "write");
  }
}

void TextFile::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

}  // namespace regstep
