// The built program's command line: help, version and refusals leave the
// folder untouched; --init lays a working folder that a whole session can use
// at once, and never writes over a file that is there; a name typed with a
// UTF-8 letter and corrected opens the file the user sees named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

const std::vector<std::string> kLaidFiles = {"korval.cfg", "loads.dat", "model.dat", "spare.dat"};

std::size_t LineCount(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(CommandLineRun, AnswersWithoutStartingASession) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string outStart;  // the start of stdout
    std::string errStart;  // the start of stderr; "" when it must be empty
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: regstep", ""},
      {{"-h"}, 0, "Usage: regstep", ""},
      {{"--version"}, 0, "regstep 1.", ""},
      {{"--", "--help"}, 2, "", "regstep: unexpected argument '--help'"},
      {{"/?"}, 2, "", "regstep: unexpected argument '/?'"},
      {{"--bogus"}, 2, "", "regstep: unknown option '--bogus'"},
      {{"keys.txt"}, 2, "", "regstep: unexpected argument 'keys.txt'"},
      {{"--init=here"}, 2, "", "regstep: --init takes no value"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // Keys that would end a session at once, were one started.
    const PipedRun run = RunPiped(dir.path(), "4", c.arguments);
    const std::string& shown = c.arguments.front();
    EXPECT_EQ(run.status, c.status) << shown;
    EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << shown << ": " << run.out;
    if (c.errStart.empty()) {
      EXPECT_EQ(run.err, "") << shown;
    } else {
      EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << shown << ": " << run.err;
      EXPECT_EQ(LineCount(run.err), 1u) << shown << ": " << run.err;
      EXPECT_EQ(run.out, "") << shown;
    }
    EXPECT_TRUE(dir.list().empty()) << shown << ": nothing is created, no LPT1";
  }
}

// A name typed on a UTF-8 terminal, corrected with Backspace over a letter
// beyond ASCII: the file opened is the one the user sees named.
TEST(TypedNameRun, BackspaceOverAUtf8LetterOpensTheNameSeen) {
  test::TempDir dir;
  test::PrepareFolder(dir, test::Crlf({"1 2", "3 4", "-2 0"}));
  dir.write("d\xC3\xA4t\xC3\xA4.dat", test::Crlf({"1 2", "3 4", "-2 0"}));
  // Regression job on a data file, not the preset: "dää", Backspace,
  // "tä.dat"; no printing, zero sets kept, no residuals; End of Job.
  const PipedRun run = RunPiped(dir.path(), "12nd\xC3\xA4\xC3\xA4\bt\xC3\xA4.dat\rnnn5");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Runtime error"), std::string::npos) << run.out;
}

// korval.cfg as the layout defines it: empty paths, light grey text
// (record 6) on black (record 7), yellow highlight (record 8), a colour
// monitor (record 9, little-endian word), every other byte zero.
std::string ExpectedConfiguration() {
  std::string bytes(330, '\0');
  bytes[150] = 7;
  bytes[180] = 0;
  bytes[210] = 14;
  bytes[240] = 1;
  return bytes;
}

TEST(CommandLineRun, InitLaysAWorkingFolderThatASessionUses) {
  test::TempDir dir;
  const PipedRun init = RunPiped(dir.path(), "", {"--init"});
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(init.err, "");
  EXPECT_EQ(dir.list(), kLaidFiles);
  EXPECT_EQ(dir.read("korval.cfg"), ExpectedConfiguration());
  EXPECT_EQ(dir.read("spare.dat"), "-2.0E+00 0.0E+00 0.0E+00\r\n");
  EXPECT_EQ(dir.read("loads.dat"), "");
  EXPECT_EQ(dir.read("model.dat"), "   0\r\n");

  // A whole session there: a regression job on four records typed in (two
  // values each), the simple regression of the first value on the second
  // with its table of residuals, End of Job.
  const std::vector<double> y = {1, 2, 3, 4}, x = {3, 5, 7.5, 9};
  std::string keys = "11nny2 4\r";
  for (std::size_t i = 0; i < y.size(); ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%g %g\r", y[i], x[i]);
    keys += line;
  }
  keys += "12\r1 2\r3\r";
  const PipedRun session = RunPiped(dir.path(), keys);
  EXPECT_EQ(session.status, 0) << session.out;
  EXPECT_EQ(session.err, "");

  // The slope by its definition, Sxy / Sxx, in the report's form.
  double meanX = 0, meanY = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    meanX += x[i] / x.size();
    meanY += y[i] / y.size();
  }
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - meanX) * (y[i] - meanY);
    sxx += (x[i] - meanX) * (x[i] - meanX);
  }
  char coefficient[40];
  std::snprintf(coefficient, sizeof coefficient, "\n 1  %.5E", sxy / sxx);
  EXPECT_NE(session.out.find(coefficient), std::string::npos) << coefficient << session.out;
  EXPECT_NE(session.out.find(" OBS     ACTUAL    ESTIMATE  RESIDUAL"), std::string::npos);

  const std::string spare = dir.read("spare.dat");
  EXPECT_EQ(spare.substr(0, 40), "              1.0000              3.0000");
  EXPECT_EQ(LineCount(spare), 5u) << spare;
  EXPECT_NE(dir.read("loads.dat"), "") << "the residual table's records";
}

TEST(CommandLineRun, MissingConfigurationSaysHowToMakeOneAndLeavesNoPrinterFile) {
  struct Case {
    const char* name;
    std::string lpt1;  // the printer file before the start; "-" for none
  };
  const Case cases[] = {
      {"no LPT1", "-"}, {"an empty LPT1", ""}, {"an LPT1 in use", "old copy\r\n"}};
  for (const Case& c : cases) {
    test::TempDir dir;
    if (c.lpt1 != "-") dir.write("LPT1", c.lpt1);
    const PipedRun run = RunPiped(dir.path(), "4");
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out,
              "Runtime error 2 at open korval.cfg.\n"
              "There is no korval.cfg here; regstep --init makes a working folder.\n")
        << c.name;
    if (c.lpt1 == "-") {
      EXPECT_TRUE(dir.list().empty()) << c.name << ": the start made no LPT1";
    } else {
      EXPECT_EQ(dir.list(), std::vector<std::string>{"LPT1"}) << c.name;
      EXPECT_EQ(dir.read("LPT1"), c.lpt1) << c.name << ": a file that was there stays";
    }
  }
}

TEST(CommandLineRun, InitWritesNothingWhenAnyOfItsFilesIsThere) {
  for (const std::string& present : kLaidFiles) {
    test::TempDir dir;
    dir.write(present, "mine\r\n");
    const PipedRun run = RunPiped(dir.path(), "", {"--init"});
    EXPECT_EQ(run.status, 1) << present;
    EXPECT_EQ(run.err.rfind("regstep: " + present + " exists", 0), 0u) << run.err;
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    EXPECT_EQ(dir.list(), std::vector<std::string>{present}) << present;
    EXPECT_EQ(dir.read(present), "mine\r\n") << present;
  }
}

}  // namespace
}  // namespace regstep::e2e
