// The seam between the program and its host: keys in, screen out, a pause.
#pragma once

#include "base/char_source.hpp"  // kCtrlZ, a key code too

namespace regstep {

class Screen;

// Key codes as the program sees them.
constexpr int kKeyEnter = 13;
constexpr int kKeyBackspace = 8;
constexpr int kKeyExtended = 0;  // an extended key: its second code follows

// The second code of an extended key, after kKeyExtended, as the PC keyboard
// numbers it: the cursor, editing and function keys, Shift-Tab and Ctrl-@.
// Every host's key reader gives these.
struct ExtendedKey {
  static constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
  static constexpr int kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
  static constexpr int kInsert = 82, kDelete = 83;
  static constexpr int kF1 = 59;  // F1..F10 are 59..68
  static constexpr int kF6 = 64;
  static constexpr int kF10 = 68;
  static constexpr int kF11 = 133, kF12 = 134;
  static constexpr int kShiftTab = 15;
  static constexpr int kCtrlAt = 3;  // Ctrl-@ (Ctrl-2), the byte 0
};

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
