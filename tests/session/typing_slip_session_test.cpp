// A typing slip at every number prompt of every dialogue: typed by a person
// it is named, the prompt comes again, and the session ends as if the slip
// had never been typed (same files, same printer copy); piped, it stops the
// program with the invalid-number error and leaves the files as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.hpp"

namespace regstep::test {
namespace {

// Six observations of R1 = x and R2 = y, and one stored model X1 = R1,
// X2 = R2.
const std::string kData = Crlf({"1 3.1", "2 4.9", "3 7.2", "4 8.8", "5 11.1", "6 13.0", "-2 0"});
const std::string kModels = Crlf({"   1", "Line", "   1    2    2    2    0   0.000   0.000",
                                  "   1   1   1   0", "   1   2   2   0"});

// Regression job on the preset file with printing, zero sets kept, no table
// of residuals.
const std::string kJob = "12yynn";
const std::string kEnd = "3\r";  // the end question: End of Job

struct SlipCase {
  const char* name;
  std::string slipped;  // keys with the slip typed (and then mended)
  std::string clean;    // the same session typed without it
  std::string asked;    // the line that names the slip and what follows it
};

const std::string kAgain = " Type the answer again.\r\n";

// The own design: title, no residuals, 2 values, X at 1 and Y at 2, no own
// entry, total 1; then the number of constants and the store question.
std::string Design(const std::string& x, const std::string& constants) {
  return "41Line\rn2\r" + x + "0\r0\r2\r0\r1\r" + constants + "n";
}

const SlipCase kCases[] = {
    {"EndQuestion", kJob + "431\rq\r" + kEnd, kJob + "431\r" + kEnd,
     " Not a number: q." + kAgain +
         "Enter: 1 - more calc., 2 - repeat with FIN=FOUT=0.0, 3 - End of Job : "},
    {"StoredModelChoice", kJob + "43x\r1\r" + kEnd, kJob + "431\r" + kEnd,
     " Not a number: x." + kAgain},
    {"ValuesPerRecord", kJob + "1x\r2\r2 1\r" + kEnd, kJob + "12\r2 1\r" + kEnd,
     " Not a number: x." + kAgain + " Enter total no. of variables per data input (in file) :    "},
    {"YAndXPositions", kJob + "12\r2 z\r2 1\r" + kEnd, kJob + "12\r2 1\r" + kEnd,
     " Not a number: z." + kAgain + "Select position of  Y and  X  variables  :  "},
    {"IndependentCount", kJob + "22\r2 1\r40000\r1\r" + kEnd, kJob + "22\r2 1\r1\r" + kEnd,
     " Out of range (-32768 to 32767): 40000." + kAgain +
         " Enter the number of independent variables  :  "},
    {"PolynomialTerms", kJob + "32\r2 1\r2.0\r2\r" + kEnd, kJob + "32\r2 1\r2\r" + kEnd,
     " Not a whole number: 2.0." + kAgain + " Enter the number of polynomial terms  :  "},
    {"DesignNumber", kJob + "42nine\r9\r2\r2 1\r1\r" + kEnd, kJob + "429\r2\r2 1\r1\r" + kEnd,
     " Not a number: nine." + kAgain},
    {"DesignXPosition", kJob + Design("x\r1\r", "0\r") + kEnd, kJob + Design("1\r", "0\r") + kEnd,
     " Not a number: x." + kAgain + "Select independent variable  X  position  :  "},
    {"DesignConstantsCount", kJob + Design("1\r", "none\r0\r") + kEnd,
     kJob + Design("1\r", "0\r") + kEnd,
     " Not a number: none." + kAgain + "Enter no. of constants :   "},
    {"DesignConstants", kJob + Design("1\r", "2\r1,5 2\r1.5 2\r") + kEnd,
     kJob + Design("1\r", "2\r1.5 2\r") + kEnd,
     " Not a number: 1,5." + kAgain + "Enter all constants :  \r\n"},
    {"EntryCounts", "11nnn2 x\r2 2\r1.5 2\r3 4\r5", "11nnn2 2\r1.5 2\r3 4\r5",
     " Not a number: x." + kAgain + " Enter no. of data per line and no. of lines\r\n"},
    {"EntryRecord", "11nnn2 2\r1.5 2\r3,0 4\r3 4\r5", "11nnn2 2\r1.5 2\r3 4\r5",
     " Not a number: 3,0." + kAgain + "next :\r\n"},
    {"EntryRecordOverTwoLines", "11nnn3 1\r1 2\r3,5\r3.5\r5", "11nnn3 1\r1 2 3.5\r5",
     " Not a number: 3,5. Type the line again.\r\n"},
    {"CorrectionNumbers", "22nnq\r2 2\r9 8\r4", "22nn2 2\r9 8\r4",
     " Not a number: q." + kAgain + " Enter record no. to be corrected and no. of data/line : "},
    {"CorrectionRecord", "22nn2 2\r9 8x\r9 8\r4", "22nn2 2\r9 8\r4",
     " Not a number: 8x." + kAgain + "Enter new data set of  2 numbers\r\n"},
};

void Prepare(const TempDir& dir) {
  PrepareFolder(dir, kData);
  dir.write("model.dat", kModels);
}

class TypingSlip : public testing::TestWithParam<SlipCase> {};

TEST_P(TypingSlip, FromAPersonIsAskedAgainAndTheSessionGoesOn) {
  const SlipCase& c = GetParam();
  TempDir cleanDir, slipDir;
  Prepare(cleanDir);
  Prepare(slipDir);
  const SessionResult clean = RunSession(cleanDir, c.clean, KeysFrom::kPerson);
  const SessionResult slipped = RunSession(slipDir, c.slipped, KeysFrom::kPerson);
  ASSERT_EQ(clean.status, 0) << clean.transcript();
  EXPECT_EQ(slipped.status, 0) << slipped.transcript();
  EXPECT_NE(slipped.transcript().find(c.asked), std::string::npos) << slipped.transcript();
  EXPECT_EQ(slipped.terminal.keysLeft(), 0u);
  for (const char* file : {"spare.dat", "model.dat", "korval.cfg"})
    EXPECT_EQ(slipDir.read(file), cleanDir.read(file)) << file;
  EXPECT_EQ(slipped.printer, clean.printer);
}

TEST_P(TypingSlip, PipedStopsWithTheInvalidNumberErrorAndKeepsTheFiles) {
  const SlipCase& c = GetParam();
  TempDir dir;
  Prepare(dir);
  const SessionResult piped = RunSession(dir, c.slipped);
  EXPECT_EQ(piped.status, 106) << piped.transcript();
  EXPECT_EQ(dir.read("spare.dat"), kData);
  EXPECT_EQ(dir.read("model.dat"), kModels);
}

INSTANTIATE_TEST_SUITE_P(Prompts, TypingSlip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SlipCase>& info) {
                           return std::string(info.param.name);
                         });

// Ctrl-Z typed into a file name, then Backspace over what the screen shows:
// the name opened is the one on the screen.
TEST(ControlKeys, AreNoCharactersOfATypedName) {
  TempDir dir;
  Prepare(dir);
  const std::string name = "some/path\x1a" + std::string(9, '\b') + "spare.dat\r";
  const SessionResult result = RunSession(dir, "12n" + name + "nnn5", KeysFrom::kPerson);
  EXPECT_EQ(result.status, 0) << result.transcript();
  // Error 2 would have followed had "sspare.dat" been opened.
  bool shown = false;
  for (const Screen& screen : result.terminal.screens())
    for (int row = 1; row <= kScreenRows; ++row)
      shown =
          shown || screen.rowTextTrimmed(row) == "Enter path + name of the data file :  spare.dat";
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace regstep::test
