// The option table and the reading of the command line; the help text is
// made from the same table, so an option cannot be read without being listed.
#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/message_width.hpp"
#include "model/control_cards.hpp"

namespace regstep {
namespace {

struct OptionRule {
  std::string_view name;       // "--init"
  std::string_view valueName;  // empty: the option takes no value
  std::string_view help;       // one line in the help text
  // Called once for each value (twice for an option with a second value).
  void (*apply)(CommandLine& line, const std::string& value);
  std::string_view secondValueName = {};  // empty: one value at most
};

// --values N: a count of 1 to kMaxValues, else -1 (refused after reading).
int ValuesCount(const std::string& value) {
  int count = 0;
  const auto result = std::from_chars(value.data(), value.data() + value.size(), count);
  const bool whole = result.ec == std::errc() && result.ptr == value.data() + value.size();
  return whole && count >= 1 && count <= kMaxValues ? count : -1;
}

constexpr OptionRule kOptions[] = {
    {"--init", "", "lay a new working folder in the current directory",
     [](CommandLine& line, const std::string&) { line.init = true; }},
    {"--results", "DIR", "write every run's results in DIR: CSV, SVG, index.html",
     [](CommandLine& line, const std::string& value) { line.results = value; }},
    {"--import", "FILE", "write a CSV file's table to spare.dat, then exit",
     [](CommandLine& line, const std::string& value) { line.import = value; }},
    {"--to", "DATAFILE", "with --import: the data file to write",
     [](CommandLine& line, const std::string& value) { line.importTo = value; }},
    {"--drop-incomplete", "", "with --import: leave out rows with a missing value",
     [](CommandLine& line, const std::string&) { line.dropIncomplete = true; }},
    {"--force", "", "replace a data file or CSV file that holds data",
     [](CommandLine& line, const std::string&) { line.force = true; }},
    {"--export", "DATAFILE", "write a data file as a CSV file, then exit",
     [](CommandLine& line, const std::string& value) { line.exportFiles.push_back(value); },
     "FILE.csv"},
    {"--values", "N", "with --export: the values of each record",
     [](CommandLine& line, const std::string& value) { line.exportValues = ValuesCount(value); }},
    {"--help", "", "show this help and exit",
     [](CommandLine& line, const std::string&) { line.help = true; }},
    {"--version", "", "show the version and exit",
     [](CommandLine& line, const std::string&) { line.version = true; }},
};

// --help, and the other spellings of it users reach for first.
constexpr std::string_view kHelpName = "--help";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kWindowsHelp = "/?";
// What ends the options: every argument after it is an operand.
constexpr std::string_view kEndOfOptions = "--";

std::string_view OptionNameOf(std::string_view argument, HostStyle style) {
  if (argument == kShortHelp) return kHelpName;
  if (style == HostStyle::kWindows && argument == kWindowsHelp) return kHelpName;
  return argument;
}

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

// An argument as the error line quotes it: cut so that the line fits in 79
// columns whatever was typed, and with "?" for every byte that is not
// printable ASCII (a control character would act on the terminal).
std::string Quoted(std::string_view argument) {
  constexpr std::size_t kShown = 24;
  std::string shown;
  for (char ch : argument.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(ch);
    shown += byte >= 32 && byte < 127 ? ch : '?';
  }
  return "'" + shown + (argument.size() > kShown ? "...'" : "'");
}

std::string ErrorLine(const std::string& what) {
  return "regstep: " + what + "; see regstep --help";
}

// Options that only go with another, and actions that exclude each other.
Refusal Conflict(const CommandLine& line) {
  if ((line.importTo || line.dropIncomplete) && !line.import)
    return ErrorLine(std::string(line.importTo ? "--to" : "--drop-incomplete") +
                     " goes with --import");
  if (line.exportValues != 0 && line.exportFiles.empty())
    return ErrorLine("--values goes with --export");
  if (line.exportValues < 0)
    return ErrorLine("--values takes a count of 1 to " + std::to_string(kMaxValues));
  const bool exporting = !line.exportFiles.empty();
  if (line.force && !line.import && !exporting)
    return ErrorLine("--force goes with --import or --export");
  if (static_cast<int>(line.init) + static_cast<int>(line.import.has_value()) +
          static_cast<int>(exporting) >
      1)
    return ErrorLine("--init, --import and --export are one at a time");
  if (line.results && (line.import || exporting))
    return ErrorLine("--results goes with a session alone");
  if (line.exportFiles.size() > 2) return ErrorLine("--export is given once");
  return std::nullopt;
}

// The line's meaning, or the reason it has none (in error).
CommandLine ReadArguments(const std::vector<std::string>& arguments, HostStyle style,
                          Refusal& error) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!optionsEnded && arguments[i] == kEndOfOptions) {
      optionsEnded = true;
      continue;
    }
    const std::string argument(optionsEnded ? std::string_view(arguments[i])
                                            : OptionNameOf(arguments[i], style));
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      error = ErrorLine("unexpected argument " + Quoted(argument));
      return line;
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const OptionRule* rule = FindOption(name);
    if (rule == nullptr) {
      error = ErrorLine("unknown option " + Quoted(name));
      return line;
    }
    std::string value;
    if (rule->valueName.empty()) {
      if (equals != std::string::npos) {
        error = ErrorLine(std::string(rule->name) + " takes no value");
        return line;
      }
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      error = ErrorLine(std::string(rule->name) + " needs " + std::string(rule->valueName));
      return line;
    }
    rule->apply(line, value);
    if (!rule->secondValueName.empty()) {
      if (i + 1 >= arguments.size()) {
        error = ErrorLine(std::string(rule->name) + " needs " + std::string(rule->secondValueName));
        return line;
      }
      rule->apply(line, arguments[++i]);
    }
  }
  if (!error) error = Conflict(line);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, HostStyle style) {
  Refusal error;
  CommandLine line = ReadArguments(arguments, style, error);
  if (!error) return line;
  // A line that cannot be read asks for nothing.
  CommandLine refused;
  refused.error = error;
  return refused;
}

InstalledPlaces PlacesOfInstall(const std::string& programFile) {
  const std::string binTail = "/" REGSTEP_BIN_DIR "/";
  const std::size_t slash = programFile.rfind('/');
  if (slash != std::string::npos && slash + 1 >= binTail.size() &&
      programFile.compare(slash + 1 - binTail.size(), binTail.size(), binTail) == 0) {
    const std::string prefix = programFile.substr(0, slash + 1 - binTail.size());
    // A place configured as an absolute path stays where it was set.
    const auto under = [&](const std::string& place) {
      return !place.empty() && place.front() == '/' ? place : prefix + "/" + place;
    };
    return {under(REGSTEP_GUIDE_UNDER_PREFIX), under(REGSTEP_DEMO_UNDER_PREFIX)};
  }
  return {REGSTEP_GUIDE_PATH, REGSTEP_DEMO_PATH};
}

InstalledPlaces PlacesBesideProgram(const std::string& programFile) {
  std::string folder = programFile.substr(0, programFile.rfind('/') + 1);
  for (char& ch : folder) {
    if (ch == '/') ch = '\\';
  }
  return {folder + "user-guide.txt", folder + "demo", HostStyle::kWindows};
}

namespace {

// A label and an installed path on one line while they fit kMessageWidth; a
// long install prefix puts the path on an indented line of its own.
std::string PlaceLine(const std::string& label, const std::string& path) {
  if (label.size() + path.size() <= kMessageWidth) return label + path + "\n";
  return label + "\n  " + path + "\n";
}

}  // namespace

std::string HelpText(const InstalledPlaces& places) {
  const bool windows = places.style == HostStyle::kWindows;
  std::string text =
      "Usage: regstep [OPTION]\n"
      "\n"
      "Stepwise linear regression on an 80x25 text console. Start regstep in a\n"
      "working folder; it reads and writes there:\n"
      "  korval.cfg  the configuration: data and work folders, colours\n"
      "  spare.dat   the observations, closed by the end record -2 0\n"
      "  loads.dat   the transformed records of the last run\n"
      "  model.dat   the stored models (a line 0 alone: none stored)\n";
  text += windows ? "  printer.txt the printer copy, appended to (LPT1 when the system has one)\n"
                  : "  LPT1        the printer copy, appended to\n";
  text +=
      "Keys piped in (regstep < keys.txt) run a whole session as plain text.\n"
      "\n"
      "Options:\n";
  // The options' names, the other spellings of --help before it, in a
  // column wide enough for the widest; a name wider than kWidestLeft has its
  // help on the next line, so that every help line fits.
  constexpr std::size_t kWidestLeft = 20;
  std::vector<std::string> lefts;
  std::size_t helpColumn = 16;
  for (const OptionRule& rule : kOptions) {
    std::string left = "  ";
    if (rule.name == kHelpName) {
      if (windows) left += std::string(kWindowsHelp) + ", ";
      left += std::string(kShortHelp) + ", ";
    }
    left += std::string(rule.name);
    if (!rule.valueName.empty()) left += " " + std::string(rule.valueName);
    if (!rule.secondValueName.empty()) left += " " + std::string(rule.secondValueName);
    if (left.size() < kWidestLeft) helpColumn = std::max(helpColumn, left.size() + 1);
    lefts.push_back(left);
  }
  for (std::size_t i = 0; i < lefts.size(); ++i) {
    if (lefts[i].size() >= helpColumn) lefts[i] += "\n";
    lefts[i].resize(lefts[i].back() == '\n' ? lefts[i].size() + helpColumn : helpColumn, ' ');
    text += lefts[i] + std::string(kOptions[i].help) + "\n";
  }
  text += "\n" + PlaceLine("User guide:  ", places.guide) + PlaceLine("Demo folder: ", places.demo);
  if (!windows) text += "Manual page: man regstep\n";
  text +=
      "\n"
      "To begin, copy the demo folder to a folder of your own and start regstep\n"
      "there, or run regstep --init in an empty folder to make a working folder\n"
      "with no data yet.\n";
  return text;
}

std::string VersionText() {
  return "regstep " REGSTEP_VERSION
         "\n"
         "Copyright (c) the regstep authors. MIT License, with NO WARRANTY.\n";
}

}  // namespace regstep
