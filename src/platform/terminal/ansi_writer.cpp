// The ANSI writer: each drawing step as its escape sequence.
//
// Escape sequences written (ESC = 27, CSI = ESC [):
//   CSI ? 25 l / CSI ? 25 h   hide the cursor / show it
//   CSI ? 7 l  / CSI ? 7 h    autowrap off / on
//   CSI r                     scroll region := the whole screen (scrollback
//                             is only kept for whole-screen scrolls)
//   CSI row ; col H           cursor to (row, col), counted from 1
//   CSI 0 ; fg ; bg [; 5] m   colours of a cell: fg 30-37 or 90-97, bg 40-47,
//                             5 = blink
//   CSI 0 m                   default colours
//   CSI K                     erase to the end of the line
//   CSI J                     erase to the end of the screen
//   LF on the bottom row      scroll the whole screen up one line: its top
//                             line goes into the terminal's scrollback
//   CR LF                     to the start of the next line
// Nothing else: no alternate screen, no terminal queries.
#include "platform/terminal/ansi_writer.hpp"

#include <array>

#include "console/screen.hpp"

namespace regstep {
namespace {

// ANSI numbers its eight colours in another order than the PC palette.
enum AnsiColour {
  kAnsiBlack,
  kAnsiRed,
  kAnsiGreen,
  kAnsiYellow,
  kAnsiBlue,
  kAnsiMagenta,
  kAnsiCyan,
  kAnsiWhite
};

// The ANSI colour of each of the PC palette's first eight; the bright forms
// 8..15 follow the same order.
constexpr std::array<int, 8> AnsiOfPcTable() {
  std::array<int, 8> ansi{};
  ansi[kBlack] = kAnsiBlack;
  ansi[kBlue] = kAnsiBlue;
  ansi[kGreen] = kAnsiGreen;
  ansi[kCyan] = kAnsiCyan;
  ansi[kRed] = kAnsiRed;
  ansi[kMagenta] = kAnsiMagenta;
  ansi[kBrown] = kAnsiYellow;
  ansi[kLightGrey] = kAnsiWhite;
  return ansi;
}
constexpr std::array<int, 8> kAnsiOfPc = AnsiOfPcTable();

void WriteColours(std::string& out, const DrawingStep& step) {
  const int fg = step.foreground & 15;
  const int ansiFg = (fg < 8 ? 30 : 90) + kAnsiOfPc[static_cast<std::size_t>(fg & 7)];
  const int ansiBg = 40 + kAnsiOfPc[static_cast<std::size_t>(step.background & 7)];
  out += "\x1b[0;" + std::to_string(ansiFg) + ";" + std::to_string(ansiBg) +
         (step.blink ? ";5m" : "m");
}

}  // namespace

std::string AnsiTextOf(const DrawingSteps& steps) {
  using Kind = DrawingStep::Kind;
  std::string out;
  for (const DrawingStep& step : steps) {
    switch (step.kind) {
      case Kind::kHideCursor:
        out += "\x1b[?25l";
        break;
      case Kind::kShowCursor:
        out += "\x1b[?25h";
        break;
      case Kind::kAutowrapOff:
        out += "\x1b[?7l";
        break;
      case Kind::kAutowrapOn:
        out += "\x1b[?7h";
        break;
      case Kind::kWholeScreenScrolls:
        out += "\x1b[r";
        break;
      case Kind::kMoveTo:
        out += "\x1b[" + std::to_string(step.row) + ";" + std::to_string(step.column) + "H";
        break;
      case Kind::kColours:
        WriteColours(out, step);
        break;
      case Kind::kDefaultColours:
        out += "\x1b[0m";
        break;
      case Kind::kCells:
        out += step.text;
        break;
      case Kind::kScroll:
        out += '\n';
        break;
      case Kind::kNewLine:
        out += "\r\n";
        break;
      case Kind::kEraseLineRight:
        out += "\x1b[K";
        break;
      case Kind::kEraseBelow:
        out += "\x1b[J";
        break;
    }
  }
  return out;
}

}  // namespace regstep
