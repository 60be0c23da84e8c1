// Whole sessions with the data jobs: keyboard entry in a regression job,
// correction and listing from the main menu, the configuration dialogue whose
// data path the next job uses, and a data pass stopped by a value it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/session.hpp"

namespace regstep {
namespace {

using test::ConfigBytes;
using test::Crlf;
using test::PrepareFolder;
using test::RunSession;
using test::SessionResult;
using test::TempDir;

std::string Field(const std::string& text) {
  return std::string(20 - text.size(), ' ') + text;
}

// The screen on show when a key was awaited with `start` at the head of `row`.
const Screen* ShownWith(const SessionResult& result, int row, const std::string& start) {
  for (const Screen& screen : result.terminal.screens())
    if (screen.rowText(row).compare(0, start.size(), start) == 0) return &screen;
  return nullptr;
}

const std::vector<std::string> kPreparedFolder = {"korval.cfg", "loads.dat", "model.dat",
                                                  "spare.dat", "work.fil"};

TEST(KeyboardEntrySession, TypedRecordsBecomeTheObservationFile) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"5 5", "-2 0"}));
  // Regression job, keyboard input, no printing, keep zero sets, no residuals;
  // the counts and two records; End of Job at the model menu.
  const auto result = RunSession(dir, "11nnn2 2\r1.5 2\r3 4\r5");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("spare.dat"),
            Crlf({Field("1.5000") + Field("2.0000"), Field("3.0000") + Field("4.0000"),
                  "-2.0E+00 0.0E+00 0.0E+00"}));
  // The file replaced is kept beside it.
  EXPECT_EQ(dir.read("spare.dat.bak"), Crlf({"5 5", "-2 0"}));
  EXPECT_EQ(dir.list(), std::vector<std::string>({"korval.cfg", "loads.dat", "model.dat",
                                                  "spare.dat", "spare.dat.bak", "work.fil"}));
}

TEST(KeyboardEntrySession, ATypingSlipEndsWith106AndKeepsTheOldFile) {
  TempDir dir;
  const std::string old = Crlf({"5 5", "-2 0"});
  PrepareFolder(dir, old);
  const auto result = RunSession(dir, "11nnn2 2\r1 2\r3 x4\r");
  EXPECT_EQ(result.status, 106);
  EXPECT_EQ(dir.read("spare.dat"), old);
  EXPECT_EQ(dir.list(), kPreparedFolder);
}

TEST(CorrectionSession, ACorrectionIsListedByTheNextJob) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "3 4", "-2 0"}));
  // Correct record 2 of two values, then list with 2 values a line, End of Job.
  // Record 1 keeps its line as it stands.
  const auto result = RunSession(dir, "22nn2 2\r9 8\r21nn2x4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("spare.dat"),
            Crlf({"1 2", Field("9.0000") + Field("8.0000"), Field("-2.0000") + Field("0.0000")}));
  const Screen* listing = ShownWith(result, 1, "    1");
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->rowTextTrimmed(1), "    1" + Field("1.0000") + Field("2.0000"));
  EXPECT_EQ(listing->rowTextTrimmed(2), "    2" + Field("9.0000") + Field("8.0000"));
  EXPECT_EQ(listing->rowTextTrimmed(3), "");
  EXPECT_EQ(dir.list(), kPreparedFolder);
}

TEST(CorrectionSession, ARefusedCorrectionReturnsToTheMenuWithTheFileUnchanged) {
  TempDir dir;
  const std::string old = Crlf({"1 2", "3 4", "-2 0"});
  PrepareFolder(dir, old);
  const auto result = RunSession(dir, "22nn7 2\rx4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("spare.dat"), old);
  const Screen* refusal = ShownWith(result, 2, " Record 7 is past");
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->rowTextTrimmed(2),
            " Record 7 is past the last data record (2): nothing changed.");
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
}

TEST(ConfigurationSession, TheNextJobUsesTheNewDataPath) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "-2 0"}));
  std::filesystem::create_directory(dir.file("sub"));
  dir.write("sub/spare.dat", Crlf({"6 7", "-2 0"}));
  dir.write("sub/loads.dat", "");
  // Configuration: monochrome, data path "sub", work path kept; then a listing.
  const auto result = RunSession(dir, "3msub\r\r21nn2x4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("korval.cfg"), ConfigBytes("sub\\", ""));
  const Screen* listing = ShownWith(result, 1, "    1");
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->rowTextTrimmed(1), "    1" + Field("6.0000") + Field("7.0000"));
}

TEST(ConfigurationSession, TheMainMenuComesBackInTheNewColour) {
  TempDir dir;
  PrepareFolder(dir);
  const auto result = RunSession(dir, "3c12\r\r\r\r\r4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("korval.cfg"), ConfigBytes("", "", 12, 0, 15, 1));
  EXPECT_EQ(result.screen().rowTextTrimmed(4), "       SELECT :");
  EXPECT_EQ(result.screen().cell(8, 4).foreground, 12);
}

TEST(DataPassSession, AValueOutsideItsOperatorsDomainIsShownUntilAKey) {
  TempDir dir;
  PrepareFolder(dir, Crlf({"1 2", "2 3", "-1 4", "3 5", "-2 0"}));
  // One stored model: X1 = R1, X2 = R2, X1 = LOG X1; the third record's -1
  // has no logarithm.
  dir.write("model.dat", Crlf({"   1", "Log model", "   0    2    2    3    0   0.000   0.000",
                               "   1   1   1   0", "   1   2   2   0", "  12   1   1   0"}));
  // Regression job from the preset file, printing on, zero sets kept, no
  // residuals; stepwise, stored model 1; a key after the failure line; End
  // of Job at the model menu.
  const auto result = RunSession(dir, "12yynn431\rx5");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.terminal.keysLeft(), 0u);
  // The line is split after its colon, to keep it within 79 columns.
  const std::string first = "Observation 3, transformation 3 (LOG) takes the logarithm of -1:";
  const std::string second = "no regression is possible.";
  const Screen* shown = ShownWith(result, 8, "Log model");
  ASSERT_NE(shown, nullptr);
  // The control cards and the whole message are on show, nothing written
  // over them.
  EXPECT_EQ(shown->rowTextTrimmed(9), " 0  2  2  3  0  0.000  0.000");
  EXPECT_EQ(shown->rowTextTrimmed(10), " 1 1 1 0 1 2 2 012 1 1 0");
  EXPECT_EQ(shown->rowTextTrimmed(11), first);
  EXPECT_EQ(shown->rowTextTrimmed(12), second);
  EXPECT_EQ(shown->rowTextTrimmed(13), "Press any key to return to the model menu.");
  // The model menu then comes on a clear screen.
  const std::vector<std::string> menu = result.rows();
  EXPECT_EQ(menu[9], "       Select the model:");
  for (int row = 0; row < 9; ++row) EXPECT_EQ(menu[row], "") << "row " << row + 1;
  EXPECT_NE(result.printer.find("\r\n" + first + "\r\n" + second + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace regstep
