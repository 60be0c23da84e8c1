// The console idioms: screen output, report lines with their printer copy,
// single-key answers, typed lines and number answers over the typed lines.
#include "job/console.hpp"

#include <algorithm>

#include "job/number_text.hpp"

namespace regstep {
namespace {

constexpr int kKeySpace = ' ';
constexpr int kKeyDelete = 127;  // what many keyboards send for Backspace

bool IsBackspace(int key) {
  return key == kKeyBackspace || key == kKeyDelete;
}

char UpperCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

}  // namespace

// The typed lines as one stream of characters for the token reader: the
// pending typed line followed by its CR; when it is used up, the next typed
// line is read (no prompt is written).
class Console::KeyboardSource : public CharSource {
 public:
  explicit KeyboardSource(Console& console) : console_(console) {}

  int peek() override {
    fill();
    return static_cast<unsigned char>(console_.pending_[console_.pendingPos_]);
  }
  int get() override {
    fill();
    return static_cast<unsigned char>(console_.pending_[console_.pendingPos_++]);
  }
  std::string sourceName() const override { return "keyboard"; }

 private:
  void fill() {
    while (!console_.hasPending_ || console_.pendingPos_ >= console_.pending_.size()) {
      console_.pending_ = console_.readTypedLine() + "\r";
      console_.pendingPos_ = 0;
      console_.hasPending_ = true;
    }
  }
  Console& console_;
};

Console::Console(Screen& screen, Terminal& terminal, PrinterDevice& printer)
    : screen_(screen), terminal_(terminal), printer_(printer) {}

void Console::write(std::string_view text) {
  screen_.write(text);
}
void Console::writeLine(std::string_view text) {
  screen_.writeLine(text);
}
void Console::blankLine() {
  screen_.writeLine(" ");
}
void Console::gotoXY(int column, int row) {
  screen_.gotoXY(column, row);
}

void Console::writeAt(int column, int row, std::string_view text) {
  gotoXY(column, row);
  write(text);
}

void Console::clearWindow() {
  screen_.clearWindow();
}
void Console::setTextColour(int colour) {
  screen_.setTextColour(colour);
}
void Console::setBackground(int colour) {
  screen_.setBackground(colour);
}

void Console::printLine(std::string_view text, bool printerCopy) {
  writeLine(text);
  if (printerCopy) {
    std::string line(text);
    line += "\r\n";
    printer_.write(line);
  }
}

void Console::printBlankLine(bool printerCopy) {
  printLine(" ", printerCopy);
}

void Console::printerWrite(std::string_view raw) {
  printer_.write(raw);
}

void Console::show() {
  terminal_.show(screen_);
}

int Console::readKey() {
  show();
  return terminal_.readKey();
}

char Console::keyAnswer() {
  for (;;) {
    const int key = readKey();
    if (key == kKeySpace) continue;
    if (key == kKeyExtended) {
      readKey();  // the second code of a function or cursor key
      continue;
    }
    return static_cast<char>(key);
  }
}

int Console::menuChoice() {
  // Key codes run from 0 to 255: a key above 127 must not become negative.
  return static_cast<unsigned char>(keyAnswer()) - '0';
}

int Console::menuChoice(std::initializer_list<int> listed) {
  for (;;) {
    const int choice = menuChoice();
    if (std::find(listed.begin(), listed.end(), choice) != listed.end()) return choice;
  }
}

bool Console::askYesDefaultNo() {
  return UpperCase(keyAnswer()) == 'Y';
}
bool Console::askYesDefaultYes() {
  return UpperCase(keyAnswer()) != 'N';
}
void Console::waitForKey() {
  keyAnswer();
}

void Console::eraseLastEcho() {
  // Back over the last echoed character, blank it, and stand on it again.
  // When the echo had wrapped, the character is the last of the line above.
  const int column = screen_.cursorColumn();
  const int row = screen_.cursorRow();
  if (column > 1) {
    screen_.write("\b \b");
  } else if (row > 1) {
    const int lastColumn = screen_.window().right - screen_.window().left + 1;
    screen_.gotoXY(lastColumn, row - 1);
    screen_.write(" ");
    screen_.gotoXY(lastColumn, row - 1);
  }
}

std::string Console::readTypedLine() {
  std::string line;
  for (;;) {
    const int key = readKey();
    if (key == kKeyEnter) {
      screen_.write("\r\n");
      return line;
    }
    if (key == kKeyExtended) {
      readKey();  // an extended key is no character of the line
      continue;
    }
    if (IsBackspace(key)) {
      if (!line.empty()) {
        line.pop_back();
        eraseLastEcho();
      }
      continue;
    }
    // Control keys (Ctrl-Z among them) are no characters of a line: taken
    // unechoed they would change the answer unseen, and a Backspace would
    // then erase a character other than the one the user sees go.
    if (key < kKeySpace) continue;
    if (static_cast<int>(line.size()) >= kMaxTypedLine) continue;
    const char ch = static_cast<char>(key);
    line.push_back(ch);
    screen_.write(std::string_view(&ch, 1));
  }
}

std::string Console::readTextLine() {
  // The rest of a typed line that a number was taken from answers the text
  // only when something is written there; blanks left after the number do
  // not, so a text asked after a number answer is always typed anew.
  std::string text;
  if (hasPending_ && pendingPos_ < pending_.size()) {
    text = pending_.substr(pendingPos_);
    text.pop_back();  // the closing CR
  }
  const bool written = std::any_of(text.begin(), text.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) > ' '; });
  hasPending_ = false;
  if (!written) text = readTypedLine();
  return text;
}

int16_t Console::readInteger() {
  KeyboardSource source(*this);
  return ReadIntegerToken(source);
}

double Console::readReal() {
  KeyboardSource source(*this);
  return ReadRealToken(source);
}

void Console::discardRestOfLine() {
  hasPending_ = false;
}

}  // namespace regstep
