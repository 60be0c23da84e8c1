// The configuration dialogue: the monitor key, the three colour questions on
// a colour monitor, the two directory answers read key by key, then the save
// of korval.cfg and the new text colour.
#include "job/configuration_dialogue.hpp"

#include <string>

#include "console/terminal.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

constexpr int kMaxPathKeys = 10;  // typed characters of a directory answer
constexpr int kKeyDelete = 127;

char UpperCase(int key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : static_cast<char>(key);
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

// One colour answer, asked until it names a colour of 0..highest: an answer
// outside would blink or wrap round to another colour than the one typed.
// Typed by a person, an answer that is no integer is named and asked again
// (trailing blanks passed over); from piped keys it gives 0, as it always
// has.
uint8_t AskColour(Console& console, const char* prompt, uint8_t current, int highest) {
  for (;;) {
    console.write(prompt);
    console.write(std::to_string(current));
    console.write("]  :  ");
    std::string answer = console.readTextLine();
    // Enter keeps the current colour only when it is one: a stored 99 kept
    // would draw as another colour than the one shown in the brackets.
    if (answer.empty() && current <= highest) return current;
    if (console.keysFromPerson() && !answer.empty()) {
      const std::string typed = answer;
      answer.erase(answer.find_last_not_of(' ') + 1);
      if (!ParseTypedInteger(answer)) {
        console.writeLine(NotANumberLine(typed));
        continue;
      }
    }
    const long value = answer.empty() ? -1 : ParseTypedInteger(answer).value_or(0);
    if (value >= 0 && value <= highest) return static_cast<uint8_t>(value);
    console.writeLine(" The colour must lie between 0 and " + std::to_string(highest) + "." +
                      kTypeAnswerAgain);
  }
}

// Text in the colour of its background cannot be read: the pair of text and
// background colours is asked again until they differ, and so is the
// highlight colour, which the title and the design dialogue write on the
// background. Neither may be black, the colour of the screen the menus, the
// reports and the title are drawn on.
void AskColours(Console& console, Configuration& configuration) {
  console.clearWindow();
  console.writeLine("Color codes:");
  console.writeLine("     0 - black,    1 - blue,     2 - green,  3 - cyan,");
  console.writeLine("     4 - red,      5 - magenta,  6 - brown,  7 - white");
  console.writeLine("    14 - yellow,  15 - bright white");
  console.writeLine();
  for (;;) {
    configuration.foreground = AskColour(console, "Select foreground color (range 0-15) : [",
                                         configuration.foreground, kHighestTextColour);
    configuration.background = AskColour(console, "Select background color (range 0-7) : [",
                                         configuration.background, kHighestBackground);
    if (configuration.foreground == configuration.background) {
      const std::string colour = std::to_string(configuration.foreground);
      console.writeLine(" Text in colour " + colour + " on background " + colour +
                        " cannot be read. Type both again.");
    } else if (configuration.foreground == kScreenColour) {
      console.writeLine(" Text in colour 0 on black cannot be read. Type both again.");
    } else {
      break;
    }
  }
  for (;;) {
    configuration.highlight = AskColour(console, "Select color for highlights (range 0-15) : [",
                                        configuration.highlight, kHighestTextColour);
    if (configuration.highlight == configuration.background) {
      const std::string colour = std::to_string(configuration.highlight);
      console.writeLine(" Highlights in colour " + colour + " on background " + colour +
                        " cannot be read." + kTypeAnswerAgain);
    } else if (configuration.highlight == kScreenColour) {
      console.writeLine(std::string(" Highlights in colour 0 on black cannot be read.") +
                        kTypeAnswerAgain);
    } else {
      break;
    }
  }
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

void ConfigurationDialogue(Configuration& configuration, Console& console,
                           const ProgramFolder& folder) {
  console.clearWindow();
  // The dialogue starts from the file's values, reserved records included.
  Configuration edited = LoadConfiguration(folder);
  edited.colourMonitor = AskMonitor(console, edited.colourMonitor);
  if (edited.colourMonitor == 1) AskColours(console, edited);
  edited.dataPath =
      AskPath(console, "Enter path (disk/dir) for data files   [", "]  :  ", edited.dataPath);
  edited.workPath =
      AskPath(console, "Enter path (disk/dir) for work files   [", "] :  ", edited.workPath);
  console.clearWindow();
  SaveConfiguration(edited, folder);
  configuration = edited;
  // A monochrome answer keeps the stored colours, read or not: the program
  // draws in its default colours when they cannot be read.
  ReplaceUnreadableColours(configuration);
  console.setTextColour(configuration.foreground);
}

}  // namespace regstep
