// Draws the screen model on a display (an ANSI terminal, a console): only
// the cells that differ from what the display shows are drawn, and rows
// that scroll off the top of the model are scrolled into the display's own
// scrollback. Pure: it returns the frame's drawing steps, which each host
// carries out, and keeps a shadow copy of the display.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "platform/terminal/drawing_steps.hpp"

namespace regstep {

// What the screen model shows: its cells and its cursor (absolute).
struct Frame {
  std::array<ScreenRow, kScreenRows> rows;
  int cursorColumn = 1;
  int cursorRow = 1;
  static Frame Of(const Screen& screen);
};

struct TerminalSize {
  int rows = kScreenRows;
  int columns = kScreenColumns;
  bool operator==(const TerminalSize& other) const {
    return rows == other.rows && columns == other.columns;
  }
  bool operator!=(const TerminalSize& other) const { return !(*this == other); }
};

class ScreenRenderer {
 public:
  // The steps that bring a display of the given size up to date with the
  // frame, after the rows in `lost` (oldest first) left the top of the model.
  DrawingSteps render(const Frame& frame, const Screen::ScrolledRows& lost, TerminalSize size);
  // The terminal's contents are no longer known (after a resize): the next
  // render draws every cell again and clears what lies beside the 80x25 area.
  void invalidate() { invalid_ = true; }
  // The steps that hand the display back: default colours, autowrap on, the
  // cursor shown, at the start of the line below the program's text.
  DrawingSteps leave() const;
  // Model rows above the terminal's top row (the view on a short terminal).
  int viewOffset() const { return offset_; }
  // The one line a terminal too small for the screen gets in place of the
  // frames, until it is large enough again: fewer than 80 columns would cut
  // the screen, fewer than 24 lines would leave no room for the view.
  static bool TooSmall(TerminalSize size);
  static std::string SmallTerminalLine(TerminalSize size);

 private:
  class Output;
  using ShadowRow = std::array<Cell, kScreenColumns>;
  void drawRow(Output& out, int terminalRow, const ScreenRow& cells);
  void scrollIntoHistory(Output& out, const ScreenRow& cells);
  void keepRowsAboveViewInHistory(Output& out, const Frame& frame);
  DrawingSteps smallTerminalNotice(const Frame& frame, TerminalSize size);

  bool started_ = false;  // the first frame has been drawn
  bool invalid_ = true;   // the shadow does not match the terminal
  TerminalSize size_;
  int visibleRows_ = kScreenRows;  // model rows the terminal can show
  int visibleColumns_ = kScreenColumns;
  int offset_ = 0;
  std::vector<ShadowRow> shadow_;    // what terminal rows 1..visibleRows_ show
  std::deque<ScreenRow> inHistory_;  // the model's top rows already in the scrollback
  Frame last_;
  bool noticeShown_ = false;  // the terminal shows the small-terminal line
  TerminalSize noticeSize_;
};

}  // namespace regstep
