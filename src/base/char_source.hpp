// A stream of characters that the number-token reader takes from: a text file
// or the keyboard's typed lines.
#pragma once

#include <string>

namespace regstep {

constexpr int kEndOfInput = -1;
// Ctrl-Z: a key of its own at the keyboard, and the end of the text in a
// text stream (the characters after it are never read).
constexpr int kCtrlZ = 26;

class CharSource {
 public:
  virtual ~CharSource() = default;
  // The next character (0..255) without taking it, or kEndOfInput.
  virtual int peek() = 0;
  // Takes the next character (0..255), or returns kEndOfInput.
  virtual int get() = 0;
  // Names the source in a run-time error line ("file spare.dat", "keyboard").
  virtual std::string sourceName() const = 0;
};

}  // namespace regstep
