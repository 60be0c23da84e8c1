// The observation file: records of n reals read as number tokens across
// lines, closed by the end record (-2, 0), written one record a line in the
// fixed form of width 20 with 4 decimals.
#pragma once

#include <array>
#include <string>

#include "files/text_file.hpp"
#include "model/control_cards.hpp"

namespace regstep {

using RecordValues = std::array<double, kMaxValues>;

// Reads n values into values[0..n-1], then skips the rest of the line.
void ReadObservationRecord(TextFile& file, int n, RecordValues& values);
// True when only blanks, control characters and line ends are left before
// the end of the text (the end of the file or a code 26): a record read from
// there would be made of zeros that the file does not hold.
bool AtEndOfText(TextFile& file);
// |v1 + 2| <= 0.001 and |v2| < 0.001.
bool IsEndRecord(double v1, double v2);
// The value a reader reads back from the fixed form the file holds it in
// (rounded to 4 decimals, at most 11 significant digits).
double StoredValue(double value);
// The end test on a record of n values as the file will hold them (each
// rounded to 4 decimals); a one-value record's missing second value is 0.
bool ReadsAsEndRecord(const double* values, int n);
// The text of one record line (no line end): n values, fixed 20.4, with one
// blank before a value that fills its field (20 characters or more) when it
// is not the first, so that the line reads back.
std::string FormatObservationLine(const double* values, int n);
// n values, fixed 20.4, CR LF: FormatObservationLine and the line end.
void WriteObservationRecord(TextFile& file, const double* values, int n);
// The same, the record built in line, a buffer the caller keeps from record
// to record so that a long run of records allocates nothing.
void WriteObservationRecord(TextFile& file, const double* values, int n, std::string& line);
// "-2.0E+00" then max(n, 2) times " 0.0E+00", CR LF.
void WriteEndRecord(TextFile& file, int n);

}  // namespace regstep
