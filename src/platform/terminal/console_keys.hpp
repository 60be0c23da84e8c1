// Key events of a console that reports keys as records (the Windows console's
// KEY_EVENT_RECORD) turned into the program's key codes, the same codes the
// KeyDecoder gives for a terminal: printable keys as their character, Enter
// 13, Backspace 8, Tab 9, Esc 27, Ctrl-letter 1..26, and the cursor, editing
// and function keys, Shift-Tab and Ctrl-@ as 0 followed by the PC second
// code (ExtendedKey, console/terminal.hpp). The keypad gives its digits,
// point and signs when Num Lock is on and the cursor keys when it is off, as
// a PC keyboard does. Pure: no console is needed.
#pragma once

#include <cstdint>
#include <vector>

namespace regstep {

// The fields of one key record, with the host's numbering.
struct ConsoleKeyEvent {
  bool keyDown = true;
  int repeatCount = 1;
  uint16_t virtualKey = 0;   // VK_... code
  uint32_t character = 0;    // the UTF-16 unit typed, 0 for none
  uint32_t controlKeys = 0;  // SHIFT_PRESSED, ..._CTRL_PRESSED, ...
};

// The key codes of the event, in order: none for a key release or a key that
// types nothing (Shift alone), two for an extended key, each repeated
// repeatCount times. `toByte` turns a typed character above 127 into the
// program's one-byte character, or -1 when there is none.
std::vector<int> KeyCodesOf(const ConsoleKeyEvent& event, int (*toByte)(uint32_t character));

}  // namespace regstep
