// regstep --import and --export in-process: what is written reads back with
// the values the cells hold, every refusal is one line with nothing
// written, a failed file operation leaves the old files, and a table goes
// out again as it came in.
#include "app/data_transfer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/observation_file.hpp"
#include "files/text_file.hpp"
#include "support/file_faults.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::Crlf;
using test::TempDir;

// Runs imports and exports inside the test process on files in a temporary folder and gathers the
// status and both output texts in a Moved. Results are judged by exact file bytes, by the folder's
// listing, which also shows stray files, and by reading the records back through the program's own
// record reader. Refusals are compared word for word. One test makes each file operation fail in
// turn to see what is left on disk. Within a test the folder carries over from call to call, so
// the order of the calls matters there.
struct Moved {
  int status;
  std::string out, err;
};

// The folder stands as the program's folder, and the file names are given relative to it. The
// braced request is filled by position, so exchanging the two bools would still compile; keep them
// in the order of the type.
Moved Import(const TempDir& dir, const std::string& source, const std::string& to = "spare.dat",
             bool dropIncomplete = false, bool force = false) {
  std::ostringstream out, err;
  const int status =
      ImportDelimitedFile(ProgramFolder(dir.path()), {source, to, dropIncomplete, force}, out, err);
  return {status, out.str(), err.str()};
}

// A values count of 0 leaves it to the export to find from the file how many values a record
// holds.
Moved Export(const TempDir& dir, const std::string& data, const std::string& csv, int values = 0,
             bool force = false) {
  std::ostringstream out, err;
  const int status =
      ExportDelimitedFile(ProgramFolder(dir.path()), {data, csv, values, force}, out, err);
  return {status, out.str(), err.str()};
}

// The records of a data file as the data pass reads them, n values each.
std::vector<std::vector<double>> ReadRecords(const TempDir& dir, const std::string& name, int n) {
  // n has to match the file: a record may run over several lines, so a wrong count shifts every
  // later value instead of failing at the line end.
  TextFile file(dir.file(name));
  file.openRead();
  std::vector<std::vector<double>> records;
  RecordValues values{};
  for (int record = 1; record <= kMaxRecords; ++record) {
    ReadObservationRecord(file, n, values);
    // The end record is recognised by its first two values. With one value per record there is no
    // second, so 0.0 takes its place.
    if (IsEndRecord(values[0], n >= 2 ? values[1] : 0.0)) break;
    // The buffer is reused for each record, so its first n values are copied out before the next
    // read.
    records.emplace_back(values.begin(), values.begin() + n);
  }
  return records;
}

// LibreOffice's Text CSV in a comma-decimal locale: BOM, semicolons, CR LF.
const std::string kLibreOffice =
    "\xEF\xBB\xBFGNP;Unemployed;Year\r\n"
    "234,289;235,6;1947\r\n"
    "259,426;232,5;1948\r\n"
    "0,12345678901234567;-1,5E-3;1949\r\n";

TEST(Import, TheReaderTakesEveryValueAsItsCellSays) {
  TempDir dir;
  dir.write("sheet.csv", kLibreOffice);
  const Moved moved = Import(dir, "sheet.csv");
  ASSERT_EQ(moved.status, 0) << moved.err;
  EXPECT_EQ(moved.err, "");
  EXPECT_EQ(moved.out,
            "regstep: wrote 3 records of 3 values to spare.dat\n"
            "regstep: wrote their names to spare.names\n");
  // Numbers pass through as text, with only the decimal comma changed to a point. That is why
  // 0.12345678901234567 keeps its 17 digits and -1,5E-3 keeps its exponent form.
  EXPECT_EQ(dir.read("spare.dat"),
            Crlf({"234.289 235.6 1947", "259.426 232.5 1948", "0.12345678901234567 -1.5E-3 1949",
                  "-2.0E+00 0.0E+00 0.0E+00 0.0E+00"}));
  const std::vector<std::vector<double>> expected = {
      {234.289, 235.6, 1947.0}, {259.426, 232.5, 1948.0}, {0.12345678901234567, -0.0015, 1949.0}};
  // The doubles are compared exactly, so the record reader must round each text to the same double
  // as the compiler does.
  EXPECT_EQ(ReadRecords(dir, "spare.dat", 3), expected);
  EXPECT_EQ(dir.read("spare.names"), Crlf({"GNP", "Unemployed", "Year"}));
}

// A cell's text of a random form: digits before and after a point (up to
// 17 in all), a sign, an exponent within what the reader takes.
std::string RandomCell(std::mt19937& random) {
  std::uniform_int_distribution<int> digit(0, 9), count(0, 9), form(0, 5), exponent(-60, 60);
  // The form is drawn again for the plus sign, so about one cell in six gets a minus, 5 in 36 a
  // plus and the rest no sign.
  std::string text = form(random) == 0 ? "-" : form(random) == 1 ? "+" : "";
  const int before = count(random), after = count(random);
  for (int i = 0; i < before; ++i) text += static_cast<char>('0' + digit(random));
  // A cell must hold at least one digit. With none drawn on either side it becomes a point and one
  // digit, such as ".7"; with digits before and none after, it has no point at all.
  if (after > 0 || before == 0) text += '.';
  for (int i = 0; i < std::max(after, before == 0 ? 1 : 0); ++i)
    text += static_cast<char>('0' + digit(random));
  if (form(random) < 2) text += (form(random) < 3 ? "e" : "E") + std::to_string(exponent(random));
  return text;
}

TEST(Import, RandomCellsReadBackAsTheirTextsSay) {
  // The fixed seed makes a failure repeatable with the same standard library. One generator serves
  // all three delimiters, so each gets cells of its own.
  std::mt19937 random(20270102);
  for (const char delimiter : {',', ';', '\t'}) {
    TempDir dir;
    std::vector<std::string> cells;
    // The letters make the first row a header. The delimiter is wrapped in a string because adding
    // a char to the literal "a" would move a pointer instead of joining text.
    std::string text = "a" + std::string(1, delimiter) + "b" + delimiter + "c\r\n";
    for (int r = 0; r < 100; ++r) {
      for (int c = 0; c < 3; ++c) {
        std::string cell = RandomCell(random);
        // The end record's start is no observation.
        if (c == 0 && std::abs(std::strtod(cell.c_str(), nullptr) + 2) <= 0.001) cell = "1";
        // Stored before the point is changed to a comma, since strtod below reads this text and
        // expects a point in the default locale.
        cells.push_back(cell);
        if (delimiter == ';')
          for (char& ch : cell)
            if (ch == '.') ch = ',';
        text += (c > 0 ? std::string(1, delimiter) : "") + cell;
      }
      // Rows end in a bare LF while the header ended in CR LF, so the import meets both line ends
      // in one file.
      text += "\n";
    }
    dir.write("random.csv", text);
    const Moved moved = Import(dir, "random.csv");
    ASSERT_EQ(moved.status, 0) << moved.err;
    const auto records = ReadRecords(dir, "spare.dat", 3);
    // Must stop the test here, because the loop below indexes the records by cell number.
    ASSERT_EQ(records.size(), 100u);
    // The cells lie row by row, three to a record: cell 7 is value 1 of record 2, both counted
    // from 0.
    for (std::size_t i = 0; i < cells.size(); ++i)
      EXPECT_EQ(records[i / 3][i % 3], std::strtod(cells[i].c_str(), nullptr)) << cells[i];
  }
}

TEST(Import, RowLabelsAndDroppedRowsAreSaidInOneLineEach) {
  TempDir dir;
  // R's write.csv of a frame with NA in it.
  dir.write("r.csv", "\"\",\"y\",\"x\"\n\"a\",1,2\n\"b\",NA,3\n\"c\",4,5\n\"d\",6,NA\n\"e\",7,8\n");
  const Moved moved = Import(dir, "r.csv", "r.dat", true);
  ASSERT_EQ(moved.status, 0) << moved.err;
  // Row numbers count the header as row 1, so the rows labelled b and d are 3 and 5. The notices
  // about what was left out come before the lines on what was written.
  EXPECT_EQ(moved.out,
            "regstep: the first column has no name in the header: row labels, left out\n"
            "regstep: left out for a missing value: 2 rows, 3, 5\n"
            "regstep: wrote 3 records of 2 values to r.dat\n"
            "regstep: wrote their names to r.names\n");
  EXPECT_EQ(ReadRecords(dir, "r.dat", 2),
            (std::vector<std::vector<double>>{{1, 2}, {4, 5}, {7, 8}}));
  EXPECT_EQ(dir.read("r.names"), Crlf({"y", "x"}));
}

TEST(Import, ManyDroppedRowsAreListedWithinTheLine) {
  TempDir dir;
  std::string text = "a,b\n";
  // These become rows 2 to 201, far too many to list on one line.
  for (int i = 0; i < 200; ++i) text += "NA,1\n";
  text += "1,2\n";
  dir.write("gaps.csv", text);
  const Moved moved = Import(dir, "gaps.csv", "spare.dat", true);
  ASSERT_EQ(moved.status, 0) << moved.err;
  const std::string first = moved.out.substr(0, moved.out.find('\n'));
  EXPECT_LE(first.size(), 79u) << first;
  // The total must be right even though the list behind it is cut short.
  EXPECT_EQ(first.rfind("regstep: left out for a missing value: 200 rows, 2, 3, 4,", 0), 0u);
  // The ending is five characters long: a comma, a blank and three dots.
  EXPECT_EQ(first.substr(first.size() - 5), ", ...");
}

struct RefusalCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits
  // only.
  const char* name;
  std::string source;   // sheet.csv's text
  std::string to;       // --to
  std::string spare;    // spare.dat before, "" for none
  std::string refusal;  // the line on err
};

// Holds no state; it exists so that each row of kRefusals runs as a test of its own in a new
// folder.
class ImportRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImportRefusal, IsOneLineAndWritesNothing) {
  const RefusalCase& c = GetParam();
  TempDir dir;
  dir.write("sheet.csv", c.source);
  // An old names file is present in every case, to show that a refusal neither removes nor
  // rewrites it.
  dir.write("spare.names", "old names\r\n");
  if (!c.spare.empty()) dir.write("spare.dat", c.spare);
  // Comparing the listings catches any new file, including a temporary one left behind.
  const std::vector<std::string> before = dir.list();
  const Moved moved = Import(dir, "sheet.csv", c.to);
  EXPECT_EQ(moved.status, kTransferRefusedStatus);
  EXPECT_EQ(moved.err, c.refusal + "\n");
  EXPECT_LE(c.refusal.size(), 79u);
  EXPECT_EQ(moved.out, "");
  EXPECT_EQ(dir.list(), before);
  EXPECT_EQ(dir.read("spare.names"), "old names\r\n");
  if (!c.spare.empty()) {
    EXPECT_EQ(dir.read("spare.dat"), c.spare);
  }
}

// The texts lack the final newline, which the test adds. A spare.dat that cannot be read as
// records, such as "notes", is protected like one that holds them, so a wrong --to does not
// destroy some other file.
const RefusalCase kRefusals[] = {
    {"NotANumber", "GNP,U\n1,2\n1,n/a\n", "spare.dat", "",
     "regstep: row 3, column 2 (U): \"n/a\" is not a number"},
    {"Missing", "GNP,U\n1,2\n1,NA\n", "spare.dat", "",
     "regstep: row 3, column 2 (U): \"NA\" is missing; see --drop-incomplete"},
    {"OtherCellCount", "a,b\n1,2\n1,2,3\n", "spare.dat", "",
     "regstep: row 3 has 3 cells, row 1 has 2"},
    {"DataFileHoldsRecords", "a,b\n1,2\n", "spare.dat", Crlf({"5 6", "-2 0"}),
     "regstep: spare.dat holds records; --force replaces it"},
    {"DataFileIsNoDataFile", "a,b\n1,2\n", "spare.dat", "notes\r\n",
     "regstep: spare.dat holds records; --force replaces it"},
    {"ToTheSourceItself", "a,b\n1,2\n", "sheet.csv", "",
     "regstep: --to names the file being imported"},
    {"ToANamesFile", "a,b\n1,2\n", "spare.names", "",
     "regstep: a data file named .names would be its own names file"},
};

std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info) {
  return info.param.name;
}

// The tests are listed as Import/ImportRefusal.IsOneLineAndWritesNothing/Missing and so on, which
// lets a filter pick a single case.
INSTANTIATE_TEST_SUITE_P(Import, ImportRefusal, ::testing::ValuesIn(kRefusals), RefusalName);

TEST(Import, AMissingSourceIsRefused) {
  TempDir dir;
  const Moved moved = Import(dir, "nowhere.csv");
  EXPECT_EQ(moved.status, kTransferRefusedStatus);
  EXPECT_EQ(moved.err, "regstep: nowhere.csv: no such file\n");
  // An empty listing shows that no output file is created before the source has been found.
  EXPECT_TRUE(dir.list().empty());
}

TEST(Import, ReplacesADataFileOfNoRecordOrWhenForced) {
  TempDir dir;
  dir.write("sheet.csv", "a,b\n1,2\n");
  // The end record alone, as --init and an entry of no record write it.
  dir.write("spare.dat", Crlf({"-2.0E+00 0.0E+00 0.0E+00"}));
  // An end record without observations counts as empty, so no force is needed.
  EXPECT_EQ(Import(dir, "sheet.csv").status, 0);
  EXPECT_EQ(dir.read("spare.dat"), Crlf({"1 2", "-2.0E+00 0.0E+00 0.0E+00"}));

  dir.write("sheet.csv", "a,b\n3,4\n");
  // The import just before left a record in spare.dat, so the same call is now refused until it is
  // forced.
  EXPECT_EQ(Import(dir, "sheet.csv").status, kTransferRefusedStatus);
  const Moved forced = Import(dir, "sheet.csv", "spare.dat", false, true);
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(dir.read("spare.dat"), Crlf({"3 4", "-2.0E+00 0.0E+00 0.0E+00"}));

  // A file of no bytes has not even an end record, and it too may be replaced without force.
  dir.write("empty.dat", "");
  EXPECT_EQ(Import(dir, "sheet.csv", "empty.dat").status, 0);
}

TEST(Import, ATableWithoutAHeaderTakesTheOldNamesAway) {
  TempDir dir;
  dir.write("sheet.csv", "1,2\n3,4\n");
  dir.write("spare.names", "GNP\r\nUnemployed\r\n");
  const Moved moved = Import(dir, "sheet.csv");
  ASSERT_EQ(moved.status, 0) << moved.err;
  // A first row of numbers is data, hence two records, and the line about names is absent.
  EXPECT_EQ(moved.out, "regstep: wrote 2 records of 2 values to spare.dat\n");
  // The old spare.names must go, or its names would be put on the columns of a different table.
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"sheet.csv", "spare.dat"}));
}

TEST(Import, AFailedFileOperationLeavesTheOldFilesOrTheNewDataAlone) {
  const std::string oldData = Crlf({"5 6", "-2 0"});
  const std::string oldNames = Crlf({"old1", "old2"});
  bool sawFailure = false;
  // Each round starts from the same files and fails one operation later. The loop has no upper
  // bound: it ends at the first round whose import finishes before reaching operation failAt.
  for (long failAt = 1;; ++failAt) {
    TempDir dir;
    dir.write("sheet.csv", "a,b\n1,2\n");
    dir.write("spare.dat", oldData);
    dir.write("spare.names", oldNames);
    Moved moved{};
    bool fired = false;
    {
      // The inner braces end the life of faults before the files are read back for checking, so
      // fired() has to be asked inside them and moved declared outside.
      FileFaults faults(failAt, kDiskWriteError);
      moved = Import(dir, "sheet.csv", "spare.dat", false, true);
      fired = faults.fired();
    }
    // The close of a file that was only read may fail unnoticed: nothing
    // was lost.
    if (!fired || moved.status == 0) {
      EXPECT_EQ(moved.status, 0) << moved.err;
      EXPECT_EQ(dir.read("spare.names"), Crlf({"a", "b"}));
      // Nothing fired, so every operation has had its turn. A fault that fired without doing harm
      // only moves on to the next round.
      if (!fired) break;
      continue;
    }
    sawFailure = true;
    EXPECT_NE(moved.status, 0) << "operation " << failAt;
    EXPECT_EQ(moved.err.rfind("Runtime error ", 0), 0u) << moved.err;
    // The only newline is the last character, so the message is a single line.
    EXPECT_EQ(moved.err.find('\n'), moved.err.size() - 1) << moved.err;
    // Old data with its old names, or the new data with no names at all:
    // never names of one table on the values of another.
    if (dir.read("spare.dat") == oldData) {
      EXPECT_EQ(dir.read("spare.names"), oldNames) << "operation " << failAt;
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"sheet.csv", "spare.dat", "spare.names"}))
          << "operation " << failAt;
    } else {
      // Here the new data were in place when the failure came. The listing shows that the old
      // names are gone and that no half-written file remains.
      EXPECT_EQ(dir.read("spare.dat"), Crlf({"1 2", "-2.0E+00 0.0E+00 0.0E+00"}));
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"sheet.csv", "spare.dat"}))
          << "operation " << failAt;
    }
  }
  // Without this the test could pass while checking nothing: if no fault ever fired, the first
  // round would leave the loop at once.
  EXPECT_TRUE(sawFailure);
}

TEST(Export, ATableGoesOutAsItCameIn) {
  TempDir dir;
  dir.write("sheet.csv",
            "\"\",\"GNP, real\",\"Unemployed\"\n\"1\",234.289,235.6\n\"2\",-0.5E-7,232.5\n");
  ASSERT_EQ(Import(dir, "sheet.csv").status, 0);
  const Moved moved = Export(dir, "spare.dat", "back.csv");
  ASSERT_EQ(moved.status, 0) << moved.err;
  EXPECT_EQ(moved.out, "regstep: wrote 2 records of 2 values to back.csv\n");
  // The unnamed column of row labels does not come back. Only the name that contains a comma is
  // quoted, and -0.5E-7 returns in the form it had.
  EXPECT_EQ(dir.read("back.csv"),
            Crlf({"\"GNP, real\",Unemployed", "234.289,235.6", "-0.5E-7,232.5"}));
  // And in again: the same records and names.
  const std::string data = dir.read("spare.dat");
  // Imported under another name so that the two data files and the two names files can be compared
  // byte for byte.
  ASSERT_EQ(Import(dir, "back.csv", "again.dat").status, 0);
  EXPECT_EQ(dir.read("again.dat"), data);
  EXPECT_EQ(dir.read("again.names"), dir.read("spare.names"));
}

TEST(Export, TheProgramsOwnLayoutGivesItsCountAndTheNamesDefault) {
  TempDir dir;
  // As keyboard entry writes a file: fixed 20.4, the end record one longer.
  const double r1[] = {1.5, -2.25, 3.0};
  const double r2[] = {4.0, 5.0, 6.125};
  TextFile file(dir.file("spare.dat"));
  file.openWrite();
  WriteObservationRecord(file, r1, 3);
  WriteObservationRecord(file, r2, 3);
  WriteEndRecord(file, 3);
  // Closed before the export opens the same file, so that everything written is there to be read.
  file.close();
  const Moved moved = Export(dir, "spare.dat", "out.csv");
  ASSERT_EQ(moved.status, 0) << moved.err;
  // Three values are found although the end record holds four. The padding blanks are dropped but
  // the four decimals stay, and the columns are named X1 to X3 for want of a names file.
  EXPECT_EQ(dir.read("out.csv"),
            Crlf({"X1,X2,X3", "1.5000,-2.2500,3.0000", "4.0000,5.0000,6.1250"}));
}

TEST(Export, RecordsAcrossLinesNeedTheirCount) {
  TempDir dir;
  // The lines hold two values and one in turn, so no single line shows the length of a record.
  // With a count of 3 they join as 1 2 3 and 4 5 6.
  dir.write("spare.dat", Crlf({"1 2", "3", "4 5", "6", "-2 0 0"}));
  dir.write("spare.names", Crlf({"a", "", "c", "d"}));
  const Moved refused = Export(dir, "spare.dat", "out.csv");
  EXPECT_EQ(refused.status, kTransferRefusedStatus);
  EXPECT_EQ(refused.err,
            "regstep: the values a record holds are not plain from the file; give --values N\n");
  EXPECT_FALSE(dir.exists("out.csv"));

  const Moved moved = Export(dir, "spare.dat", "out.csv", 3);
  ASSERT_EQ(moved.status, 0) << moved.err;
  EXPECT_EQ(moved.out,
            "regstep: spare.names names 4 values; the records hold 3\n"
            "regstep: wrote 2 records of 3 values to out.csv\n");
  // The blank second name is filled in as X2, and the fourth name has no column and is dropped,
  // which the notice on out announces.
  EXPECT_EQ(dir.read("out.csv"), Crlf({"a,X2,c", "1,2,3", "4,5,6"}));
}

TEST(Export, RefusesWithoutWritingAnything) {
  TempDir dir;
  dir.write("spare.dat", Crlf({"1 2", "-2 0"}));
  dir.write("bad.dat", Crlf({"1 2", "3 x4", "-2 0"}));
  dir.write("short.dat", Crlf({"1 2", "3"}));
  dir.write("out.csv", "mine\r\n");
  struct Case {
    std::string data, csv;
    int values;
    std::string err;
  };
  // The second row's target also exists, yet the message names the worse mistake, so that check
  // comes before the one for an existing file. In short.dat the second record has one value of
  // two, and the fault is placed at the value that is absent.
  const Case cases[] = {
      {"spare.dat", "out.csv", 0, "regstep: out.csv exists; --force replaces it"},
      {"spare.dat", "spare.dat", 0, "regstep: the CSV file named is the data file"},
      {"none.dat", "new.csv", 0, "regstep: none.dat: no such file"},
      {"bad.dat", "new.csv", 2, "regstep: bad.dat record 2, value 2: \"x4\" is not a number"},
      {"short.dat", "new.csv", 2,
       "regstep: short.dat record 2, value 2: the file ends inside the "
       "record"},
  };
  // One listing serves all rows, since none of them may change the folder.
  const std::vector<std::string> before = dir.list();
  for (const Case& c : cases) {
    const Moved moved = Export(dir, c.data, c.csv, c.values);
    EXPECT_EQ(moved.status, kTransferRefusedStatus) << c.err;
    EXPECT_EQ(moved.err, c.err + "\n");
    EXPECT_EQ(dir.list(), before) << c.err;
  }
  EXPECT_EQ(dir.read("out.csv"), "mine\r\n");
  // The same call as the first row with force added, which shows that only the existing file stood
  // in its way.
  EXPECT_EQ(Export(dir, "spare.dat", "out.csv", 0, true).status, 0);
  EXPECT_EQ(dir.read("out.csv"), Crlf({"X1,X2", "1,2"}));
}

}  // namespace
}  // namespace regstep
