// The command line: what each accepted line asks for, the one-line refusal
// of every line that cannot be read, and a help text that fits the screen.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace regstep {
namespace {

// Hands argument lists straight to ParseCommandLine and checks the returned fields or the refusal
// text, without starting the program. The help and version texts are checked as strings, searched
// for needed and foreign words and cut into lines to measure their width. The install places are
// first derived from a program path and then passed to HelpText, which must print them unchanged.
// The tests share no state, so they can run in any order.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --results takes its folder as the next argument or after "="; the last
// one given counts.
TEST(CommandLine, AcceptedLinesSetWhatWasAsked) {
  struct Case {
    std::vector<std::string> arguments;
    bool help, version, init;
    std::optional<std::string> results;
  };
  // Several rows settle how arguments are split. "--results" takes whatever comes next, even
  // "--help", which then asks for no help. Only the first "=" separates a value, so
  // "--results=a=b" means the folder "a=b". A lone "--" is accepted and leaves no trace.
  const Case cases[] = {
      {{}, false, false, false, std::nullopt},
      {{"--help"}, true, false, false, std::nullopt},
      {{"--version"}, false, true, false, std::nullopt},
      {{"--init"}, false, false, true, std::nullopt},
      {{"--init", "--help"}, true, false, true, std::nullopt},
      {{"--version", "--version"}, false, true, false, std::nullopt},
      {{"-h"}, true, false, false, std::nullopt},
      {{"--"}, false, false, false, std::nullopt},
      {{"--init", "--"}, false, false, true, std::nullopt},
      {{"--results", "out"}, false, false, false, "out"},
      {{"--results=out"}, false, false, false, "out"},
      {{"--results", "my results/run 1"}, false, false, false, "my results/run 1"},
      {{"--results=a=b"}, false, false, false, "a=b"},
      {{"--results", "--help"}, false, false, false, "--help"},
      {{"--results", "one", "--results", "two"}, false, false, false, "two"},
      {{"--results="}, false, false, false, ""},
      {{"--init", "--results", "out"}, false, false, true, "out"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // Without "(none)" a failure on the empty line would print a blank message.
    std::string shown = c.arguments.empty() ? "(none)" : "";
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(line.error, std::nullopt) << shown;
    EXPECT_EQ(line.help, c.help) << shown;
    EXPECT_EQ(line.version, c.version) << shown;
    EXPECT_EQ(line.init, c.init) << shown;
    // The optional keeps "not given" apart from "given as empty": "--results=" must yield "",
    // which is not equal to nullopt.
    EXPECT_EQ(line.results, c.results) << shown;
  }
}

TEST(CommandLine, UnreadableLinesGetOneLineNamingTheFault) {
  // Far longer than a screen line, so the refusal fits only if the quoted word is cut.
  const std::string longWord(200, 'x');
  struct Case {
    std::vector<std::string> arguments;
    std::string names;  // the part of the line that says what is wrong
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h=1"}, "unknown option '-h'"},
      {{"-H"}, "unknown option '-H'"},
      {{"/?"}, "unexpected argument '/?'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--", "-h"}, "unexpected argument '-h'"},
      {{"--", "--"}, "unexpected argument '--'"},
      {{"--", "keys.txt"}, "unexpected argument 'keys.txt'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--Help"}, "unknown option '--Help'"},
      {{"data.dat"}, "unexpected argument 'data.dat'"},
      {{"-"}, "unexpected argument '-'"},
      {{""}, "unexpected argument ''"},
      {{"--init=yes"}, "--init takes no value"},
      {{"--results"}, "--results needs DIR"},
      {{"--init", "--results"}, "--results needs DIR"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"--import"}, "--import needs FILE"},
      {{"--export", "spare.dat"}, "--export needs FILE.csv"},
      {{"--export"}, "--export needs DATAFILE"},
      {{"--to", "a.dat"}, "--to goes with --import"},
      {{"--drop-incomplete"}, "--drop-incomplete goes with --import"},
      {{"--force"}, "--force goes with --import or --export"},
      {{"--values", "3"}, "--values goes with --export"},
      {{"--export", "a.dat", "a.csv", "--values", "51"}, "--values takes a count of 1 to 50"},
      {{"--export", "a.dat", "a.csv", "--values=0"}, "--values takes a count of 1 to 50"},
      {{"--export", "a.dat", "a.csv", "--values", "3x"}, "--values takes a count of 1 to 50"},
      {{"--import", "a.csv", "--export", "a.dat", "b.csv"}, "one at a time"},
      {{"--init", "--import", "a.csv"}, "one at a time"},
      {{"--import", "a.csv", "--results", "out"}, "--results goes with a session alone"},
      {{"--export", "a.dat", "a.csv", "--export", "b.dat", "b.csv"}, "--export is given once"},
      {{"--import", "a.csv", "--drop-incomplete=yes"}, "--drop-incomplete takes no value"},
      {{"--" + longWord}, "unknown option '--xxxxxxxxxxxxxxxxxxxxxx...'"},
      {{longWord}, "unexpected argument 'xxxxxxxxxxxxxxxxxxxxxxxx...'"},
      // 24 characters are quoted whole, 25 cut to 24 and marked so.
      {{"--" + std::string(22, 'y')}, "unknown option '--yyyyyyyyyyyyyyyyyyyyyy'"},
      {{"--" + std::string(23, 'y')}, "unknown option '--yyyyyyyyyyyyyyyyyyyyyy...'"},
      {{"--del\x7f"}, "unknown option '--del?'"},
      {{"--\x1b[2J\xc3\xa9"},
       "unknown option '--?[2J?"
       "?'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // Messages show only the last argument, cut to 30 characters to keep the long words short.
    // back() needs a non-empty list, so a row without arguments must not be added here.
    const std::string shown = c.arguments.back().substr(0, 30);
    // Must be an ASSERT, since the error is dereferenced next. It ends the whole test, so the rows
    // after a wrongly accepted line are not tried.
    ASSERT_TRUE(line.error) << shown;
    const std::string& error = *line.error;
    EXPECT_NE(error.find(c.names), std::string::npos) << shown << ": " << error;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(error.rfind("regstep: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // 79 characters leave the last column of an 80-column screen free, where a full line could
    // wrap.
    EXPECT_LE(error.size(), 79u) << error;
    // Options read before the fault must not survive it: "--help --bogus" may not leave help set,
    // nor "--init --results" leave init set. For results the test is whether a value is present,
    // so even an empty folder name would count as set.
    EXPECT_FALSE(line.help || line.version || line.init || line.results)
        << shown << ": nothing is done";
  }
}

TEST(CommandLine, ImportAndExportTakeTheirFilesAndSwitches) {
  // Mixes the two ways of giving a value, as the next argument and after "=", and includes a file
  // name with a space, which must arrive whole.
  const CommandLine import =
      ParseCommandLine({"--import", "my data.csv", "--to=a.dat", "--drop-incomplete", "--force"});
  EXPECT_EQ(import.error, std::nullopt);
  EXPECT_EQ(import.import, "my data.csv");
  EXPECT_EQ(import.importTo, "a.dat");
  EXPECT_TRUE(import.dropIncomplete);
  EXPECT_TRUE(import.force);
  // An empty list is how the result says that no export was asked for.
  EXPECT_TRUE(import.exportFiles.empty());

  const CommandLine plain = ParseCommandLine({"--import=b.csv"});
  EXPECT_EQ(plain.error, std::nullopt);
  EXPECT_EQ(plain.import, "b.csv");
  // importTo stays unset when --to is absent; the parser does not fill in a default name.
  EXPECT_FALSE(plain.importTo || plain.dropIncomplete || plain.force);

  // --values comes before the --export it belongs to, so the rule that it needs --export can be
  // judged only once the whole line is read. With "=", the first file follows the sign and the
  // second is the next argument.
  const CommandLine exported =
      ParseCommandLine({"--values", "7", "--export=spare.dat", "out.csv", "--force"});
  EXPECT_EQ(exported.error, std::nullopt);
  EXPECT_EQ(exported.exportFiles, (std::vector<std::string>{"spare.dat", "out.csv"}));
  EXPECT_EQ(exported.exportValues, 7);
  EXPECT_TRUE(exported.force);
  EXPECT_FALSE(exported.import);
  // 0 stands for "no count given". It cannot be mistaken for a real one, because --values=0 is
  // itself refused.
  EXPECT_EQ(ParseCommandLine({"--export", "a.dat", "b.csv"}).exportValues, 0);
}

TEST(CommandLine, HelpListsEveryOptionAndTheInstalledFiles) {
  const std::string help = HelpText();
  for (const char* needed :
       {"Usage: regstep", "--init", "--results DIR", "--help", "--version", "--import FILE",
        "--to DATAFILE", "--drop-incomplete", "--force", "--export DATAFILE FILE.csv", "--values N",
        "korval.cfg", "spare.dat", "loads.dat", "model.dat", "LPT1",
        "User guide: ", "Demo folder: ", "man regstep"}) {
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  }
  // An ASSERT because back() on an empty string is undefined.
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.back(), '\n');
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size comparison has to come first: for a text shorter than the ending the unsigned
  // subtraction would wrap around and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(CommandLine, AnInstalledProgramNamesTheGuideAndDemoBesideIt) {
  struct Case {
    const char* programFile;
    const char* prefix;  // nullptr: not in a bin folder, the configured places
  };
  // The folder holding the program must be named exactly "bin": "/opt/robin/regstep" merely ends
  // in those letters and gets the configured places. A bare "regstep" has no folder to judge by
  // and gets them too.
  const Case cases[] = {
      {"/opt/regstep-1.0/bin/regstep", "/opt/regstep-1.0/"},
      {"/home/ann/.local/bin/regstep", "/home/ann/.local/"},
      {"/bin/regstep", "/"},
      {"", nullptr},
      {"regstep", nullptr},
      {"/work/clone/build/regstep", nullptr},
      {"/opt/robin/regstep", nullptr},
  };
  // An empty program path gives the configured places, which serve below as the expected answer
  // for each row without a prefix.
  const InstalledPlaces configured = PlacesOfInstall("");
  EXPECT_TRUE(EndsWith(configured.guide, "/user-guide.md")) << configured.guide;
  EXPECT_TRUE(EndsWith(configured.demo, "/regstep/demo")) << configured.demo;
  for (const Case& c : cases) {
    const InstalledPlaces places = PlacesOfInstall(c.programFile);
    if (c.prefix == nullptr) {
      EXPECT_EQ(places.guide, configured.guide) << c.programFile;
      EXPECT_EQ(places.demo, configured.demo) << c.programFile;
      continue;
    }
    EXPECT_TRUE(StartsWith(places.guide, c.prefix)) << places.guide;
    EXPECT_TRUE(EndsWith(places.guide, "/doc/regstep/user-guide.md")) << places.guide;
    EXPECT_TRUE(StartsWith(places.demo, c.prefix)) << places.demo;
    EXPECT_TRUE(EndsWith(places.demo, "/regstep/demo")) << places.demo;
    // Guards the "/bin/regstep" row, where the prefix is the root itself and adding another slash
    // would start the path with "//".
    EXPECT_EQ(places.guide.find("//"), std::string::npos) << places.guide;
  }
  // Made-up places show that HelpText prints what it is given. The extra space after "User guide:"
  // lines its path up with the one after "Demo folder:".
  const std::string help = HelpText({"/here/guide.md", "/there/demo"});
  EXPECT_NE(help.find("User guide:  /here/guide.md\n"), std::string::npos) << help;
  EXPECT_NE(help.find("Demo folder: /there/demo\n"), std::string::npos) << help;
}

// On Windows "/?" asks for help as well; the rest of the line is read as
// on any host.
TEST(CommandLine, WindowsTakesSlashQuestionMarkAsHelp) {
  struct Case {
    std::vector<std::string> arguments;
    bool help;
  };
  const Case cases[] = {{{"/?"}, true}, {{"-h"}, true}, {{"--help"}, true}, {{"--init"}, false}};
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments, HostStyle::kWindows);
    EXPECT_EQ(line.error, std::nullopt) << c.arguments.front();
    EXPECT_EQ(line.help, c.help) << c.arguments.front();
  }
  // After "--" even "/?" is an ordinary argument and is refused. "/h" is refused too, so the slash
  // is no general sign for options.
  EXPECT_TRUE(ParseCommandLine({"--", "/?"}, HostStyle::kWindows).error);
  EXPECT_TRUE(ParseCommandLine({"/h"}, HostStyle::kWindows).error);
}

// The Windows help names the files a Windows user has: the guide and the
// demo beside regstep.exe, printer.txt; no manual page, no Linux paths.
TEST(CommandLine, WindowsHelpNamesTheFilesBesideTheProgram) {
  // Forward slashes go in and backslashes come out, with no separator after the demo folder.
  const InstalledPlaces places = PlacesBesideProgram("C:/Tools/regstep-1.0.0/regstep.exe");
  EXPECT_EQ(places.guide, "C:\\Tools\\regstep-1.0.0\\user-guide.txt");
  EXPECT_EQ(places.demo, "C:\\Tools\\regstep-1.0.0\\demo");
  // HelpText is given nothing but the places, so it is they that must lead it to the Windows
  // wording.
  const std::string help = HelpText(places);
  for (const char* needed : {"/?, -h, --help", "printer.txt", "User guide:  C:\\Tools\\",
                             "Demo folder: C:\\Tools\\regstep-1.0.0\\demo\n"}) {
    EXPECT_NE(help.find(needed), std::string::npos) << needed << "\n" << help;
  }
  // The blanks around LPT1 match it only where it is set off as in a list; a mention after a
  // single space inside a sentence does not count.
  for (const char* foreign : {"man regstep", "/usr/", "share/doc", "  LPT1 "}) {
    EXPECT_EQ(help.find(foreign), std::string::npos) << foreign << "\n" << help;
  }
  for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 79u) << line;
  // The Linux help names -h but not "/?", which is a path there.
  const std::string posix = HelpText();
  // The two leading blanks show that nothing stands before "-h" in its column, where the Windows
  // text has "/?".
  EXPECT_NE(posix.find("  -h, --help "), std::string::npos) << posix;
  EXPECT_EQ(posix.find("/?"), std::string::npos) << posix;
}

TEST(CommandLine, HelpAndVersionLinesFitTheScreen) {
  // The braced list keeps both returned strings alive until the loop ends, so the references into
  // it stay valid.
  for (const std::string& text : {HelpText(), VersionText()}) {
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 79u) << line;
  }
  EXPECT_EQ(VersionText().rfind("regstep ", 0), 0u);
  // The version, then one licence line.
  ASSERT_EQ(Lines(VersionText()).size(), 2u);
  // Index 1 is valid only because the line count was asserted just before.
  EXPECT_NE(Lines(VersionText())[1].find("MIT"), std::string::npos);
  EXPECT_NE(Lines(VersionText())[1].find("the regstep authors"), std::string::npos);
}

// A place and its label share a line up to 79 columns; a longer one (a long
// install prefix) puts the path on an indented line of its own.
TEST(CommandLine, AnInstalledPlaceIsSplitOnlyPastTheLastColumn) {
  const std::string label = "User guide:  ";  // as wide as "Demo folder: "
  struct Case {
    std::size_t columns;  // of label and path together
    bool split;
  };
  // 79 and 80 are the two sides of the limit. At 130 the path is 117 characters long and must
  // still be printed whole, although its own line then passes column 79.
  const Case cases[] = {{78, false}, {79, false}, {80, true}, {130, true}};
  for (const Case& c : cases) {
    const std::string tail = "/user-guide.md";
    // Pads the path to the wanted width. For 79 columns the label takes 13, the slash 1 and the
    // tail 14, which leaves 51 letters. Fewer than 28 columns would make the unsigned subtraction
    // wrap around.
    const std::string guide =
        "/" + std::string(c.columns - label.size() - 1 - tail.size(), 'p') + tail;
    const std::string demo = "/" + std::string(c.columns - label.size() - 1, 'd');
    const std::string help = HelpText({guide, demo});
    // When the line is split the label keeps its trailing blanks, and the path follows on the next
    // line after an indent of two.
    const std::string between = c.split ? "\n  " : "";
    EXPECT_NE(help.find("\nUser guide:  " + between + guide + "\n"), std::string::npos)
        << c.columns << "\n"
        << help;
    EXPECT_NE(help.find("\nDemo folder: " + between + demo + "\n"), std::string::npos)
        << c.columns << "\n"
        << help;
  }
}

}  // namespace
}  // namespace regstep
