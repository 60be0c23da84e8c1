// Whole sessions with the data jobs: keyboard entry in a regression job,
// correction and listing from the main menu, and the configuration dialogue
// whose data path the next job uses.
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
  EXPECT_EQ(dir.list(), kPreparedFolder);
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
  const auto result = RunSession(dir, "22nn2 2\r9 8\r21nn2x4");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("spare.dat"),
            Crlf({Field("1.0000") + Field("2.0000"), Field("9.0000") + Field("8.0000"),
                  Field("-2.0000") + Field("0.0000")}));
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

}  // namespace
}  // namespace regstep
