// The console idioms: screen output, report lines with their printer copy,
// single-key answers, typed lines and number answers over the typed lines.
#include "console/console.hpp"

#include <algorithm>
#include <limits>

#include "base/refusal.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

constexpr int kKeySpace = ' ';
constexpr int kKeyDelete = 127;  // what many keyboards send for Backspace

bool IsBackspace(int key) {
  return key == kKeyBackspace || key == kKeyDelete;
}

// The bytes of the last character of a typed line: one, or the whole UTF-8
// sequence that ends the line when its keys are UTF-8. A lone or broken
// sequence is taken a byte at a time, as it was echoed.
std::size_t LastCharacterSize(const std::string& line, bool utf8) {
  if (!utf8) return 1;
  constexpr std::size_t kLongestSequence = 4;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  std::size_t start = line.size() - 1;
  while (start > 0 && line.size() - start < kLongestSequence && (byte(start) & 0xC0) == 0x80)
    --start;
  const unsigned char lead = byte(start);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return lead >= 0xC0 && lead < 0xF8 && length == line.size() - start ? length : 1;
}

char UpperCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// A wrong answer is shown in its line with at most this many characters.
constexpr size_t kShownTokenLength = 20;

// An optional sign and decimal digits: an integer whatever its size.
bool IsIntegerText(const std::string& token) {
  const size_t digits = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
  if (digits == token.size()) return false;
  return std::all_of(token.begin() + static_cast<long>(digits), token.end(),
                     [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Nothing when the token is a number of the kind asked (value set); else
// the line that says what is wrong with it.
std::string NotANumber(const std::string& typed) {
  return " Not a number: " + ShownText(typed, kShownTokenLength) + ".";
}

Refusal NumberFault(const std::string& token, bool integer, double& value) {
  const std::string shown = ShownText(token, kShownTokenLength);
  if (!integer) {
    if (ParseRealToken(token, value)) return std::nullopt;
    return NotANumber(token);
  }
  int16_t whole = 0;
  if (ParseIntegerToken(token, whole)) {
    value = whole;
    return std::nullopt;
  }
  if (IsIntegerText(token)) {
    using Limits = std::numeric_limits<int16_t>;
    return " Out of range (" + std::to_string(Limits::min()) + " to " +
           std::to_string(Limits::max()) + "): " + shown + ".";
  }
  double real = 0.0;
  if (ParseRealToken(token, real)) return " Not a whole number: " + shown + ".";
  return NotANumber(token);
}

}  // namespace

std::string ShownText(const std::string& typed, size_t most) {
  std::string shown;
  for (const char ch : typed) {
    const auto code = static_cast<unsigned char>(ch);
    shown.push_back(code < ' ' || code > '~' ? '?' : ch);
  }
  if (shown.size() > most && most > 3) shown = shown.substr(0, most - 3) + "...";
  return shown;
}

std::vector<std::string> MessageLines(const std::string& text) {
  const size_t firstLetter = text.find_first_not_of(' ');
  const std::string indent(firstLetter == std::string::npos ? 0 : firstLetter, ' ');
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > kMessageWidth) {
    size_t cut = rest.rfind(' ', kMessageWidth);
    // After a colon in the second half of the line the message reads best:
    // "... takes the logarithm of 0:" / "no regression is possible."
    const size_t colon = rest.rfind(": ", kMessageWidth - 1);
    if (colon != std::string::npos && colon >= kMessageWidth / 2) cut = colon + 1;
    if (cut == std::string::npos || cut <= indent.size()) cut = kMessageWidth;
    lines.push_back(rest.substr(0, cut));
    const size_t next = rest.find_first_not_of(' ', cut);
    rest = indent + (next == std::string::npos ? std::string() : rest.substr(next));
  }
  lines.push_back(rest);
  return lines;
}

std::string NotANumberLine(const std::string& typed) {
  return NotANumber(typed) + kTypeAnswerAgain;
}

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
      ++console_.typedLines_;
    }
  }
  Console& console_;
};

Console::Console(Screen& screen, Terminal& terminal, PrinterDevice& printer)
    : screen_(screen), terminal_(terminal), printer_(printer) {}

// A long report reaches the terminal a screenful at a time while it is
// written, not all at once at the next key: it appears as it is computed, and
// the rows waiting for the terminal (and the text stream with them) stay
// within one screen however long the report.
void Console::streamIfScreenful() {
  if (screen_.scrolledRowsWaiting() >= static_cast<size_t>(kScreenRows)) show();
}

void Console::write(std::string_view text) {
  screen_.write(text);
  streamIfScreenful();
}
void Console::writeLine(std::string_view text) {
  screen_.writeLine(text);
  streamIfScreenful();
}
void Console::blankLine() {
  writeLine(" ");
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
  if (reportTap_) reportTap_->reportLine(text);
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

void Console::writeMessage(const std::string& text) {
  for (const std::string& line : MessageLines(text)) writeLine(line);
}

void Console::printMessage(const std::string& text, bool printerCopy) {
  for (const std::string& line : MessageLines(text)) printLine(line, printerCopy);
}

void Console::show() {
  terminal_.show(screen_);
  screen_.dropShown();
}

int Console::readKey() {
  show();
  return terminal_.readKey();
}

char Console::keyAnswer() {
  prompt_.set = false;  // a key answers whatever prompt stood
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
        for (std::size_t n = LastCharacterSize(line, terminal_.keysAreUtf8()); n > 0; --n) {
          line.pop_back();
          eraseLastEcho();
        }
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
  prompt_.set = false;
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

void Console::prompt(std::string_view text) {
  prompt_ = Prompt{std::string(text), screen_.cursorColumn(), false, true};
  write(text);
}

void Console::promptAt(int column, int row, std::string_view text) {
  gotoXY(column, row);
  prompt(text);
}

void Console::promptLine(std::string_view text) {
  prompt_ = Prompt{std::string(text), screen_.cursorColumn(), true, true};
  writeLine(text);
}

std::vector<int16_t> Console::answerIntegers(int count, RestOfLine rest) {
  const std::vector<double> values = answerNumbers(count, NumberKind::kInteger, rest);
  return std::vector<int16_t>(values.begin(), values.end());
}

int16_t Console::answerInteger(RestOfLine rest) {
  return answerIntegers(1, rest).front();
}

std::vector<double> Console::answerReals(int count) {
  return answerNumbers(count, NumberKind::kReal, RestOfLine::kDiscard);
}

// Passes blanks and line ends up to the next token; true when a new typed
// line was read on the way.
bool Console::skipToToken() {
  KeyboardSource source(*this);
  const long before = typedLines_;
  while (source.peek() <= ' ') source.get();
  return typedLines_ != before;
}

// The token at the reading place; it ends at the line's CR at the latest.
std::string Console::takeToken() {
  KeyboardSource source(*this);
  std::string token;
  while (source.peek() > ' ') token.push_back(static_cast<char>(source.get()));
  return token;
}

std::vector<double> Console::answerNumbers(int count, NumberKind kind, RestOfLine rest) {
  const bool integer = kind == NumberKind::kInteger;
  std::vector<double> values;
  size_t firstOfLine = 0;  // the first value taken from the current typed line
  while (static_cast<int>(values.size()) < count) {
    if (!keysFromPerson_) {
      values.push_back(integer ? readInteger() : readReal());
      continue;
    }
    if (skipToToken()) firstOfLine = values.size();
    double value = 0.0;
    const Refusal fault = NumberFault(takeToken(), integer, value);
    if (!fault) {
      values.push_back(value);
      continue;
    }
    values.resize(firstOfLine);
    askAgain(*fault, firstOfLine == 0);
  }
  if (rest == RestOfLine::kDiscard) discardRestOfLine();
  prompt_.set = false;
  return values;
}

// One line says what was wrong; the typed line is dropped. When the answer
// began on it the prompt follows again at its column, under the line, so the
// answer is typed where the user expects it.
void Console::askAgain(const std::string& fault, bool wholeAnswer) {
  hasPending_ = false;
  if (screen_.cursorColumn() != 1) writeLine();
  writeLine(fault + (wholeAnswer ? kTypeAnswerAgain : kTypeLineAgain));
  if (!wholeAnswer || !prompt_.set) return;
  gotoXY(prompt_.column, screen_.cursorRow());
  if (prompt_.lineEnd)
    writeLine(prompt_.text);
  else
    write(prompt_.text);
}

}  // namespace regstep
