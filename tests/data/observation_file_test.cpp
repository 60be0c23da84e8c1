// Observation records: the reading rule across lines, the end-record test, the
// record limit, and the writers (every written record reads back).
#include "data/observation_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/runtime_error.hpp"
#include "files/text_file.hpp"
#include "numbers/number_text.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::Crlf;
using test::TempDir;
using Records = std::vector<std::vector<double>>;

// Reads records of n values the way every reader does: record numbers 1 up to
// the limit, stopping at the end record.
Records ReadAll(const std::string& path, int n, int limit = kMaxRecords) {
  TextFile file(path);
  file.openRead();
  Records records;
  RecordValues values{};
  for (int record = 1; record <= limit; ++record) {
    ReadObservationRecord(file, n, values);
    if (IsEndRecord(values[0], values[1])) break;
    records.emplace_back(values.begin(), values.begin() + n);
  }
  file.close();
  return records;
}

Records ReadText(const std::string& bytes, int n, int limit = kMaxRecords) {
  TempDir dir;
  dir.write("obs.dat", bytes);
  return ReadAll(dir.file("obs.dat"), n, limit);
}

// --- Reading rule ------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string bytes;
  int n;
  Records expected;
};

class ReadRule : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRule, ReadsTheRecordsBeforeTheEndRecord) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadText(c.bytes, c.n), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRule,
    ::testing::Values(
        // A record of four takes one line and the first value of the next;
        // the rest of that second line is skipped.
        ReadCase{"ThreeALineReadAsFour",
                 Crlf({"1 2 3", "4 5 6", "7 8 9", "10 11 12", "-2 0 0"}),
                 4,
                 {{1, 2, 3, 4}, {7, 8, 9, 10}}},
        ReadCase{"ThreeALineReadAsTwo", Crlf({"1 2 3", "4 5 6", "-2 0 0"}), 2, {{1, 2}, {4, 5}}},
        ReadCase{"BlankLinesTabsAndBlanks",
                 Crlf({"", "  1\t \t2", "", "", "\t3      4  ", "-2 0"}),
                 2,
                 {{1, 2}, {3, 4}}},
        ReadCase{"LineFeedOnlyLines", "1 2 9\n3 4 9\n-2 0\n5 6\n", 2, {{1, 2}, {3, 4}}},
        ReadCase{"KeyboardEntryEndRecord",
                 Crlf({"1.5 -2.5 3", "-2.0E+00 0.0E+00 0.0E+00 0.0E+00"}),
                 3,
                 {{1.5, -2.5, 3}}},
        ReadCase{"FixedFormEndRecord",
                 Crlf({"              1.0000              2.0000",
                       "             -2.0000              0.0000"}),
                 2,
                 {{1, 2}}},
        // Only the first two values count; the missing third and fourth come
        // from the end of the file as 0.
        ReadCase{"EndRecordShortOfValues", Crlf({"1 2 3 4", "-2 0"}), 4, {{1, 2, 3, 4}}},
        // The end record is tested on the whole record: with n = 2 spread
        // over two lines, "-2" and "0" on separate lines still end the file.
        ReadCase{"EndRecordAcrossLines", Crlf({"1", "2", "-2", "0", "7 8"}), 2, {{1, 2}}},
        ReadCase{"NearMissesAreData",
                 Crlf({"2 0", "-2 0.001", "-2.0011 0", "-2 -0.001", "-2.001 0"}),
                 2,
                 {{2, 0}, {-2, 0.001}, {-2.0011, 0}, {-2, -0.001}}},
        ReadCase{"OtherEndValuesIgnored", Crlf({"5 6 7", "-1.9995 0.0009 123"}), 3, {{5, 6, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- End-record test ---------------------------------------------------------

// The strict |v2| < 0.001 is tested at equality (v2 = 0.001 is no end
// record). The inclusive |v1 + 2| <= 0.001 cannot be: for a v1 near -2 the
// sum v1 + 2 is exact and a multiple of 2^-52 (the spacing of the doubles in
// [1, 2]; 2^-51 in [2, 4]), while the double nearest 0.001 needs bits down to
// 2^-60, so no v1 makes |v1 + 2| equal to it and '<=' and '<' give the same
// answer for every double. -2.001 and -1.999 lie just inside, -2.0011 and
// -1.9989 just outside.
TEST(EndRecordTest, TolerancesInclusiveOnTheFirstStrictOnTheSecond) {
  struct Case {
    double v1, v2;
    bool end;
  };
  const Case cases[] = {
      {-2, 0, true},       {-2.001, 0, true},   {-1.999, 0, true},       {-2.0011, 0, false},
      {-1.9989, 0, false}, {2, 0, false},       {-2, 0.0009, true},      {-2, -0.0009, true},
      {-2, 0.001, false},  {-2, -0.001, false}, {-2.0005, 0.0005, true}, {0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEndRecord(c.v1, c.v2), c.end) << c.v1 << " " << c.v2;
}

// --- Past the end of the file and code 26 -------------------------------------

TEST(EndOfInput, ValuesPastTheEndOfTheFileReadAsZero) {
  TempDir dir;
  dir.write("obs.dat", "1 2");  // no line end, no end record
  TextFile file(dir.file("obs.dat"));
  file.openRead();
  RecordValues values{};
  values.fill(9);
  ReadObservationRecord(file, 3, values);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 0);
  ReadObservationRecord(file, 3, values);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(values[2], 0);
}

TEST(EndOfInput, CodeTwentySixEndsTheInput) {
  // Everything after Ctrl-Z reads as 0: the record of zeros is no end
  // record, so the reader goes on to its limit with zeros.
  const Records records = ReadText(Crlf({"1 2",
                                         "\x1a"
                                         "3 4",
                                         "-2 0"}),
                                   2, 5);
  const Records expected{{1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(records, expected);
}

TEST(EndOfInput, AMalformedNumberIsError106) {
  TempDir dir;
  dir.write("obs.dat", Crlf({"1 2,5", "-2 0"}));
  TextFile file(dir.file("obs.dat"));
  file.openRead();
  RecordValues values{};
  try {
    ReadObservationRecord(file, 2, values);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kInvalidNumber);
  }
}

// --- The record limit ------------------------------------------------------------

std::string NumberedRecords(int count, bool endRecord) {
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes += std::to_string(i) + " " + std::to_string(2 * i) + "\r\n";
  if (endRecord) bytes += "-2 0\r\n";
  return bytes;
}

TEST(RecordLimit, AtMostOneThousandRecordsAreRead) {
  struct Case {
    int count;
    bool endRecord;
    size_t read;
  };
  const Case cases[] = {{999, true, 999}, {1000, false, 1000}, {1001, true, 1000}};
  for (const Case& c : cases) {
    const Records records = ReadText(NumberedRecords(c.count, c.endRecord), 2);
    ASSERT_EQ(records.size(), c.read) << c.count;
    // The last record read is the last data record within the limit, never
    // a record of zeros.
    EXPECT_EQ(records.back(), (std::vector<double>{double(c.read), 2.0 * c.read})) << c.count;
  }
}

// --- Writers -------------------------------------------------------------------

std::string WriteRecord(const std::vector<double>& values) {
  TempDir dir;
  TextFile file(dir.file("out.dat"));
  file.openWrite();
  WriteObservationRecord(file, values.data(), static_cast<int>(values.size()));
  file.close();
  return dir.read("out.dat");
}

TEST(WriteRecord, FixedFormOfWidthTwentyWithFourDecimals) {
  EXPECT_EQ(WriteRecord({1.5, -0.25, 123.456789, 0}),
            "              1.5000             -0.2500            123.4568"
            "              0.0000\r\n");
}

TEST(WriteRecord, ABufferKeptBetweenRecordsHoldsNothingOfTheOneBefore) {
  TempDir dir;
  TextFile file(dir.file("out.dat"));
  file.openWrite();
  std::string line = "left over";
  const double first[] = {1.5, -0.25, 123.456789};
  const double second[] = {7};
  WriteObservationRecord(file, first, 3, line);
  WriteObservationRecord(file, second, 1, line);
  WriteObservationRecord(file, second, 0, line);
  file.close();
  EXPECT_EQ(dir.read("out.dat"),
            "              1.5000             -0.2500            123.4568\r\n"
            "              7.0000\r\n"
            "\r\n");
}

TEST(WriteRecord, AValueFillingItsFieldIsKeptApartFromTheOneBefore) {
  struct Case {
    std::vector<double> values;
    std::string line;
  };
  const Case cases[] = {
      // 19 characters: still one leading blank of its own, exact layout.
      {{1, 5e13}, "              1.0000 50000000000000.0000\r\n"},
      // 20 characters, not first: one blank put in front.
      {{1, 1e14, -1e13, 2.5},
       "              1.0000 100000000000000.0000 -10000000000000.0000              2.5000\r\n"},
      // First of its line: written as it is.
      {{1e14, 1}, "100000000000000.0000              1.0000\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteRecord(c.values), c.line);
    // And the line reads back value for value.
    const int n = static_cast<int>(c.values.size());
    const Records back = ReadText(c.line + "-2 0\r\n", n);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], c.values);
  }
}

TEST(WriteRecord, EveryWrittenRecordReadsBackAsShown) {
  // Values of every magnitude up to 10^16, both signs, several a line: each
  // reads back as the value its text shows.
  std::mt19937 random(20240607);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-6, 16);
  TempDir dir;
  std::vector<std::vector<double>> written;
  {
    TextFile file(dir.file("round.dat"));
    file.openWrite();
    for (int r = 0; r < 200; ++r) {
      std::vector<double> values(5);
      for (double& v : values) v = mantissa(random) * std::pow(10.0, exponent(random));
      WriteObservationRecord(file, values.data(), 5);
      written.push_back(values);
    }
    WriteEndRecord(file, 5);
    file.close();
  }
  const Records records = ReadAll(dir.file("round.dat"), 5);
  ASSERT_EQ(records.size(), written.size());
  for (size_t r = 0; r < written.size(); ++r)
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(records[r][i], std::strtod(FormatFixed(written[r][i], 20, 4).c_str(), nullptr))
          << "record " << r + 1 << " value " << i + 1;
}

TEST(WriteEndRecord, KeyboardEntryFormWithAtLeastTwoZeros) {
  struct Case {
    int n;
    std::string line;
  };
  const Case cases[] = {
      {1, "-2.0E+00 0.0E+00 0.0E+00\r\n"},
      {2, "-2.0E+00 0.0E+00 0.0E+00\r\n"},
      {3, "-2.0E+00 0.0E+00 0.0E+00 0.0E+00\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TextFile file(dir.file("end.dat"));
    file.openWrite();
    WriteEndRecord(file, c.n);
    file.close();
    EXPECT_EQ(dir.read("end.dat"), c.line) << c.n;
    EXPECT_TRUE(ReadAll(dir.file("end.dat"), std::max(c.n, 2)).empty()) << c.n;
  }
}

TEST(Reading, LeavesTheFileUnchanged) {
  TempDir dir;
  const std::string bytes = Crlf({"1 2 3", "-2 0 0"});
  dir.write("obs.dat", bytes);
  ReadAll(dir.file("obs.dat"), 3);
  ReadAll(dir.file("obs.dat"), 3);
  EXPECT_EQ(dir.read("obs.dat"), bytes);
}

}  // namespace
}  // namespace regstep
