// The screen model: wrap, scroll, windows, go-to, clearing, colours, the plain
// transcript and the rows scrolled off a top-anchored window.
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace regstep {
namespace {

// Fills every cell of rows first..last with ch, so that changes show.
void FillRows(Screen& screen, int first, int last, char ch) {
  screen.setWindow(1, first, kScreenColumns, last);
  for (int r = first; r <= last; ++r) {
    screen.gotoXY(1, r - first + 1);
    std::string line(kScreenColumns - (r == last ? 1 : 0), ch);
    screen.write(line);
  }
  screen.setWindow(1, 1, kScreenColumns, kScreenRows);
}

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "L" + std::to_string(i) + "\r\n";
  return text;
}

TEST(ScreenStart, BlankLightGreyOnBlackWithCursorHome) {
  Screen screen;
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
  for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(screen.rowText(r), std::string(80, ' '));
  EXPECT_EQ(screen.cell(80, 25), (Cell{' ', 7, 0, false}));
}

TEST(ScreenWrite, TextTakesTheCurrentAttributesAndMovesTheCursor) {
  Screen screen;
  screen.setTextColour(14);
  screen.setBackground(1);
  screen.gotoXY(5, 3);
  screen.write("Hi");
  EXPECT_EQ(screen.cell(5, 3), (Cell{'H', 14, 1, false}));
  EXPECT_EQ(screen.cell(6, 3), (Cell{'i', 14, 1, false}));
  EXPECT_EQ(screen.cell(7, 3), (Cell{' ', 7, 0, false}));
  EXPECT_EQ(screen.cursorColumn(), 7);
  EXPECT_EQ(screen.cursorRow(), 3);
}

TEST(ScreenWrite, WrapsAtTheRightEdge) {
  Screen screen;
  screen.write(std::string(80, 'a') + "bcdef");
  EXPECT_EQ(screen.rowText(1), std::string(80, 'a'));
  EXPECT_EQ(screen.rowTextTrimmed(2), "bcdef");
  EXPECT_EQ(screen.cursorColumn(), 6);
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST(ScreenWrite, AFullLineLeavesTheCursorAtTheNextLineStart) {
  Screen screen;
  screen.write(std::string(80, 'a'));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 2);
  // CR LF after a full line therefore leaves one line empty, as on the console.
  screen.write("\r\nx");
  EXPECT_EQ(screen.rowTextTrimmed(2), "");
  EXPECT_EQ(screen.rowTextTrimmed(3), "x");
}

TEST(ScreenWrite, TheBottomRightCornerScrollsTheScreen) {
  Screen screen;
  screen.gotoXY(1, 1);
  screen.write("top");
  screen.gotoXY(80, 25);
  screen.write("z");
  EXPECT_EQ(screen.rowTextTrimmed(1), "");
  EXPECT_EQ(screen.cell(80, 24).ch, 'z');
  EXPECT_EQ(screen.rowTextTrimmed(25), "");
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 25);
}

TEST(ScreenWrite, ControlCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::string row;  // row 1, trimmed
    int column;       // cursor afterwards
  };
  const Case cases[] = {
      {"CR returns to column 1", "abc\rZ", "Zbc", 2},
      {"BS moves left without erasing", "abc\b\bX", "aXc", 3},
      {"BS stops at the first column", "\b\bab", "ab", 3},
      {"bell writes nothing", "a\ab", "ab", 3},
      {"other control characters write nothing", std::string("a\x01\x1b\x1a") + "b", "ab", 3},
      {"byte 127 and above are characters", "a\x7f", "a\x7f", 3},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.write(c.text);
    EXPECT_EQ(screen.rowTextTrimmed(1), c.row) << c.name;
    EXPECT_EQ(screen.cursorColumn(), c.column) << c.name;
    EXPECT_EQ(screen.cursorRow(), 1) << c.name;
  }
}

TEST(ScreenWrite, LineFeedKeepsTheColumn) {
  Screen screen;
  screen.write("abc\nd");
  EXPECT_EQ(screen.rowTextTrimmed(2), "   d");
}

TEST(ScreenScroll, TextBelowTheLastLineScrollsTheWindowUp) {
  Screen screen;
  screen.write(Lines(1, 25));
  EXPECT_EQ(screen.rowTextTrimmed(1), "L2");
  EXPECT_EQ(screen.rowTextTrimmed(24), "L25");
  EXPECT_EQ(screen.rowTextTrimmed(25), "");
  EXPECT_EQ(screen.cursorRow(), 25);
}

TEST(ScreenScroll, TheNewBottomLineHasTheCurrentBackground) {
  Screen screen;
  screen.setBackground(3);
  screen.setTextColour(14);
  screen.gotoXY(1, 25);
  screen.write("x\r\n");
  EXPECT_EQ(screen.cell(1, 24), (Cell{'x', 14, 3, false}));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen.cell(c, 25).background, 3) << c;
}

TEST(ScreenWindow, WritingWrapsAndScrollsInsideTheWindowOnly) {
  Screen screen;
  FillRows(screen, 1, 25, '#');
  screen.setWindow(11, 5, 20, 7);  // 10 columns, 3 rows
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.absoluteCursorColumn(), 11);
  EXPECT_EQ(screen.absoluteCursorRow(), 5);

  screen.clearWindow();
  screen.write("0123456789AB\r\nline3\r\nline4");
  // "0123456789" filled row 5 and scrolled away with the last line feed.
  EXPECT_EQ(screen.rowText(5), std::string(10, '#') + "AB        " + std::string(60, '#'));
  EXPECT_EQ(screen.rowText(6), std::string(10, '#') + "line3     " + std::string(60, '#'));
  EXPECT_EQ(screen.rowText(7), std::string(10, '#') + "line4     " + std::string(60, '#'));
  EXPECT_EQ(screen.rowText(4), std::string(80, '#'));
  EXPECT_EQ(screen.rowText(8), std::string(80, '#'));
  EXPECT_EQ(screen.cursorColumn(), 6);
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_TRUE(screen.takeScrolledRows().empty());
}

TEST(ScreenWindow, TextUpToAndAcrossTheLastColumnOfANarrowWindow) {
  struct Case {
    const char* name;
    int column, row;  // where the text starts, in the window
    std::string text;
    const char* rows[3];  // the window's three rows afterwards
    int endColumn, endRow;
  };
  const Case cases[] = {
      {"one short of the edge", 1, 1, "abcdefghi", {"abcdefghi ", "", ""}, 10, 1},
      {"to the edge", 1, 1, "abcdefghij", {"abcdefghij", "", ""}, 1, 2},
      {"one past the edge", 1, 1, "abcdefghijk", {"abcdefghij", "k", ""}, 2, 2},
      {"two rows and a half",
       1,
       1,
       "abcdefghijklmnopqrstuvwxy",
       {"abcdefghij", "klmnopqrst", "uvwxy"},
       6,
       3},
      {"a bell inside the text", 5, 1, "wxyz12", {"    wxyz12", "", ""}, 1, 2},
      {"a backspace after a wrap", 9, 1, "ab\bc", {"        ab", "c", ""}, 2, 2},
      {"CR inside the text", 3, 1, "abc\rde", {"deabc", "", ""}, 3, 1},
      {"the last row scrolls", 1, 3, "abcdefghijklmno", {"", "abcdefghij", "klmno"}, 6, 3},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.setWindow(11, 5, 20, 7);  // 10 columns, 3 rows
    screen.gotoXY(c.column, c.row);
    screen.write(c.text);
    for (int r = 0; r < 3; ++r) {
      std::string inside = c.rows[r];
      inside.resize(10, ' ');
      EXPECT_EQ(screen.rowText(5 + r), std::string(10, ' ') + inside + std::string(60, ' '))
          << c.name << ", row " << r + 1;
    }
    EXPECT_EQ(screen.rowText(4), std::string(80, ' ')) << c.name;
    EXPECT_EQ(screen.rowText(8), std::string(80, ' ')) << c.name;
    EXPECT_EQ(screen.cursorColumn(), c.endColumn) << c.name;
    EXPECT_EQ(screen.cursorRow(), c.endRow) << c.name;
  }
}

TEST(ScreenWindow, SixLinesFromRow17OfRows6To24ComeToStandOnRows18To23) {
  // The design dialogue's legend: a window of screen rows 6 to 24 cleared in
  // one colour, six lines written from its row 17; four of them scroll it.
  Screen screen;
  screen.setWindow(1, 6, 80, 24);
  screen.setBackground(15);
  screen.setTextColour(0);
  screen.clearWindow();
  screen.gotoXY(1, 17);
  for (int i = 1; i <= 6; ++i) screen.writeLine(" line " + std::to_string(i));
  for (int r = 6; r <= 17; ++r) EXPECT_EQ(screen.rowTextTrimmed(r), "") << r;
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(screen.rowTextTrimmed(17 + i), " line " + std::to_string(i));
  EXPECT_EQ(screen.rowTextTrimmed(24), "");
  for (int r : {6, 17, 24}) EXPECT_EQ(screen.cell(80, r), (Cell{' ', 0, 7, false})) << r;
  EXPECT_EQ(screen.cell(1, 25), (Cell{' ', 7, 0, false}));
  EXPECT_EQ(screen.cell(1, 5), (Cell{' ', 7, 0, false}));
  EXPECT_TRUE(screen.takeScrolledRows().empty());
}

TEST(ScreenWindow, CROnANarrowWindowGoesToItsFirstColumn) {
  Screen screen;
  screen.setWindow(31, 2, 40, 4);
  screen.write("abc\rX");
  EXPECT_EQ(screen.rowTextTrimmed(2), std::string(30, ' ') + "Xbc");
  screen.write("\b\b\bY");  // BS stops at the window's first column
  EXPECT_EQ(screen.rowTextTrimmed(2), std::string(30, ' ') + "Ybc");
}

TEST(ScreenWindow, AnInvalidRectangleKeepsTheCurrentWindow) {
  Screen screen;
  screen.setWindow(1, 6, 80, 24);
  screen.gotoXY(3, 2);
  for (auto bad : {Window{0, 1, 80, 25}, Window{1, 1, 81, 25}, Window{1, 0, 80, 25},
                   Window{1, 1, 80, 26}, Window{20, 1, 10, 25}, Window{1, 9, 80, 8}}) {
    screen.setWindow(bad.left, bad.top, bad.right, bad.bottom);
    EXPECT_EQ(screen.window().top, 6);
    EXPECT_EQ(screen.window().bottom, 24);
    EXPECT_EQ(screen.cursorColumn(), 3);
    EXPECT_EQ(screen.cursorRow(), 2);
  }
}

TEST(ScreenGoTo, PositionsAreRelativeAndOutsideOnesAreIgnored) {
  Screen screen;
  screen.setWindow(11, 5, 20, 7);
  screen.gotoXY(10, 3);
  EXPECT_EQ(screen.absoluteCursorColumn(), 20);
  EXPECT_EQ(screen.absoluteCursorRow(), 7);
  const int outside[][2] = {{0, 1}, {1, 0}, {11, 1}, {1, 4}, {-1, 2}, {80, 25}};
  for (const auto& p : outside) {
    screen.gotoXY(p[0], p[1]);
    EXPECT_EQ(screen.cursorColumn(), 10) << p[0] << "," << p[1];
    EXPECT_EQ(screen.cursorRow(), 3) << p[0] << "," << p[1];
  }
}

TEST(ScreenClear, ClearsTheWindowInTheCurrentBackground) {
  Screen screen;
  FillRows(screen, 1, 25, '#');
  screen.setWindow(1, 6, 80, 24);
  screen.setBackground(9);  // taken mod 8: blue
  screen.setTextColour(17);
  screen.gotoXY(5, 5);
  screen.clearWindow();
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.absoluteCursorRow(), 6);
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(screen.cell(c, 6), (Cell{' ', 1, 1, true})) << c;
    EXPECT_EQ(screen.cell(c, 24), (Cell{' ', 1, 1, true})) << c;
    EXPECT_EQ(screen.cell(c, 5), (Cell{'#', 7, 0, false})) << c;
  }
  EXPECT_EQ(screen.cell(1, 25).ch, '#');
}

TEST(ScreenColour, TextAboveFifteenBlinksAndBackgroundIsModEight) {
  struct TextCase {
    int value;
    int colour;
    bool blink;
  };
  for (const TextCase c : {TextCase{0, 0, false}, TextCase{7, 7, false}, TextCase{15, 15, false},
                           TextCase{16, 0, true}, TextCase{17, 1, true}, TextCase{31, 15, true},
                           TextCase{142, 14, true}}) {
    Screen screen;
    screen.setTextColour(c.value);
    EXPECT_EQ(screen.currentAttributes().foreground, c.colour) << c.value;
    EXPECT_EQ(screen.currentAttributes().blink, c.blink) << c.value;
  }
  const int backgrounds[][2] = {{0, 0}, {7, 7}, {8, 0}, {9, 1}, {15, 7}, {255, 7}};
  for (const auto& b : backgrounds) {
    Screen screen;
    screen.setBackground(b[0]);
    EXPECT_EQ(screen.currentAttributes().background, b[1]) << b[0];
  }
}

TEST(ScreenColour, ABlinkingColourStopsBlinkingWhenAPlainOneIsSet) {
  Screen screen;
  screen.setTextColour(20);
  screen.setTextColour(4);
  screen.write("r");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'r', 4, 0, false}));
}

TEST(ScreenTranscript, KeepsEverythingWrittenAndBreaksLinesAtJumps) {
  Screen screen;
  screen.write("ab");
  screen.gotoXY(5, 1);  // same row: no break
  screen.write("c");
  screen.gotoXY(8, 4);  // another row: a line end
  screen.writeLine("SELECT :");
  screen.gotoXY(1, 9);  // already at a line start
  screen.write("x");
  screen.clearWindow();
  screen.write("y");
  EXPECT_EQ(screen.takeTranscript(), "abc\r\nSELECT :\r\nx\r\ny");
  EXPECT_EQ(screen.transcript(), "");
  // The stream still stands after "y", so the next jump breaks the line.
  screen.gotoXY(1, 3);
  EXPECT_EQ(screen.takeTranscript(), "\r\n");
}

TEST(ScreenTranscript, AGoToThatIsIgnoredAddsNothing) {
  Screen screen;
  screen.write("a");
  screen.gotoXY(1, 26);
  EXPECT_EQ(screen.transcript(), "a");
}

TEST(ScreenScrolledRows, KeptOnlyForFullWidthWindowsFromTheTop) {
  struct Case {
    Window window;
    bool kept;
  };
  const Case cases[] = {
      {Window{1, 1, 80, 25}, true},  {Window{1, 1, 80, 24}, true},  {Window{1, 6, 80, 24}, false},
      {Window{2, 1, 80, 25}, false}, {Window{1, 1, 79, 25}, false},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.setWindow(c.window.left, c.window.top, c.window.right, c.window.bottom);
    const int height = c.window.bottom - c.window.top + 1;
    screen.write(Lines(1, height + 2));  // three lines scroll off
    auto rows = screen.takeScrolledRows();
    if (!c.kept) {
      EXPECT_TRUE(rows.empty()) << c.window.left << "," << c.window.top;
      continue;
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells[0].ch, 'L');
    EXPECT_EQ(rows[0].cells[1].ch, '1');
    EXPECT_EQ(rows[2].cells[1].ch, '3');
    EXPECT_EQ(rows[0].regionBottom, c.window.bottom);
    EXPECT_TRUE(screen.takeScrolledRows().empty());
  }
}

// Past the limit, and past the points where the rows passed over are moved
// out of the storage (every kMaxScrolledRows rows): the newest are kept, in
// order, the oldest first.
TEST(ScreenScrolledRows, OnlyTheNewestAreKept) {
  const int most = static_cast<int>(Screen::kMaxScrolledRows);
  for (const int lines : {most + 100, 2 * most + 24, 2 * most + 25, 3 * most + 37}) {
    Screen screen;
    screen.write(Lines(1, lines));
    auto rows = screen.takeScrolledRows();
    ASSERT_EQ(rows.size(), Screen::kMaxScrolledRows) << lines;
    // lines - 24 rows left the screen; the oldest kept is number
    // lines - 24 - 5000 + 1, and each row after it the next.
    const int oldest = lines - 24 - most + 1;
    for (const size_t i : {size_t{0}, size_t{1}, Screen::kMaxScrolledRows - 1}) {
      const std::string name = "L" + std::to_string(oldest + static_cast<int>(i));
      std::string text;
      for (const Cell& c : rows[i].cells) text.push_back(c.ch);
      EXPECT_EQ(text.substr(0, name.size() + 1), name + " ") << lines << " row " << i;
    }
    EXPECT_TRUE(screen.takeScrolledRows().empty()) << lines;
  }
}

}  // namespace
}  // namespace regstep
