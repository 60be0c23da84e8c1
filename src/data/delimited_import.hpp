// A table from a spreadsheet, R or Python, read from its delimited text into
// the records of an observation file: what the tools write, taken as they
// write it, and every cell checked before anything is written.
//
// Layout read:
//   - a UTF-8 byte-order mark at the start is passed over;
//   - the delimiter is found from the first row: a tab when it holds one
//     outside quotes, else a semicolon when it holds one, else a comma;
//   - cells as RFC 4180 quotes them ("a ""b""", delimiters and line ends
//     inside quotes); rows end at CR LF, LF or a lone CR; blanks around a
//     cell are not part of it; a row whose cells are all empty is passed over;
//   - the first row is a header when one of its cells is neither a number nor
//     a missing value; a header whose first cell is empty (R's write.csv,
//     pandas' to_csv with its index) heads a column of row labels, which is
//     left out;
//   - with a semicolon delimiter a decimal comma is a decimal point;
//   - a missing value is an empty cell, NA, NaN or "." (any case).
// Values are kept as the text of their cells (a decimal comma made a point),
// so none is rounded; each is one that the program's number reader takes
// with the value the text says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/refusal.hpp"

namespace regstep {

struct DelimitedTable {
  std::vector<std::string> names;                 // the header's, one a value; none: no header
  std::vector<std::vector<std::string>> records;  // each record's value texts
  bool rowLabelsLeftOut = false;                  // a first column of row labels was left out
  std::vector<long> droppedRows;                  // rows left out for a missing value
};

struct DelimitedImport {
  DelimitedTable table;
  // Nothing when the table was read; else why not, naming the row, the
  // column and the cell (at most 70 columns, for a "regstep: " before it).
  Refusal refusal;
};

// Reads the whole text of a delimited file. dropIncomplete: a row with a
// missing value is left out (and counted) instead of refused.
DelimitedImport ReadDelimitedTable(std::string_view text, bool dropIncomplete);

// A cell's text as a refusal shows it: at most 20 characters, "?" for a
// character outside printable ASCII, quoted.
std::string QuotedCell(std::string_view text);

}  // namespace regstep
