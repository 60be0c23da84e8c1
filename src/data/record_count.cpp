// Counting the values of an observation file's records from its lines.
#include "data/record_count.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "data/observation_file.hpp"
#include "model/control_cards.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

struct LineValues {
  int count = 0;
  double first = 0.0;
  double second = 0.0;
};

// The values of one line, read as number tokens up to the first token that
// is not a number: that one and the rest of the line are a note, skipped as
// every reader skips what follows a record's last value (a malformed value
// among a record's own values is met by the reader of the copy, code 106).
// `atEnd` is set at the end of the text.
LineValues ReadLineValues(TextFile& file, bool& atEnd) {
  LineValues line;
  for (;;) {
    const int ch = file.peek();
    if (ch == kEndOfInput) {
      atEnd = true;
      return line;
    }
    if (ch == '\r' || ch == '\n') {
      file.skipLine();
      return line;
    }
    if (ch <= ' ') {
      file.get();
      continue;
    }
    // A token runs to the next character of code 32 or below (a code 26
    // ends the text, and the token with it).
    std::string token;
    while (file.peek() != kEndOfInput && file.peek() > ' ') token += static_cast<char>(file.get());
    double value = 0.0;
    if (!ParseRealToken(token, value)) {
      file.skipLine();
      return line;
    }
    if (line.count == 0) line.first = value;
    if (line.count == 1) line.second = value;
    ++line.count;
  }
}

struct FileLines {
  std::vector<int> counts;  // values of each line that holds any, in order
  long endLine = -1;        // the line the end record starts on
};

// The lines up to the one the end record starts on. A record starts at the
// start of a line, so the end record is the first line whose first two values
// pass the end test; on a line of one value the second is the first of the
// next line (0 at the end of the text), and a reader of one-value records
// tests the value alone.
FileLines ScanLines(TextFile& file, int typed, long lineLimit) {
  FileLines lines;
  file.openRead();
  bool atEnd = false;
  bool oneValueLine = false;  // the line before held one value
  double before = 0.0;        // ... and this was it
  const auto endsAtLast = [&lines] {
    lines.endLine = static_cast<long>(lines.counts.size()) - 1;
    return lines;
  };
  while (!atEnd && static_cast<long>(lines.counts.size()) < lineLimit) {
    const LineValues line = ReadLineValues(file, atEnd);
    if (line.count == 0) continue;
    if (oneValueLine && IsEndRecord(before, line.first)) return endsAtLast();
    lines.counts.push_back(line.count);
    oneValueLine = line.count == 1;
    before = line.first;
    if (line.count >= 2 && IsEndRecord(line.first, line.second)) return endsAtLast();
    if (oneValueLine && typed == 1 && IsEndRecord(line.first, 0.0)) return endsAtLast();
  }
  if (oneValueLine && atEnd && IsEndRecord(before, 0.0)) return endsAtLast();
  return lines;
}

// Reads the data lines by the token rules, n values a record: the number of
// records when every record ends with the last value of its last line and
// the end record starts a record of its own; -1 otherwise (and for a count
// below 1, which would read no value).
int RecordsReadWhole(const FileLines& lines, int n) {
  if (n < 1) return -1;
  int records = 0;
  long i = 0;
  while (i < lines.endLine) {
    for (int need = n; need > 0; ++i) {
      if (i >= lines.endLine) return -1;
      const int count = lines.counts[static_cast<size_t>(i)];
      if (count > need) return -1;
      need -= count;
    }
    ++records;
  }
  return records;
}

}  // namespace

FileRecordCount CountFileRecords(TextFile& file, int typed, long lineLimit) {
  using Kind = FileRecordCount::Kind;
  const FileLines lines = ScanLines(file, typed, lineLimit);
  if (lines.endLine < 0) return {Kind::kNoEnd, 0, 0, false};
  const auto data = lines.counts.begin();
  const auto dataEnd = data + lines.endLine;
  const int dataLines = static_cast<int>(lines.endLine);
  if (dataLines == 0) return {Kind::kCounted, typed, 0, true};
  if (std::all_of(data, dataEnd, [&](int count) { return count == *data; })) {
    return {Kind::kCounted, *data, dataLines, true};
  }
  if (const int records = RecordsReadWhole(lines, typed); records >= 0) {
    return {Kind::kCounted, typed, records, false};
  }
  // One record that takes up the whole file fits any lines: a count says
  // something about the records only when it reads at least two.
  for (int n = 1; n <= kMaxValues; ++n) {
    if (const int records = RecordsReadWhole(lines, n); records >= 2) {
      return {Kind::kCounted, n, records, false};
    }
  }
  return {Kind::kMixed, 0, 0, false};
}

}  // namespace regstep
