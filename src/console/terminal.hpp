// The seam between the program and its host: keys in, screen out, a pause.
#pragma once

#include "base/char_source.hpp"  // kCtrlZ, a key code too

namespace regstep {

class Screen;

// Key codes as the program sees them.
constexpr int kKeyEnter = 13;
constexpr int kKeyBackspace = 8;
constexpr int kKeyExtended = 0;  // an extended key: its second code follows

class Terminal {
 public:
  virtual ~Terminal() = default;
  // The next key code (0..255). An extended key is 0, then its second code.
  // End of keyboard input throws RuntimeError 161 (device read fault).
  virtual int readKey() = 0;
  // Brings the display up to date with the screen model; called before
  // every blocking key read and at exit. The screen's transcript and
  // scrolled rows hold what was written and lost since the last show: show
  // only reads them, and Console::show drops them afterwards, so each
  // reaches the display once.
  virtual void show(const Screen& screen) = 0;
  // True when a character beyond ASCII comes as the several keys of its
  // UTF-8 bytes (a POSIX terminal, a key script there), so that Backspace
  // erases them together; false when every key is one character (a code
  // page byte, as a Windows console gives).
  virtual bool keysAreUtf8() const { return false; }
  // True when the window the screen is shown in closes as the program ends
  // (a Windows console of its own, opened by a double click): a last
  // message is then followed by a wait for a key, or it could not be read.
  virtual bool windowClosesAtExit() const { return false; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void pauseMilliseconds(int milliseconds) = 0;
};

}  // namespace regstep
