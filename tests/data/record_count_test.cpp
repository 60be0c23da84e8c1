// Counting the values of an observation file's records from its lines.
#include "data/record_count.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/session.hpp"

namespace regstep {
namespace {

using Kind = FileRecordCount::Kind;

// The three fields after kind are compared whatever the kind, so a case that yields no count must
// expect 0, 0 and false.
struct CountCase {
  const char* name;
  const char* text;
  int typed;  // the count the user gave; 0: none
  Kind kind;
  // The end record is left out of records: "1 2 3", "4 5 6", "-2 0" gives 3 values and 2 records.
  int values, records;
  bool oneRecordALine;
};

// In the AcrossLines text a count of 2 would take 1 2, then 3 4 and stop inside the line "4 5"; a
// count of 3 ends both records at a line end.
const CountCase kCountCases[] = {
    {"OneRecordALine", "1 2 3\r\n4 5 6\r\n-2 0\r\n", 3, Kind::kCounted, 3, 2, true},
    {"AcrossLinesAsTyped", "1 2\r\n3\r\n4 5\r\n6\r\n-2 0\r\n", 3, Kind::kCounted, 3, 2, false},
    // No count given: the smallest that reads two records whole.
    {"AcrossLinesNoneTyped", "1 2\r\n3\r\n4 5\r\n6\r\n-2 0\r\n", 0, Kind::kCounted, 3, 2, false},
    {"AcrossLinesWrongTyped", "1 2\r\n3\r\n4 5\r\n6\r\n-2 0\r\n", 2, Kind::kCounted, 3, 2, false},
    {"MixedCountsNoneTyped", "1 2\r\n3 4 5\r\n-2 0\r\n", 0, Kind::kMixed, 0, 0, false},
    {"NoEndRecord", "1 2 3\r\n4 5 6\r\n", 3, Kind::kNoEnd, 0, 0, false},
};

class RecordCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RecordCount, CountsTheValuesOfTheRecordsAsTheyStand) {
  const CountCase& c = GetParam();
  // Declared before file, so the folder object is destroyed after it.
  test::TempDir dir;
  dir.write("spare.dat", c.text);
  TextFile file(dir.file("spare.dat"));
  const FileRecordCount count = CountFileRecords(file, c.typed, 1000);
  EXPECT_EQ(count.kind, c.kind);
  EXPECT_EQ(count.values, c.values);
  EXPECT_EQ(count.dataRecords, c.records);
  EXPECT_EQ(count.oneRecordALine, c.oneRecordALine);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RecordCount, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep
