// The configuration dialogue: the monitor key, the three colour questions on
// a colour monitor, the two directory answers read key by key, then the save
// of korval.cfg and the new text colour.
#include "job/configuration_dialogue.hpp"

#include <string>

#include "job/terminal.hpp"

namespace regstep {
namespace {

constexpr int kMaxPathKeys = 10;  // typed characters of a directory answer
constexpr int kKeyDelete = 127;

char UpperCase(int key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : static_cast<char>(key);
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The monitor key is read as it comes: the blank is an answer here (it keeps
// nothing: every key but C selects monochrome). An extended key is taken
// whole, its second code included.
int16_t AskMonitor(Console& console, int16_t current) {
  console.clearWindow();
  console.write("Select monitor: M - Monochrome, or  C - Color   [M]/C : [");
  console.write(current == 1 ? "C" : "M");
  console.writeLine("]   :  ");
  const int key = console.readKey();
  if (key == kKeyExtended) {
    console.readKey();
    return 0;
  }
  return UpperCase(key) == 'C' ? 1 : 0;
}

uint8_t AskColour(Console& console, const char* prompt, uint8_t current) {
  console.write(prompt);
  console.write(std::to_string(current));
  console.write("]  :  ");
  return ColourAnswer(console.readTextLine(), current);
}

void AskColours(Console& console, Configuration& configuration) {
  console.clearWindow();
  console.writeLine("Color codes:");
  console.writeLine("     0 - black,    1 - blue,     2 - green,  3 - cyan,");
  console.writeLine("     4 - red,      5 - magenta,  6 - brown,  7 - white");
  console.writeLine("    14 - yellow,  15 - bright white");
  console.writeLine();
  configuration.foreground =
      AskColour(console, "Select foreground color (range 0-15) : [", configuration.foreground);
  configuration.background =
      AskColour(console, "Select background color (range 0-7) : [", configuration.background);
  configuration.highlight =
      AskColour(console, "Select color for highlights (range 0-15) : [", configuration.highlight);
}

// A directory answer, key by key with no line editing: every key is echoed as
// typed and taken, up to 10 characters; Enter ends it. Keys that could only
// damage a file name are passed over unechoed: control keys (Backspace among
// them, since there is no correction), extended keys, and characters past the
// tenth. Enter alone keeps the current directory; a typed one gets its "\".
std::string AskPath(Console& console, const std::string& prompt, const std::string& closing,
                    const std::string& current) {
  console.clearWindow();
  console.write(prompt + current + closing);
  std::string typed;
  for (;;) {
    const int key = console.readKey();
    if (key == kKeyEnter) {
      console.writeLine();
      break;
    }
    if (key == kKeyExtended) {
      console.readKey();
      continue;
    }
    if (key < ' ' || key == kKeyDelete) continue;
    if (static_cast<int>(typed.size()) >= kMaxPathKeys) continue;
    const char ch = static_cast<char>(key);
    typed.push_back(ch);
    console.write(std::string_view(&ch, 1));
  }
  if (typed.empty()) return current;
  if (typed.back() != '\\') typed.push_back('\\');
  return typed;
}

}  // namespace

uint8_t ColourAnswer(const std::string& answer, uint8_t current) {
  if (answer.empty()) return current;
  size_t pos = answer.find_first_not_of(' ');
  if (pos == std::string::npos) return 0;
  bool negative = false;
  if (answer[pos] == '+' || answer[pos] == '-') negative = answer[pos++] == '-';
  const bool hex = pos < answer.size() && answer[pos] == '$';
  if (hex) ++pos;
  // A 16-bit integer: -32768..32767 in decimal, $0..$FFFF in hexadecimal.
  const long limit = hex ? 0xFFFF : (negative ? 32768 : 32767);
  const int base = hex ? 16 : 10;
  if (pos >= answer.size()) return 0;
  long value = 0;
  for (; pos < answer.size(); ++pos) {
    const int digit = HexDigit(answer[pos]);
    if (digit < 0 || digit >= base) return 0;
    value = value * base + digit;
    if (value > limit) return 0;
  }
  if (negative) value = -value;
  // A byte keeps the low eight bits: the value mod 256.
  return static_cast<uint8_t>(((value % 256) + 256) % 256);
}

void ConfigurationDialogue(Configuration& configuration, Console& console) {
  console.clearWindow();
  // The dialogue starts from the file's values, reserved records included.
  Configuration edited = LoadConfiguration();
  edited.colourMonitor = AskMonitor(console, edited.colourMonitor);
  if (edited.colourMonitor == 1) AskColours(console, edited);
  edited.dataPath =
      AskPath(console, "Enter path (disk/dir) for data files   [", "]  :  ", edited.dataPath);
  edited.workPath =
      AskPath(console, "Enter path (disk/dir) for work files   [", "] :  ", edited.workPath);
  console.clearWindow();
  SaveConfiguration(edited);
  configuration = edited;
  console.setTextColour(configuration.foreground);
}

}  // namespace regstep
