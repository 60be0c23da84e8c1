// The console idioms that every dialogue shares: writing to the screen, report
// lines copied to the printer, single-key answers (wait-while-blank), yes/no
// questions, typed lines with echo and Backspace, and number answers taken as
// tokens across typed lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/char_source.hpp"
#include "base/message_width.hpp"
#include "console/printer.hpp"
#include "console/report_tap.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace regstep {

// The keyboard's limit of a typed line: 126 characters; a character key
// typed beyond it is passed over, neither echoed nor stored.
constexpr int kMaxTypedLine = 126;

// A typed answer as a line that refuses it shows it: at most `most`
// characters (a longer one cut, ending in "..."), so the line fits the
// screen; a byte outside printable ASCII shows as "?".
std::string ShownText(const std::string& typed, size_t most);

// The ends of the line that refuses a typed answer: the whole answer, or the
// one line of an answer spread over several, is typed again.
constexpr const char* kTypeAnswerAgain = " Type the answer again.";
constexpr const char* kTypeLineAgain = " Type the line again.";
// " Not a number: q. Type the answer again."
std::string NotANumberLine(const std::string& typed);

// A message as lines of at most kMessageWidth characters, split at the last
// blank that keeps a line within them, or after a colon in the second half
// of the line (a word longer than a line is cut); the lines after the first
// take the first one's leading blanks.
std::vector<std::string> MessageLines(const std::string& text);

class Console {
 public:
  Console(Screen& screen, Terminal& terminal, PrinterDevice& printer);

  // Keys typed by a person: a number answer that cannot be read is asked
  // again. Piped keys keep the run-time error of an invalid number (106), so
  // a script with a slip stops at once, at the line that is wrong.
  void setKeysFromPerson(bool fromPerson) { keysFromPerson_ = fromPerson; }
  bool keysFromPerson() const { return keysFromPerson_; }

  Screen& screen() { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Screen output.
  void write(std::string_view text);
  void writeLine(std::string_view text = {});  // text + CR LF
  void blankLine();                            // one blank + CR LF
  void gotoXY(int column, int row);
  void writeAt(int column, int row, std::string_view text);  // go to, then write
  void clearWindow();  // in the current background; cursor to top left
  void setTextColour(int colour);
  void setBackground(int colour);

  // Report lines: to the screen and, when printerCopy, the same text to the
  // printer. A blank line is one blank and the line end on both.
  void printLine(std::string_view text, bool printerCopy);
  void printBlankLine(bool printerCopy);
  void printerWrite(std::string_view raw);  // raw bytes, printer only
  // Every report line is also handed to the tap, when there is one.
  void setReportTap(ReportTap* tap) { reportTap_ = tap; }
  // A message of the program's own, as its MessageLines: on the screen, or
  // as report lines with their printer copy.
  void writeMessage(const std::string& text);
  void printMessage(const std::string& text, bool printerCopy);

  // Brings the display up to date without waiting for a key (before a pause).
  void show();
  // Keys. readKey shows the screen, then waits for one key (no echo).
  int readKey();
  // Wait-while-blank: the first key other than the space bar; an extended
  // key (0 and its second code) is passed over whole.
  char keyAnswer();
  int menuChoice();                                   // keyAnswer() - '0'
  int menuChoice(std::initializer_list<int> listed);  // waits for a listed choice
  bool askYesDefaultNo();                             // "Y/[N]": yes only for Y or y
  bool askYesDefaultYes();                            // "[Y]/N": no only for N or n
  void waitForKey();

  // Typed line answers: echo, Backspace, at most 126 characters, Enter moves
  // the cursor to the start of the next line. Extended keys and control keys
  // (Ctrl-Z among them) are ignored: neither echoed nor stored.
  std::string readTypedLine();
  // A text line answer: the rest of a typed line that a number was taken
  // from, when more than blanks is left there; else a new typed line.
  std::string readTextLine();
  // Number answers: the next token of the typed lines (a new line is read
  // when the current one is used up, with no new prompt).
  int16_t readInteger();
  double readReal();
  void discardRestOfLine();

  // The prompt of the next number answer: written now, and written again at
  // its column, under the line that says why, when a person's answer cannot
  // be read. promptLine ends the line: the answer is typed below it.
  void prompt(std::string_view text);
  void promptAt(int column, int row, std::string_view text);
  void promptLine(std::string_view text);

  // A whole number answer: count numbers, as readInteger or readReal takes
  // them, then the rest of the line is discarded unless it is kept for the
  // next answer. From a person, a token that is not such a number gives one
  // line naming it; the numbers taken from its typed line are dropped and
  // that line is typed again; when the answer began on it, the prompt is
  // written again and the whole answer is typed anew.
  enum class RestOfLine { kDiscard, kKeep };
  std::vector<int16_t> answerIntegers(int count, RestOfLine rest = RestOfLine::kDiscard);
  int16_t answerInteger(RestOfLine rest = RestOfLine::kDiscard);
  std::vector<double> answerReals(int count);

 private:
  void streamIfScreenful();
  class KeyboardSource;
  friend class KeyboardSource;
  void eraseLastEcho();
  enum class NumberKind { kInteger, kReal };
  std::vector<double> answerNumbers(int count, NumberKind kind, RestOfLine rest);
  bool skipToToken();
  std::string takeToken();
  void askAgain(const std::string& fault, bool wholeAnswer);
  struct Prompt {
    std::string text;
    int column = 1;
    bool lineEnd = false;
    bool set = false;
  };
  Screen& screen_;
  Terminal& terminal_;
  PrinterDevice& printer_;
  std::string pending_;  // the typed line being taken apart, then CR
  size_t pendingPos_ = 0;
  bool hasPending_ = false;
  long typedLines_ = 0;  // typed lines taken apart so far
  bool keysFromPerson_ = false;
  Prompt prompt_;  // of the number answer to come
  ReportTap* reportTap_ = nullptr;
};

}  // namespace regstep
