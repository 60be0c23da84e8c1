// The tests' CSV reader.
#include "support/csv_reader.hpp"

namespace regstep::test {

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  // any records that a row has begun. "a,b\r\n" clears it at the line feed, so no empty row
  // follows; "a,b" without a line end leaves it set, and the row is added after the loop.
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Must be tested before the closing quote: inside quotes, a""b gives a"b, and the extra step
      // of i keeps the second quote from ending the field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // the line end follows
    } else if (c == '\n') {
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
      any = false;
    } else {
      field += c;
    }
  }
  if (any) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

std::vector<CsvRecord> ParseCsv(const std::string& text) {
  const auto rows = CsvRows(text);
  std::vector<CsvRecord> records;
  if (rows.empty()) return records;
  const auto& names = rows.front();
  for (size_t r = 1; r < rows.size(); ++r) {
    CsvRecord record;
    for (size_t c = 0; c < names.size(); ++c) {
      // The header sets the width: a short row is filled with "", and cells beyond the last name
      // are never looked at.
      record[names[c]] = c < rows[r].size() ? rows[r][c] : "";
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace regstep::test
