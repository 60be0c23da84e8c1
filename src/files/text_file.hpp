// The one text-file type of the program, used for the observation file,
// loads.dat, work.fil and model.dat. Reading follows the number-token rules;
// every written line ends with CR LF; every operation is checked and a failure
// throws RuntimeError naming the operation and the file.
//
// Names are kept as stored (built by plain concatenation); only when a name is
// handed to the host is "\" mapped to "/", and a relative name taken from the
// program's folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/char_source.hpp"
#include "files/file_host.hpp"
#include "files/program_folder.hpp"

namespace regstep {

// The host form of a stored name: "\" becomes "/".
std::string HostPath(const std::string& name);

// True when name holds a character below 32: no name of a file may (a NUL
// would end it early on the host, which would then open another file).
bool HoldsControlCharacter(std::string_view name);

class TextFile : public CharSource {
 public:
  TextFile() = default;
  // A name as the host takes it from the current directory.
  explicit TextFile(std::string name);
  // A name found in the program's folder.
  TextFile(ProgramFolder folder, std::string name);
  ~TextFile() override;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // A new name (closing the file): in the same folder, or in folder.
  void setName(std::string name);
  void setName(ProgramFolder folder, std::string name);
  const std::string& name() const { return name_; }
  bool isOpen() const { return file_ != nullptr; }

  // Opens (or reopens) for reading from the start; a UTF-8 byte-order mark
  // at the start of the text is passed over. Missing file: 2, missing
  // directory: 3, anything but a regular file (a folder, a device, a FIFO):
  // 5. A name holding a character below 32, for every open: 3.
  void openRead();
  // The same for a file whose first bytes are data, whatever they are: one
  // of fixed-size records (korval.cfg), or the program's own work file.
  void openReadRecords();
  // Creates the file or empties it, for writing: only a file of the
  // program's own, a regular file of one name that is not a link (else 5,
  // naming why, with nothing touched).
  void openWrite();
  // Creates a new file, for writing; a name that is there already (a link
  // too, even a dangling one) is 5 and is left as it is.
  void openCreate();
  // Writes a new file beside the target ("<target>.regstep-<pid>-<random>.tmp",
  // made new and locked, with the target's mode and, where the process may,
  // its owner and group); commit() flushes it to the disk and renames it
  // over the target, close() or destruction without commit() removes it, so
  // a failure never leaves a half-written file. A link is followed, and the
  // file it names is replaced. A read-only target, or one that is not a
  // regular file of one name: 5. Abandoned temporaries of the target are
  // removed first (kBeside), unless the caller swept its folder already for
  // all of its files (kSwept: the results folder, swept once a session, so
  // that a folder of many files is not read again for each). A file of the
  // program's own (a results file) is never reached through a link: with
  // kRefused a link at its name is refused (5, "a link") and left as it is.
  enum class Links { kFollowed, kRefused };
  enum class Sweep { kBeside, kSwept };
  void openReplace(Links links = Links::kFollowed, Sweep sweep = Sweep::kBeside);
  // How far a commit goes: kOnDisk flushes the file and its folder to the
  // disk before and after the rename (the job's own files, which must
  // survive a power cut); kWhole only renames, which is enough for a reader
  // or a killed program to find the old file or the new one, never a part
  // (the results files, which are extra and written after every run).
  enum class Durability { kOnDisk, kWhole };
  void commit(Durability durability = Durability::kOnDisk);
  // Closes the file; everything written reaches the disk (checked). An
  // uncommitted replacement is dropped and the target left as it was.
  void close();

  // CharSource: reading. A character with code 26 is the end of the text:
  // peek() and get() return kEndOfInput there and stay there. No text file
  // holds a NUL: reading one is run-time error 106 there (a binary or
  // sparse file is refused at its first NUL instead of read to its end).
  int peek() override;
  int get() override;
  std::string sourceName() const override;

  double readReal();
  int16_t readInteger();
  void skipLine();
  std::string readLine();
  // Raw bytes, for a file of fixed-size records (codes 26 and 0 are data
  // there) or the whole text:
  // up to count bytes, fewer only at the end of the file.
  std::size_t readBytes(char* buffer, std::size_t count);
  // Every byte from the read position to the end of the file, as it stands
  // (codes 26 included); a NUL among them is run-time error 106 there.
  std::string readRest();

  // Writing.
  void write(std::string_view text);
  void writeLine(std::string_view text = {});  // text + CR LF
  // Hands what was written so far to the host (checked), without closing.
  void flush();

 private:
  void closeQuietly();
  void openForWriting(file_host::OpenMode mode);
  // A name with a character below 32 is refused before the host sees it: a
  // NUL would end it early there, and the host would open another file.
  void refuseControlCharacters() const;
  // Closes quietly (dropping an uncommitted replacement) and throws the
  // RuntimeError with run-time error number code at "operation name".
  [[noreturn]] void fail(int code, const char* operation);
  // Not open: 103; open for the other direction: 5.
  void requireOpen(bool forWriting, const char* operation) const;
  // Reads the next block into the read buffer; false at the end of the file.
  bool fillReadBuffer();
  static constexpr std::size_t kReadBlock = 16384;
  // Passes the characters 0..32 before a number token straight in the read
  // buffer (the token reader would skip them one call at a time); stops at a
  // code 26, the end of the text, and leaves it unread.
  void skipBlanks();
  // Parses the token at the read position when it ends inside the buffer;
  // takes it only when it is valid.
  template <typename Number, typename Parse>
  bool takeBufferedToken(Number& value, Parse parse);
  // Throws run-time error 106 for a NUL at offset of the file.
  [[noreturn]] void failAtNul(std::uint64_t offset);
  std::string name_;
  ProgramFolder folder_;
  std::string tempPath_;    // set while a replacing write is in progress
  std::string targetPath_;  // host path the replacement is renamed to
  file_host::HostFile* file_ = nullptr;
  bool writing_ = false;
  // Opened for reading and nothing read yet: the text's first block may
  // start with a byte-order mark.
  bool atTextStart_ = false;
  std::vector<char> readBuffer_;  // bytes read from the host, [readPos_, readEnd_) not yet taken
  std::size_t readPos_ = 0;
  std::size_t readEnd_ = 0;
  // A NUL in the block read: the text ends at readEnd_, and the next read
  // past it fails; readOffset_ counts the bytes of the blocks before.
  bool nulAtEnd_ = false;
  std::uint64_t readOffset_ = 0;
};

}  // namespace regstep
