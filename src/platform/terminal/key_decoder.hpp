// Turns the bytes a terminal sends for keys into the program's key codes:
// printable bytes as themselves, Enter 13, Backspace 8, Ctrl-Z 26, and the
// escape sequences of the cursor, editing and function keys into 0 followed by
// the classic PC second code (ExtendedKey, console/terminal.hpp). Pure: no
// terminal is needed to drive it.
#pragma once

#include <deque>
#include <string>

namespace regstep {

// How long a lone Esc waits for the rest of a sequence before it counts as
// the Esc key itself: terminals send a whole sequence in one write.
constexpr int kEscapeWaitMilliseconds = 50;

class KeyDecoder {
 public:
  void feed(unsigned char byte);
  // No further byte came within the Esc wait: a pending lone Esc is the Esc
  // key (27); "Esc [" or "Esc O" alone are Esc and that character; a longer
  // unfinished sequence is dropped.
  void timeout();
  bool waiting() const { return state_ != State::kGround; }  // a sequence has begun
  bool hasKey() const { return !keys_.empty(); }
  int takeKey();  // the oldest decoded code; call only when hasKey()

 private:
  enum class State { kGround, kEscape, kCsi, kCsiIgnore, kSs3, kLinuxFunction };
  void ground(unsigned char byte);
  void csi(unsigned char byte);
  void ss3(unsigned char byte);
  void finishCsi(char final);
  void extended(int second);

  State state_ = State::kGround;
  std::string parameters_;  // bytes between "Esc [" (or "Esc O") and the final byte
  bool afterCr_ = false;    // an LF straight after a CR belongs to the same Enter
  std::deque<int> keys_;
};

}  // namespace regstep
