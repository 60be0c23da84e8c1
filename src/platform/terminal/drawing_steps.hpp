// What the screen renderer tells a display to do, as a list of drawing
// steps: the one description of a frame that every host carries out, the
// ANSI writer as escape sequences (ansi_writer.hpp), the Windows console as
// console calls. Each kind of step is one small operation that both can do
// without reading anything back.
#pragma once

#include <string>
#include <vector>

namespace regstep {

struct DrawingStep {
  enum class Kind {
    kHideCursor,  // while a frame is drawn
    kShowCursor,
    kAutowrapOff,         // a terminal's own line wrap: off while drawing (a cell
    kAutowrapOn,          // in the last column never scrolls), on when leaving
    kWholeScreenScrolls,  // a scroll moves every line (only those reach the
                          // scrollback)
    kMoveTo,              // cursor to (`row`, `column`), from 1, of the window
    kColours,             // `foreground` 0..15, `background` 0..7 of the PC
                          // palette (screen.hpp), steady or `blink`
    kDefaultColours,      // the colours the display had before the program
    kCells,               // `text` at the cursor, in the colours in force,
                          // one cell a character; never wraps
    kScroll,              // on the bottom row: the window scrolls up one
                          // line, its top line into the scrollback
    kNewLine,             // to the start of the line below the cursor
    kEraseLineRight,      // blank from the cursor to the end of its line
    kEraseBelow,          // blank from the cursor's line to the window's end
  };
  Kind kind = Kind::kCells;
  std::string text;
  int row = 0, column = 0;
  int foreground = 7, background = 0;
  bool blink = false;
};

using DrawingSteps = std::vector<DrawingStep>;

}  // namespace regstep
