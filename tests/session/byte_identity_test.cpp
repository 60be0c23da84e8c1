// Byte-identity guard: whole sessions whose transcript, printer copy and
// loads.dat must stay byte for byte what they were, so that work on the speed
// of the data pass, the number forms, the token reader or the screen cannot
// change a single printed character unnoticed.
//
// The sessions: every reference data set (tests/reference, the same
// models as the reference-fit tests, polynomials built with "*V"), and the
// largest session the benchmarks run (1000 records of 50 values, NV 40, 40
// moves, stepwise to its end, the table of residuals). Each runs a regression
// job with printing and the table on, then the repeat with FIN = FOUT = 0,
// then End of Job.
//
// The expected files under tests/session/expected/ were written by the
// program before any of that work began. Their figures are not checked here:
// the reference-fit tests already hold the same models' figures against an
// independent least-squares fit, and this test only says "nothing changed".
//
// A deliberate, reviewed change of what the program prints (for example a
// report or table line where a figure fills its field and now gets a blank
// before it) is the only reason to write the files again:
//   REGSTEP_WRITE_EXPECTED=1 build/tests/test_session --gtest_filter='ByteIdentity*'
// then read the diff of tests/session/expected/ before committing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "numbers/number_text.hpp"
#include "support/expected_files.hpp"
#include "support/largest_model.hpp"
#include "support/reference_models.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

namespace fs = std::filesystem;

const fs::path kExpectedDir = fs::path(REGSTEP_SOURCE_DIR) / "tests" / "session" / "expected";
const fs::path kReferenceDir = fs::path(REGSTEP_REFERENCE_DIR);

struct Session {
  const char* name;
  const char* dataFile;  // a reference data set (dependent value first); empty: the largest
  int values;            // NVAL of the data set
  int powers;            // polynomial: X_j = x^j, j = 1..powers; 0: the columns as they are
  double fin, fout;
};

const Session kSessions[] = {
    {"longley", "longley.dat", 7, 0, 2.0, 1.5},
    {"norris", "norris.dat", 2, 1, 2.0, 1.5},
    {"pontius", "pontius.dat", 2, 2, 2.0, 1.5},
    {"wampler1", "wampler1.dat", 2, 5, 2.0, 1.5},
    {"wampler2", "wampler2.dat", 2, 5, 2.0, 1.5},
    {"wampler3", "wampler3.dat", 2, 5, 2.0, 1.5},
    {"wampler4", "wampler4.dat", 2, 5, 2.0, 1.5},
    {"wampler5", "wampler5.dat", 2, 5, 2.0, 1.5},
    {"largest", "", 0, 0, 0.0, 0.0},
};

void PrintTo(const Session& session, std::ostream* out) {
  *out << session.name;
}

// Main menu 1 (regression), 2 (data file), the preset file, printing yes,
// zero sets no, the table yes; model menu 4, source 3 (stored), model 1;
// at the end question 2 (the repeat with FIN = FOUT = 0), then 3 (End of Job).
constexpr const char* kKeys =
    "12yyny43"
    "1\r"
    "2\r"
    "3\r";

struct Outputs {
  std::string transcript, printer, loads;
};

Outputs RunSessionOf(const Session& s) {
  test::TempDir dir;
  if (*s.dataFile != '\0') {
    test::PrepareFolder(dir, test::ReadWhole(kReferenceDir / s.dataFile));
    dir.write("model.dat", test::ReferenceModelFile(s.name, s.values, s.powers, s.fin, s.fout));
  } else {
    test::PrepareFolder(dir);
    test::WriteLargestData(dir.path());
    dir.write("model.dat", test::LargestModelFile());
  }
  const test::SessionResult result = test::RunSession(dir, kKeys);
  EXPECT_EQ(result.status, 0);
  return {result.transcript(), result.printer, dir.read("loads.dat")};
}

class ByteIdentity : public ::testing::TestWithParam<Session> {};

TEST_P(ByteIdentity, TranscriptPrinterCopyAndLoadsStayTheSame) {
  const Session& s = GetParam();
  const Outputs got = RunSessionOf(s);
  const fs::path folder = kExpectedDir / s.name;
  const std::pair<const char*, const std::string*> files[] = {{"transcript.txt", &got.transcript},
                                                              {"printer.txt", &got.printer},
                                                              {"loads.dat", &got.loads}};
  if (test::WritingExpectedFiles()) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) test::WriteWhole(folder / name, *bytes);
    GTEST_SKIP() << "expected files written to " << folder;
  }
  for (const auto& [name, bytes] : files)
    EXPECT_TRUE(test::SameAsExpectedFile(folder / name, *bytes)) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, ByteIdentity, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep
