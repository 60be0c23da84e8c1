// The command line, read in one place: what the user asked for, or the one
// line that says why the line cannot be read (exit status 2, nothing done).
//
// A new option is one row of the option table in command_line.cpp (its name,
// the name of its value when it takes one, its help line, and what it sets)
// and the field here that it sets; the help text lists the table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/refusal.hpp"

namespace regstep {

// Exit status of a command line that cannot be read.
constexpr int kBadCommandLineStatus = 2;

struct CommandLine {
  bool help = false;     // --help: the usage, then exit
  bool version = false;  // --version: the version, then exit
  bool init = false;     // --init: lay a working folder here, then exit
  // --results DIR: every run's results as files in DIR; none: not written
  std::optional<std::string> results;
  // --import FILE [--to DATAFILE] [--drop-incomplete] [--force]: a delimited
  // file written as an observation file (spare.dat unless --to), then exit
  std::optional<std::string> import;
  std::optional<std::string> importTo;
  bool dropIncomplete = false;  // rows with a missing value left out, not refused
  bool force = false;           // a data file or CSV file that holds data replaced
  // --export DATAFILE FILE.csv [--values N]: the observations as a CSV file
  std::vector<std::string> exportFiles;  // DATAFILE, FILE.csv
  int exportValues = 0;                  // --values N, 1..50; 0: found from the file
  Refusal error;                         // nothing when the line was read; else the line to show
};

// The host's own spellings: Windows users ask for help with "/?", find the
// guide and demo beside the program and get the printer copy in
// printer.txt.
enum class HostStyle { kPosix, kWindows };

// Reads the arguments after the program name. An option with a value takes
// it as "--name VALUE" or "--name=VALUE"; "-h" is "--help" (and "/?" on
// Windows); "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             HostStyle style = HostStyle::kPosix);

// Where the user guide and the demo folder of an installed program are.
struct InstalledPlaces {
  std::string guide;
  std::string demo;
  HostStyle style = HostStyle::kPosix;
};
// For a program file PREFIX/bin/regstep: below PREFIX, so that a tree
// installed with any prefix names its own files. For any other (unknown,
// or a build folder): the places under the prefix the build was set up for.
InstalledPlaces PlacesOfInstall(const std::string& programFile);
// For a Windows program file (unpacked from its zip): the guide and the
// demo folder beside it, named with "\".
InstalledPlaces PlacesBesideProgram(const std::string& programFile);

// The text of --help and of --version, each line ending in "\n".
std::string HelpText(const InstalledPlaces& places = PlacesOfInstall({}));
std::string VersionText();

}  // namespace regstep
