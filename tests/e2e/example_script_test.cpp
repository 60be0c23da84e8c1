// The README's example: the key script in examples/ run by the built program
// on the demo folder gives the report of the Longley data, and the whole
// transcript it prints stays byte for byte the committed one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/expected_files.hpp"
#include "support/session.hpp"

namespace regstep::test {
namespace {

namespace fs = std::filesystem;

struct BinaryRun {
  int status = -1;
  std::string output;
};

BinaryRun RunBinary(const std::string& folder, const std::string& keysFile) {
  const std::string command =
      "cd '" + folder + "' && '" + REGSTEP_BINARY + "' < '" + keysFile + "'";
  BinaryRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The example as the README runs it: the demo folder copied, the key script piped in.
BinaryRun RunExample() {
  TempDir dir;
  const fs::path source(REGSTEP_SOURCE_DIR);
  fs::copy(source / "examples" / "demo", dir.path(), fs::copy_options::recursive);
  return RunBinary(dir.path(), (source / "examples" / "longley-stepwise.keys").string());
}

TEST(ExampleScript, StepwiseOnTheDemoDataReachesTheReferenceFit) {
  const BinaryRun run = RunExample();
  EXPECT_EQ(run.status, 0) << run.output;
  // Piped keys give the plain text stream.
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  // GNP enters first, then unemployment; the figures are those of an
  // independent least-squares fit of the same subsets, to the digits printed.
  const char* expected[] = {
      "STEP NUMBER   1          ENTER VARIABLE   2",
      "Standard Error of Estimate =656.622    percentage = 1.0",
      "F-value( 1,14)=    415.1026           (Sequential F-test)",
      "Constant term=  51843.5898",
      " 2  3.47523E-02  1.70571E-03     20.3741      0.9836",
      "STEP NUMBER   2          ENTER VARIABLE   3",
      "Standard Error of Estimate =524.702    percentage = 0.8",
      "          Adjusted for D.F. =    543.119",
      "Multiple correlation coefficient = 0.990",
      "F-value( 2,13)=    329.4976           (Sequential F-test)",
      "Constant term=  52382.1671",
      " 2  3.78403E-02  1.71065E-03     22.1204      1.0709",
      " 3 -5.43574E-01  1.81955E-01     -2.9874     -0.1446",
      "Enter: 1 - more calc., 2 - repeat with FIN=FOUT=0.0, 3 - End of Job : ",
  };
  size_t from = 0;
  for (const char* line : expected) {
    const size_t at = run.output.find(line, from);
    ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "\n" << run.output;
    from = at;
  }
  EXPECT_EQ(run.output.find("STEP NUMBER   3"), std::string::npos);
}

// Every line the example prints, menus, prompts, report and table of
// residuals, compared whole: the test above holds its figures against an
// independent fit, this one says nothing else moved. A deliberate, reviewed
// change of the screen (a prompt, a report or residual-table line, the title
// line's version) is the only reason to write the file again:
//   REGSTEP_WRITE_EXPECTED=1 build/tests/test_e2e --gtest_filter='ExampleScript.*'
// then read `git diff tests/e2e/expected` before committing it with the change.
TEST(ExampleScript, WholeTranscriptIsTheCommittedOne) {
  const BinaryRun run = RunExample();
  EXPECT_EQ(run.status, 0);
  const fs::path expected =
      fs::path(REGSTEP_SOURCE_DIR) / "tests" / "e2e" / "expected" / "longley-stepwise.txt";
  if (WritingExpectedFiles()) {
    WriteWhole(expected, run.output);
    GTEST_SKIP() << "expected transcript written to " << expected;
  }
  EXPECT_TRUE(SameAsExpectedFile(expected, run.output));
}

// The same files as Notepad saves them in "UTF-8", each starting with a
// byte-order mark (the observations, the stored models and the key script):
// the same transcript, byte for byte.
TEST(ExampleScript, FilesStartingWithAByteOrderMarkGiveTheSameTranscript) {
  const std::string mark = "\xEF\xBB\xBF";
  TempDir dir;
  const fs::path source(REGSTEP_SOURCE_DIR);
  fs::copy(source / "examples" / "demo", dir.path(), fs::copy_options::recursive);
  for (const char* name : {"spare.dat", "model.dat"}) dir.write(name, mark + dir.read(name));
  TempDir keys;
  keys.write("keys", mark + ReadWhole((source / "examples" / "longley-stepwise.keys").string()));
  const BinaryRun marked = RunBinary(dir.path(), keys.file("keys"));
  EXPECT_EQ(marked.status, 0) << marked.output;
  EXPECT_TRUE(marked.output == RunExample().output) << marked.output;
}

}  // namespace
}  // namespace regstep::test
