// Keys and screen when no person is at a console: keys read from a pipe or a
// file as bytes, and the screen written as its plain text stream. Pure, and
// shared by every host, so that a key script gives the same session and the
// same transcript, byte for byte, on each.
#pragma once

#include <string>

namespace regstep {

// Every byte is a key as it stands, except that LF, or CR LF, is one Enter,
// and a UTF-8 byte-order mark at the very start (an editor's, Notepad's
// "UTF-8") is no key at all.
class PlainKeys {
 public:
  // Takes the next byte read; its key, if it gives one, waits in hasKey().
  void feed(unsigned char byte);
  // The bytes have ended: the start of a mark held back gives its keys.
  void end();
  bool hasKey() const { return next_ < keys_.size(); }
  int takeKey();

 private:
  void give(unsigned char byte);
  std::string keys_;  // keys not yet taken, from next_ on
  std::size_t next_ = 0;
  std::size_t markMatched_ = 0;  // bytes of the mark seen at the start
  bool started_ = false;         // past the place of a mark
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
