// Scrolling of long reports in every shape of window: the rows inside the window, the rows
// outside it, and the rows handed to the terminal's scrollback, against a plain list of lines.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace regstep {
namespace {

std::string Padded(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// 79 characters: one in the last column would move the cursor on, and in the
// bottom row scroll the screen.
std::string Marker(int r) {
  return std::string(69, '.') + "marker " + std::to_string(100 + r);
}

TEST(ScreenScroll, ManyLinesInEveryShapeOfWindow) {
  struct Case {
    const char* name;
    Window window;
  };
  const Case cases[] = {
      {"whole screen", {1, 1, 80, 25}}, {"rows 1 to 24", {1, 1, 80, 24}},
      {"rows 1 to 5", {1, 1, 80, 5}},   {"rows 3 to 10", {1, 3, 80, 10}},
      {"rows 2 to 25", {1, 2, 80, 25}}, {"left half", {1, 1, 40, 25}},
      {"inner box", {11, 4, 70, 20}},
  };
  for (const Case& c : cases) {
    for (int lines : {3, 30, 77}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lines) + " lines");
      Screen screen;
      // A marker on every row, so the rows outside the window can be checked.
      for (int r = 1; r <= kScreenRows; ++r) {
        screen.gotoXY(1, r);
        screen.write(Marker(r));
      }
      screen.takeScrolledRows();
      const Window& w = c.window;
      const int width = w.right - w.left + 1;
      const int height = w.bottom - w.top + 1;
      screen.setWindow(w.left, w.top, w.right, w.bottom);
      screen.clearWindow();

      // The expected window: a list of rows; a line end at the last row drops
      // the first one.
      std::deque<std::string> rows(static_cast<size_t>(height), std::string());
      std::vector<std::string> lost;
      size_t cursor = 0;
      for (int k = 1; k <= lines; ++k) {
        const std::string text = "line " + std::to_string(k) + " of the report";
        screen.writeLine(text);
        rows[cursor] = text;
        if (cursor + 1 < rows.size()) {
          ++cursor;
        } else {
          lost.push_back(rows.front());
          rows.pop_front();
          rows.emplace_back();
        }
      }

      for (int r = 1; r <= kScreenRows; ++r) {
        std::string want = Marker(r) + " ";
        if (r >= w.top && r <= w.bottom) {
          want.replace(static_cast<size_t>(w.left - 1), static_cast<size_t>(width),
                       Padded(rows[static_cast<size_t>(r - w.top)], width));
        }
        EXPECT_EQ(screen.rowText(r), want) << "row " << r;
        EXPECT_EQ(screen.cell(1, r).ch, want[0]) << "row " << r;
        EXPECT_EQ(screen.row(r)[79].ch, want[79]) << "row " << r;
      }

      // Only a full-width window that starts at row 1 feeds the scrollback.
      const auto scrolled = screen.takeScrolledRows();
      if (w.top == 1 && w.left == 1 && w.right == kScreenColumns) {
        ASSERT_EQ(scrolled.size(), lost.size());
        for (size_t i = 0; i < lost.size(); ++i) {
          std::string text;
          for (const Cell& cell : scrolled[i].cells) text.push_back(cell.ch);
          EXPECT_EQ(text, Padded(lost[i], 80)) << "lost row " << i;
          EXPECT_EQ(scrolled[i].regionBottom, w.bottom);
        }
      } else {
        EXPECT_TRUE(scrolled.empty());
      }

      // Writing at a position afterwards lands on the row shown there.
      screen.setWindow(1, 1, 80, 25);
      screen.gotoXY(5, 7);
      screen.write("here");
      EXPECT_EQ(screen.rowText(7).substr(4, 4), "here");
    }
  }
}

TEST(ScreenScroll, ClearAfterScrollingBlanksTheWindowOnly) {
  Screen screen;
  screen.gotoXY(1, 25);
  screen.write("status line");
  screen.setWindow(1, 1, 80, 24);
  for (int k = 1; k <= 40; ++k) screen.writeLine("row " + std::to_string(k));
  screen.clearWindow();
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(screen.rowTextTrimmed(r), "") << r;
  EXPECT_EQ(screen.rowTextTrimmed(25), "status line");
  screen.write("first");
  EXPECT_EQ(screen.rowTextTrimmed(1), "first");
  EXPECT_EQ(screen.absoluteCursorRow(), 1);
}

}  // namespace
}  // namespace regstep
