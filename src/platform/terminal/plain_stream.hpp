// Keys and screen when no person is at a console: keys read from a pipe or a
// file as bytes, and the screen written as its plain text stream. Pure, and
// shared by every host, so that a key script gives the same session and the
// same transcript, byte for byte, on each.
#pragma once

#include <string>

namespace regstep {

// Every byte is a key as it stands, except that LF, or CR LF, is one Enter.
class PlainKeys {
 public:
  static constexpr int kNoKey = -1;
  // The key of the next byte read, or kNoKey for the LF of a CR LF.
  int keyOf(unsigned char byte);

 private:
  bool pendingCr_ = false;
};

// The screen model's transcript as written out: CR LF becomes LF and a lone
// CR (a return to the line start) is dropped. At the end the stream is made
// to end with a whole line.
class PlainText {
 public:
  std::string textOf(const std::string& transcript);
  // What still has to be written when the program ends.
  std::string ending() const { return lastByte_ == '\n' ? std::string() : "\n"; }

 private:
  char lastByte_ = '\n';
};

}  // namespace regstep
