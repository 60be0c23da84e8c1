// Text held in memory and read by the same token rules as a file, so that
// a reader can cut out the bytes of what it has read as they stand: the
// models of model.dat, the lines of an observation file's records.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "base/char_source.hpp"
#include "files/text_file.hpp"

namespace regstep {

class HeldText : public CharSource {
 public:
  // `name` names the source in a run-time error line, as the file's own
  // sourceName() does.
  HeldText(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}
  int peek() override {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEndOfInput;
  }
  int get() override {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : kEndOfInput;
  }
  std::string sourceName() const override { return name_; }
  std::size_t position() const { return pos_; }
  // Goes back to a position taken before (a reader that tried something and
  // found it not there).
  void rewind(std::size_t position) { pos_ = position; }
  std::string since(std::size_t start) const { return text_.substr(start, pos_ - start); }
  // Everything not yet read.
  std::string rest() const { return text_.substr(pos_); }
  // Only blanks, control characters and line ends are left.
  bool restIsBlank() const {
    for (std::size_t i = pos_; i < text_.size(); ++i) {
      if (static_cast<unsigned char>(text_[i]) > ' ') return false;
    }
    return true;
  }

 private:
  std::string text_;
  std::string name_;
  std::size_t pos_ = 0;
};

// The whole text of an open-for-reading file, up to a code 26 (the end of
// its text; the bytes after it are not text). A NUL anywhere in the file is
// run-time error 106.
std::string ReadWholeText(TextFile& file);

}  // namespace regstep
