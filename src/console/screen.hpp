// The 80x25 text screen model: cells of character and colour, the active
// window, the cursor and the write rules. It is the truth; a terminal only
// shows it. Rows and columns count from 1; cursor positions are relative to
// the active window.
//
// Write rules: a printable character is put at the cursor, which moves right;
// after a character in the window's last column the cursor goes at once to
// the first column of the next line (scrolling at the bottom), as on the
// classic text console. CR (13) goes to the window's first column; LF (10)
// goes down a line; below the window's last line the window scrolls up (its top line is lost, a
// blank line in the current background appears at the bottom). BS (8) moves one column left within
// the line. The bell (7) and other control characters show nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace regstep {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// The PC text palette, as every display shows it: a text colour is one of
// the sixteen, a background one of the first eight.
enum PcColour : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

struct Cell {
  char ch = ' ';
  uint8_t foreground = kLightGrey;  // 0..15 of the text palette
  uint8_t background = kBlack;      // 0..7
  bool blink = false;               // a text colour above 15 blinks
  bool operator==(const Cell& other) const {
    return ch == other.ch && foreground == other.foreground && background == other.background &&
           blink == other.blink;
  }
  bool operator!=(const Cell& other) const { return !(*this == other); }
};

using ScreenRow = std::array<Cell, kScreenColumns>;

struct Window {
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;  // inclusive, absolute
};

class Screen {
 public:
  Screen();

  // Confines writing, clearing and scrolling to the rectangle (absolute,
  // inclusive); the cursor goes to the window's top left.
  void setWindow(int left, int top, int right, int bottom);
  const Window& window() const { return window_; }

  void clearWindow();                // in the current background; cursor to top left
  void gotoXY(int column, int row);  // relative to the window; outside it: ignored
  int cursorColumn() const;          // relative to the window
  int cursorRow() const;
  int absoluteCursorColumn() const { return cursorColumn_; }
  int absoluteCursorRow() const { return cursorRow_; }

  void setTextColour(int colour);  // above 15: colour mod 16, blinking
  void setBackground(int colour);  // mod 8
  const Cell& currentAttributes() const { return attributes_; }

  void write(std::string_view text);
  void writeLine(std::string_view text = {});  // text + CR LF

  const Cell& cell(int column, int row) const;  // absolute
  const ScreenRow& row(int row) const;          // absolute
  std::string rowText(int row) const;           // 80 characters
  std::string rowTextTrimmed(int row) const;    // trailing blanks removed

  // Everything written, in order, as a plain text stream (CR LF kept as
  // written). A clear or a go-to starts a new line in the stream when the
  // stream is not at a line start. Terminals without a screen print it.
  std::string takeTranscript();
  const std::string& transcript() const { return transcript_; }

  // Rows lost off the top of a window that spans the full width and begins
  // at row 1, oldest first, with the row they were lost from the bottom of:
  // a terminal scrolls its own display with them, so they reach its
  // scrollback. At most kMaxScrolledRows are kept.
  struct ScrolledRow {
    ScrolledRow(const ScreenRow& lost, int bottom) : cells(lost), regionBottom(bottom) {}
    ScreenRow cells;
    int regionBottom;  // the window's last row when it scrolled
  };
  static constexpr size_t kMaxScrolledRows = 5000;

  // The scrolled rows, oldest first. Their storage is kept from one show to
  // the next, so a scroll costs no allocation once the first screenful has
  // been shown; past kMaxScrolledRows the oldest are passed over, and
  // moved out only now and then.
  class ScrolledRows {
   public:
    using const_iterator = std::vector<ScrolledRow>::const_iterator;
    const_iterator begin() const { return rows_.begin() + static_cast<std::ptrdiff_t>(first_); }
    const_iterator end() const { return rows_.end(); }
    size_t size() const { return rows_.size() - first_; }
    bool empty() const { return size() == 0; }
    const ScrolledRow& operator[](size_t i) const { return rows_[first_ + i]; }
    const ScrolledRow& front() const { return rows_[first_]; }
    void push(const ScreenRow& lost, int bottom);
    void clear() {
      rows_.clear();
      first_ = 0;
    }

   private:
    std::vector<ScrolledRow> rows_;
    size_t first_ = 0;  // rows before it are no longer kept
  };

  ScrolledRows takeScrolledRows();
  const ScrolledRows& scrolledRows() const { return scrolled_; }
  // Drops the transcript and the scrolled rows once a terminal has shown them.
  void dropShown();
  size_t scrolledRowsWaiting() const { return scrolled_.size(); }

 private:
  void putChar(char ch);
  void lineFeed();
  void scrollWindowUp();
  void noteStreamBreak();

  // The cells of absolute row r (1..25). The rows are kept as a ring that
  // starts at origin_, so a scroll of a window at the top of the screen turns
  // the ring instead of copying every row.
  ScreenRow& line(int r) { return cells_[static_cast<size_t>((r - 1 + origin_) % kScreenRows)]; }
  const ScreenRow& line(int r) const {
    return cells_[static_cast<size_t>((r - 1 + origin_) % kScreenRows)];
  }

  std::array<ScreenRow, kScreenRows> cells_;
  int origin_ = 0;  // the slot of cells_ that holds row 1
  Window window_;
  int cursorColumn_ = 1;  // absolute
  int cursorRow_ = 1;     // absolute
  Cell attributes_;
  std::string transcript_;
  bool atStreamLineStart_ = true;  // the transcript ends with a line end (or nothing yet)
  ScrolledRows scrolled_;
};

}  // namespace regstep
