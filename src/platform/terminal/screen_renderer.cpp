// The screen renderer: the screen model as drawing steps.
//
// Scrollback: every row that leaves the top of a full-width model window
// starting at row 1 is drawn on the terminal's top row and then scrolled off
// by a scroll on the bottom row, so the scrollback holds those rows in order,
// exactly as shown. The shadow copy moves up with each scroll; the usual cell
// diff then repairs what the scroll displaced.
//
// A terminal with fewer than 25 rows shows a view of the model that follows
// the cursor: model rows 1..V when the cursor is within them, else the V rows
// that end on the cursor's row (rows 2..25 on a 24-row terminal with the
// cursor on row 25). Model rows above the view are scrolled into the
// scrollback once (remembered in inHistory_), so every line written can be
// found on the screen or in the scrollback, and none twice.
//
// A terminal smaller than 80 columns or 24 rows is cleared and shows one line
// saying what size is needed; frames wait (keys are still read) and the first
// frame after it has grown is drawn in full.
//
// Characters outside printable ASCII are shown as "?": a lone byte above 127
// is not a character on a UTF-8 terminal and would shift the columns.
#include "platform/terminal/screen_renderer.hpp"

#include <algorithm>

namespace regstep {
namespace {

using Kind = DrawingStep::Kind;

DrawingStep Step(Kind kind) {
  DrawingStep step;
  step.kind = kind;
  return step;
}

DrawingStep MoveTo(int row, int column) {
  DrawingStep step = Step(Kind::kMoveTo);
  step.row = row;
  step.column = column;
  return step;
}

// A cell the terminal may show anything in: the model never holds a NUL.
Cell UnknownCell() {
  Cell cell;
  cell.ch = '\0';
  return cell;
}

char Shown(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte >= 32 && byte < 127 ? ch : '?';
}

bool HoldsText(const ScreenRow& row) {
  const Cell blank;
  return std::any_of(row.begin(), row.end(), [&](const Cell& c) { return c != blank; });
}

}  // namespace

Frame Frame::Of(const Screen& screen) {
  Frame frame;
  for (int r = 1; r <= kScreenRows; ++r) frame.rows[r - 1] = screen.row(r);
  frame.cursorColumn = screen.absoluteCursorColumn();
  frame.cursorRow = screen.absoluteCursorRow();
  return frame;
}

// Builds the frame's steps, remembering where the display's cursor is and
// which colours are in force so that neither is sent twice.
class ScreenRenderer::Output {
 public:
  explicit Output(DrawingSteps& out, int terminalColumns)
      : out_(out), terminalColumns_(terminalColumns) {}

  void step(Kind kind) { out_.push_back(Step(kind)); }
  void lostTrack() { row_ = column_ = 0; }

  void moveTo(int row, int column) {
    if (row == row_ && column == column_) return;
    out_.push_back(MoveTo(row, column));
    row_ = row;
    column_ = column;
  }

  void defaultColours() {
    step(Kind::kDefaultColours);
    haveColours_ = false;
  }

  void put(const Cell& cell, int row, int column) {
    moveTo(row, column);
    colours(cell);
    // Cells side by side are one step.
    if (out_.empty() || out_.back().kind != Kind::kCells) step(Kind::kCells);
    out_.back().text += Shown(cell.ch);
    // With autowrap off the cursor stays in the last column: where it is
    // then depends on the terminal, so it is taken as unknown.
    column_ = column_ < terminalColumns_ ? column_ + 1 : 0;
  }

  // A scroll on the bottom row moves the whole screen; the new line appears
  // in default colours.
  void scrollWholeScreen(int terminalRows) {
    defaultColours();
    moveTo(terminalRows, 1);
    step(Kind::kScroll);
    row_ = column_ = 0;
  }

 private:
  void colours(const Cell& cell) {
    if (haveColours_ && cell.foreground == colours_.foreground &&
        cell.background == colours_.background && cell.blink == colours_.blink)
      return;
    DrawingStep colours = Step(Kind::kColours);
    colours.foreground = cell.foreground & 15;
    colours.background = cell.background & 7;
    colours.blink = cell.blink;
    out_.push_back(colours);
    colours_ = cell;
    haveColours_ = true;
  }

  DrawingSteps& out_;
  int terminalColumns_;
  int row_ = 0, column_ = 0;  // 0: not known
  bool haveColours_ = false;
  Cell colours_;
};

void ScreenRenderer::drawRow(Output& out, int terminalRow, const ScreenRow& cells) {
  ShadowRow& shown = shadow_[terminalRow - 1];
  for (int c = 1; c <= visibleColumns_; ++c) {
    const Cell& want = cells[c - 1];
    if (shown[c - 1] == want) continue;
    out.put(want, terminalRow, c);
    shown[c - 1] = want;
  }
}

void ScreenRenderer::scrollIntoHistory(Output& out, const ScreenRow& cells) {
  drawRow(out, 1, cells);
  out.scrollWholeScreen(size_.rows);
  shadow_.erase(shadow_.begin());
  ShadowRow unknown;
  unknown.fill(UnknownCell());
  shadow_.push_back(unknown);
}

void ScreenRenderer::keepRowsAboveViewInHistory(Output& out, const Frame& frame) {
  // inHistory_ stays true only as long as the model's top rows still hold
  // what was scrolled off.
  size_t same = 0;
  while (same < inHistory_.size() && same < frame.rows.size() &&
         inHistory_[same] == frame.rows[same])
    ++same;
  inHistory_.resize(same);
  for (size_t r = same; r < static_cast<size_t>(offset_); ++r) {
    scrollIntoHistory(out, frame.rows[r]);
    inHistory_.push_back(frame.rows[r]);
  }
}

bool ScreenRenderer::TooSmall(TerminalSize size) {
  return size.columns < kScreenColumns || size.rows < kScreenRows - 1;
}

std::string ScreenRenderer::SmallTerminalLine(TerminalSize size) {
  // The size needed first, so that a narrow terminal still shows it.
  return "regstep needs " + std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows - 1) +
         " or more; this terminal is " + std::to_string(size.columns) + "x" +
         std::to_string(size.rows) + ".";
}

DrawingSteps ScreenRenderer::smallTerminalNotice(const Frame& frame, TerminalSize size) {
  last_ = frame;
  invalid_ = true;  // the next frame that fits is drawn whole
  inHistory_.clear();
  if (noticeShown_ && size == noticeSize_) return {};
  noticeShown_ = true;
  noticeSize_ = size;
  DrawingStep line = Step(Kind::kCells);
  line.text = SmallTerminalLine(size);
  line.text.resize(std::min(line.text.size(), static_cast<std::size_t>(size.columns)));
  return {Step(Kind::kWholeScreenScrolls),
          Step(Kind::kDefaultColours),
          MoveTo(1, 1),
          Step(Kind::kEraseBelow),
          line,
          Step(Kind::kShowCursor)};
}

DrawingSteps ScreenRenderer::render(const Frame& frame, const Screen::ScrolledRows& lost,
                                    TerminalSize size) {
  size.rows = std::max(size.rows, 1);
  size.columns = std::max(size.columns, 1);
  if (TooSmall(size)) return smallTerminalNotice(frame, size);
  noticeShown_ = false;
  DrawingSteps steps;
  Output out(steps, size.columns);
  out.step(Kind::kHideCursor);
  out.step(Kind::kAutowrapOff);
  if (!started_ || invalid_ || size != size_) {
    out.step(Kind::kWholeScreenScrolls);
    out.defaultColours();
    if (!started_) {
      // What the terminal showed before goes up into its scrollback, as
      // after a clear, rather than being overwritten.
      out.moveTo(size.rows, 1);
      for (int r = 0; r < size.rows; ++r) out.step(Kind::kScroll);
      out.lostTrack();
    } else {
      for (int r = 1; r <= std::min(size.rows, kScreenRows) && size.columns > kScreenColumns; ++r) {
        out.moveTo(r, kScreenColumns + 1);
        out.step(Kind::kEraseLineRight);
      }
      if (size.rows > kScreenRows) {
        out.moveTo(kScreenRows + 1, 1);
        out.step(Kind::kEraseBelow);
      }
    }
    size_ = size;
    visibleRows_ = std::min(size.rows, kScreenRows);
    visibleColumns_ = std::min(size.columns, kScreenColumns);
    ShadowRow unknown;
    unknown.fill(UnknownCell());
    shadow_.assign(static_cast<size_t>(visibleRows_), unknown);
    started_ = true;
    invalid_ = false;
  }

  for (const Screen::ScrolledRow& row : lost) {
    if (!inHistory_.empty() && inHistory_.front() == row.cells) {
      inHistory_.pop_front();  // already scrolled off while above the view
      continue;
    }
    inHistory_.clear();
    scrollIntoHistory(out, row.cells);
  }

  offset_ = frame.cursorRow > visibleRows_ ? frame.cursorRow - visibleRows_ : 0;
  keepRowsAboveViewInHistory(out, frame);
  for (int t = 1; t <= visibleRows_; ++t) drawRow(out, t, frame.rows[offset_ + t - 1]);

  out.moveTo(frame.cursorRow - offset_, std::min(frame.cursorColumn, size_.columns));
  out.step(Kind::kShowCursor);
  last_ = frame;
  return steps;
}

DrawingSteps ScreenRenderer::leave() const {
  if (!started_ && !noticeShown_) return {};
  DrawingSteps steps = {Step(Kind::kDefaultColours), Step(Kind::kAutowrapOn),
                        Step(Kind::kShowCursor)};
  if (noticeShown_) {
    steps.push_back(Step(Kind::kNewLine));  // below the small-terminal line
    return steps;
  }
  // The shell's prompt goes to the start of the line below the program's
  // text (or the cursor's line, when it is lower and at its start).
  int lastText = 0;
  for (int r = kScreenRows; r >= 1 && lastText == 0; --r)
    if (HoldsText(last_.rows[r - 1])) lastText = r;
  const int belowCursor = last_.cursorColumn == 1 ? last_.cursorRow : last_.cursorRow + 1;
  const int target = std::max(lastText + 1, belowCursor) - offset_;
  if (target <= size_.rows) {
    steps.push_back(MoveTo(target, 1));
  } else {
    steps.push_back(MoveTo(size_.rows, 1));
    steps.insert(steps.end(), static_cast<size_t>(target - size_.rows), Step(Kind::kScroll));
  }
  return steps;
}

}  // namespace regstep
