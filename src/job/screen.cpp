// Placeholder until this part is built.
#include "job/screen.hpp"
#include <stdexcept>

namespace regstep {
Screen::Screen() {}
void Screen::setWindow(int, int, int, int) {}
void Screen::clearWindow() {}
void Screen::gotoXY(int, int) {}
int Screen::cursorColumn() const { return 1; }
int Screen::cursorRow() const { return 1; }
void Screen::setTextColour(int) {}
void Screen::setBackground(int) {}
void Screen::write(std::string_view text) { transcript_ += text; }
void Screen::writeLine(std::string_view text) { transcript_ += text; transcript_ += "\r\n"; }
// Positions count from 1, so cell(1, 1) reads index 0 of the row and of the column; at() throws
// std::out_of_range for a position outside the grid, 0 included.
const Cell& Screen::cell(int column, int row) const { return cells_.at(row - 1).at(column - 1); }
const ScreenRow& Screen::row(int row) const { return cells_.at(row - 1); }
std::string Screen::rowText(int) const { return std::string(80, ' '); }
std::string Screen::rowTextTrimmed(int) const { return {}; }
// The swap with an empty string leaves transcript_ empty, so text is handed over once: a second
// call with no write between returns an empty string.
std::string Screen::takeTranscript() { std::string t; t.swap(transcript_); return t; }
// Hands the rows over by the same swap, without copying them.
std::deque<Screen::ScrolledRow> Screen::takeScrolledRows() { std::deque<ScrolledRow> r; r.swap(scrolled_); return r; }
void Screen::putChar(char) {}
void Screen::lineFeed() {}
void Screen::scrollWindowUp() {}
void Screen::noteStreamBreak() {}
}  // namespace regstep
