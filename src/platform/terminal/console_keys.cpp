// Console key records to key codes. The virtual-key and control-key numbers
// are the host's (winuser.h, wincon.h), written out here so that the mapping
// builds and is tested on every host.
#include "platform/terminal/console_keys.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "console/terminal.hpp"

namespace regstep {
namespace {

constexpr uint16_t kVkTab = 0x09, kVkMenu = 0x12, kVkTwo = 0x32;
constexpr uint32_t kShiftPressed = 0x10;
constexpr uint32_t kCtrlPressed = 0x04 | 0x08;  // right or left Ctrl

constexpr int kShiftTab = 15;
constexpr int kCtrlAt = 3;  // Ctrl-@ on the PC keyboard
constexpr uint32_t kDel = 127, kLf = 10;

// Keys that type no character: virtual key, PC second code. The keypad's
// cursor keys (Num Lock off) report these same virtual keys.
constexpr std::array<std::pair<uint16_t, int>, 22> kExtendedKeys = {{
    {0x26, 72}, {0x28, 80}, {0x25, 75},  {0x27, 77},   // Up Down Left Right
    {0x24, 71}, {0x23, 79}, {0x21, 73},  {0x22, 81},   // Home End PgUp PgDn
    {0x2D, 82}, {0x2E, 83},                            // Ins Del
    {0x70, 59}, {0x71, 60}, {0x72, 61},  {0x73, 62},   // F1..F4
    {0x74, 63}, {0x75, 64}, {0x76, 65},  {0x77, 66},   // F5..F8
    {0x78, 67}, {0x79, 68}, {0x7A, 133}, {0x7B, 134},  // F9..F12
}};

int ExtendedCode(uint16_t virtualKey) {
  for (const auto& [key, code] : kExtendedKeys)
    if (key == virtualKey) return code;
  return -1;
}

// The codes of one press.
std::vector<int> CodesOfPress(const ConsoleKeyEvent& event, int (*toByte)(uint32_t)) {
  const int extended = ExtendedCode(event.virtualKey);
  if (extended >= 0) return {kKeyExtended, extended};
  if (event.virtualKey == kVkTab && (event.controlKeys & kShiftPressed) != 0)
    return {kKeyExtended, kShiftTab};
  const uint32_t ch = event.character;
  // Ctrl-Backspace types DEL and Ctrl-Enter LF; a terminal's decoder reads
  // those bytes as Backspace and Enter, and so does this.
  if (ch == kDel) return {kKeyBackspace};
  if (ch == kLf) return {kKeyEnter};
  if (ch != 0 && ch < 128) return {static_cast<int>(ch)};
  if (ch != 0) {
    const int byte = toByte(ch);
    if (byte > 0 && byte < 256) return {byte};
    return {};
  }
  if (event.virtualKey == kVkTwo && (event.controlKeys & kCtrlPressed) != 0)
    return {kKeyExtended, kCtrlAt};
  return {};  // Shift, Ctrl, Alt, the locks alone
}

}  // namespace

std::vector<int> KeyCodesOf(const ConsoleKeyEvent& event, int (*toByte)(uint32_t character)) {
  // A character typed as Alt and keypad digits arrives with the release of Alt.
  const bool altTyped = !event.keyDown && event.virtualKey == kVkMenu && event.character != 0;
  if (!event.keyDown && !altTyped) return {};
  ConsoleKeyEvent press = event;
  if (altTyped) press.virtualKey = 0;
  const std::vector<int> once = CodesOfPress(press, toByte);
  std::vector<int> codes;
  for (int i = 0; i < std::max(event.repeatCount, 1); ++i)
    codes.insert(codes.end(), once.begin(), once.end());
  return codes;
}

}  // namespace regstep
