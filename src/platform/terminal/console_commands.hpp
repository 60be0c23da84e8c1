// The AnsiRenderer's frames read back as console operations, for a console
// that is driven through calls rather than escape sequences (the Windows
// console API). The renderer keeps the one truth of what to draw, when to
// scroll into the scrollback and how a small console shows the model; this
// turns its small, fixed set of sequences (listed in ansi_renderer.cpp)
// into the operations they stand for. Pure: no console is needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace regstep {

struct ConsoleCommand {
  enum class Kind {
    kText,            // `text` at the cursor, in the current colours
    kMoveTo,          // cursor to (`row`, `column`), from 1, of the visible window
    kColours,         // `foreground` 0..15, `background` 0..7 of the text palette
    kDefaultColours,  // the colours the console had before the program
    kEraseLineRight,  // blank from the cursor to the end of its line
    kEraseBelow,      // blank from the cursor to the end of the window
    kLineFeed,        // on the last row: the whole window scrolls up one line
    kShowCursor,
    kHideCursor,
  };
  Kind kind = Kind::kText;
  std::string text;
  int row = 0, column = 0;
  int foreground = 7, background = 0;
  bool blink = false;
};

// The operations of one frame (or of AnsiRenderer::leave()), in order.
// Autowrap and scroll-region settings carry no operation: the operations
// never wrap and always scroll the whole window.
std::vector<ConsoleCommand> ConsoleCommandsOf(std::string_view ansi);

}  // namespace regstep
