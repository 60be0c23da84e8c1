// The program's text file: buffered host file, the reading rules of the
// number tokens (code 26 is the end of the text), CR LF line ends, checked
// writes, and replacement of a file by writing beside it and renaming.
#include "files/text_file.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/message_width.hpp"
#include "base/runtime_error.hpp"
#include "files/file_host.hpp"
#include "files/host_calls.hpp"
#include "files/temporaries.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

using file_host::HostFile;

// The name as the error line shows it: an empty typed name must still read
// as one ("open (no file name)").
std::string ShownName(const std::string& name) {
  return name.empty() ? "(no file name)" : name;
}

// "open NAME", and why when the host said so.
std::string OpenWhere(const std::string& name, const std::string& reason) {
  return "open " + ShownName(name) + (reason.empty() ? "" : " (" + reason + ")");
}

// A number token runs to the next character with a code of 32 or less.
bool IsTokenCharacter(char ch) {
  return static_cast<unsigned char>(ch) > ' ';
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

TextFile::TextFile(ProgramFolder folder, std::string name)
    : name_(std::move(name)), folder_(std::move(folder)) {}

TextFile::~TextFile() {
  closeQuietly();
}

void TextFile::setName(std::string name) {
  closeQuietly();
  name_ = std::move(name);
}

void TextFile::setName(ProgramFolder folder, std::string name) {
  setName(std::move(name));
  folder_ = std::move(folder);
}

std::string TextFile::sourceName() const {
  return "file " + name_;
}

void TextFile::fail(int code, const char* operation) {
  closeQuietly();
  throw RuntimeError(code, std::string(operation) + " " + ShownName(name_));
}

bool HoldsControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < ' '; });
}

void TextFile::refuseControlCharacters() const {
  if (!HoldsControlCharacter(name_)) return;
  // The error line shows the name without the characters that would move
  // the cursor or ring the bell.
  std::string shown = name_;
  std::replace_if(
      shown.begin(), shown.end(), [](char ch) { return static_cast<unsigned char>(ch) < ' '; },
      '?');
  throw RuntimeError(kPathNotFound, "open " + shown + " (control character in name)");
}

void TextFile::openRead() {
  closeQuietly();
  refuseControlCharacters();
  const std::string path = folder_.hostPathOf(name_);
  int error = 0;
  std::string reason;
  HostFile* file = HostOpen(path, file_host::OpenMode::kRead, error, reason);
  if (file == nullptr) throw RuntimeError(error, OpenWhere(name_, reason));
  // Only a regular file holds the program's text: a folder opens for reading
  // on this host but holds none, a device may never end (/dev/zero) and a
  // FIFO may never be written.
  file_host::FileStatus status;
  if (file_host::StatusOf(file, status) == 0 && status.kind != file_host::FileKind::kRegular) {
    HostClose(path, file);
    throw RuntimeError(kAccessDenied, "open " + ShownName(name_));
  }
  file_ = file;
  writing_ = false;
  nulAtEnd_ = false;
  readOffset_ = 0;
  atTextStart_ = true;
}

void TextFile::openReadRecords() {
  openRead();
  atTextStart_ = false;
}

void TextFile::openForWriting(file_host::OpenMode mode) {
  closeQuietly();
  refuseControlCharacters();
  const std::string path = folder_.hostPathOf(name_);
  int error = 0;
  std::string reason;
  HostFile* file = HostOpen(path, mode, error, reason);
  if (file == nullptr) throw RuntimeError(error, OpenWhere(name_, reason));
  file_ = file;
  writing_ = true;
}

void TextFile::openWrite() {
  openForWriting(file_host::OpenMode::kWrite);
}

void TextFile::openCreate() {
  openForWriting(file_host::OpenMode::kCreate);
}

namespace {

// "create temporary NAME (why)" in an error line of at most kMessageWidth
// columns with the reason whole: the temporary's path, or else its name
// without the folder, or else the start of that name (which tells its
// target).
std::string TemporaryFailure(int code, const std::string& temp, const std::string& reason) {
  const std::string why = reason.empty() ? "" : " (" + reason + ")";
  const auto fits = [code](const std::string& where) {
    return std::string_view(RuntimeError(code, where).what()).size() <= kMessageWidth;
  };
  std::string whole = "create temporary " + temp + why;
  if (fits(whole)) return whole;
  const std::string name = BaseNameOf(temp);
  if (fits("create temporary " + name + why)) return "create temporary " + name + why;
  const std::size_t frame =
      std::string_view(RuntimeError(code, "create temporary ..." + why).what()).size();
  const std::size_t room = kMessageWidth > frame ? kMessageWidth - frame : 0;
  return "create temporary " + name.substr(0, room) + "..." + why;
}

}  // namespace

void TextFile::openReplace(Links links, Sweep sweep) {
  closeQuietly();
  refuseControlCharacters();
  const std::string path = folder_.hostPathOf(name_);
  if (links == Links::kRefused) {
    std::string followed;
    if (file_host::FollowLinks(path, followed) != 0 || followed != path) {
      throw RuntimeError(kAccessDenied, OpenWhere(name_, "a link"));
    }
  }
  file_host::FileStatus like;
  like.mode = file_host::NewFileMode();
  std::string target = path;
  if (file_host::StatusOf(path, like) == 0 && like.kind != file_host::FileKind::kMissing) {
    // Only a regular file is replaced: a folder, a device, a FIFO or a socket
    // swapped for a regular file would be lost to the user (and a device
    // node to the system). A read-only file is protected as it would be
    // against a plain rewrite.
    if (like.kind != file_host::FileKind::kRegular) {
      throw RuntimeError(kAccessDenied, "open " + ShownName(name_));
    }
    // A file of several names is not the user's data file alone: the
    // rename would part it from its other names, a rewrite in place could
    // be torn. It is left as it is.
    if (like.links > 1) {
      throw RuntimeError(kAccessDenied,
                         OpenWhere(name_, "a file of " + std::to_string(like.links) + " names"));
    }
    if (const int error = file_host::MayWrite(path); error != 0) {
      throw RuntimeError(error, "open " + ShownName(name_));
    }
    // A link is followed, so the file it names is replaced and the link
    // stays.
    if (const int error = file_host::FollowLinks(path, target); error != 0) {
      throw RuntimeError(error, "open " + ShownName(name_));
    }
  } else {
    like = file_host::FileStatus{};
    like.mode = file_host::NewFileMode();
    // A dangling link is not followed: a replacement never makes a file
    // somewhere else under the link's name.
    std::string followed;
    if (file_host::FollowLinks(path, followed) != 0 || followed != path) {
      throw RuntimeError(kAccessDenied, OpenWhere(name_, "a link to no file"));
    }
  }
  if (sweep == Sweep::kBeside) RemoveDeadTemporaries(FolderOf(target), {BaseNameOf(target)});
  // The temporary is made new under a name no other writer uses; it is
  // noted before it exists, so that a signal never leaves it behind.
  const std::string temp = TemporaryName(target, file_host::ProcessId(), TemporaryRandomPart());
  file_host::NoteTemporary(temp);
  int error = 0;
  std::string reason;
  HostFile* file = HostCreateNew(temp, like, error, reason);
  if (file == nullptr) {
    file_host::ForgetTemporary(temp);
    throw RuntimeError(error, TemporaryFailure(error, temp, reason));
  }
  file_ = file;
  writing_ = true;
  tempPath_ = temp;
  targetPath_ = target;
}

void TextFile::commit(Durability durability) {
  if (file_ == nullptr || tempPath_.empty()) {
    throw RuntimeError(kFileNotOpen, "commit " + name_);
  }
  const bool onDisk = durability == Durability::kOnDisk;
  int error = HostFlush(name_, file_);
  if (error == 0 && onDisk) error = HostSync(name_, file_);
  if (error != 0) fail(error, "write");
  HostFile* file = std::exchange(file_, nullptr);
  if ((error = HostClose(name_, file)) != 0) fail(error, "write");
  // Still noted, and so still locked: no sweep takes it before its rename.
  if ((error = HostReplace(tempPath_, targetPath_)) != 0) fail(error, "replace");
  if (onDisk) file_host::SyncFolderOf(targetPath_);
  file_host::ForgetTemporary(std::exchange(tempPath_, std::string()));
  targetPath_.clear();
}

void TextFile::flush() {
  requireOpen(true, "write");
  if (const int error = HostFlush(name_, file_); error != 0) fail(error, "write");
}

void TextFile::close() {
  if (file_ == nullptr) return;
  if (!tempPath_.empty()) {
    // A replacement that was not committed is dropped; the target is kept.
    closeQuietly();
    return;
  }
  if (writing_) {
    if (const int error = HostFlush(name_, file_); error != 0) fail(error, "write");
  }
  readPos_ = readEnd_ = 0;
  HostFile* file = std::exchange(file_, nullptr);
  const int error = HostClose(name_, file);
  if (error != 0 && writing_) fail(error, "close");
}

void TextFile::closeQuietly() {
  readPos_ = readEnd_ = 0;
  nulAtEnd_ = false;
  readOffset_ = 0;
  if (file_ != nullptr) HostClose(name_, std::exchange(file_, nullptr));
  if (!tempPath_.empty()) {
    file_host::Remove(tempPath_);
    file_host::ForgetTemporary(std::exchange(tempPath_, std::string()));
  }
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
  int error = 0;
  // The text ended at a NUL: no text file holds one.
  if (nulAtEnd_) failAtNul(readOffset_ + readEnd_);
  readOffset_ += readEnd_;
  const std::size_t got = file_host::Read(file_, readBuffer_.data(), readBuffer_.size(), error);
  readPos_ = 0;
  readEnd_ = got;
  if (got == 0 && error != 0) fail(error, "read");
  if (const void* nul = std::memchr(readBuffer_.data(), 0, got)) {
    readEnd_ = static_cast<std::size_t>(static_cast<const char*>(nul) - readBuffer_.data());
    nulAtEnd_ = true;
  }
  // An editor's UTF-8 byte-order mark (Notepad writes one) is no part of the
  // text: read as a token it would make the first number invalid.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (std::exchange(atTextStart_, false) &&
      std::string_view(readBuffer_.data(), readEnd_).substr(0, kByteOrderMark.size()) ==
          kByteOrderMark) {
    readPos_ = kByteOrderMark.size();
  }
  // A block that holds nothing before its NUL reads on to the NUL's error.
  if (readPos_ == readEnd_ && nulAtEnd_) return fillReadBuffer();
  return readPos_ < readEnd_ || (readPos_ > 0 && fillReadBuffer());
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

void TextFile::failAtNul(std::uint64_t offset) {
  const std::string where =
      "read " + ShownName(name_) + " (NUL byte at offset " + std::to_string(offset) + ")";
  closeQuietly();
  throw RuntimeError(kInvalidNumber, where);
}

std::string TextFile::readRest() {
  requireOpen(false, "read");
  // The text's first block passes over a byte-order mark there.
  if (atTextStart_ && !fillReadBuffer()) return {};
  std::string rest(readBuffer_.data() + readPos_, readEnd_ - readPos_);
  std::uint64_t offset = readOffset_ + readEnd_;
  readPos_ = readEnd_;
  if (nulAtEnd_) failAtNul(offset);
  std::vector<char> block(kReadBlock);
  for (;;) {
    int error = 0;
    const std::size_t got = file_host::Read(file_, block.data(), block.size(), error);
    if (error != 0) fail(error, "read");
    if (const void* nul = std::memchr(block.data(), 0, got)) {
      failAtNul(offset + static_cast<std::uint64_t>(static_cast<const char*>(nul) - block.data()));
    }
    rest.append(block.data(), got);
    offset += got;
    if (got < block.size()) break;
  }
  readOffset_ = offset;
  readPos_ = readEnd_ = 0;
  return rest;
}

std::size_t TextFile::readBytes(char* buffer, std::size_t count) {
  requireOpen(false, "read");
  // The text's first block passes over a byte-order mark there.
  if (atTextStart_ && count > 0 && !fillReadBuffer()) return 0;
  // Bytes already in the read buffer come first.
  const std::size_t buffered = std::min(count, readEnd_ - readPos_);
  if (buffered > 0) std::memcpy(buffer, readBuffer_.data() + readPos_, buffered);
  readPos_ += buffered;
  if (buffered == count) return count;
  // The bytes after a NUL in the buffer were never taken from it.
  if (nulAtEnd_) failAtNul(readOffset_ + readEnd_);
  int error = 0;
  const std::size_t got = file_host::Read(file_, buffer + buffered, count - buffered, error);
  if (error != 0) fail(error, "read");
  return buffered + got;
}

void TextFile::skipBlanks() {
  for (;;) {
    if (readPos_ == readEnd_ && !fillReadBuffer()) return;
    const char* const data = readBuffer_.data();
    std::size_t pos = readPos_;
    // The fields of the program's files are right-aligned in blanks: eight
    // blanks at a time first, then the rest one by one.
    constexpr uint64_t kEightBlanks = 0x2020202020202020;
    for (uint64_t word = 0; pos + sizeof word <= readEnd_; pos += sizeof word) {
      std::memcpy(&word, data + pos, sizeof word);
      if (word == kEightBlanks) continue;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      // The first byte that is not a blank: the lowest that differs.
      pos += static_cast<std::size_t>(__builtin_ctzll(word ^ kEightBlanks)) / 8;
#endif
      break;
    }
    while (pos < readEnd_) {
      const int ch = static_cast<unsigned char>(data[pos]);
      if (ch > ' ' || ch == kCtrlZ) {
        readPos_ = pos;
        return;
      }
      ++pos;
    }
    readPos_ = pos;
  }
}

// A token that lies whole in the read buffer is taken from it directly; one
// that runs to the end of the buffer, or is not a valid number, is left to
// the token reader, which reads it again the usual way (and reports a bad
// one with its text and the file's name).
template <typename Number, typename Parse>
bool TextFile::takeBufferedToken(Number& value, Parse parse) {
  const char* const data = readBuffer_.data();
  std::size_t end = readPos_;
  while (end < readEnd_ && IsTokenCharacter(data[end])) ++end;
  if (end == readPos_ || end == readEnd_) return false;
  if (!parse(std::string_view(data + readPos_, end - readPos_), value)) return false;
  readPos_ = end;
  return true;
}

double TextFile::readReal() {
  skipBlanks();
  double value = 0;
  // A real that lies whole in the buffer is read in one pass; any other
  // token is read again the usual way.
  const char* const data = readBuffer_.data();
  if (readPos_ < readEnd_) {
    if (const char* end = ScanRealToken(data + readPos_, data + readEnd_, value)) {
      readPos_ = static_cast<std::size_t>(end - data);
      return value;
    }
  }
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
  if (const int error = HostWrite(name_, text.data(), text.size(), file_); error != 0) {
    fail(error, "write");
  }
}

void TextFile::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

}  // namespace regstep
