// A model designed in the dialogue and stored, then chosen again from the
// stored models in the same job: both runs print the same report, with the
// Norris line's certified coefficient.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/session.hpp"

namespace regstep::test {
namespace {

std::string ReadReferenceFile(const std::string& name) {
  std::ifstream in(std::string(REGSTEP_REFERENCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The printer copy split into its runs: each run begins with the condensed
// print character and a line end.
std::vector<std::string> Runs(const std::string& printer) {
  const std::string start = "\x0f\r\n";
  std::vector<std::string> runs;
  size_t at = printer.find(start);
  while (at != std::string::npos) {
    const size_t next = printer.find(start, at + start.size());
    runs.push_back(printer.substr(at + start.size(),
                                  next == std::string::npos ? next : next - at - start.size()));
    at = next;
  }
  return runs;
}

TEST(StoredModelSessionTest, StoredModelRunsLikeTheDesignedOne) {
  TempDir dir;
  PrepareFolder(dir, ReadReferenceFile("norris.dat"));
  const std::string job = std::string("1") + "2" + "y" + "y" + "n" + "n";  // data file, printing
  // Own design: y (position 1) on x (position 2), no own entries, stored.
  const std::string design = std::string("41") + "Norris line\r" + "n" + "2\r" + "2\r0\r0\r1\r" +
                             "0\r" + "1\r" + "0\r" + "y";
  const std::string stored = std::string("43") + "1\r";  // the stored models, model 1
  const SessionResult result = RunSession(dir, job + design + "1\r" + stored + "3\r");
  ASSERT_EQ(0, result.status) << result.transcript();

  EXPECT_EQ(Crlf({"   1", "Norris line", "   0    2    2    2    0   4.200   4.000",
                  "   1   1   2   0", "   1   2   1   0"}),
            dir.read("model.dat"));

  const std::vector<std::string> runs = Runs(result.printer);
  ASSERT_EQ(2u, runs.size()) << result.printer;
  EXPECT_EQ(runs[0], runs[1]);
  // Certified values: constant -0.262323073774, slope 1.00211681802 with
  // standard error 4.29796848E-04, t 2331.6058, beta 0.99999687.
  for (const std::string& run : runs) {
    EXPECT_NE(std::string::npos, run.find("Norris line")) << run;
    EXPECT_NE(std::string::npos, run.find("Constant term=     -0.2623\r\n")) << run;
    EXPECT_NE(std::string::npos,
              run.find(" 1  1.00212E+00  4.29797E-04   2331.6058      1.0000\r\n"))
        << run;
  }
}

// No model.dat at the store question: a new one is made holding the model
// just designed, one line says so, and the model runs and can be chosen
// again.
TEST(StoredModelSessionTest, AMissingStoreIsCreatedWithTheDesignedModel) {
  TempDir dir;
  PrepareFolder(dir, ReadReferenceFile("norris.dat"));
  std::filesystem::remove(dir.file("model.dat"));
  const std::string job = std::string("1") + "2" + "y" + "y" + "n" + "n";
  const std::string design = std::string("41") + "Norris line\r" + "n" + "2\r" + "2\r0\r0\r1\r" +
                             "0\r" + "1\r" + "0\r" + "y";
  const SessionResult result = RunSession(dir, job + design + "1\r" + "43" + "1\r" + "3\r");
  ASSERT_EQ(0, result.status) << result.transcript();
  EXPECT_NE(std::string::npos,
            result.transcript().find(
                "\r\nmodel.dat was missing: a new model.dat now holds this model.\r\n"))
      << result.transcript();
  EXPECT_EQ(Crlf({"   1", "Norris line", "   0    2    2    2    0   4.200   4.000",
                  "   1   1   2   0", "   1   2   1   0"}),
            dir.read("model.dat"));
  EXPECT_EQ(2u, Runs(result.printer).size()) << result.printer;
}

// Nothing to select: one line, a key, and the model menu again, where End of
// Job ends the program cleanly.
TEST(StoredModelSessionTest, EmptyStoreGoesBackToTheModelMenu) {
  TempDir dir;
  PrepareFolder(dir, ReadReferenceFile("norris.dat"));
  const SessionResult result = RunSession(dir, std::string("12yn") + "nn" + "43" + "x" + "5");
  EXPECT_EQ(0, result.status) << result.transcript();
  EXPECT_NE(std::string::npos, result.transcript().find("No model is stored in model.dat."));
  EXPECT_NE(std::string::npos, result.rows()[9].find("Select the model:")) << result.transcript();
  EXPECT_EQ(Crlf({"   0"}), dir.read("model.dat"));
}

}  // namespace
}  // namespace regstep::test
