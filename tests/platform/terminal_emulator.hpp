// A small model of an ANSI terminal for tests: it understands exactly the
// escape sequences that the renderer may send, keeps a scrollback of the
// lines scrolled off its top, and records anything else it is sent as an
// error, so a test sees both what a person would see and any stray bytes.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace regstep::test {

// Models a screen as a grid of cells that is fed one byte at a time. A byte is printed with the
// current pen, moves the cursor, or joins an escape sequence, which is carried out when its final
// byte arrives. The state lasts between calls, so a sequence may be split over two feeds. Input
// outside the model is recorded as an error and the emulation goes on.
struct EmulatedCell {
  char ch = ' ';
  int fg = 39;  // SGR code: 30-37, 90-97, or 39 default
  int bg = 49;  // 40-47, or 49 default
  bool blink = false;
  bool operator==(const EmulatedCell& o) const {
    return ch == o.ch && fg == o.fg && bg == o.bg && blink == o.blink;
  }
};

class TerminalEmulator {
 public:
  TerminalEmulator(int rows, int columns)
      : rows_(rows), columns_(columns), grid_(rows, Line(columns)) {}

  void feed(const std::string& bytes) {
    for (char ch : bytes) feedByte(static_cast<unsigned char>(ch));
  }

  // The column comes first, and both count from 1. The range is not checked, so a caller must stay
  // within the grid.
  const EmulatedCell& cell(int column, int row) const { return grid_[row - 1][column - 1]; }
  std::string rowText(int row) const {  // trailing blanks removed
    std::string text;
    for (const auto& c : grid_[row - 1]) text += c.ch;
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  std::vector<std::string> history() const { return history_; }  // oldest first, trimmed
  int rows() const { return rows_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  // The pen's character stays a blank, so this compares just the colours and blink.
  bool defaultColours() const { return pen_ == EmulatedCell{}; }
  const std::vector<std::string>& errors() const { return errors_; }
  int cellsWritten() const { return cellsWritten_; }
  void resetCounters() { cellsWritten_ = 0; }

  // Fills every cell with c, as another program might have left the screen.
  void scribble(char c) {
    // Only the characters change; colours, cursor and the count of written cells stay as they
    // were.
    for (auto& line : grid_)
      for (auto& cell : line) cell.ch = c;
  }

 private:
  using Line = std::vector<EmulatedCell>;

  void feedByte(unsigned char byte) {
    if (inSequence_) {
      sequence_ += static_cast<char>(byte);
      // The '[' lies within the range of final bytes itself, so the size test below keeps it from
      // ending the sequence.
      if (sequence_.size() == 1 && byte != '[') {
        errors_.push_back("ESC " + sequence_);
        inSequence_ = false;
      } else if (sequence_.size() > 1 && byte >= 0x40 && byte <= 0x7E) {
        inSequence_ = false;
        // Drops the '[' and the final byte: "[1;5H" gives parameters "1;5" and final 'H'.
        dispatch(sequence_.substr(1, sequence_.size() - 2), static_cast<char>(byte));
      }
      return;
    }
    switch (byte) {
      case 27:
        inSequence_ = true;
        sequence_.clear();
        return;
      case '\n':
        // The column is kept; a new line from the left edge needs '\r' as well.
        lineFeed();
        return;
      case '\r':
        column_ = 1;
        return;
      default:
        break;
    }
    if (byte < 32 || byte >= 127) {
      errors_.push_back("byte " + std::to_string(byte));
      return;
    }
    EmulatedCell& c = grid_[row_ - 1][column_ - 1];
    c = pen_;
    c.ch = static_cast<char>(byte);
    ++cellsWritten_;
    // The wrap comes at once, not with the next character, so filling the bottom right cell
    // scrolls the screen. With autowrap off the cursor stays and the next character overwrites the
    // last cell.
    if (column_ < columns_) {
      ++column_;
    } else if (autowrap_) {
      column_ = 1;
      lineFeed();
    }
  }

  void lineFeed() {
    if (row_ < rows_) {
      ++row_;
      return;
    }
    // The top line must be saved before it is erased. The cursor stays on the bottom row, and the
    // new line there has default colours whatever the pen.
    std::string text;
    for (const auto& c : grid_[0]) text += c.ch;
    history_.push_back(text.erase(text.find_last_not_of(' ') + 1));
    grid_.erase(grid_.begin());
    grid_.push_back(Line(columns_));
  }

  static std::vector<int> Numbers(const std::string& parameters) {
    std::vector<int> numbers;
    int n = 0;
    bool any = false;
    for (char ch : parameters) {
      if (ch == ';') {
        numbers.push_back(any ? n : 0);
        n = 0;
        any = false;
      } else {
        n = n * 10 + (ch - '0');
        any = true;
      }
    }
    // A missing number counts as 0: "5;" gives 5 and 0, while an empty string gives no numbers at
    // all.
    if (any || !parameters.empty()) numbers.push_back(n);
    return numbers;
  }

  void dispatch(const std::string& parameters, char final) {
    if (parameters == "?25" && (final == 'l' || final == 'h')) {
      cursorVisible_ = final == 'h';
    } else if (parameters == "?7" && (final == 'l' || final == 'h')) {
      autowrap_ = final == 'h';
    } else if (parameters.empty() && final == 'r') {
      row_ = column_ = 1;  // scroll region reset homes the cursor
    } else if (final == 'H') {
      std::vector<int> n = Numbers(parameters);
      if (n.size() != 2 || n[0] < 1 || n[0] > rows_ || n[1] < 1 || n[1] > columns_)
        errors_.push_back("CUP " + parameters);
      // A bad position is recorded and then clamped, so later output still lands in the grid: with
      // 24 rows, "30;5" goes to row 24, column 5.
      row_ = std::max(1, std::min(rows_, n.size() > 0 ? n[0] : 1));
      column_ = std::max(1, std::min(columns_, n.size() > 1 ? n[1] : 1));
    } else if (final == 'm') {
      sgr(Numbers(parameters));
    } else if (parameters.empty() && final == 'K') {
      // Erasing includes the cursor's own cell, leaves the cursor in place and does not add to
      // cellsWritten_.
      for (int c = column_; c <= columns_; ++c) grid_[row_ - 1][c - 1] = Blank();
    } else if (parameters.empty() && final == 'J') {
      for (int c = column_; c <= columns_; ++c) grid_[row_ - 1][c - 1] = Blank();
      for (int r = row_ + 1; r <= rows_; ++r) grid_[r - 1] = Line(columns_, Blank());
    } else {
      errors_.push_back("CSI " + parameters + final);
    }
  }

  EmulatedCell Blank() const {
    EmulatedCell blank;
    // Erased cells take the pen's background, but not its foreground or blink.
    blank.bg = pen_.bg;
    return blank;
  }

  void sgr(const std::vector<int>& codes) {
    if (codes.empty()) pen_ = EmulatedCell{};
    // Codes apply from left to right: "0;5;31" ends as blinking red, "31;0" as the default pen.
    for (int code : codes) {
      if (code == 0)
        pen_ = EmulatedCell{};
      else if (code == 5)
        pen_.blink = true;
      else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97))
        pen_.fg = code;
      else if (code >= 40 && code <= 47)
        pen_.bg = code;
      else
        errors_.push_back("SGR " + std::to_string(code));
    }
  }

  int rows_, columns_;
  std::vector<Line> grid_;
  std::vector<std::string> history_;
  // Both count from 1 and stay within rows_ and columns_, which the unchecked grid indexing relies
  // on.
  int row_ = 1, column_ = 1;
  EmulatedCell pen_;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
  bool inSequence_ = false;
  std::string sequence_;
  std::vector<std::string> errors_;
  int cellsWritten_ = 0;
};

}  // namespace regstep::test
