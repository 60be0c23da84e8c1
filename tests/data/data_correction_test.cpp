// Data correction: the listing of the observation file, the replacement of one
// record through work.fil in the one layout, and the refusals that leave the
// file as it was.
#include "data/data_correction.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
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

// The comparison is with the exact listing, so a temporary file left in the folder would show up
// as a third name. Refusals and errors are held to the same two names, work.fil included.
const std::vector<std::string> kFolderAfter = {"spare.dat", "work.fil"};
// Three data records and the end record: 1 to 3 are valid record numbers here, and 4 already names
// the end record.
const std::string kThree = Crlf({"1 2 3", "4 5 6", "7 8 9", "-2 0 0"});
// Records of seven values, as in the demo folder's data.
const std::string kSeven = Crlf({"1 2 3 4 5 6 7", "8 9 10 11 12 13 14", "15 16 17 18 19 20 21",
                                 "22 23 24 25 26 27 28", "-2 0 0 0 0 0 0"});
// The end record as the rewrite writes it. Most cases feed "-2 0 0" and expect this text back,
// because the end record is put into the layout even where the untouched data lines are copied as
// they stand.
const std::string kEnd3 = Field("-2.0000") + Field("0.0000") + Field("0.0000");

// Takes the numbers as text, so the expected rounding is spelled out by hand in each case and not
// computed by the formatting under test.
std::string Fixed3(const char* a, const char* b, const char* c) {
  return Field(a) + Field(b) + Field(c);
}

// Lines "i i+1" for i = 1, 3, 5 ... : `records` data records of two values.
std::string ManyRecords(int records, bool withEnd) {
  std::vector<std::string> lines;
  // The first value is the record's own number, so record 2 is "2 0.5". It is positive throughout,
  // and no data record can be mistaken for the end record.
  for (int i = 1; i <= records; ++i) lines.push_back(std::to_string(i) + " 0.5");
  // The end record comes on top of the count: 1000 records with an end make 1001 lines.
  if (withEnd) lines.push_back("-2 0");
  return Crlf(lines);
}

// --- Correcting one record ---------------------------------------------------

struct CorrectCase {
  // Becomes the last part of the test's name, which GoogleTest limits to letters, digits and
  // underscores; it must be unique within its table.
  const char* name;
  std::string spare;
  // The whole typed input, with \r for Enter: first the record number and the count of values,
  // then the new values.
  std::string keys;
  // The expected lines without their line ends, which Crlf adds before the comparison.
  std::vector<std::string> fileLines;
};

class Correction : public ::testing::TestWithParam<CorrectCase> {};

// The expected text is compared as a whole, so a change to any line that was not corrected fails
// the case just as a wrong new record does.
TEST_P(Correction, RewritesTheFileWithTheRecordReplaced) {
  const CorrectCase& c = GetParam();
  DataJobRig rig(c.spare, c.keys);
  CorrectOneRecord(rig.console, rig.files);
  EXPECT_EQ(rig.spare(), Crlf(c.fileLines));
  // work.fil holds the same corrected copy; nothing else is left behind.
  EXPECT_EQ(rig.dir.read("work.fil"), Crlf(c.fileLines));
  EXPECT_EQ(rig.dir.list(), kFolderAfter);
  // Every scripted key must have been read. A key left over would mean that the correction ended
  // before it had taken all its input.
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
}

// Two outcomes are covered. Where each line holds one record, lines not corrected are copied
// character for character; where records run across lines, all of them are rewritten one to a line
// in the layout. Typed values may be spread over several Enters: "-0.5", then ".25 1E3", fills a
// record of three with -0.5, 0.25 and 1000. Values typed beyond the count are dropped: for a count
// of 3, "7 8 9 10 11" stores 7, 8 and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, Correction,
    ::testing::Values(
        CorrectCase{"FirstRecord",
                    kThree,
                    "1 3\r10 11 12\r",
                    {Fixed3("10.0000", "11.0000", "12.0000"), "4 5 6", "7 8 9", kEnd3}},
        CorrectCase{"LastDataRecord",
                    kThree,
                    "3 3\r-0.5\r.25 1E3\r",
                    {"1 2 3", "4 5 6", Fixed3("-0.5000", "0.2500", "1000.0000"), kEnd3}},
        CorrectCase{
            "TheProgramsOwnLayoutRewritesAsBefore",
            Crlf({Fixed3("1.0000", "2.0000", "3.0000"), Fixed3("4.0000", "5.0000", "6.0000"),
                  kEnd3}),
            "1 3\r7 8 9\r",
            {Fixed3("7.0000", "8.0000", "9.0000"), Fixed3("4.0000", "5.0000", "6.0000"), kEnd3}},
        // Values the layout would round, and one that it would turn into an
        // end record (-2.00104 is written -2.0010), keep their lines.
        CorrectCase{
            "ValuesBeyondTheLayoutKeepTheirLines",
            Crlf({"1 0.00001 3", "-2.00104 0.0002 5", "7 8 9.123456", "-2 0 0"}),
            "1 3\r10 20 30\r",
            {Fixed3("10.0000", "20.0000", "30.0000"), "-2.00104 0.0002 5", "7 8 9.123456", kEnd3}},
        CorrectCase{"BlanksOfALineAreKeptBlankLinesDropped",
                    Crlf({"\t 1  2 3 ", "", "   ", "4 5 6", "-2 0 0"}),
                    "2 3\r1 1 1\r",
                    {"\t 1  2 3 ", Fixed3("1.0000", "1.0000", "1.0000"), kEnd3}},
        // A note after a line's values is skipped by every reader; it is
        // kept with its line.
        CorrectCase{"NotesAfterTheValuesAreKept",
                    Crlf({"1 2 3 first", "4 5 6 second", "7 8 9 third", "-2 0 0 end"}),
                    "2 3\r10 20 30\r",
                    {"1 2 3 first", Fixed3("10.0000", "20.0000", "30.0000"), "7 8 9 third", kEnd3}},
        CorrectCase{"NotesAfterRecordsAcrossLines",
                    Crlf({"1 2 3", "4 (kg)", "5 6 7", "8 2,5", "-2 0 0 0"}),
                    "1 4\r9 9 9 9\r",
                    {Field("9.0000") + Fixed3("9.0000", "9.0000", "9.0000"),
                     Field("5.0000") + Fixed3("6.0000", "7.0000", "8.0000"),
                     Field("-2.0000") + Fixed3("0.0000", "0.0000", "0.0000")}},
        CorrectCase{
            "LoneLineFeedsBecomeCrLf",
            "1 2\n3 4\n5 6\n-2 0\n",
            "2 2\r7 7\r",
            {"1 2", Field("7.0000") + Field("7.0000"), "5 6", Field("-2.0000") + Field("0.0000")}},
        // Rounded to 4 decimals, a second value of 0.00096 is 0.0010, which
        // no longer passes the end test: the file would lose its end.
        CorrectCase{"EndRecordRoundingWouldUndoIsMinusTwoAndZeros",
                    Crlf({"1 2", "3 4", "-2 0.00096"}),
                    "1 2\r5 6\r",
                    {Field("5.0000") + Field("6.0000"), "3 4", Field("-2.0000") + Field("0.0000")}},
        CorrectCase{
            "FileFromKeyboardEntryGetsAnEndRecordOfNValues",
            Crlf({Fixed3("1.0000", "2.0000", "3.0000"), Fixed3("4.0000", "5.0000", "6.0000"),
                  "-2.0E+00 0.0E+00 0.0E+00 0.0E+00"}),
            "2 3\r7 8 9 10 11\r",
            {Fixed3("1.0000", "2.0000", "3.0000"), Fixed3("7.0000", "8.0000", "9.0000"), kEnd3}},
        CorrectCase{"EightDecimalsAreKeptInARecordNotCorrected",
                    Crlf({"1.12345678 2.00004999 7.99996", "5 6 7", "-2 0 0"}),
                    "2 3\r1 2 3\r",
                    {"1.12345678 2.00004999 7.99996", Fixed3("1.0000", "2.0000", "3.0000"), kEnd3}},
        CorrectCase{"WideValuesAreKeptApart",
                    Crlf({"100000000000000 1", "2 3", "-2 0"}),
                    "2 2\r4 100000000000000\r",
                    {"100000000000000 1", Field("4.0000") + " 100000000000000.0000",
                     Field("-2.0000") + Field("0.0000")}},
        CorrectCase{"AcrossLinesTheCorrectedRecordMayHoldAnyValue",
                    Crlf({"1 2 3", "4", "5 6 7", "8.123456", "-2 0 0 0"}),
                    "2 4\r9 9 9 9\r",
                    {Field("1.0000") + Fixed3("2.0000", "3.0000", "4.0000"),
                     Field("9.0000") + Fixed3("9.0000", "9.0000", "9.0000"),
                     Field("-2.0000") + Fixed3("0.0000", "0.0000", "0.0000")}},
        CorrectCase{"RecordsAcrossLinesAreReadByTheTokenRules",
                    Crlf({"1 2 3", "4", "5 6 7", "8", "-2 0 0 0"}),
                    "1 4\r9 9 9 9\r",
                    {Field("9.0000") + Field("9.0000") + Field("9.0000") + Field("9.0000"),
                     Field("5.0000") + Field("6.0000") + Field("7.0000") + Field("8.0000"),
                     Field("-2.0000") + Field("0.0000") + Field("0.0000") + Field("0.0000")}},
        // Records of three values across lines: the second record starts
        // with -2 alone on its line, and is data (5 follows, not 0); the
        // end record -2 0 0 is split over two lines the same way.
        CorrectCase{"RecordStartingWithALoneMinusTwoIsData",
                    Crlf({"1 2", "3", "-2", "5 6", "7 8", "9", "-2", "0 0"}),
                    "1 3\r4 4 4\r",
                    {Fixed3("4.0000", "4.0000", "4.0000"), Fixed3("-2.0000", "5.0000", "6.0000"),
                     Fixed3("7.0000", "8.0000", "9.0000"), kEnd3}},
        CorrectCase{
            "AnEndRecordSplitOverLinesEndsTheFile",
            Crlf({"1 2", "3", "4 5", "6", "-2", "0 0"}),
            "2 3\r7 7 7\r",
            {Fixed3("1.0000", "2.0000", "3.0000"), Fixed3("7.0000", "7.0000", "7.0000"), kEnd3}},
        CorrectCase{"OneValuePerLineEndsAtMinusTwo",
                    Crlf({"5", "6", "-2"}),
                    "2 1\r9\r",
                    {"5", Field("9.0000"), Field("-2.0000")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectionScreen, PromptsAsWritten) {
  DataJobRig rig(kThree, "2 3\r1 1 1\r");
  CorrectOneRecord(rig.console, rig.files);
  // The whole transcript is compared, so a successful correction must end without any closing
  // message or wait for a key. The first answer is typed on the prompt's own line, the new values
  // on the line below theirs.
  EXPECT_EQ(rig.transcript(), " Enter record no. to be corrected and no. of data/line : 2 3\r\n" +
                                  Crlf({"Enter new data set of  3 numbers", "1 1 1"}));
}

// Covers both ways a large value reaches the new file: -12345678900000 in a line copied as it
// stood, and 1e14 written through the layout. The latter must stay separated from the 4 before it,
// or the two would read back as one number.
TEST(CorrectionScreen, TheRewrittenFileReadsBackValueForValue) {
  DataJobRig rig(Crlf({"1 -12345678900000", "2 3", "-2 0"}), "2 2\r4 100000000000000\r");
  CorrectOneRecord(rig.console, rig.files);
  TextFile file(rig.files.presetObservationFileName);
  file.openRead();
  // These are whole numbers below 2 to the power 53, which a double holds exactly, so the test can
  // compare with plain equality. The last entry is the end record.
  const std::vector<std::vector<double>> expected = {{1, -12345678900000}, {4, 1e14}, {-2, 0}};
  for (const auto& record : expected) {
    // Cleared for each record, so that a value left from the previous read cannot pass for one
    // just read.
    RecordValues values{};
    // Each read continues where the last one stopped, so the expected records must stand in file
    // order.
    ReadObservationRecord(file, 2, values);
    EXPECT_EQ(values[0], record[0]);
    EXPECT_EQ(values[1], record[1]);
  }
}

// The farthest end record that is still accepted. With 1000 data records the end record is the
// 1001st, which is 1000 after record 1; the refused case EndRecordTooFarAfter has one data record
// more.
TEST(CorrectionLimit, AnEndRecordOneThousandRecordsAfterIsCopied) {
  const std::string old = ManyRecords(1000, true);
  DataJobRig rig(old, "1 2\r7 7\r");
  CorrectOneRecord(rig.console, rig.files);
  // Record 1 replaced; records 2 to 1000 as they stood; the end record.
  const std::string kept = old.substr(old.find('\n') + 1, old.rfind("-2 0") - old.find('\n') - 1);
  // The kept part starts after the first line feed and stops just before "-2 0", so it still
  // carries the line end of record 1000 and the end record can follow directly.
  EXPECT_EQ(rig.spare(), Crlf({Field("7.0000") + Field("7.0000")}) + kept +
                             Crlf({Field("-2.0000") + Field("0.0000")}));
}

// After the correction every reader still finds the records the user did not
// correct: none of them has turned into the end record.
TEST(CorrectionOfRecordsBeyondTheLayout, TheNextListingShowsEveryRecord) {
  DataJobRig rig(Crlf({"1 0.00001 3", "-2.00104 0.0002 5", "7 8 9.123456", "-2 0 0"}),
                 "1 3\r10 20 30\r");
  CorrectOneRecord(rig.console, rig.files);
  // A second rig starts from the text the correction wrote, so the listing depends on nothing but
  // the file. The keys are the count 3 and one key to end the wait.
  DataJobRig listing(rig.spare(), "3x");
  ListObservationFile(listing.console, listing.files);
  std::vector<std::string> rows = {"    1" + Fixed3("10.0000", "20.0000", "30.0000"),
                                   "    2" + Fixed3("-2.0010", "0.0002", "5.0000"),
                                   "    3" + Fixed3("7.0000", "8.0000", "9.1235")};
  // Filled up with empty rows to the 25 of the screen, so the comparison also requires that
  // nothing is shown below the third record. Row 2 reads -2.0010 because the listing rounds for
  // display; the file still holds -2.00104, which is outside the end test.
  rows.resize(25);
  EXPECT_EQ(listing.rows(), rows);
}

// The values of every line of a file, read here with the standard library.
std::vector<std::vector<double>> ValuesByLine(const std::string& text) {
  // Kept apart from the program's own reader, so an error shared by its reading and writing cannot
  // hide itself. A blank line gives an empty list, which keeps positions in the result equal to
  // line numbers less one.
  std::vector<std::vector<double>> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The carriage return left by getline counts as white space here, and extraction stops at the
    // first text that is not a number.
    std::istringstream fields(line);
    std::vector<double> values;
    double value = 0.0;
    while (fields >> value) values.push_back(value);
    lines.push_back(values);
  }
  return lines;
}

// Every record position of the demo folder's Longley data corrected with its
// own count: the corrected record takes the typed values, every other record
// and the end record keep every value.
TEST(CorrectionOfTheDemoFile, EveryOtherRecordKeepsEveryValue) {
  // Opened in binary so that the line ends reach the rig as they are in the file, on platforms
  // that would translate them too.
  std::ifstream demo(std::string(REGSTEP_SOURCE_DIR) + "/examples/demo/spare.dat",
                     std::ios::binary);
  const std::string spare{std::istreambuf_iterator<char>(demo), {}};
  const std::vector<std::vector<double>> before = ValuesByLine(spare);
  // Must be an assertion that ends the test: a demo file that could not be opened gives no lines,
  // and the indexing by record number below relies on all 17.
  ASSERT_EQ(before.size(), 17u);  // 16 observations and the end record
  // Each value is exact in binary and needs at most two decimals, so writing it with four changes
  // nothing and the values read back compare equal.
  const std::vector<double> typed = {1.5, -2.25, 3, 4, 5, 6, 7};
  for (int r = 1; r <= 16; ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    // A new rig from the original text on every pass, so the corrections do not add up and each
    // result differs from the original in one record.
    DataJobRig rig(spare, std::to_string(r) + " 7\r1.5 -2.25 3 4 5 6 7\r");
    CorrectOneRecord(rig.console, rig.files);
    std::vector<std::vector<double>> expected = before;
    expected[static_cast<size_t>(r - 1)] = typed;
    EXPECT_EQ(ValuesByLine(rig.spare()), expected);
    EXPECT_EQ(rig.dir.list(), kFolderAfter);
  }
}

// --- Refusals: the file is left as it was ------------------------------------

struct RefusedCase {
  const char* name;
  std::string spare;
  // The answer to the first prompt without its Enter, since the same text is also looked for in
  // the transcript.
  std::string counts;
  // The message without its leading blank and without ": nothing changed.", which the test adds
  // for all cases.
  std::string reason;
};

class RefusedCorrection : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCorrection, SaysWhyWaitsForAKeyAndChangesNothing) {
  const RefusedCase& c = GetParam();
  // No new record is scripted: after the counts come just a blank and an x, and both must be used
  // up by the end. A refusal that came later, after the new values were asked for, would fail
  // here.
  DataJobRig rig(c.spare, c.counts + "\r x");
  CorrectOneRecord(rig.console, rig.files);
  EXPECT_EQ(rig.spare(), c.spare);
  EXPECT_EQ(rig.dir.list(), kFolderAfter);
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
  // Comparing the full transcript proves that the prompt for the new data set never appeared.
  EXPECT_EQ(rig.transcript(),
            " Enter record no. to be corrected and no. of data/line : " + c.counts + "\r\n" +
                Crlf({" " + c.reason + ": nothing changed.", " Press any key"}));
}

// Some cases fix which reason wins. A count of 51 on a file of three values a line is refused for
// its range, not for the mismatch. In the mixed file, record 3 does hold two values, yet "3 2" is
// refused because the lines differ. A file without any end record gets the same message as one
// whose end record is too far away, even if it has just two records.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCorrection,
    ::testing::Values(
        RefusedCase{"RecordZero", kThree, "0 3", "Record numbers start at 1"},
        RefusedCase{"RecordNegative", kThree, "-4 3", "Record numbers start at 1"},
        RefusedCase{"TheEndRecordItself", kThree, "4 3",
                    "Record 4 is past the last data record (3)"},
        RefusedCase{"PastTheEnd", kThree, "9 3", "Record 9 is past the last data record (3)"},
        RefusedCase{"EmptyFile", Crlf({"-2 0"}), "1 2",
                    "Record 1 is past the last data record (0)"},
        RefusedCase{"NoEndRecord", Crlf({"1 2 3", "4 5 6"}), "1 3",
                    "No end record within 1000 records after record 1"},
        RefusedCase{"EndRecordTooFarAfter", ManyRecords(1001, true), "1 2",
                    "No end record within 1000 records after record 1"},
        RefusedCase{"FewerThanTheRecordHolds", kSeven, "3 5",
                    "Each line of the file holds 7 values, not 5"},
        RefusedCase{"MoreThanTheRecordHolds", kSeven, "3 8",
                    "Each line of the file holds 7 values, not 8"},
        RefusedCase{"TwiceWhatTheRecordHolds", kSeven, "1 14",
                    "Each line of the file holds 7 values, not 14"},
        RefusedCase{"LinesOfAnotherLength", Crlf({"1 2", "3 4", "5 6", "-2 0"}), "1 4",
                    "Each line of the file holds 2 values, not 4"},
        RefusedCase{"TheEndRecordsExtraValueIsNotCounted",
                    Crlf({"1 2 3", "4 5 6", "-2.0E+00 0.0E+00 0.0E+00 0.0E+00"}), "2 4",
                    "Each line of the file holds 3 values, not 4"},
        RefusedCase{"RecordsAcrossLinesWithAnotherCount",
                    Crlf({"1 2 3", "4", "5 6 7", "8", "-2 0 0 0"}), "2 3",
                    "The file reads as records of 4 values, not 3"},
        // Records across lines are rewritten one a line, in the layout:
        // refused where that would alter a record not corrected.
        RefusedCase{"AcrossLinesARecordWouldReadAsTheEnd",
                    Crlf({"1 2 3", "4", "-2.00104 0.0002 5", "6", "-2 0 0 0"}), "1 4",
                    "Record 2 would read as the end record once rewritten"},
        RefusedCase{"AcrossLinesAValueWouldBeRounded",
                    Crlf({"1 2 3", "4", "5 6 7", "8.123456", "-2 0 0 0"}), "1 4",
                    "Record 2 holds a value that the rewrite would round"},
        RefusedCase{"AcrossLinesTwelveDigitsWouldBeRounded",
                    Crlf({"1 2 3", "123456789012.5", "5 6 7", "8", "-2 0 0 0"}), "2 4",
                    "Record 1 holds a value that the rewrite would round"},
        RefusedCase{"NotesAfterTheValuesWithAnotherCount",
                    Crlf({"1 2 3 first", "4 5 6 second", "-2 0 0"}), "1 4",
                    "Each line of the file holds 3 values, not 4"},
        // Six-value records written three and three: every line holds three,
        // which is what the refusal names.
        RefusedCase{"LinesOfHalfARecord", Crlf({"1 2 3", "4 5 6", "7 8 9", "1 2 3", "-2 0 0"}),
                    "1 6", "Each line of the file holds 3 values, not 6"},
        RefusedCase{"LinesOfOneValue", Crlf({"5", "6", "-2"}), "1 2",
                    "Each line of the file holds 1 value, not 2"},
        RefusedCase{"MixedCountFile", Crlf({"1 2 3", "4 5 6", "7 8", "9 10 11", "-2 0 0"}), "1 3",
                    "The lines of the file differ in their count of values"},
        RefusedCase{"MixedCountFileAtItsShortRecord",
                    Crlf({"1 2 3", "4 5 6", "7 8", "9 10 11", "-2 0 0"}), "3 2",
                    "The lines of the file differ in their count of values"},
        RefusedCase{"NoValues", kThree, "1 0",
                    "The no. of data per line must lie between 1 and 50"},
        RefusedCase{"PastTheRecordBuffer", kThree, "1 51",
                    "The no. of data per line must lie between 1 and 50"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new record that would read as the end record hides every record after
// it: refused once typed, the file left as it was.
TEST(RefusedCorrection, ANewRecordThatReadsAsTheEndRecord) {
  struct Case {
    const char* name;
    std::string spare;
    std::string keys;  // counts, then the new record
  };
  // The end test looks at the first two values, so the 5 in third place does not save a record. It
  // also applies to the values as they would be written: -2.00104 and 0.00049 become -2.0010 and
  // 0.0005, which read as the end. With one value per record, -2 alone is enough.
  const Case cases[] = {
      {"TheEndRecordItself", kThree, "2 3\r-2 0 5\r"},
      {"WithinTheTolerance", kThree, "1 3\r-1.9991 -0.0009 5\r"},
      {"RoundedIntoTheTolerance", kThree, "2 3\r-2.00104 0.00049 5\r"},
      {"OneValuePerLine", Crlf({"5", "6", "-2"}), "1 1\r-2\r"},
  };
  for (const Case& c : cases) {
    DataJobRig rig(c.spare, c.keys + " x");
    CorrectOneRecord(rig.console, rig.files);
    EXPECT_EQ(rig.spare(), c.spare) << c.name;
    EXPECT_EQ(rig.dir.list(), kFolderAfter) << c.name;
    EXPECT_EQ(rig.terminal.keysLeft(), 0u) << c.name;
    const std::string transcript = rig.transcript();
    // Searched for and not compared whole, because the text before the message holds the prompts
    // and typed values, which differ by case. The leading line end makes sure the message starts a
    // line of its own.
    EXPECT_NE(
        transcript.find("\r\n The new record would read as the end record: nothing changed.\r\n"
                        " Press any key\r\n"),
        std::string::npos)
        << c.name << "\n"
        << transcript;
  }
}

// The counterpart of RoundedIntoTheTolerance: -2.00106 is written -2.0011, just past the
// tolerance, where -2.00104 becomes -2.0010 and is refused. The parameterized cases run as
// Cases/Correction, so this plain test does not share a suite with their fixture.
TEST(Correction, ANewRecordJustOutsideTheEndTestIsStored) {
  DataJobRig rig(kThree, "2 3\r-2.00106 0 5\r");
  CorrectOneRecord(rig.console, rig.files);
  EXPECT_EQ(rig.spare(), Crlf({"1 2 3", Fixed3("-2.0011", "0.0000", "5.0000"), "7 8 9", kEnd3}));
}

struct SlipCase {
  const char* name;
  std::string spare;
  std::string keys;
};

class CorrectionSlip : public ::testing::TestWithParam<SlipCase> {};

// Leftover keys are not checked here, because the error may strike before all the typed input has
// been read.
TEST_P(CorrectionSlip, EndsWith106AndKeepsTheOldFile) {
  const SlipCase& c = GetParam();
  DataJobRig rig(c.spare, c.keys);
  try {
    CorrectOneRecord(rig.console, rig.files);
    // Records the failure without leaving the test, so the checks on the file and the folder below
    // still run.
    ADD_FAILURE() << "correction ended without an error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kInvalidNumber);
  }
  EXPECT_EQ(rig.spare(), c.spare);
  EXPECT_EQ(rig.dir.list(), kFolderAfter);
}

// A number with a comma, such as "5,5", is an error where a value of a record is expected, even in
// a record that is not being corrected. The same kind of text after a record's last value is a
// note and is skipped, as "2,5" is in NotesAfterRecordsAcrossLines.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectionSlip,
    ::testing::Values(SlipCase{"WordForACount", kThree, "two 3\r"},
                      SlipCase{"WordInTheNewRecord", kThree, "2 3\r7 eight 9\r"},
                      SlipCase{"MalformedValueInTheFile", Crlf({"1 2 3", "4 5,5 6", "-2 0 0"}),
                               "1 3\r7 8 9\r"},
                      SlipCase{"MalformedValueOnALineOfItsCount",
                               Crlf({"1 2 3", "4 5,5 6 7", "-2 0 0"}), "1 3\r7 8 9\r"},
                      SlipCase{"MalformedValueAfterTheCorrectedRecord",
                               Crlf({"1 2 3", "4 5 6", "7 8,5 9", "-2 0 0"}), "1 3\r7 8 9\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every file operation of a correction made to fail in turn: the correction
// either ends with the run-time error and the old file whole, or, when the
// failed operation does not matter (the close of a file only read), completes;
// no temporary is ever left behind.
TEST(CorrectionFaults, AFailedFileOperationLeavesTheOldFileWhole) {
  // The file as it must read when the correction completes in spite of the fault; otherwise it
  // must still equal kThree.
  const std::string corrected =
      Crlf({"1 2 3", Fixed3("0.5000", "0.5000", "0.5000"), "7 8 9", kEnd3});
  ExpectEveryFileFaultKeepsTheOldFile(kThree, "2 3\r.5 .5 .5\r", corrected, CorrectOneRecord);
}

// --- Listing -----------------------------------------------------------------

struct ListCase {
  const char* name;
  std::string spare;
  std::string keys;  // the count key, then the key that ends the wait
  // The rows from the top of the screen; the test supplies the empty ones below, so an empty list
  // stands for a blank screen.
  std::vector<std::string> rows;
};

class Listing : public ::testing::TestWithParam<ListCase> {};

TEST_P(Listing, ShowsNumberedRecordsThenWaitsForAKey) {
  const ListCase& c = GetParam();
  DataJobRig rig(c.spare, c.keys);
  ListObservationFile(rig.console, rig.files);
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
  // Stops the test before front() is called on an empty list, which would be undefined.
  ASSERT_FALSE(rig.terminal.screens().empty());
  // The prompt is looked for on the first screen recorded, while the rows further down are those
  // of the listing that follows it.
  EXPECT_EQ(rig.terminal.screens().front().rowTextTrimmed(4), "       Enter no. of data per line");
  std::vector<std::string> rows = c.rows;
  rows.resize(25);
  EXPECT_EQ(rig.rows(), rows);
  // Listing must leave the file untouched, also where it has no end record.
  EXPECT_EQ(rig.spare(), c.spare);
}

// The count is a single key without Enter: in "a0 \r3x" the a, 0, blank and Enter are passed over,
// 3 is taken as the count and x ends the wait. With a count of 1, the -2 alone ends the list,
// whatever follows it on the line. The record number takes five columns, and a value too wide for
// its field is set off from it by one blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, Listing,
    ::testing::Values(
        ListCase{"ThreeRecords",
                 kThree,
                 "3x",
                 {"    1" + Fixed3("1.0000", "2.0000", "3.0000"),
                  "    2" + Fixed3("4.0000", "5.0000", "6.0000"),
                  "    3" + Fixed3("7.0000", "8.0000", "9.0000")}},
        ListCase{"FirstRecordIsTheEndRecord", Crlf({"-2.0E+00 0.0E+00 0.0E+00"}), "2x", {}},
        ListCase{"KeysOtherThanOneToNineArePassedOver",
                 kThree,
                 "a0 \r3x",
                 {"    1" + Fixed3("1.0000", "2.0000", "3.0000"),
                  "    2" + Fixed3("4.0000", "5.0000", "6.0000"),
                  "    3" + Fixed3("7.0000", "8.0000", "9.0000")}},
        ListCase{"OneValueStopsAtMinusTwo",
                 Crlf({"1.5", "2.5", "-2.0E+00 0.0E+00 0.0E+00"}),
                 "1x",
                 {"    1" + Field("1.5000"), "    2" + Field("2.5000")}},
        ListCase{"NoEndRecordStopsAtTheEndOfTheFile",
                 Crlf({"1 2 3", "4 5 6", ""}),
                 "3x",
                 {"    1" + Fixed3("1.0000", "2.0000", "3.0000"),
                  "    2" + Fixed3("4.0000", "5.0000", "6.0000")}},
        ListCase{"AWideFirstValueIsKeptApartFromTheNumber",
                 Crlf({"100000000000000 1", "-2 0"}),
                 "2x",
                 {"    1 100000000000000.0000" + Field("1.0000")}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep
