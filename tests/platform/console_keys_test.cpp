// Console key records give the key codes a terminal's decoder gives for the
// same keys.
#include "platform/terminal/console_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regstep {
namespace {

// The host's numbers (winuser.h, wincon.h), as the console reports them.
constexpr uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10;
// kVkMenu is the Alt key. Its release can carry the character composed on the keypad, as the
// AltKeypadCharacter case shows.
constexpr uint16_t kVkMenu = 0x12, kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22;
constexpr uint16_t kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26;
constexpr uint16_t kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E;
constexpr uint16_t kVkF1 = 0x70, kVkF10 = 0x79, kVkF11 = 0x7A, kVkF12 = 0x7B;
constexpr uint16_t kVkNumpad7 = 0x67, kVkDecimal = 0x6E, kVkAdd = 0x6B, kVkClear = 0x0C;
// These are bits of the control key state, not key numbers: kShift and kVkShift are both 0x10 but
// belong in different fields of the event.
constexpr uint32_t kShift = 0x10, kRightCtrl = 0x04, kLeftCtrl = 0x08, kNumLock = 0x20;
constexpr uint32_t kEnhanced = 0x100;

// Stands for a code page without the character. ASCII cases use it too and still expect their
// codes, so those must not depend on the converter.
int NoByte(uint32_t) {
  return -1;
}
// A console whose code page has 'é' (U+00E9) at 130, as code page 850 does.
int Cp850(uint32_t character) {
  return character == 0xE9 ? 130 : -1;
}

// The converter comes last and has a default, so that a case names one only where a character
// beyond ASCII matters.
struct KeyCase {
  const char* name;
  ConsoleKeyEvent event;
  std::vector<int> codes;
  int (*toByte)(uint32_t) = NoByte;
};

// The arguments are ordered by how often a case needs them, while the event itself takes the
// repeat count second.
ConsoleKeyEvent Press(uint16_t virtualKey, uint32_t character, uint32_t controlKeys = 0,
                      int repeat = 1) {
  return ConsoleKeyEvent{true, repeat, virtualKey, character, controlKeys};
}

// An extended key gives two codes, 0 and then its number, so Up is {0, 72} and two repeats of Down
// are {0, 80, 0, 80}. The key decides before the character does: Ctrl-Enter arrives with character
// 10 and still gives 13, Ctrl-Backspace with 127 gives 8. Cursor keys give the same codes with and
// without kEnhanced. A release gives nothing, except that of Alt with a character.
const KeyCase kKeyCases[] = {
    {"Letter", Press('A', 'a'), {'a'}},
    {"ShiftedLetter", Press('A', 'A', kShift), {'A'}},
    {"Digit", Press('1', '1'), {'1'}},
    {"Enter", Press(kVkReturn, 13), {13}},
    {"KeypadEnter", Press(kVkReturn, 13, kEnhanced), {13}},
    {"CtrlEnterIsEnter", Press(kVkReturn, 10, kLeftCtrl), {13}},
    {"Backspace", Press(kVkBack, 8), {8}},
    {"CtrlBackspaceIsBackspace", Press(kVkBack, 127, kLeftCtrl), {8}},
    {"Tab", Press(kVkTab, 9), {9}},
    {"ShiftTab", Press(kVkTab, 9, kShift), {0, 15}},
    {"Esc", Press(kVkEscape, 27), {27}},
    {"CtrlZ", Press('Z', 26, kLeftCtrl), {26}},
    {"CtrlAt", Press('2', 0, kLeftCtrl), {0, 3}},
    {"RightCtrlAt", Press('2', 0, kRightCtrl), {0, 3}},
    {"Up", Press(kVkUp, 0, kEnhanced), {0, 72}},
    {"Down", Press(kVkDown, 0, kEnhanced), {0, 80}},
    {"Left", Press(kVkLeft, 0, kEnhanced), {0, 75}},
    {"Right", Press(kVkRight, 0, kEnhanced), {0, 77}},
    {"Home", Press(kVkHome, 0, kEnhanced), {0, 71}},
    {"End", Press(kVkEnd, 0, kEnhanced), {0, 79}},
    {"PageUp", Press(kVkPrior, 0, kEnhanced), {0, 73}},
    {"PageDown", Press(kVkNext, 0, kEnhanced), {0, 81}},
    {"Insert", Press(kVkInsert, 0, kEnhanced), {0, 82}},
    {"Delete", Press(kVkDelete, 0, kEnhanced), {0, 83}},
    {"F1", Press(kVkF1, 0), {0, 59}},
    {"F10", Press(kVkF10, 0), {0, 68}},
    {"F11", Press(kVkF11, 0), {0, 133}},
    {"F12", Press(kVkF12, 0), {0, 134}},
    {"KeypadSevenNumLock", Press(kVkNumpad7, '7', kNumLock), {'7'}},
    {"KeypadPointNumLock", Press(kVkDecimal, '.', kNumLock), {'.'}},
    {"KeypadPlus", Press(kVkAdd, '+'), {'+'}},
    {"KeypadHomeNoNumLock", Press(kVkHome, 0), {0, 71}},
    {"KeypadDeleteNoNumLock", Press(kVkDelete, 0), {0, 83}},
    {"KeypadFiveNoNumLock", Press(kVkClear, 0), {}},
    {"ShiftAlone", Press(kVkShift, 0, kShift), {}},
    {"Release", ConsoleKeyEvent{false, 1, 'A', 'a', 0}, {}},
    {"Repeated", Press('X', 'x', 0, 3), {'x', 'x', 'x'}},
    // Some consoles report a press with a repeat count of 0: it is one press.
    {"RepeatCountZero", Press('X', 'x', 0, 0), {'x'}},
    {"RepeatedArrow", Press(kVkDown, 0, kEnhanced, 2), {0, 80, 0, 80}},
    {"AltKeypadCharacter", ConsoleKeyEvent{false, 1, kVkMenu, 'q', 0}, {'q'}},
    {"AccentInCodePage", Press(0xDE, 0xE9), {130}, Cp850},
    {"CharacterOutsideCodePage", Press(0xDE, 0x3A9), {}, Cp850},
};

class ConsoleKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeys, GiveTheCodesOfTheKey) {
  const KeyCase& c = GetParam();
  // The codes are compared as a whole list, so an additional code fails as surely as a missing
  // one, and an empty list means the event is no key.
  EXPECT_EQ(KeyCodesOf(c.event, c.toByte), c.codes);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the names in the table are written without spaces.
INSTANTIATE_TEST_SUITE_P(Keys, ConsoleKeys, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep
