// Reading delimited tables as R, pandas, LibreOffice and plain tab files
// write them: names, row labels, value texts kept whole, and the one-line
// refusal of every table that cannot become an observation file.
#include "data/delimited_import.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/control_cards.hpp"

namespace regstep {
namespace {

using Texts = std::vector<std::string>;
using Records = std::vector<Texts>;

// A table that must be accepted, with what the reader should return for it. Empty `names` means
// the text has no header row, and `rowLabels` stays false unless the first column is expected to
// be left out as row labels.
struct TableCase {
  const char* name;
  std::string text;
  Texts names;
  Records records;
  bool rowLabels = false;
};

class ReadsTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ReadsTable, NamesAndValueTexts) {
  const TableCase& c = GetParam();
  // With false, a missing value would refuse the table, so an accepted one can have no dropped
  // rows.
  const DelimitedImport read = ReadDelimitedTable(c.text, false);
  ASSERT_EQ(read.refusal, std::nullopt);
  EXPECT_EQ(read.table.names, c.names);
  // The cells are compared as text, not as numbers: a value of 20 decimals, more than a double
  // holds, must come back digit for digit.
  EXPECT_EQ(read.table.records, c.records);
  EXPECT_EQ(read.table.rowLabelsLeftOut, c.rowLabels);
  // Blank rows do not count as dropped: in BlankRowsPassedOver the empty lines and the row "," of
  // two empty cells vanish without being listed here.
  EXPECT_TRUE(read.table.droppedRows.empty());
}

// The separator decides what a comma means. Between semicolons "259,426;-1,5e-3" is two cells,
// stored with points as "259.426" and "-1.5e-3"; in a comma table "1,5" is the two values 1 and 5.
const TableCase kTables[] = {
    // write.csv(df): quoted header with an empty first cell, quoted row names.
    {"RWriteCsv",
     "\"\",\"GNP\",\"Unemployed\"\n\"1947\",234.289,235.6\n\"1948\",259.426,232.5\n",
     {"GNP", "Unemployed"},
     {{"234.289", "235.6"}, {"259.426", "232.5"}},
     true},
    // df.to_csv(): the index column, its header cell empty and unquoted.
    {"PandasIndex",
     ",GNP,Unemployed\n0,234.289,235.6\n1,259.426,232.5\n",
     {"GNP", "Unemployed"},
     {{"234.289", "235.6"}, {"259.426", "232.5"}},
     true},
    // LibreOffice's "Text CSV" in a comma-decimal locale.
    {"LibreOfficeSemicolon",
     "\xEF\xBB\xBFGNP;Unemployed\r\n234,289;235,6\r\n259,426;-1,5e-3\r\n",
     {"GNP", "Unemployed"},
     {{"234.289", "235.6"}, {"259.426", "-1.5e-3"}}},
    {"Tabs", "GNP\tUnemployed\n234.289\t235.6\n", {"GNP", "Unemployed"}, {{"234.289", "235.6"}}},
    {"NoHeader", "1,2\r\n3,4\r\n", {}, {{"1", "2"}, {"3", "4"}}},
    {"LoneCrNoLastLineEnd", "a,b\r1,2\r3,4", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
    {"OwnDigitsKept",
     "x,y\n0.12345678901234567890,+.5\n1E+05,-00012.\n",
     {"x", "y"},
     {{"0.12345678901234567890", "+.5"}, {"1E+05", "-00012."}}},
    {"QuotedNamesAndValues",
     "\"GNP, real\",\"say \"\"x\"\"\",\"two\nlines\"\n\"1.5\", 2 ,\" 3\"\n",
     {"GNP, real", "say \"x\"", "two\nlines"},
     {{"1.5", "2", "3"}}},
    {"BlankRowsPassedOver", "a,b\n\n1,2\n,\n3,4\n\n\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
    {"BlanksAroundCells", " a , b \n 1 ,\t2\n", {"a", "b"}, {{"1", "2"}}},
    {"EmptyNameIsNamedByPosition", "a,,c\n1,2,3\n", {"a", "X2", "c"}, {{"1", "2", "3"}}},
    {"CommaIsNoDecimalPointForCommas", "a,b\n1,5\n", {"a", "b"}, {{"1", "5"}}},
    {"BlankLinesBeforeTheHeader", "\r\n\r\na;b\r\n1,5;2\r\n", {"a", "b"}, {{"1.5", "2"}}},
    {"OneColumn", "y\n-3\n0\n", {"y"}, {{"-3"}, {"0"}}},
};

// GoogleTest needs these names to be unique within the suite and made of letters, digits and
// underscores, so a new case must keep to that.
std::string TableName(const ::testing::TestParamInfo<TableCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Tools, ReadsTable, ::testing::ValuesIn(kTables), TableName);

// A table that must be refused. `refusal` is the whole message, compared character for character,
// so any rewording in the reader has to be repeated here.
struct RefusalCase {
  const char* name;
  std::string text;
  bool dropIncomplete;
  std::string refusal;
};

class RefusesTable : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusesTable, WithOneLine) {
  const RefusalCase& c = GetParam();
  const DelimitedImport read = ReadDelimitedTable(c.text, c.dropIncomplete);
  // Must be an ASSERT, because the next lines dereference the optional.
  ASSERT_TRUE(read.refusal);
  EXPECT_EQ(*read.refusal, c.refusal);
  // The longest message below, LongNameAndCellCut, has 69 characters, and only because both the
  // column name and the cell are cut.
  EXPECT_LE(read.refusal->size(), 70u);
  // A refusal hands over no part of the table, even when good rows came before the bad one, as in
  // OtherCellCount.
  EXPECT_TRUE(read.table.records.empty());
}

// One comma-separated line of numbered cells: Columns(3, "v") gives "v1,v2,v3", a header, and
// Columns(3, "") gives "1,2,3", a row of values.
std::string Columns(int n, const std::string& cell) {
  std::string row;
  for (int i = 1; i <= n; ++i) row += (i > 1 ? "," : "") + cell + std::to_string(i);
  return row + "\n";
}

// The header comes on top of the n rows, so Rows(1001) is 1002 lines of text but 1001 rows of
// values.
std::string Rows(int n) {
  std::string rows = "a,b\n";
  for (int i = 0; i < n; ++i) rows += "1,2\n";
  return rows;
}

// Row numbers include the header and column numbers include a label column, so in
// LabelColumnCounts the first value stands in row 2, column 2. A quoted cell is cut after 20
// characters. ReadsAsZero is 1e-401, below the smallest double, while 1e64 would fit a double and
// is refused all the same. TooManyValues is a header alone, yet the column count is reported
// rather than the lack of rows.
const RefusalCase kRefusals[] = {
    {"NotANumber", "GNP,U\n1,abc\n", false, "row 2, column 2 (U): \"abc\" is not a number"},
    {"LabelColumnCounts", "\"\",\"GNP\"\n\"1\",1x\n", false,
     "row 2, column 2 (GNP): \"1x\" is not a number"},
    {"NoHeaderNoName", "1,2\n3,4x\n", false, "row 2, column 2: \"4x\" is not a number"},
    {"Na", "GNP,U\n1,NA\n", false, "row 2, column 2 (U): \"NA\" is missing; see --drop-incomplete"},
    {"NaNInHeaderRow", "1,NaN\n3,4\n", false,
     "row 1, column 2: \"NaN\" is missing; see --drop-incomplete"},
    {"Dot", "GNP,U\n.,1\n", false,
     "row 2, column 1 (GNP): \".\" is missing; see --drop-incomplete"},
    {"EmptyCell", "GNP,U\n1,\n", false,
     "row 2, column 2 (U): an empty cell; see --drop-incomplete"},
    {"OtherCellCount", "a,b\n1,2\n3\n", false, "row 3 has 1 cell, row 1 has 2"},
    {"TooLarge", "a\n1e64\n", false, "row 2, column 1 (a): \"1e64\" is out of range"},
    {"TooSmall", "a\n1e-400\n", false, "row 2, column 1 (a): \"1e-400\" is out of range"},
    {"ReadsAsZero", "a\n0." + std::string(400, '0') + "1\n", false,
     "row 2, column 1 (a): \"0.000000000000000000...\" is out of range"},
    {"Infinity", "a\ninf\n", true, "row 2, column 1 (a): \"inf\" is not a number"},
    {"EndRecord", "a,b\n1,2\n-2,0.0005\n", false,
     "row 3 reads as the end record (-2, 0), which ends a data file"},
    {"EndRecordOfOneValue", "y\n1\n-2.0001\n", false,
     "row 3 reads as the end record (-2, 0), which ends a data file"},
    {"QuoteLeftOpen", "a,b\n\"1,2\n3,4\n", false, "row 2: a quoted cell is not closed"},
    {"TooManyValues", Columns(51, "v"), false, "51 columns of values; a record holds at most 50"},
    {"TooManyRows", Rows(1001), false, "1001 rows of values; a data file holds at most 1000"},
    {"HeaderAlone", "a,b\r\n", false, "no rows of values"},
    {"EmptyFile", "", false, "no rows of values"},
    {"OnlyMissingRows", "a\nNA\n\"\"\n", true, "every row of values has a missing value"},
    {"NotANumberWhenDropping", "a,b\nNA,1\nx,2\n", true,
     "row 3, column 1 (a): \"x\" is not a number"},
    {"DecimalCommaWithTabs", "a\tb\n1,5\t2\n", false,
     "row 2, column 1 (a): \"1,5\" is not a number"},
    {"ThousandsSeparator", "a;b\n1.234,5;2\n", false,
     "row 2, column 1 (a): \"1.234,5\" is not a number"},
    {"LongNameAndCellCut",
     "Gross national product in millions of dollars,b\n1234567890123456789012345x,2\n", false,
     "row 2, column 1 (Gross...): \"12345678901234567890...\" is not a number"},
    {"ControlCharactersShown", "a\n\x1b[2J\n", false,
     "row 2, column 1 (a): \"?[2J\" is not a number"},
};

std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Tables, RefusesTable, ::testing::ValuesIn(kRefusals), RefusalName);

// Rows 2, 4, 5 and 6 each miss a value, as NA, a dot, an empty cell and nan; rows 3 and 7 stay.
// The numbers count the header as row 1.
TEST(DelimitedImport, DropIncompleteLeavesOutAndNamesTheRows) {
  const DelimitedImport read =
      ReadDelimitedTable("a;b\r\n1;NA\r\n2;3,5\r\n.;4\r\n5;\r\nnan;nan\r\n6;7\r\n", true);
  ASSERT_EQ(read.refusal, std::nullopt);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(read.table.records, (Records{{"2", "3.5"}, {"6", "7"}}));
  EXPECT_EQ(read.table.droppedRows, (std::vector<long>{2, 4, 5, 6}));
}

// The bad cell is on the fifth line of text but in row 4: the header is row 1, "1,2" row 2 and the
// blank line row 3, which counts although it is passed over.
TEST(DelimitedImport, RowsAreCountedAsTheSpreadsheetShowsThemWithQuotedLineEnds) {
  // The header's second cell spans two lines of text but is one row.
  const DelimitedImport read = ReadDelimitedTable("a,\"b\r\nc\"\r\n1,2\r\n\r\n3,x\r\n", false);
  ASSERT_TRUE(read.refusal);
  // The CR and the LF inside the quoted name each show as one question mark, which keeps the
  // message on one line.
  EXPECT_EQ(*read.refusal, "row 4, column 2 (b??c): \"x\" is not a number");
}

// The largest table accepted, just inside the refusals of 51 columns and 1001 rows above.
TEST(DelimitedImport, FiftyValuesAndAThousandRowsAreTaken) {
  std::string text = Columns(kMaxValues, "v");
  // The empty prefix makes each row the plain numbers 1 to 50, hence the last cell "50" checked
  // below.
  for (int r = 0; r < kMaxRecords; ++r) text += Columns(kMaxValues, "");
  const DelimitedImport read = ReadDelimitedTable(text, false);
  // Stops here on a refusal, since back() on an empty vector is undefined.
  ASSERT_EQ(read.refusal, std::nullopt);
  EXPECT_EQ(read.table.records.size(), static_cast<std::size_t>(kMaxRecords));
  EXPECT_EQ(read.table.names.size(), static_cast<std::size_t>(kMaxValues));
  EXPECT_EQ(read.table.names.back(), "v50");
  EXPECT_EQ(read.table.records.back().back(), "50");
}

}  // namespace
}  // namespace regstep
