// How many values the records of an observation file hold, counted from the
// file as it stands, so that a correction can refuse a count that would
// regroup, shorten or pad the records the user did not correct.
#pragma once

#include "files/text_file.hpp"

namespace regstep {

struct FileRecordCount {
  enum class Kind {
    kCounted,  // every data record holds `values` values
    kMixed,    // the data records do not all hold the same count
    kNoEnd,    // no end record within the lines looked at
  };
  Kind kind = Kind::kNoEnd;
  int values = 0;       // values of each data record (kCounted)
  int dataRecords = 0;  // data records before the end record (kCounted)
  // Every data line holds `values` values: each data record is one line
  // (blank lines apart), the program's own layout.
  bool oneRecordALine = false;
};

// Reads `file` from its start, at most `lineLimit` lines that hold values.
// The program writes one record a line: when every data line holds the same
// count, that is the count. A file whose records run across lines is read
// by the token rules: `typed` is the count when every record read with it
// ends with the last value of its last line (none passed over); otherwise the
// smallest count that reads two or more records so is named. The end record
// is not counted: keyboard entry writes it with one value more.
FileRecordCount CountFileRecords(TextFile& file, int typed, long lineLimit);

}  // namespace regstep
