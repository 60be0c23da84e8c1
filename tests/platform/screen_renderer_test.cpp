// The screen renderer as the ANSI writer puts it, read back through a model
// terminal: colours, cell diffs, scrollback of lost rows, the view on short
// terminals, larger terminals, leaving.
#include "platform/terminal/screen_renderer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/ansi_writer.hpp"
#include "platform/terminal_emulator.hpp"

namespace regstep {
namespace {

using test::EmulatedCell;
using test::TerminalEmulator;

// The PC text palette and the ANSI colour of the same name.
struct PaletteEntry {
  int pc;
  const char* name;
  int ansiForeground;
};
const PaletteEntry kPalette[] = {
    {0, "black", 30},        {1, "blue", 34},
    {2, "green", 32},        {3, "cyan", 36},
    {4, "red", 31},          {5, "magenta", 35},
    {6, "brown", 33},        {7, "light grey", 37},
    {8, "dark grey", 90},    {9, "light blue", 94},
    {10, "light green", 92}, {11, "light cyan", 96},
    {12, "light red", 91},   {13, "light magenta", 95},
    {14, "yellow", 93},      {15, "white", 97},
};
// Backgrounds 0..7 in PC order, as ANSI background codes.
const int kAnsiBackground[] = {40, 44, 42, 46, 41, 45, 43, 47};

std::string Numbered(int n) {
  return "line " + std::to_string(n) + " of the listing";
}

// A screen model, the renderer, and the terminal it draws on.
struct Rig {
  explicit Rig(int rows = 25, int columns = 80) : terminal(rows, columns), size{rows, columns} {}
  void show() {
    terminal.feed(AnsiTextOf(renderer.render(Frame::Of(screen), screen.takeScrolledRows(), size)));
    screen.takeTranscript();
    EXPECT_TRUE(terminal.errors().empty()) << terminal.errors().front();
    EXPECT_TRUE(terminal.cursorVisible());
  }
  // Terminal rows 1..V show model rows first..first+V-1.
  void expectShows(int firstModelRow) {
    const int visible = std::min(size.rows, kScreenRows);
    for (int t = 1; t <= visible; ++t)
      EXPECT_EQ(terminal.rowText(t), screen.rowTextTrimmed(firstModelRow + t - 1)) << "row " << t;
  }
  // The scrollback without the blank lines pushed up by the first frame.
  std::vector<std::string> historyText() const {
    std::vector<std::string> lines;
    for (const auto& line : terminal.history())
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
  Screen screen;
  ScreenRenderer renderer;
  TerminalEmulator terminal;
  TerminalSize size;
};

std::vector<std::string> NumberedLines(int from, int to) {
  std::vector<std::string> lines;
  for (int n = from; n <= to; ++n) lines.push_back(Numbered(n));
  return lines;
}

TEST(ScreenRendererColours, TextColoursAndBackgroundsFollowThePcPalette) {
  Rig rig;
  for (const PaletteEntry& entry : kPalette) {
    rig.screen.setTextColour(entry.pc);
    rig.screen.gotoXY(entry.pc + 1, 1);
    rig.screen.write("#");
  }
  rig.screen.setTextColour(7);
  for (int bg = 0; bg < 8; ++bg) {
    rig.screen.setBackground(bg);
    rig.screen.gotoXY(bg + 1, 2);
    rig.screen.write("*");
  }
  rig.screen.setBackground(0);
  rig.screen.setTextColour(16 + 4);  // red, blinking
  rig.screen.gotoXY(1, 3);
  rig.screen.write("!");
  rig.show();

  for (const PaletteEntry& entry : kPalette) {
    const EmulatedCell& cell = rig.terminal.cell(entry.pc + 1, 1);
    EXPECT_EQ(cell.ch, '#') << entry.name;
    EXPECT_EQ(cell.fg, entry.ansiForeground) << entry.name;
    EXPECT_EQ(cell.bg, 40) << entry.name;
    EXPECT_FALSE(cell.blink) << entry.name;
  }
  for (int bg = 0; bg < 8; ++bg) {
    EXPECT_EQ(rig.terminal.cell(bg + 1, 2).bg, kAnsiBackground[bg]) << "background " << bg;
    EXPECT_EQ(rig.terminal.cell(bg + 1, 2).fg, 37) << "background " << bg;
  }
  EXPECT_EQ(rig.terminal.cell(1, 3).fg, 31);
  EXPECT_TRUE(rig.terminal.cell(1, 3).blink);
  // Blank cells of the model are light grey on black, not the terminal's default.
  EXPECT_EQ(rig.terminal.cell(80, 25).fg, 37);
  EXPECT_EQ(rig.terminal.cell(80, 25).bg, 40);
}

TEST(ScreenRendererDiff, FirstFrameDrawsAllAndKeepsWhatWasShownBefore) {
  Rig rig;
  rig.terminal.scribble('x');  // a shell's earlier output
  rig.screen.gotoXY(8, 4);
  rig.screen.write("SELECT :");
  rig.screen.gotoXY(80, 25);
  rig.screen.write("z");  // the bottom right corner scrolls the model
  rig.show();
  rig.expectShows(1);
  // The earlier output went up into the scrollback rather than being lost.
  const std::vector<std::string> history = rig.terminal.history();
  ASSERT_GE(history.size(), 25u);
  for (size_t i = 0; i < 25; ++i) EXPECT_EQ(history[i], std::string(80, 'x'));
}

TEST(ScreenRendererDiff, OnlyChangedCellsAreSent) {
  Rig rig;
  rig.screen.writeLine("first line");
  rig.show();
  rig.terminal.resetCounters();
  rig.show();
  EXPECT_EQ(rig.terminal.cellsWritten(), 0) << "an unchanged frame sends no cell";

  rig.screen.gotoXY(3, 1);
  rig.screen.write("R");
  rig.show();
  EXPECT_EQ(rig.terminal.cellsWritten(), 1);
  EXPECT_EQ(rig.terminal.rowText(1), "fiRst line");

  rig.terminal.resetCounters();
  rig.screen.setTextColour(14);
  rig.screen.gotoXY(1, 1);
  rig.screen.write("f");  // same character, new colour
  rig.show();
  EXPECT_EQ(rig.terminal.cellsWritten(), 1);
  EXPECT_EQ(rig.terminal.cell(1, 1).fg, 93);
}

TEST(ScreenRendererDiff, CursorGoesWhereTheModelHasIt) {
  struct CursorCase {
    int column, row;
  };
  for (CursorCase c : {CursorCase{1, 1}, {30, 12}, {80, 25}, {80, 1}, {1, 25}}) {
    Rig rig;
    rig.screen.write("abc");
    rig.screen.gotoXY(c.column, c.row);
    rig.show();
    EXPECT_EQ(rig.terminal.cursorColumn(), c.column) << c.column << "," << c.row;
    EXPECT_EQ(rig.terminal.cursorRow(), c.row) << c.column << "," << c.row;
  }
}

TEST(ScreenRendererDiff, CharactersOutsidePrintableAsciiShowAsQuestionMarks) {
  Rig rig;
  rig.screen.write("a\xc3\xa9z");
  rig.show();
  EXPECT_EQ(rig.terminal.rowText(1), "a??z");
}

TEST(ScreenRendererScrollback, EveryLostRowEntersTheScrollbackOnceInOrder) {
  // Lines written between two frames: all at once, one by one, in chunks.
  for (int chunk : {300, 1, 7, 24, 25, 26}) {
    Rig rig;
    rig.show();
    for (int n = 1; n <= 300; ++n) {
      rig.screen.writeLine(Numbered(n));
      if (n % chunk == 0) rig.show();
    }
    rig.show();
    EXPECT_EQ(rig.historyText(), NumberedLines(1, 276)) << "chunk " << chunk;
    rig.expectShows(1);
    EXPECT_EQ(rig.terminal.rowText(24), Numbered(300)) << "chunk " << chunk;
    EXPECT_EQ(rig.terminal.cursorRow(), 25);
  }
}

TEST(ScreenRendererScrollback, RowsKeepTheirColoursAsTheyScroll) {
  Rig rig;
  for (int n = 1; n <= 40; ++n) {
    rig.screen.setTextColour(n % 16);
    rig.screen.writeLine(Numbered(n));
  }
  rig.show();
  // Lines 17..40 are on rows 1..24, each in the colour it was written in.
  for (int t = 1; t <= 24; ++t) {
    EXPECT_EQ(rig.terminal.rowText(t), Numbered(16 + t));
    EXPECT_EQ(rig.terminal.cell(1, t).fg, kPalette[(16 + t) % 16].ansiForeground) << "row " << t;
  }
}

TEST(ScreenRendererScrollback, ScrollingOfAnInnerWindowStaysOnTheScreen) {
  Rig rig;
  rig.screen.gotoXY(1, 25);
  rig.screen.write("status line");
  rig.screen.setWindow(1, 6, 80, 16);
  for (int n = 1; n <= 40; ++n) rig.screen.writeLine(Numbered(n));
  rig.show();
  EXPECT_TRUE(rig.historyText().empty());
  rig.expectShows(1);
  EXPECT_EQ(rig.terminal.rowText(6), Numbered(31));
  EXPECT_EQ(rig.terminal.rowText(25), "status line");
}

TEST(ScreenRendererScrollback, WindowOfRowsOneToTwentyFourFeedsTheScrollbackAndKeepsRow25) {
  Rig rig;
  rig.screen.gotoXY(1, 25);
  rig.screen.write("footer");
  rig.screen.setWindow(1, 1, 80, 24);
  for (int n = 1; n <= 100; ++n) {
    rig.screen.writeLine(Numbered(n));
    if (n % 10 == 0) rig.show();
  }
  rig.show();
  EXPECT_EQ(rig.historyText(), NumberedLines(1, 77));
  rig.expectShows(1);
  EXPECT_EQ(rig.terminal.rowText(25), "footer");
}

TEST(ScreenRendererShortTerminal, ViewFollowsTheCursorAndNoLineIsLostOrDoubled) {
  for (int chunk : {300, 1, 13}) {
    Rig rig(24, 80);
    rig.show();
    for (int n = 1; n <= 300; ++n) {
      rig.screen.writeLine(Numbered(n));
      if (n % chunk == 0) rig.show();
    }
    rig.show();
    // The cursor is on model row 25: rows 2..25 are shown, row 1 (line 277)
    // has gone up into the scrollback.
    EXPECT_EQ(rig.renderer.viewOffset(), 1);
    rig.expectShows(2);
    EXPECT_EQ(rig.historyText(), NumberedLines(1, 277)) << "chunk " << chunk;
    EXPECT_EQ(rig.terminal.cursorRow(), 24);
  }
}

TEST(ScreenRendererShortTerminal, ViewReturnsToTheTopWhenTheCursorMovesUp) {
  Rig rig(24, 80);
  for (int n = 1; n <= 30; ++n) rig.screen.writeLine(Numbered(n));
  rig.show();
  rig.screen.clearWindow();
  rig.screen.gotoXY(8, 4);
  rig.screen.write("SELECT :");
  rig.show();
  EXPECT_EQ(rig.renderer.viewOffset(), 0);
  rig.expectShows(1);
  EXPECT_EQ(rig.terminal.cursorRow(), 4);
  EXPECT_EQ(rig.historyText(), NumberedLines(1, 7));
}

TEST(ScreenRendererLargerTerminal, DrawsTopLeftAndClearsTheRestAfterAResize) {
  Rig rig(30, 100);
  rig.screen.writeLine("hello");
  rig.show();
  rig.terminal.scribble('#');  // what a resize may leave behind
  rig.renderer.invalidate();
  rig.show();
  rig.expectShows(1);
  for (int r = 1; r <= 30; ++r) {
    const std::string text = rig.terminal.rowText(r);
    EXPECT_LE(text.size(), 80u) << "row " << r << ": " << text;
  }
  EXPECT_EQ(rig.terminal.rowText(26), "");
  // Scrolling still reaches the scrollback.
  for (int n = 1; n <= 30; ++n) rig.screen.writeLine(Numbered(n));
  rig.show();
  const std::vector<std::string> history = rig.historyText();
  ASSERT_GE(history.size(), 6u);
  EXPECT_EQ(history.back(), Numbered(6));
  rig.expectShows(1);
}

TEST(ScreenRendererSmallTerminal, OneLineNamesTheSizeUntilTheTerminalIsLargeEnough) {
  struct Case {
    const char* name;
    TerminalSize small;
    bool tooSmall;
  };
  const Case cases[] = {
      {"79 columns", {25, 79}, true},
      {"23 lines", {23, 80}, true},
      {"40x12", {12, 40}, true},
      {"80x24 is enough", {24, 80}, false},
      {"80x25 is enough", {25, 80}, false},
      {"200x60 is enough", {60, 200}, false},
  };
  for (const Case& c : cases) {
    // The emulated terminal is as large as any case; the renderer is told
    // the size the host reports.
    Rig rig(60, 200);
    rig.size = c.small;
    rig.screen.writeLine("SELECT :");
    rig.show();
    const std::string line = rig.terminal.rowText(1);
    if (!c.tooSmall) {
      EXPECT_EQ(line, "SELECT :") << c.name;
      continue;
    }
    const std::string expected = "regstep needs 80x24 or more; this terminal is " +
                                 std::to_string(c.small.columns) + "x" +
                                 std::to_string(c.small.rows) + ".";
    EXPECT_EQ(line, expected.substr(0, c.small.columns)) << c.name;
    for (int r = 2; r <= 60; ++r) EXPECT_EQ(rig.terminal.rowText(r), "") << c.name << " row " << r;

    // The program goes on; while the size stays, nothing more is sent.
    rig.screen.writeLine("Is printing required ?");
    EXPECT_EQ(AnsiTextOf(rig.renderer.render(Frame::Of(rig.screen), rig.screen.takeScrolledRows(),
                                             c.small)),
              "")
        << c.name;

    // Large enough again: the whole frame, the notice gone.
    rig.size = {25, 80};
    rig.show();
    rig.expectShows(1);
    EXPECT_EQ(rig.terminal.rowText(2), "Is printing required ?") << c.name;
  }
}

TEST(ScreenRendererSmallTerminal, LeavingPutsThePromptBelowTheNotice) {
  Rig rig(25, 80);
  rig.size = {20, 60};
  rig.show();
  rig.terminal.feed(AnsiTextOf(rig.renderer.leave()));
  EXPECT_EQ(rig.terminal.cursorRow(), 2);
  EXPECT_EQ(rig.terminal.cursorColumn(), 1);
  EXPECT_TRUE(rig.terminal.autowrap());
  EXPECT_TRUE(rig.terminal.defaultColours());
}

TEST(ScreenRendererLeave, HandsBackModesAndPutsThePromptBelowTheText) {
  struct LeaveCase {
    const char* name;
    int textRow;        // last row holding text
    int cursorColumn;   // cursor at the end of the text, or at a line start
    int expectedRow;    // where the shell's prompt starts
    size_t extraLines;  // lines scrolled up to make room
  };
  const LeaveCase cases[] = {
      {"cursor after the menu's last entry", 9, 25, 10, 0},
      {"cursor at the start of the line below the text", 9, 1, 10, 0},
      {"text on the bottom row", 25, 10, 25, 1},
  };
  for (const LeaveCase& c : cases) {
    Rig rig;
    rig.show();
    rig.screen.gotoXY(1, c.textRow);
    rig.screen.write("          4 - End of Job");
    if (c.cursorColumn == 1 && c.textRow < 25)
      rig.screen.gotoXY(1, c.textRow + 1);
    else
      rig.screen.gotoXY(c.cursorColumn, c.textRow);
    rig.show();
    const size_t before = rig.terminal.history().size();
    rig.terminal.feed(AnsiTextOf(rig.renderer.leave()));
    EXPECT_EQ(rig.terminal.cursorRow(), c.expectedRow) << c.name;
    EXPECT_EQ(rig.terminal.cursorColumn(), 1) << c.name;
    EXPECT_EQ(rig.terminal.history().size() - before, c.extraLines) << c.name;
    EXPECT_TRUE(rig.terminal.autowrap()) << c.name;
    EXPECT_TRUE(rig.terminal.cursorVisible()) << c.name;
    EXPECT_TRUE(rig.terminal.defaultColours()) << c.name;
  }
}

TEST(ScreenRendererLeave, NothingDrawnNothingSent) {
  ScreenRenderer renderer;
  EXPECT_TRUE(renderer.leave().empty());
}

}  // namespace
}  // namespace regstep
