// Keyboard data entry: the file written from typed counts and records, the end
// record, the early end, refused counts and records, and the old file kept on
// a typing slip.
#include "data/keyboard_entry.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "data/observation_file.hpp"
#include "data_job_rig.hpp"

namespace regstep {
namespace {

using test::Crlf;
using test::DataJobRig;
using test::ExpectEveryFileFaultKeepsTheOldFile;
using test::Field;

const std::string kOldSpare = Crlf({"  11.5  12.5", "  -2 0"});
const std::vector<std::string> kFolderAfter = {"spare.dat", "work.fil"};
// After a completed entry the file it replaced is kept.
const std::vector<std::string> kFolderWithBackup = {"spare.dat", "spare.dat.bak", "work.fil"};

// --- The file written --------------------------------------------------------

struct EntryCase {
  // Becomes the suffix of the test's name, so it must be unique in its suite and hold only
  // letters, digits or underscores.
  const char* name;
  // "\r" stands for the Enter key and ends a typed line.
  std::string keys;
  std::vector<std::string> fileLines;
  // One prompt follows each record stored as data, the last one included. A typed end record or a
  // record that has to be typed again adds none.
  int nextPrompts;  // "next :" lines on the screen
};

class EntryFile : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryFile, WritesTheTypedRecordsAndTheEndRecord) {
  const EntryCase& c = GetParam();
  DataJobRig rig(kOldSpare, c.keys);
  KeyboardEntry(rig.console, rig.files);
  EXPECT_EQ(rig.spare(), Crlf(c.fileLines));
  EXPECT_EQ(rig.dir.list(), kFolderWithBackup);
  EXPECT_EQ(rig.dir.read("spare.dat.bak"), kOldSpare);
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
  const std::string transcript = rig.transcript();
  int prompts = 0;
  for (size_t at = transcript.find("next :\r\n"); at != std::string::npos;
       at = transcript.find("next :\r\n", at + 1))
    ++prompts;
  EXPECT_EQ(prompts, c.nextPrompts);
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}
// 1 to 50 over two typed lines (a typed line holds at most 126 characters).
std::string OneToFifty() {
  // On one line the numbers and blanks would take 140 characters, past the limit, hence the break
  // after 25. The result ends in a blank after 50, and the caller adds the closing "\r".
  std::string keys;
  for (int i = 1; i <= 50; ++i) keys += std::to_string(i) + (i == 25 ? "\r" : " ");
  return keys;
}
// The fields are joined with nothing between them, so any spacing comes from Field itself.
std::string OneToFiftyFixed() {
  std::string line;
  for (int i = 1; i <= 50; ++i) line += Field(std::to_string(i) + ".0000");
  return line;
}

// The end record has -2 and then one zero for each value of a data record, so it is one number
// longer than the records it closes: three values give four numbers.
const std::string kEnd3 = "-2.0E+00 0.0E+00 0.0E+00 0.0E+00";
const std::string kEnd2 = "-2.0E+00 0.0E+00 0.0E+00";

// A thousand records "1 2" typed, and as the file holds them.
std::string ThousandTyped() {
  return "2 1000\r" + Repeat("1 2\r", 1000);
}
std::vector<std::string> ThousandStored() {
  std::vector<std::string> lines(1000, Field("1.0000") + Field("2.0000"));
  lines.push_back(kEnd2);
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryFile,
    ::testing::Values(EntryCase{"TwoRecordsOfThree",
                                "3 2\r1 2 3\r4 5 6\r",
                                {Field("1.0000") + Field("2.0000") + Field("3.0000"),
                                 Field("4.0000") + Field("5.0000") + Field("6.0000"), kEnd3},
                                2},
                      EntryCase{"NoLinesGivesTheEndRecordAlone", "2 0\r", {kEnd2}, 0},
                      EntryCase{"NegativeLinesGivesTheEndRecordAlone", "3 -4\r", {kEnd3}, 0},
                      EntryCase{"TypedEndRecordEndsAtOnce",
                                "3 5\r1 2 3\r-2 0 9\r",
                                {Field("1.0000") + Field("2.0000") + Field("3.0000"),
                                 Field("-2.0000") + Field("0.0000") + Field("9.0000")},
                                1},
                      EntryCase{"TypedEndRecordMayBeWrittenInAnyForm",
                                "2 3\r-2.0E+00 0.0E+00\r",
                                {Field("-2.0000") + Field("0.0000")},
                                0},
                      // Within the end test's tolerance, or rounded into it
                      // when stored: the record would hide the rest of the
                      // file, so it is typed again.
                      EntryCase{"NearlyTheEndRecordIsTypedAgain",
                                "2 1\r-2.0001 0\r-2.0011 0\r",
                                {Field("-2.0011") + Field("0.0000"), kEnd2},
                                1},
                      EntryCase{"RoundedIntoTheEndRecordIsTypedAgain",
                                "2 2\r-2.00104 0.00049\r-2.00106 0.00049\r1 2\r",
                                {Field("-2.0011") + Field("0.0005"),
                                 Field("1.0000") + Field("2.0000"), kEnd2},
                                2},
                      EntryCase{"ValuesOverSeveralLinesAndExtrasDiscarded",
                                "3 2 99\r1\r\r2\r3 77 88\r4 5 6 7\r",
                                {Field("1.0000") + Field("2.0000") + Field("3.0000"),
                                 Field("4.0000") + Field("5.0000") + Field("6.0000"), kEnd3},
                                2},
                      EntryCase{"CountsOverTwoLines",
                                "2\r1\r0.00005 -0.00005\r",
                                {Field("0.0001") + Field("-0.0001"), kEnd2},
                                1},
                      EntryCase{"AWideValueIsKeptApartFromTheOneBefore",
                                "2 1\r1 100000000000000\r",
                                {Field("1.0000") + " 100000000000000.0000", kEnd2},
                                1},
                      EntryCase{"FiftyValuesPerLine",
                                "50 1\r" + OneToFifty() + "\r",
                                {OneToFiftyFixed(), "-2.0E+00" + Repeat(" 0.0E+00", 50)},
                                1},
                      // The most lines a run reads (1001 are refused).
                      EntryCase{"OneThousandLines", ThousandTyped(), ThousandStored(), 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryScreen, PromptsAsWrittenWithTheTypedLines) {
  DataJobRig rig(kOldSpare, "3 1\r1 2 3\r");
  KeyboardEntry(rig.console, rig.files);
  EXPECT_EQ(rig.transcript(), Crlf({" ", " Enter no. of data per line and no. of lines", "3 1", " ",
                                    " Enter data -   3  numbers per line", "1 2 3", "next :"}));
}

// -1.9995 is 0.0005 away from -2 and 0.0009 is below 0.001, so four decimals keep the record
// inside the tolerance. The refused record does not use up the one line asked for, and the surplus
// 5 is dropped with it.
TEST(EntryScreen, ARecordThatWouldReadAsTheEndRecordIsTypedAgain) {
  DataJobRig rig(kOldSpare, "2 1\r-1.9995 0.0009 5\r3 4\r");
  KeyboardEntry(rig.console, rig.files);
  EXPECT_EQ(rig.spare(), Crlf({Field("3.0000") + Field("4.0000"), kEnd2}));
  EXPECT_EQ(rig.transcript(),
            Crlf({" ", " Enter no. of data per line and no. of lines", "2 1", " ",
                  " Enter data -   2  numbers per line", "-1.9995 0.0009 5",
                  " A record that reads as the end record (-2 0) cannot be stored: type another.",
                  "3 4", "next :"}));
}

// With four decimals 1e14 takes 20 characters and fills its field. Without an extra blank it would
// run into the -7.2500 before it and the two could not be read as separate numbers.
TEST(EntryScreen, TheWideValueReadsBack) {
  DataJobRig rig(kOldSpare, "2 1\r-7.25 100000000000000\r");
  KeyboardEntry(rig.console, rig.files);
  TextFile file(rig.files.presetObservationFileName);
  file.openRead();
  RecordValues values{};
  ReadObservationRecord(file, 2, values);
  EXPECT_EQ(values[0], -7.25);
  EXPECT_EQ(values[1], 1e14);
  // Values past the end of a file read as 0, and 0 0 is no end record, so this second read passes
  // only if the end record was really written.
  ReadObservationRecord(file, 2, values);
  EXPECT_TRUE(IsEndRecord(values[0], values[1]));
}

// --- Counts that cannot be used ----------------------------------------------

struct RefusedCase {
  const char* name;
  // Typed without its "\r", as the same text is also expected back on the screen.
  std::string counts;  // the refused answer
  std::string message;
};

class RefusedCounts : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCounts, AreRefusedWithALineAndAskedAgain) {
  const RefusedCase& c = GetParam();
  // A valid answer and one record follow the refused counts, so the entry can finish and show that
  // nothing of the refusal reached the file.
  DataJobRig rig(kOldSpare, c.counts + "\r2 1\r8 9\r");
  KeyboardEntry(rig.console, rig.files);
  EXPECT_EQ(rig.spare(), Crlf({Field("8.0000") + Field("9.0000"), kEnd2}));
  const std::string prompt = " Enter no. of data per line and no. of lines\r\n";
  // The whole screen is compared: the message must come straight after the refused answer, and the
  // question is then put again with its blank line.
  EXPECT_EQ(rig.transcript(),
            Crlf({" "}) + prompt + c.counts + "\r\n" + c.message + "\r\n" + Crlf({" "}) + prompt +
                "2 1\r\n" + Crlf({" ", " Enter data -   2  numbers per line", "8 9", "next :"}));
}

// Both bounds are allowed: the cases above store records of 2 and of 50 values.
const std::string kValuesLine = " The no. of data per line must lie between 2 and 50.";

// 51 and 1001 are the first counts past their limits. Zero or negative line counts are not
// refused; they give the end record alone, as the cases above show.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCounts,
    ::testing::Values(RefusedCase{"OneValue", "1 3", kValuesLine},
                      RefusedCase{"NoValues", "0 3", kValuesLine},
                      RefusedCase{"NegativeValues", "-5 3", kValuesLine},
                      RefusedCase{"PastTheRecordBuffer", "51 1", kValuesLine},
                      RefusedCase{"MoreLinesThanARunReads", "2 1001",
                                  " At most 1000 lines can be used by a regression run."}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A typing slip ends the program and keeps the old file -------------------

struct SlipCase {
  const char* name;
  std::string keys;
  int code;
};

class TypingSlip : public ::testing::TestWithParam<SlipCase> {};

TEST_P(TypingSlip, LeavesTheOldFileWholeAndNoTemporary) {
  const SlipCase& c = GetParam();
  DataJobRig rig(kOldSpare, c.keys);
  try {
    KeyboardEntry(rig.console, rig.files);
    // A non-fatal failure, so the checks of the file and folder below still run.
    ADD_FAILURE() << "entry ended without an error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), c.code);
  }
  EXPECT_EQ(rig.spare(), kOldSpare);
  EXPECT_EQ(rig.dir.list(), kFolderAfter);
}

// Two of the slips come after good records were typed, so they show that records already taken do
// not reach the old file. In the last case three records were asked for and the keys stop after
// two, which counts as a device fault and not as an early end.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingSlip,
    ::testing::Values(SlipCase{"WordForACount", "two 2\r", kInvalidNumber},
                      SlipCase{"WordMidRecord", "2 3\r1 2\r3 four\r", kInvalidNumber},
                      SlipCase{"CommaAsDecimalSign", "2 2\r1,5 2\r", kInvalidNumber},
                      SlipCase{"KeysEndBeforeTheLastRecord", "2 3\r1 2\r3 4\r", kDeviceReadFault}),
    [](const auto& info) { return std::string(info.param.name); });

// Every file operation of an entry made to fail in turn: either the entry
// ends with the run-time error and the old file whole, or it completes; no
// temporary is ever left behind.
TEST(EntryFaults, AFailedFileOperationLeavesTheOldFileWhole) {
  const std::string entered = Crlf({Field("1.0000") + Field("2.0000"), kEnd2});
  ExpectEveryFileFaultKeepsTheOldFile(kOldSpare, "2 1\r1 2\r", entered, KeyboardEntry, true);
}

// The backup is one generation: a second entry keeps the file the first one
// wrote, and the screen says nothing of it.
TEST(EntryBackup, KeepsTheFileReplacedOneGenerationDeep) {
  DataJobRig first(kOldSpare, "2 1\r1 2\r");
  KeyboardEntry(first.console, first.files);
  const std::string entered = first.spare();
  first.files.observationFile.close();
  DataJobRig second(kOldSpare, "2 1\r3 4\r");
  second.dir.write("spare.dat", entered);
  second.dir.write("spare.dat.bak", "an older backup\r\n");
  KeyboardEntry(second.console, second.files);
  EXPECT_EQ(second.dir.read("spare.dat.bak"), entered);
  EXPECT_EQ(second.spare(), Crlf({Field("3.0000") + Field("4.0000"), kEnd2}));
  EXPECT_EQ(second.transcript().find(".bak"), std::string::npos);
  EXPECT_EQ(second.dir.list(), kFolderWithBackup);
}

// With no file to replace there is nothing to keep; the bytes of the old
// file are kept as they were, a byte-order mark and code 26 included.
TEST(EntryBackup, KeepsTheOldBytesAsTheyStoodAndNothingWhenThereWasNone) {
  const std::string odd =
      "\xEF\xBB\xBF"
      "1 2\n-2 0\x1a tail";
  DataJobRig rig(odd, "2 1\r1 2\r");
  KeyboardEntry(rig.console, rig.files);
  EXPECT_EQ(rig.dir.read("spare.dat.bak"), odd);

  DataJobRig none(kOldSpare, "2 1\r1 2\r");
  none.files.observationFile.close();
  std::filesystem::remove(none.dir.file("spare.dat"));
  KeyboardEntry(none.console, none.files);
  EXPECT_EQ(none.dir.list(), kFolderAfter);
}

// A spare.dat.bak that cannot be replaced (a folder by that name) ends the
// entry with its run-time error before spare.dat is touched.
TEST(EntryBackup, ABackupThatCannotBeWrittenLeavesTheOldFile) {
  DataJobRig rig(kOldSpare, "2 1\r1 2\r");
  std::filesystem::create_directory(rig.dir.file("spare.dat.bak"));
  try {
    KeyboardEntry(rig.console, rig.files);
    ADD_FAILURE() << "entry ended without an error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kAccessDenied);
  }
  EXPECT_EQ(rig.spare(), kOldSpare);
  EXPECT_EQ(rig.dir.list(), kFolderWithBackup);
}

}  // namespace
}  // namespace regstep
