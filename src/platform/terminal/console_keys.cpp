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

constexpr uint32_t kDel = 127, kLf = 10;

// Keys that type no character: virtual key, PC second code. The keypad's
// cursor keys (Num Lock off) report these same virtual keys.
using Key = ExtendedKey;
constexpr std::array<std::pair<uint16_t, int>, 22> kExtendedKeys = {{
    {0x26, Key::kUp},     {0x28, Key::kDown},   {0x25, Key::kLeft},   {0x27, Key::kRight},
    {0x24, Key::kHome},   {0x23, Key::kEnd},    {0x21, Key::kPageUp}, {0x22, Key::kPageDown},
    {0x2D, Key::kInsert}, {0x2E, Key::kDelete}, {0x70, Key::kF1},     {0x71, Key::kF1 + 1},
    {0x72, Key::kF1 + 2}, {0x73, Key::kF1 + 3}, {0x74, Key::kF1 + 4}, {0x75, Key::kF1 + 5},
    {0x76, Key::kF1 + 6}, {0x77, Key::kF1 + 7}, {0x78, Key::kF1 + 8}, {0x79, Key::kF10},
    {0x7A, Key::kF11},    {0x7B, Key::kF12},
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
    return {kKeyExtended, ExtendedKey::kShiftTab};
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
    return {kKeyExtended, ExtendedKey::kCtrlAt};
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
