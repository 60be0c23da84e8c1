// The 80x25 screen model and its write rules.
//
// Wrap rule, as on the classic text console: writing a character in the
// window's last column moves the cursor at once to the first column of the
// next line, scrolling the window when that was its last line. So a text that
// fills a line exactly leaves the cursor at the start of the next one, and a
// character written in the bottom right corner scrolls the window.
#include "console/screen.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace regstep {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kBackspace = 8;

bool IsPrintable(char ch) {
  return static_cast<unsigned char>(ch) >= 32;
}

// A row number for the checked accessors: outside 1..25 is out of range.
int CheckedRow(int row) {
  if (row < 1 || row > kScreenRows) throw std::out_of_range("screen row " + std::to_string(row));
  return row;
}

// Sets cells [first, last) to value, four bytes at a time: a cell is a plain
// four-byte record, and a scroll fills a whole row with blanks.
void FillCells(Cell* first, Cell* last, const Cell& value) {
  static_assert(sizeof(Cell) == sizeof(uint32_t) && std::is_trivially_copyable_v<Cell>,
                "a cell fills as four bytes");
  uint32_t pattern = 0;
  std::memcpy(&pattern, &value, sizeof pattern);
  for (; first < last; ++first) std::memcpy(static_cast<void*>(first), &pattern, sizeof pattern);
}

bool InsideScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}

}  // namespace

Screen::Screen() {
  for (auto& row : cells_) row.fill(attributes_);
}

void Screen::setWindow(int left, int top, int right, int bottom) {
  // A rectangle that is empty or leaves the screen is not a window: the
  // current one stays.
  if (!InsideScreen(left, top) || !InsideScreen(right, bottom)) return;
  if (left > right || top > bottom) return;
  window_ = Window{left, top, right, bottom};
  cursorColumn_ = left;
  cursorRow_ = top;
}

void Screen::clearWindow() {
  noteStreamBreak();
  Cell blank = attributes_;
  blank.ch = ' ';
  for (int r = window_.top; r <= window_.bottom; ++r)
    for (int c = window_.left; c <= window_.right; ++c) line(r)[c - 1] = blank;
  cursorColumn_ = window_.left;
  cursorRow_ = window_.top;
}

void Screen::gotoXY(int column, int row) {
  const int absColumn = window_.left + column - 1;
  const int absRow = window_.top + row - 1;
  if (column < 1 || row < 1 || absColumn > window_.right || absRow > window_.bottom) return;
  if (absRow != cursorRow_) noteStreamBreak();
  cursorColumn_ = absColumn;
  cursorRow_ = absRow;
}

int Screen::cursorColumn() const {
  return cursorColumn_ - window_.left + 1;
}
int Screen::cursorRow() const {
  return cursorRow_ - window_.top + 1;
}

void Screen::setTextColour(int colour) {
  const int value = ((colour % 256) + 256) % 256;  // the colour is a byte
  attributes_.foreground = static_cast<uint8_t>(value % 16);
  attributes_.blink = value > 15;
}

void Screen::setBackground(int colour) {
  attributes_.background = static_cast<uint8_t>(((colour % 8) + 8) % 8);
}

void Screen::write(std::string_view text) {
  if (text.empty()) return;
  transcript_.append(text);
  atStreamLineStart_ = text.back() == kLineFeed;
  const char* ch = text.data();
  const char* const end = ch + text.size();
  while (ch < end) {
    // A run of printable characters that stops short of the window's last
    // column moves the cursor along one row and wraps nothing, so it goes
    // straight into that row's cells; the rest takes the rules one by one.
    const std::ptrdiff_t room = std::min<std::ptrdiff_t>(end - ch, window_.right - cursorColumn_);
    std::ptrdiff_t length = 0;
    while (length < room && IsPrintable(ch[length])) ++length;
    if (length == 0) {
      putChar(*ch++);
      continue;
    }
    Cell* target = line(cursorRow_).data() + (cursorColumn_ - 1);
    Cell cell = attributes_;
    for (std::ptrdiff_t k = 0; k < length; ++k) {
      cell.ch = ch[k];
      target[k] = cell;
    }
    cursorColumn_ += static_cast<int>(length);
    ch += length;
  }
}

void Screen::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

const Cell& Screen::cell(int column, int row) const {
  return line(CheckedRow(row)).at(column - 1);
}

const ScreenRow& Screen::row(int row) const {
  return line(CheckedRow(row));
}

std::string Screen::rowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (const Cell& c : line(CheckedRow(row))) text.push_back(c.ch);
  return text;
}

std::string Screen::rowTextTrimmed(int row) const {
  std::string text = rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Screen::takeTranscript() {
  std::string taken;
  taken.swap(transcript_);
  return taken;
}

void Screen::dropShown() {
  transcript_.clear();
  scrolled_.clear();
}

Screen::ScrolledRows Screen::takeScrolledRows() {
  ScrolledRows taken = std::move(scrolled_);
  scrolled_.clear();
  return taken;
}

void Screen::ScrolledRows::push(const ScreenRow& lost, int bottom) {
  rows_.emplace_back(lost, bottom);
  if (size() <= kMaxScrolledRows) return;
  ++first_;
  // The rows passed over are moved out once they are as many as those kept.
  if (first_ >= kMaxScrolledRows) {
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
}

void Screen::putChar(char ch) {
  switch (ch) {
    case kCarriageReturn:
      cursorColumn_ = window_.left;
      return;
    case kLineFeed:
      lineFeed();
      return;
    case kBackspace:
      if (cursorColumn_ > window_.left) --cursorColumn_;
      return;
    default:
      break;
  }
  if (!IsPrintable(ch)) return;  // the bell and other control characters show nothing
  Cell& target = line(cursorRow_)[cursorColumn_ - 1];
  target = attributes_;
  target.ch = ch;
  if (++cursorColumn_ > window_.right) {
    cursorColumn_ = window_.left;
    lineFeed();
  }
}

void Screen::lineFeed() {
  if (cursorRow_ < window_.bottom)
    ++cursorRow_;
  else
    scrollWindowUp();
}

void Screen::scrollWindowUp() {
  Cell blank = attributes_;
  blank.ch = ' ';
  const bool fullWidth = window_.left == 1 && window_.right == kScreenColumns;
  // Only a window anchored at the top of the full screen feeds a terminal's
  // scrollback: what leaves it leaves the display for good.
  if (fullWidth && window_.top == 1) {
    scrolled_.push(line(1), window_.bottom);
  }
  if (fullWidth && window_.top == 1 && kScreenRows - window_.bottom < window_.bottom - 1) {
    // Turning the ring of rows by one moves every row up at once; the rows
    // below the window are then moved back down, one copy each (none for
    // the whole screen, one for the rows 1 to 24 of a narrowed window).
    origin_ = (origin_ + 1) % kScreenRows;
    for (int r = kScreenRows; r > window_.bottom; --r) line(r) = line(r - 1);
    FillCells(line(window_.bottom).data(), line(window_.bottom).data() + kScreenColumns, blank);
    return;
  }
  for (int r = window_.top; r < window_.bottom; ++r)
    std::copy(line(r + 1).begin() + (window_.left - 1), line(r + 1).begin() + window_.right,
              line(r).begin() + (window_.left - 1));
  std::fill(line(window_.bottom).begin() + (window_.left - 1),
            line(window_.bottom).begin() + window_.right, blank);
}

void Screen::noteStreamBreak() {
  // Keeps the plain text stream readable: a jump to another line of the
  // screen starts a new line in the stream.
  if (!atStreamLineStart_) {
    transcript_ += "\r\n";
    atStreamLineStart_ = true;
  }
}

}  // namespace regstep
