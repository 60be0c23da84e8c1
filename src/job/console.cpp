// Placeholder until this part is built.
#include "job/console.hpp"
#include <stdexcept>

namespace regstep {
Console::Console(Screen& screen, Terminal& terminal, PrinterDevice& printer)
    : screen_(screen), terminal_(terminal), printer_(printer) {}
void Console::write(std::string_view text) { screen_.write(text); }
void Console::writeLine(std::string_view text) { screen_.writeLine(text); }
void Console::blankLine() { screen_.writeLine(" "); }
void Console::gotoXY(int column, int row) { screen_.gotoXY(column, row); }
void Console::writeAt(int column, int row, std::string_view text) { gotoXY(column, row); write(text); }
void Console::clearScreen() { screen_.clearWindow(); }
void Console::setTextColour(int colour) { screen_.setTextColour(colour); }
void Console::setBackground(int colour) { screen_.setBackground(colour); }
void Console::printLine(std::string_view text, bool) { writeLine(text); }
void Console::printBlankLine(bool) { blankLine(); }
void Console::printerWrite(std::string_view raw) { printer_.write(raw); }
int Console::readKey() { terminal_.show(screen_); return terminal_.readKey(); }
char Console::keyAnswer() { int k = ' '; while (k == ' ') k = readKey(); return static_cast<char>(k); }
int Console::menuChoice() { return keyAnswer() - '0'; }
int Console::menuChoice(std::initializer_list<int>) { return menuChoice(); }
bool Console::askYesDefaultNo() { char c = keyAnswer(); return c == 'y' || c == 'Y'; }
bool Console::askYesDefaultYes() { char c = keyAnswer(); return !(c == 'n' || c == 'N'); }
void Console::waitForKey() { keyAnswer(); }
std::string Console::readTypedLine() { throw std::logic_error("readTypedLine"); }
std::string Console::readTextLine() { throw std::logic_error("readTextLine"); }
int16_t Console::readInteger() { throw std::logic_error("readInteger"); }
double Console::readReal() { throw std::logic_error("readReal"); }
void Console::discardRestOfLine() {}
}  // namespace regstep
