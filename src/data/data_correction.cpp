// Data correction: the listing of the preset observation file, and the
// replacement of one of its records through the work file.
//
// A correction checks the file before anything is written (the record number
// names a data record, every data record holds the count typed, an end record
// follows within the copy limit, the new record is no end record), copies the
// corrected file to work.fil, and then writes the new observation file
// beside the old one, renaming it over the old one only when it is complete:
// a failure at any point leaves the old file whole.
//
// The records the user did not correct keep every value. In a file of one
// record a line (the program's own layout) their lines are copied as they
// stand; only the new record and the end record are written in the layout.
// A file whose records run across lines is rewritten one record a line, and
// is refused when that rewrite would round a value or make a data record
// read as the end record.
#include "data/data_correction.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/refusal.hpp"
#include "data/observation_file.hpp"
#include "data/record_count.hpp"
#include "files/held_text.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

constexpr int kListWidth = 5;          // record number column of the listing
constexpr int kFieldWidth = 20;        // fixed form of width 20 ...
constexpr int kMaxCopiedAfter = 1000;  // records copied after the corrected one

// A record of one value can be corrected too.
constexpr int kMinCorrectedValues = 1;

// The end test on a record of n values. A one-value record has no second
// value: it is taken as 0, so a record whose value is -2 ends the file (the
// same rule as the data pass).
bool IsEnd(const RecordValues& values, int n) {
  return IsEndRecord(values[0], n >= 2 ? values[1] : 0.0);
}

// A refusal: one line saying why, the file untouched, back after a key.
void Refuse(Console& console, const std::string& reason) {
  console.writeMessage(" " + reason + ": nothing changed.");
  console.writeLine(" Press any key");
  console.waitForKey();
}

// One listing line: the record number, then the record as the file holds it.
// A value that fills its field is kept apart from the number before it.
std::string ListingLine(int i, const RecordValues& values, int n) {
  std::string line = FormatInteger(i, kListWidth);
  const std::string record = FormatObservationLine(values.data(), n);
  if (record.size() >= static_cast<size_t>(kFieldWidth) && record[0] != ' ') line += ' ';
  return line + record;
}

// What the checks found: where the end record is, and how the records the
// user did not correct are copied.
struct CheckedFile {
  int endAt = 0;             // record number of the end record; 0 after a refusal
  bool asTheyStand = false;  // one record a line: their lines are copied as they stand
};

// Reads a file whose records run across lines as the rewrite will, before
// anything is written: nothing when every record other than r keeps its
// values once rewritten one record a line, else why not. A value is stored rounded
// to 4 decimals; a data record that would then read as the end record would
// hide every record after it.
Refusal RewriteAltersRecords(TextFile& observations, int n, int r, int endAt) {
  observations.openRead();
  RecordValues values{};
  for (int i = 1; i < endAt; ++i) {
    ReadObservationRecord(observations, n, values);
    if (i == r) continue;
    const std::string record = "Record " + std::to_string(i);
    if (ReadsAsEndRecord(values.data(), n)) {
      return record + " would read as the end record once rewritten";
    }
    for (int k = 0; k < n; ++k) {
      const double value = values[static_cast<size_t>(k)];
      if (StoredValue(value) != value)
        return record + " holds a value that the rewrite would round";
    }
  }
  return std::nullopt;
}

// Reads the records of n values by the token rules, as the data pass reads
// them, up to the end record, the end of the text or `limit` records. A
// value among them that is not a number ends the program with code 106.
void ReadRecordsThrough(TextFile& observations, int n, int limit) {
  observations.openRead();
  RecordValues values{};
  for (int i = 1; i <= limit && !AtEndOfText(observations); ++i) {
    ReadObservationRecord(observations, n, values);
    if (IsEnd(values, n)) return;
  }
}

// Checks the file against the record number and the count typed before
// anything is written: the record is a data record, every data record holds
// the n values typed (a count of another length would regroup, shorten or pad
// the records the user did not correct), the end record follows within the
// copy limit, and a rewrite keeps every record the user did not correct.
CheckedFile CheckFile(Console& console, TextFile& observations, int r, int n) {
  using Kind = FileRecordCount::Kind;
  const std::string record = "Record " + std::to_string(r);
  const long lineLimit = static_cast<long>(r + kMaxCopiedAfter) * kMaxValues;
  const FileRecordCount file = CountFileRecords(observations, n, lineLimit);
  const std::string noEnd = "No end record within " + std::to_string(kMaxCopiedAfter) +
                            " records after record " + std::to_string(r);
  const int endAt = file.dataRecords + 1;
  if (file.kind == Kind::kNoEnd) {
    Refuse(console, noEnd);
  } else if (file.kind == Kind::kMixed) {
    // Lines that differ may be one that a malformed value cut short: that
    // value ends the program, as it would for every reader of the file.
    ReadRecordsThrough(observations, n, r + kMaxCopiedAfter);
    Refuse(console, "The lines of the file differ in their count of values");
  } else if (r > file.dataRecords) {
    Refuse(console,
           record + " is past the last data record (" + std::to_string(file.dataRecords) + ")");
  } else if (file.values != n) {
    // Name what was counted: the values of each line, or the record length
    // by which the lines read as whole records.
    const std::string counted =
        file.values == 1 ? "1 value" : std::to_string(file.values) + " values";
    const std::string what =
        file.oneRecordALine ? "Each line of the file holds " : "The file reads as records of ";
    Refuse(console, what + counted + ", not " + std::to_string(n));
  } else if (endAt > r + kMaxCopiedAfter) {
    Refuse(console, noEnd);
  } else if (file.oneRecordALine) {
    return {endAt, true};
  } else if (const Refusal why = RewriteAltersRecords(observations, n, r, endAt)) {
    Refuse(console, *why);
  } else {
    return {endAt, false};
  }
  return {};
}

void CopyRecords(TextFile& from, TextFile& to, int n, int count) {
  RecordValues values{};
  for (int i = 0; i < count; ++i) {
    ReadObservationRecord(from, n, values);
    WriteObservationRecord(to, values.data(), n);
  }
}

// The next line that holds anything but blanks and control characters,
// without its line end, which is passed over; empty at the end of the text.
// The line's leading blanks are its own: they are kept.
std::string ReadRecordLine(TextFile& file) {
  const auto holdsValues = [](const std::string& line) {
    return std::any_of(line.begin(), line.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) > ' '; });
  };
  while (file.peek() != kEndOfInput) {
    std::string line;
    for (int ch = file.peek(); ch != kEndOfInput && ch != '\r' && ch != '\n'; ch = file.peek()) {
      line += static_cast<char>(file.get());
    }
    file.skipLine();
    if (holdsValues(line)) return line;
  }
  return {};
}

// Copies `count` records of one line each as they stand, each ended with
// CR LF. Each is read as a record too, so a malformed value among its n
// still ends the program with code 106 before the file is replaced.
void CopyRecordLines(TextFile& from, TextFile& to, int n, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string line = ReadRecordLine(from);
    HeldText held(line, from.sourceName());
    for (int k = 0; k < n; ++k) ReadRealToken(held);
    to.writeLine(line);
  }
}

// The end record, rewritten with n values in the layout. Should its values
// not read as the end record once rounded (a second value of 0.00095 or
// more), it is written as -2 and zeros, so that the file keeps its end.
// The lines after an end record (notes such as "source: ...") are no
// records: they are copied as they stand, byte for byte.
void CopyEndRecord(TextFile& from, TextFile& to, int n) {
  RecordValues values{};
  ReadObservationRecord(from, n, values);
  const bool end = IsEnd(values, n);
  if (!ReadsAsEndRecord(values.data(), n)) {
    values.fill(0.0);
    values[0] = -2.0;
  }
  WriteObservationRecord(to, values.data(), n);
  if (end) to.write(from.readRest());
}

}  // namespace

void ListObservationFile(Console& console, JobFiles& files) {
  console.clearWindow();
  console.gotoXY(8, 4);
  console.writeLine("Enter no. of data per line");
  // The count is one digit key, 1 to 9; other keys are passed over.
  const int n = console.menuChoice({1, 2, 3, 4, 5, 6, 7, 8, 9});
  console.clearWindow();

  TextFile& observations = files.observationFile;
  observations.openRead();
  RecordValues values{};
  for (int i = 1; i <= kMaxRecords; ++i) {
    // A file that lacks its end record ends at the end of its text, not
    // after a thousand lines of zeros.
    if (AtEndOfText(observations)) break;
    ReadObservationRecord(observations, n, values);
    if (IsEnd(values, n)) break;
    console.writeLine(ListingLine(i, values, n));
  }
  console.waitForKey();
}

void CorrectOneRecord(Console& console, JobFiles& files) {
  console.clearWindow();
  console.prompt(" Enter record no. to be corrected and no. of data/line : ");
  const std::vector<int16_t> answer = console.answerIntegers(2);
  const int r = answer[0];
  const int n = answer[1];

  if (n < kMinCorrectedValues || n > kMaxValues) {
    Refuse(console, "The no. of data per line must lie between " +
                        std::to_string(kMinCorrectedValues) + " and " + std::to_string(kMaxValues));
    return;
  }
  if (r < 1) {
    Refuse(console, "Record numbers start at 1");
    return;
  }
  TextFile& observations = files.observationFile;
  const CheckedFile checked = CheckFile(console, observations, r, n);
  if (checked.endAt == 0) return;
  const auto copy = checked.asTheyStand ? CopyRecordLines : CopyRecords;

  // The corrected file in work.fil: records 1..r-1, the new record r, then the
  // records after it up to and including the end record.
  TextFile& work = files.workFile;
  work.openWrite();
  observations.openRead();
  copy(observations, work, n, r - 1);
  RecordValues values{};
  ReadObservationRecord(observations, n, values);  // the old record r
  console.promptLine("Enter new data set of " + FormatInteger(n, 2) + " numbers");
  const std::vector<double> typed = console.answerReals(n);
  std::copy(typed.begin(), typed.end(), values.begin());
  // As the end record, the new record would hide every record after it from
  // every reader, and the next correction would drop them for good.
  if (ReadsAsEndRecord(values.data(), n)) {
    Refuse(console, "The new record would read as the end record");
    return;
  }
  WriteObservationRecord(work, values.data(), n);
  copy(observations, work, n, checked.endAt - r - 1);
  CopyEndRecord(observations, work, n);

  // Back to the observation file, replaced whole: work.fil byte for byte.
  work.close();  // everything written reaches the disk (checked)
  work.openRead();
  // The reader of the old file lets go of it before it is replaced: a host
  // may refuse to replace a file that is still open (Windows does).
  observations.close();
  TextFile output(files.folder, files.presetObservationFileName);
  output.openReplace();
  output.write(work.readRest());
  output.commit();
}

}  // namespace regstep
