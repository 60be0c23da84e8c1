// The renderer's frames carried out as console operations, on a model of a
// console screen buffer: the console shows what the screen model holds, in
// the same colours, with lost rows in its scrollback.
#include "platform/terminal/console_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/ansi_renderer.hpp"

namespace regstep {
namespace {

using Kind = ConsoleCommand::Kind;

// A console window of rows x columns: cells of character and attribute (PC
// text attribute, text colour in the low four bits), and the lines scrolled
// off its top. It carries out the operations as the Windows console does.
class ConsoleModel {
 public:
  static constexpr int kDefault = 0x07;
  ConsoleModel(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(rows, Line(columns, {' ', kDefault})) {}

  // Text, colours and cursor carry over from one call to the next, so a later frame that sends
  // only changed cells is drawn over the earlier one.
  void run(const std::string& ansi) {
    for (const ConsoleCommand& c : ConsoleCommandsOf(ansi)) apply(c);
  }
  // Columns and rows count from 1, column first, as in gotoXY; the vectors count from 0, hence the
  // subtractions.
  char ch(int column, int row) const { return cells_[row - 1][column - 1].ch; }
  int attribute(int column, int row) const { return cells_[row - 1][column - 1].attribute; }
  std::string rowText(int row) const {
    std::string text;
    for (const Cell& c : cells_[row - 1]) text += c.ch;
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased
    // and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // Oldest line first, with trailing blanks cut. Since blank lines are dropped, a comparison with
  // this list cannot tell whether blank rows were scrolled off.
  std::vector<std::string> history() const {  // without the blank lines
    std::vector<std::string> lines;
    for (const std::string& line : history_)
      if (line.find_first_not_of(' ') != std::string::npos)
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
  }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return visible_; }

 private:
  struct Cell {
    char ch;
    int attribute;
  };
  using Line = std::vector<Cell>;

  void apply(const ConsoleCommand& c) {
    switch (c.kind) {
      case Kind::kText:
        for (char ch : c.text) {
          // Text past the right edge is dropped rather than wrapped, while the column still
          // advances: after a character in column 80 of 80 the cursor is at 81, and an erase to
          // the right then touches nothing.
          if (column_ <= columns_) cells_[row_ - 1][column_ - 1] = {ch, attribute_};
          ++column_;
        }
        return;
      case Kind::kMoveTo:
        row_ = c.row;
        column_ = c.column;
        return;
      case Kind::kColours:
        // The shift binds tighter than the or: foreground 12 on background 1 gives 12 | 16 = 28,
        // or 0x1C. The blink flag of the command plays no part.
        attribute_ = c.foreground | c.background << 4;
        return;
      case Kind::kDefaultColours:
        attribute_ = kDefault;
        return;
      case Kind::kEraseLineRight:
        // Erased cells take the default attribute, not the current one, so a coloured run before
        // the erase leaves no coloured tail.
        for (int col = column_; col <= columns_; ++col) cells_[row_ - 1][col - 1] = {' ', kDefault};
        return;
      case Kind::kEraseBelow:
        for (int r = row_; r <= rows_; ++r) cells_[r - 1].assign(columns_, {' ', kDefault});
        return;
      // Scrolls by one row whatever row the cursor is on, and leaves the cursor where it was. One
      // row is removed and one added, so cells_ keeps rows_ rows, which the indexing relies on.
      case Kind::kLineFeed: {
        std::string top;
        for (const Cell& cell : cells_.front()) top += cell.ch;
        history_.push_back(top);
        cells_.erase(cells_.begin());
        cells_.push_back(Line(columns_, {' ', kDefault}));
        return;
      }
      case Kind::kShowCursor:
      case Kind::kHideCursor:
        visible_ = c.kind == Kind::kShowCursor;
        return;
    }
  }

  int rows_, columns_;
  std::vector<Line> cells_;
  std::vector<std::string> history_;
  // The cursor counts from 1 and starts in the top left corner.
  int row_ = 1, column_ = 1;
  int attribute_ = kDefault;
  bool visible_ = true;
};

// Screen, renderer and console live as long as the rig, so a second show() continues from the
// first. The size given here is that of the console alone and can differ from the screen's.
struct Rig {
  explicit Rig(int rows = 25, int columns = 80) : console(rows, columns), size{rows, columns} {}
  void show() {
    console.run(renderer.render(Frame::Of(screen), screen.takeScrolledRows(), size));
    screen.takeTranscript();
  }
  Screen screen;
  AnsiRenderer renderer;
  ConsoleModel console;
  TerminalSize size;
};

TEST(ConsoleCommands, EveryColourIsTheConsoleAttributeOfThePcPalette) {
  Rig rig;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      rig.screen.setTextColour(fg);
      rig.screen.setBackground(bg);
      // Each of the 128 pairs gets its own cell: the foreground picks columns 1 to 16, the
      // background rows 1 to 8.
      rig.screen.gotoXY(fg + 1, bg + 1);
      rig.screen.write("#");
    }
  }
  rig.screen.setBackground(1);
  rig.screen.setTextColour(16 + 14);  // yellow, blinking: steady on a console
  rig.screen.gotoXY(1, 10);
  rig.screen.write("!");
  rig.show();
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      EXPECT_EQ(rig.console.attribute(fg + 1, bg + 1), fg | bg << 4) << fg << " on " << bg;
  // The result is 30, but its 16 comes from background 1 shifted left, not from the 16 added for
  // blinking.
  EXPECT_EQ(rig.console.attribute(1, 10), 14 | 1 << 4);
  // Blank cells of the model are light grey on black.
  EXPECT_EQ(rig.console.attribute(80, 25), 0x07);
}

TEST(ConsoleCommands, TheConsoleShowsTheModelAndItsCursor) {
  Rig rig;
  rig.screen.writeLine("first line");
  rig.screen.gotoXY(8, 4);
  rig.screen.write("SELECT :");
  rig.show();
  rig.screen.gotoXY(3, 1);
  rig.screen.write("R");  // a later frame sends the one changed cell
  rig.screen.gotoXY(80, 24);
  rig.screen.write("z");
  // "SELECT :" fills columns 8 to 15 of row 4, so this puts the cursor just behind it, away from
  // the last cell written.
  rig.screen.gotoXY(16, 4);
  rig.show();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), rig.screen.rowTextTrimmed(r));
  EXPECT_EQ(rig.console.rowText(1), "fiRst line");
  EXPECT_EQ(rig.console.ch(80, 24), 'z');
  EXPECT_EQ(rig.console.cursorRow(), 4);
  EXPECT_EQ(rig.console.cursorColumn(), 16);
  EXPECT_TRUE(rig.console.cursorVisible());
}

TEST(ConsoleCommands, RowsLostOffTheTopAreInTheScrollbackInOrder) {
  Rig rig;
  for (int n = 1; n <= 30; ++n) rig.screen.writeLine("line " + std::to_string(n));
  rig.show();
  std::vector<std::string> lost;
  for (int n = 1; n <= 6; ++n) lost.push_back("line " + std::to_string(n));
  EXPECT_EQ(rig.console.history(), lost);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), rig.screen.rowTextTrimmed(r));
}

TEST(ConsoleCommands, ASmallConsoleShowsTheRowsOfTheCursor) {
  Rig rig(24, 80);
  for (int n = 1; n <= 24; ++n) rig.screen.writeLine("line " + std::to_string(n));
  rig.screen.write("prompt");  // on row 25
  rig.show();
  // The cursor is on screen row 25, so the 24 console rows show screen rows 2 to 25. Row 1 has not
  // scrolled off the screen itself, yet it must reach the console's scrollback.
  for (int t = 1; t <= 24; ++t) EXPECT_EQ(rig.console.rowText(t), rig.screen.rowTextTrimmed(t + 1));
  EXPECT_EQ(rig.console.history(), std::vector<std::string>{"line 1"});
  EXPECT_EQ(rig.console.cursorRow(), 24);
}

TEST(ConsoleCommands, OnlyTheRenderersSequencesGiveOperations) {
  const std::vector<ConsoleCommand> commands = ConsoleCommandsOf(
      "\x1b[?7l\x1b[r\x1b[2;5Hab\x1b[0;91;44;5mc\x1b[0m\n\x1b[K\x1b[J\x1b[?25h\x1b[3");
  std::vector<Kind> kinds;
  for (const ConsoleCommand& c : commands) kinds.push_back(c.kind);
  // The first two sequences and the unfinished one at the end give no operation, and a colour
  // sequence gives a single one however many parameters it has.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kMoveTo, Kind::kText, Kind::kColours, Kind::kText,
                                      Kind::kDefaultColours, Kind::kLineFeed, Kind::kEraseLineRight,
                                      Kind::kEraseBelow, Kind::kShowCursor}));
  EXPECT_EQ(commands[0].row, 2);
  EXPECT_EQ(commands[0].column, 5);
  EXPECT_EQ(commands[1].text, "ab");
  EXPECT_EQ(commands[2].foreground, 12);  // light red
  // ANSI and the PC palette number colours differently: blue is 4 in the sequence's 44 but 1 here,
  // and bright red, 91, becomes 12.
  EXPECT_EQ(commands[2].background, 1);   // blue
  EXPECT_TRUE(commands[2].blink);
}

}  // namespace
}  // namespace regstep
