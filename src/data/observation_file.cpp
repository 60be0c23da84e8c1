// The observation file: reading records as number tokens across lines, the
// end-record test, and the one writer of records used by the observation
// files and loads.dat.
#include "data/observation_file.hpp"

#include <algorithm>
#include <cmath>

#include "numbers/number_text.hpp"

namespace regstep {

namespace {

constexpr int kFieldWidth = 20;  // fixed form of width 20 ...
constexpr int kDecimals = 4;     // ... with 4 decimals
constexpr double kEndTolerance = 0.001;

}  // namespace

void ReadObservationRecord(TextFile& file, int n, RecordValues& values) {
  // A record may run over several lines; only its end is bound to a line end.
  // Values past the storage of a record are read and passed over, so the file
  // position stays that of an n-value record.
  for (int i = 0; i < n; ++i) {
    const double value = file.readReal();
    if (i < kMaxValues) values[static_cast<size_t>(i)] = value;
  }
  file.skipLine();
}

bool AtEndOfText(TextFile& file) {
  // The token reader skips codes 0 to 32 before a value in any case, so
  // passing over them here changes nothing for the record that follows.
  while (file.peek() != kEndOfInput && file.peek() <= ' ') file.get();
  return file.peek() == kEndOfInput;
}

bool IsEndRecord(double v1, double v2) {
  // |v1 + 2| <= 0.001 (inclusive) and |v2| < 0.001 (strict).
  return std::fabs(v1 + 2.0) <= kEndTolerance && std::fabs(v2) < kEndTolerance;
}

double StoredValue(double value) {
  // A value is stored as its fixed form: read the text back, as every reader
  // of the file will.
  const std::string text = FormatFixed(value, kFieldWidth, kDecimals);
  double back = 0.0;
  ParseRealToken(text.substr(text.find_first_not_of(' ')), back);
  return back;
}

bool ReadsAsEndRecord(const double* values, int n) {
  return IsEndRecord(StoredValue(values[0]), n >= 2 ? StoredValue(values[1]) : 0.0);
}

namespace {

void AppendObservationLine(std::string& line, const double* values, int n) {
  // A value that fills its field (20 characters or more) would run into the
  // value before it, making one malformed token: AppendFixedFigure keeps
  // them apart.
  line.reserve(line.size() + FixedFiguresRoom(n) + 2);  // and CR LF
  AppendFixedFigures(line, values, std::max(n, 0), kFieldWidth, kDecimals);
}

}  // namespace

std::string FormatObservationLine(const double* values, int n) {
  std::string line;
  AppendObservationLine(line, values, n);
  return line;
}

void WriteObservationRecord(TextFile& file, const double* values, int n) {
  std::string line;
  WriteObservationRecord(file, values, n, line);
}

void WriteObservationRecord(TextFile& file, const double* values, int n, std::string& line) {
  // The record and its line end in one write.
  line.clear();
  AppendObservationLine(line, values, n);
  line += "\r\n";
  file.write(line);
}

void WriteEndRecord(TextFile& file, int n) {
  // -2 in the scientific form of width 6, then max(n, 2) zeros of width 4:
  // "-2.0E+00 0.0E+00 0.0E+00".
  std::string line = FormatScientific(-2.0, 6);
  const std::string zero = FormatScientific(0.0, 4);
  for (int i = 0; i < std::max(n, 2); ++i) line += zero;
  file.writeLine(line);
}

}  // namespace regstep
