// The renderer's drawing steps carried out as a console carries them out, on
// a model of a console screen buffer: the console shows what the screen
// model holds, in the same colours, with lost rows in its scrollback. And
// the same steps as the ANSI writer puts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/ansi_writer.hpp"
#include "platform/terminal/drawing_steps.hpp"
#include "platform/terminal/screen_renderer.hpp"

namespace regstep {
namespace {

using Kind = DrawingStep::Kind;

// A console window of rows x columns: cells of character and attribute (PC
// text attribute, text colour in the low four bits), and the lines scrolled
// off its top. It carries out the steps as the Windows console does.
class ConsoleModel {
 public:
  // Colour 7 in the low four bits and 0 in the next four, so light grey on black. Erasing and
  // scrolling fill with this value, whatever colours were last set.
  static constexpr int kDefault = 0x07;
  ConsoleModel(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(rows, Line(columns, {' ', kDefault})) {}

  // Cells, cursor and colours carry over from one call to the next, so the steps of a second frame
  // draw over what the first one left.
  void run(const DrawingSteps& steps) {
    for (const DrawingStep& step : steps) apply(step);
  }
  // Columns and rows count from 1, as in the steps themselves; the index is not checked, so a
  // caller has to stay inside the window.
  char ch(int column, int row) const { return cells_[row - 1][column - 1].ch; }
  int attribute(int column, int row) const { return cells_[row - 1][column - 1].attribute; }
  std::string rowText(int row) const {
    std::string text;
    for (const Cell& c : cells_[row - 1]) text += c.ch;
    // For a row of blanks the search gives npos, and npos + 1 wraps round to 0, so the whole text
    // is erased and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
  }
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

  void apply(const DrawingStep& c) {
    switch (c.kind) {
      case Kind::kCells:
        for (char ch : c.text) {
          // A character past the right edge is lost, but the column still counts on. After a
          // character in column 80 the column is 81, so the next one neither wraps nor overwrites
          // column 80; a move or a new line has to bring the cursor back.
          if (column_ <= columns_) cells_[row_ - 1][column_ - 1] = {ch, attribute_};
          ++column_;
        }
        return;
      case Kind::kMoveTo:
        row_ = c.row;
        column_ = c.column;
        return;
      case Kind::kColours:
        // The shift binds tighter than the or: light red 12 on blue 1 gives 12 | 16 = 28. The
        // step's blink flag is not read here, so blinking text comes out steady.
        attribute_ = c.foreground | c.background << 4;
        return;
      case Kind::kDefaultColours:
        attribute_ = kDefault;
        return;
      case Kind::kEraseLineRight:
        // The erased cells get the default attribute and not the current one, and the cursor stays
        // where it is.
        for (int col = column_; col <= columns_; ++col) cells_[row_ - 1][col - 1] = {' ', kDefault};
        return;
      case Kind::kEraseBelow:
        // Whole rows are cleared from the cursor's row down, whatever its column.
        for (int r = row_; r <= rows_; ++r) cells_[r - 1].assign(columns_, {' ', kDefault});
        return;
      case Kind::kScroll:
        // Moves the rows up and leaves the cursor's row and column alone.
        scroll();
        return;
      case Kind::kNewLine:
        column_ = 1;
        // Above the bottom row a new line just moves down. On the bottom row the cursor stays and
        // the contents move up, which is how a row gets into the scrollback.
        if (row_ < rows_)
          ++row_;
        else
          scroll();
        return;
      case Kind::kShowCursor:
      case Kind::kHideCursor:
        visible_ = c.kind == Kind::kShowCursor;
        return;
      case Kind::kAutowrapOff:
      case Kind::kAutowrapOn:
      case Kind::kWholeScreenScrolls:
        return;  // cells never wrap; the console scrolls its whole window
    }
  }
  // The top row's text is saved before the row is erased, and a blank row is added at the bottom,
  // so the window keeps its height. Colours of a lost row are not kept.
  void scroll() {
    std::string top;
    for (const Cell& cell : cells_.front()) top += cell.ch;
    history_.push_back(top);
    cells_.erase(cells_.begin());
    cells_.push_back(Line(columns_, {' ', kDefault}));
  }

  int rows_, columns_;
  std::vector<Line> cells_;
  std::vector<std::string> history_;
  int row_ = 1, column_ = 1;
  int attribute_ = kDefault;
  bool visible_ = true;
};

struct Rig {
  // The console and the size told to the renderer start out equal. They are separate fields, so a
  // test can report another size while the model keeps its own.
  explicit Rig(int rows = 25, int columns = 80) : console(rows, columns), size{rows, columns} {}
  void show() {
    console.run(renderer.render(Frame::Of(screen), screen.takeScrolledRows(), size));
    // The console is drawn from the frame and the scrolled rows; the transcript is taken and
    // dropped because nothing here reads it.
    screen.takeTranscript();
  }
  Screen screen;
  ScreenRenderer renderer;
  ConsoleModel console;
  TerminalSize size;
};

// Each of the 128 pairs has a cell of its own, at column fg + 1 and row bg + 1, so one frame holds
// them all and neighbouring cells differ in colour.
TEST(ConsoleDrawing, EveryColourIsTheConsoleAttributeOfThePcPalette) {
  Rig rig;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      rig.screen.setTextColour(fg);
      rig.screen.setBackground(bg);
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
  // Colour 30 less the blink bit 16 is 14, and blue adds 1 << 4, so 0x1E is expected.
  EXPECT_EQ(rig.console.attribute(1, 10), 14 | 1 << 4);
  // Blank cells of the model are light grey on black.
  EXPECT_EQ(rig.console.attribute(80, 25), 0x07);
}

TEST(ConsoleDrawing, TheConsoleShowsTheModelAndItsCursor) {
  Rig rig;
  rig.screen.writeLine("first line");
  rig.screen.gotoXY(8, 4);
  rig.screen.write("SELECT :");
  rig.show();
  rig.screen.gotoXY(3, 1);
  rig.screen.write("R");  // a later frame sends the one changed cell
  // The last column is the edge case: writing there must not push the text or the cursor on to row
  // 25.
  rig.screen.gotoXY(80, 24);
  rig.screen.write("z");
  // The cursor is moved away after the last write, so the check on it fails if it is left where
  // drawing stopped.
  rig.screen.gotoXY(16, 4);
  rig.show();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), rig.screen.rowTextTrimmed(r));
  EXPECT_EQ(rig.console.rowText(1), "fiRst line");
  EXPECT_EQ(rig.console.ch(80, 24), 'z');
  EXPECT_EQ(rig.console.cursorRow(), 4);
  EXPECT_EQ(rig.console.cursorColumn(), 16);
  EXPECT_TRUE(rig.console.cursorVisible());
}

TEST(ConsoleDrawing, RowsLostOffTheTopAreInTheScrollbackInOrder) {
  Rig rig;
  for (int n = 1; n <= 30; ++n) rig.screen.writeLine("line " + std::to_string(n));
  rig.show();
  std::vector<std::string> lost;
  for (int n = 1; n <= 6; ++n) lost.push_back("line " + std::to_string(n));
  EXPECT_EQ(rig.console.history(), lost);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), rig.screen.rowTextTrimmed(r));
}

TEST(ConsoleDrawing, ASmallConsoleShowsTheRowsOfTheCursor) {
  Rig rig(24, 80);
  for (int n = 1; n <= 24; ++n) rig.screen.writeLine("line " + std::to_string(n));
  rig.screen.write("prompt");  // on row 25
  rig.show();
  for (int t = 1; t <= 24; ++t) EXPECT_EQ(rig.console.rowText(t), rig.screen.rowTextTrimmed(t + 1));
  EXPECT_EQ(rig.console.history(), std::vector<std::string>{"line 1"});
  EXPECT_EQ(rig.console.cursorRow(), 24);
}

TEST(ConsoleDrawing, LeavingASmallConsolePutsThePromptBelowTheNotice) {
  Rig rig(25, 80);
  // Rows come first here and columns first in the notice: {20, 60} is reported as 60x20. The
  // console model itself stays 25 x 80.
  rig.size = {20, 60};
  rig.show();
  EXPECT_EQ(rig.console.rowText(1), "regstep needs 80x24 or more; this terminal is 60x20.");
  rig.console.run(rig.renderer.leave());
  EXPECT_EQ(rig.console.cursorRow(), 2);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  EXPECT_TRUE(rig.console.cursorVisible());
}

// The other fields keep their defaults, which is enough for steps that carry no position, text or
// colours.
DrawingStep StepOf(Kind kind) {
  DrawingStep step;
  step.kind = kind;
  return step;
}

TEST(AnsiWriter, EachStepIsItsSequence) {
  DrawingStep move = StepOf(Kind::kMoveTo);
  move.row = 2;
  move.column = 5;
  DrawingStep cells = StepOf(Kind::kCells);
  cells.text = "ab";
  // The PC palette has blue in bit 0 and red in bit 2, and ANSI has them the other way round.
  // Light red 12 is red with the bright bit, so 91, and blue 1 becomes 44. Brown 6 becomes 33. The
  // leading 0 in the sequence clears an earlier blink or colour.
  DrawingStep lightRedOnBlueBlinking = StepOf(Kind::kColours);
  lightRedOnBlueBlinking.foreground = 12;
  lightRedOnBlueBlinking.background = 1;
  lightRedOnBlueBlinking.blink = true;
  DrawingStep brownOnLightGrey = StepOf(Kind::kColours);
  brownOnLightGrey.foreground = 6;
  brownOnLightGrey.background = 7;
  const struct {
    DrawingStep step;
    const char* ansi;
  } cases[] = {
      {StepOf(Kind::kHideCursor), "\x1b[?25l"},
      {StepOf(Kind::kShowCursor), "\x1b[?25h"},
      {StepOf(Kind::kAutowrapOff), "\x1b[?7l"},
      {StepOf(Kind::kAutowrapOn), "\x1b[?7h"},
      {StepOf(Kind::kWholeScreenScrolls), "\x1b[r"},
      {move, "\x1b[2;5H"},
      {cells, "ab"},
      {lightRedOnBlueBlinking, "\x1b[0;91;44;5m"},
      {brownOnLightGrey, "\x1b[0;33;47m"},
      {StepOf(Kind::kDefaultColours), "\x1b[0m"},
      {StepOf(Kind::kScroll), "\n"},
      {StepOf(Kind::kNewLine), "\r\n"},
      {StepOf(Kind::kEraseLineRight), "\x1b[K"},
      {StepOf(Kind::kEraseBelow), "\x1b[J"},
  };
  DrawingSteps frame;
  std::string expected;
  // Every step is checked alone and also added to one long frame, so a writer that lets one step
  // alter the text of the next fails on the joined text.
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiTextOf({c.step}), c.ansi);
    frame.push_back(c.step);
    expected += c.ansi;
  }
  EXPECT_EQ(AnsiTextOf(frame), expected);  // a frame is its steps in order
  EXPECT_EQ(AnsiTextOf({}), "");
}

}  // namespace
}  // namespace regstep
