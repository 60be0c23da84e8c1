// The built program from a CSV of one's own to a run: --init, --import of a
// pandas file, a piped session on it whose results name the variables; a
// refused import is status 1, one line, nothing written; --export gives the
// table back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

// df.to_csv() of a frame with its default index.
const char* const kPandasCsv =
    ",Heat,Time,Yield\n"
    "0,1.2,7.5,12.5\n1,2.3,6.25,14.25\n2,2.1,8.0,13.0\n3,3.4,5.5,17.125\n"
    "4,3.9,6.75,18.5\n5,4.8,4.0,21.0625\n6,4.4,5.25,19.75\n7,5.6,3.5,23.5\n";

TEST(ImportRun, FromInitAndACsvToARun) {
  test::TempDir dir;
  ASSERT_EQ(RunPiped(dir.path(), "", {"--init"}).status, 0);
  dir.write("batches.csv", kPandasCsv);
  const PipedRun imported = RunPiped(dir.path(), "", {"--import", "batches.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(imported.out,
            "regstep: the first column has no name in the header: row labels, left out\n"
            "regstep: wrote 8 records of 3 values to spare.dat\n"
            "regstep: wrote their names to spare.names\n");
  EXPECT_EQ(dir.read("spare.names"), test::Crlf({"Heat", "Time", "Yield"}));

  // Data file job on spare.dat, no printing, zero sets kept, no residuals;
  // multiple regression of position 3 on 1 and 2; End of Job. The results
  // name the variables of the header.
  const std::string keys =
      "12ynnn2"
      "3\r"
      "3 1\r"
      "2\r"
      "2\r"
      "3\r";
  const PipedRun run = RunPiped(dir.path(), keys, {"--results", "out"});
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string coefficients = dir.read("out/run-001-coefficients.csv");
  EXPECT_NE(coefficients.find(",name\r\n"), std::string::npos) << coefficients;
  EXPECT_NE(coefficients.find(",Heat\r\n"), std::string::npos) << coefficients;
  EXPECT_NE(coefficients.find(",Time\r\n"), std::string::npos) << coefficients;
  EXPECT_NE(run.out.find("VAR( 1) =       3.46, VAR( 2) =       5.84, VAR( 3) =      17.46"),
            std::string::npos)
      << run.out;

  const PipedRun exported = RunPiped(dir.path(), "", {"--export", "spare.dat", "back.csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(dir.read("back.csv"),
            test::Crlf({"Heat,Time,Yield", "1.2,7.5,12.5", "2.3,6.25,14.25", "2.1,8.0,13.0",
                        "3.4,5.5,17.125", "3.9,6.75,18.5", "4.8,4.0,21.0625", "4.4,5.25,19.75",
                        "5.6,3.5,23.5"}));
}

TEST(ImportRun, ARefusalIsOneLineWithStatusOneAndWritesNothing) {
  test::TempDir dir;
  dir.write("bad.csv", "a,b\n1,2\n3,oops\n");
  const PipedRun run = RunPiped(dir.path(), "", {"--import", "bad.csv", "--to", "mine.dat"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "regstep: row 3, column 2 (b): \"oops\" is not a number\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"bad.csv"}));

  const PipedRun badLine = RunPiped(dir.path(), "", {"--to", "mine.dat"});
  EXPECT_EQ(badLine.status, 2);
  EXPECT_EQ(badLine.err, "regstep: --to goes with --import; see regstep --help\n");
}

}  // namespace
}  // namespace regstep::e2e
