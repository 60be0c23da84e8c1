// The one text-file type of the program, used for the observation file,
// loads.dat, work.fil and model.dat. Reading follows the number-token rules;
// every written line ends with CR LF; every operation is checked and a failure
// throws RuntimeError naming the operation and the file.
//
// Names are kept as stored (built by plain concatenation); only when a name is
// handed to the host is "\" mapped to "/".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "job/char_source.hpp"

namespace regstep {

// The host form of a stored name: "\" becomes "/".
std::string HostPath(const std::string& name);

class TextFile : public CharSource {
 public:
  TextFile() = default;
  explicit TextFile(std::string name);
  ~TextFile() override;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void setName(std::string name);
  const std::string& name() const { return name_; }
  bool isOpen() const { return file_ != nullptr; }

  // Opens (or reopens) for reading from the start. Missing file: 2, missing
  // directory: 3.
  void openRead();
  // Creates the file or empties it, for writing.
  void openWrite();
  // Writes a new file beside the target; commit() renames it over the
  // target, close() or destruction without commit() removes it, so a failure
  // never leaves a half-written file.
  void openReplace();
  void commit();
  // Closes the file; everything written reaches the disk (checked).
  void close();

  // CharSource: reading.
  int peek() override;
  int get() override;
  std::string sourceName() const override;

  double readReal();
  int16_t readInteger();
  void skipLine();
  std::string readLine();

  // Writing.
  void write(std::string_view text);
  void writeLine(std::string_view text = {});  // text + CR LF

 private:
  void closeQuietly();
  std::string name_;
  std::string tempPath_;  // set while a replacing write is in progress
  std::FILE* file_ = nullptr;
  bool writing_ = false;
};

}  // namespace regstep
