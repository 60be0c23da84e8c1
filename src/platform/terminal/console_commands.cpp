// Reading the renderer's escape sequences back into console operations.
#include "platform/terminal/console_commands.hpp"

#include <array>

namespace regstep {
namespace {

constexpr char kEsc = 27;

// ANSI orders black, red, green, yellow, blue, magenta, cyan, white; the PC
// palette black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<int, 8> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

std::vector<int> NumbersOf(std::string_view parameters) {
  std::vector<int> numbers(1, 0);
  for (char ch : parameters) {
    if (ch == ';')
      numbers.push_back(0);
    else if (ch >= '0' && ch <= '9')
      numbers.back() = numbers.back() * 10 + (ch - '0');
  }
  return numbers;
}

// "CSI 0 m" is the default colours; "CSI 0 ; fg ; bg [; 5] m" a cell's.
ConsoleCommand ColoursOf(std::string_view parameters) {
  ConsoleCommand command;
  command.kind = ConsoleCommand::Kind::kDefaultColours;
  for (int n : NumbersOf(parameters)) {
    if (n >= 30 && n <= 37) {
      command.foreground = kPcOfAnsi[static_cast<size_t>(n - 30)];
    } else if (n >= 90 && n <= 97) {
      command.foreground = 8 + kPcOfAnsi[static_cast<size_t>(n - 90)];
    } else if (n >= 40 && n <= 47) {
      command.background = kPcOfAnsi[static_cast<size_t>(n - 40)];
    } else if (n == 5) {
      command.blink = true;
    } else {
      continue;
    }
    command.kind = ConsoleCommand::Kind::kColours;
  }
  return command;
}

ConsoleCommand Simple(ConsoleCommand::Kind kind) {
  ConsoleCommand command;
  command.kind = kind;
  return command;
}

// The operation of "CSI parameters final", if it stands for one.
bool CommandOfSequence(std::string_view parameters, char final, ConsoleCommand& command) {
  using Kind = ConsoleCommand::Kind;
  if (parameters == "?25" && (final == 'h' || final == 'l')) {
    command = Simple(final == 'h' ? Kind::kShowCursor : Kind::kHideCursor);
    return true;
  }
  switch (final) {
    case 'H': {
      const std::vector<int> at = NumbersOf(parameters);
      command = Simple(Kind::kMoveTo);
      command.row = !at.empty() && at[0] > 0 ? at[0] : 1;
      command.column = at.size() > 1 && at[1] > 0 ? at[1] : 1;
      return true;
    }
    case 'm':
      command = ColoursOf(parameters);
      return true;
    case 'K':
      command = Simple(Kind::kEraseLineRight);
      return true;
    case 'J':
      command = Simple(Kind::kEraseBelow);
      return true;
    default:
      return false;  // autowrap, scroll region: nothing to do
  }
}

}  // namespace

std::vector<ConsoleCommand> ConsoleCommandsOf(std::string_view ansi) {
  std::vector<ConsoleCommand> commands;
  size_t i = 0;
  while (i < ansi.size()) {
    if (ansi[i] == kEsc && i + 1 < ansi.size() && ansi[i + 1] == '[') {
      size_t end = i + 2;
      while (end < ansi.size() && !(ansi[end] >= 0x40 && ansi[end] <= 0x7E)) ++end;
      if (end == ansi.size()) break;  // a cut sequence: nothing to draw
      ConsoleCommand command;
      if (CommandOfSequence(ansi.substr(i + 2, end - i - 2), ansi[end], command))
        commands.push_back(std::move(command));
      i = end + 1;
    } else if (ansi[i] == '\n') {
      commands.push_back(Simple(ConsoleCommand::Kind::kLineFeed));
      ++i;
    } else {
      if (commands.empty() || commands.back().kind != ConsoleCommand::Kind::kText)
        commands.push_back(Simple(ConsoleCommand::Kind::kText));
      commands.back().text += ansi[i];
      ++i;
    }
  }
  return commands;
}

}  // namespace regstep
