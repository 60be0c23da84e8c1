// Reading a delimited table: rows and cells first (quotes, line ends), then
// the header and the row labels, then every value cell checked.
#include "data/delimited_import.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/message_width.hpp"
#include "data/observation_file.hpp"
#include "model/control_cards.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// Room for a refusal: "regstep: " goes before it.
constexpr std::size_t kRefusalRoom = kMessageWidth - 9;
constexpr std::size_t kShownCell = 20;

struct Cell {
  std::string text;
  bool quoted = false;
};
struct Row {
  long number = 0;  // 1 for the file's first row, as a spreadsheet counts them
  std::vector<Cell> cells;
};

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The delimiter of the first row, outside quotes: tab, else semicolon, else
// comma (a semicolon file writes its decimal commas unquoted, so commas
// there are no sign of the delimiter).
char FindDelimiter(std::string_view text) {
  bool quoted = false, tab = false, semicolon = false, other = false;
  for (const char ch : text) {
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    // Blank lines before the first row are passed over, as the rows are.
    if (ch == '\r' || ch == '\n') {
      if (tab || semicolon || other) break;
      continue;
    }
    tab = tab || ch == '\t';
    semicolon = semicolon || ch == ';';
    other = other || ch != ' ';
  }
  return tab ? '\t' : semicolon ? ';' : ',';
}

// Splits the text into rows of cells by RFC 4180. Blanks around an
// unquoted cell, and around the quotes of a quoted one, are dropped (a tab
// too, unless it is the delimiter). Refuses a quote left open.
Refusal SplitRows(std::string_view text, char delimiter, std::vector<Row>& rows) {
  Row row{1, {}};
  Cell cell;
  std::string raw;  // the unquoted characters of the cell, untrimmed
  bool inQuotes = false;
  const auto endCell = [&] {
    if (!cell.quoted) cell.text = std::string(Trimmed(raw));
    row.cells.push_back(std::move(cell));
    cell = Cell{};
    raw.clear();
  };
  const auto endRow = [&] {
    endCell();
    rows.push_back(std::move(row));
    row = Row{rows.back().number + 1, {}};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inQuotes) {
      if (ch != '"') {
        cell.text += ch;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell.text += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (ch == '"' && Trimmed(raw).empty() && !cell.quoted) {
      inQuotes = cell.quoted = true;
    } else if (ch == delimiter) {
      endCell();
    } else if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else if (cell.quoted) {
      // After a closing quote only blanks belong to the cell; anything else
      // is kept, as a spreadsheet keeps it.
      if (!IsBlank(ch)) cell.text += ch;
    } else {
      raw += ch;
    }
  }
  if (inQuotes) return "row " + std::to_string(row.number) + ": a quoted cell is not closed";
  // A last row without its line end.
  if (!raw.empty() || cell.quoted || !row.cells.empty()) endRow();
  return std::nullopt;
}

bool AllEmpty(const Row& row) {
  for (const Cell& cell : row.cells)
    if (!cell.text.empty() || cell.quoted) return false;
  return true;
}

bool IsMissing(std::string_view text) {
  const auto lower = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (static_cast<char>(a[i] | 0x20) != b[i]) return false;
    return true;
  };
  return text.empty() || text == "." || lower(text, "na") || lower(text, "nan");
}

enum class Value { kNumber, kMissing, kNotANumber, kOutOfRange };

// A number in the general sense: a sign, then digits with an optional point
// (or a point and digits), then an optional exponent, of any magnitude.
bool LooksNumeric(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) != 0 || text.front() == '.'))
    return false;
  double ignored = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), ignored);
  return result.ptr == text.data() + text.size() &&
         (result.ec == std::errc() || result.ec == std::errc::result_out_of_range);
}

// What a value cell holds, its text already given a decimal point. A number
// must read by the program's own token reader as what it says: one beyond
// the reader's exponents or range, or so small that it would read as zero,
// is refused rather than changed.
Value Classify(std::string_view text) {
  if (IsMissing(text)) return Value::kMissing;
  double value = 0.0;
  if (ParseRealToken(text, value)) {
    const bool zeroText = text.find_first_of("123456789") == std::string_view::npos ||
                          text.find_first_of("123456789") > text.find_first_of("eE");
    return value != 0.0 || zeroText ? Value::kNumber : Value::kOutOfRange;
  }
  return LooksNumeric(text) ? Value::kOutOfRange : Value::kNotANumber;
}

// "?" for every byte that is not printable ASCII: a control character would
// act on the terminal the refusal is shown on.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    shown += byte >= 32 && byte < 127 ? ch : '?';
  }
  return shown;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string QuotedCell(std::string_view text) {
  return "\"" + Printable(text.substr(0, kShownCell)) + (text.size() > kShownCell ? "...\"" : "\"");
}

namespace {

// "row R, column C (NAME): " then what, the name cut so that the line fits.
std::string CellRefusal(const Row& row, std::size_t column, const std::string& name,
                        const std::string& what) {
  const std::string where =
      "row " + std::to_string(row.number) + ", column " + std::to_string(column + 1);
  const std::string tail = ": " + what;
  const std::size_t fixed = where.size() + tail.size() + 3;  // " (" and ")"
  std::string shown = Printable(name);
  constexpr std::size_t kLeast = 4;  // a character and "..."
  if (fixed + shown.size() > kRefusalRoom) {
    if (fixed + kLeast > kRefusalRoom) {
      // No room for the name; a long cell's text can still carry the line
      // past its width, so the line is cut and marked.
      std::string line = where + tail;
      if (line.size() > kRefusalRoom) line = line.substr(0, kRefusalRoom - 3) + "...";
      return line;
    }
    shown.resize(kRefusalRoom - fixed - 3);
    while (shown.size() > 1 && shown.back() == ' ') shown.pop_back();
    shown += "...";
  }
  if (shown.empty()) return where + tail;
  return where + " (" + shown + ")" + tail;
}

std::string ValueRefusal(Value value, const std::string& cell) {
  switch (value) {
    case Value::kMissing:
      return (cell.empty() ? std::string("an empty cell") : QuotedCell(cell) + " is missing") +
             "; see --drop-incomplete";
    case Value::kOutOfRange:
      return QuotedCell(cell) + " is out of range";
    default:
      return QuotedCell(cell) + " is not a number";
  }
}

// The rows of values checked cell by cell into table.records.
class TableReader {
 public:
  TableReader(char delimiter, bool dropIncomplete)
      : decimalComma_(delimiter == ';'), dropIncomplete_(dropIncomplete) {}

  Refusal read(std::vector<Row>& rows, DelimitedTable& table) {
    std::size_t first = 0;
    const bool header = isHeader(rows.front());
    const std::size_t width = rows.front().cells.size();
    if (header) {
      first = 1;
      table.rowLabelsLeftOut = width >= 2 && rows.front().cells.front().text.empty();
    }
    skip_ = table.rowLabelsLeftOut ? 1 : 0;
    if (header) {
      for (std::size_t c = skip_; c < width; ++c) fileNames_.push_back(rows.front().cells[c].text);
      for (std::size_t c = 0; c < fileNames_.size(); ++c)
        table.names.push_back(NameOrPosition(fileNames_[c], c));
    }
    if (width - skip_ > static_cast<std::size_t>(kMaxValues))
      return Count(width - skip_, "column", "columns") + " of values; a record holds at most " +
             std::to_string(kMaxValues);
    for (std::size_t r = first; r < rows.size(); ++r) {
      Row& row = rows[r];
      if (row.cells.size() != width)
        return "row " + std::to_string(row.number) + " has " +
               Count(row.cells.size(), "cell", "cells") + ", row " +
               std::to_string(rows.front().number) + " has " + std::to_string(width);
      if (Refusal refusal = readRow(row, table)) return refusal;
    }
    if (table.records.empty())
      return table.droppedRows.empty() ? "no rows of values"
                                       : "every row of values has a missing value";
    if (table.records.size() > static_cast<std::size_t>(kMaxRecords))
      return Count(table.records.size(), "row", "rows") + " of values; a data file holds at most " +
             std::to_string(kMaxRecords);
    return std::nullopt;
  }

 private:
  // A header holds a cell that is neither a number nor a missing value.
  bool isHeader(const Row& row) const {
    for (const Cell& cell : row.cells)
      if (Classify(valueText(cell.text)) == Value::kNotANumber) return true;
    return false;
  }

  // A value's text: blanks inside its quotes dropped too, a decimal comma
  // made a point.
  std::string valueText(const std::string& cell) const {
    std::string text(Trimmed(cell));
    if (decimalComma_)
      for (char& ch : text)
        if (ch == ',') ch = '.';
    return text;
  }

  static std::string NameOrPosition(const std::string& name, std::size_t column) {
    return name.empty() ? "X" + std::to_string(column + 1) : name;
  }

  std::string nameOf(std::size_t value) const {
    return value < fileNames_.size() ? fileNames_[value] : std::string();
  }

  Refusal readRow(const Row& row, DelimitedTable& table) {
    std::vector<std::string> values;
    bool missing = false;
    for (std::size_t c = skip_; c < row.cells.size(); ++c) {
      const std::string text = valueText(row.cells[c].text);
      const Value value = Classify(text);
      if (value == Value::kMissing && dropIncomplete_) {
        missing = true;
        continue;
      }
      if (value != Value::kNumber)
        return CellRefusal(row, c, nameOf(c - skip_), ValueRefusal(value, row.cells[c].text));
      values.push_back(text);
    }
    if (missing) {
      table.droppedRows.push_back(row.number);
      return std::nullopt;
    }
    // A record that reads as the end record would end the file there.
    double v1 = 0.0, v2 = 0.0;
    ParseRealToken(values[0], v1);
    if (values.size() >= 2) ParseRealToken(values[1], v2);
    if (IsEndRecord(v1, v2))
      return "row " + std::to_string(row.number) + " reads as the end record (-2, 0), " +
             "which ends a data file";
    table.records.push_back(std::move(values));
    return std::nullopt;
  }

  bool decimalComma_;
  bool dropIncomplete_;
  std::size_t skip_ = 0;                // 1 when the first column holds row labels
  std::vector<std::string> fileNames_;  // the header's cells over the values
};

}  // namespace

DelimitedImport ReadDelimitedTable(std::string_view text, bool dropIncomplete) {
  DelimitedImport result;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  const char delimiter = FindDelimiter(text);
  std::vector<Row> rows;
  if ((result.refusal = SplitRows(text, delimiter, rows))) return result;
  std::vector<Row> kept;
  for (Row& row : rows)
    if (!AllEmpty(row)) kept.push_back(std::move(row));
  if (kept.empty()) {
    result.refusal = "no rows of values";
    return result;
  }
  result.refusal = TableReader(delimiter, dropIncomplete).read(kept, result.table);
  if (result.refusal) result.table = DelimitedTable{};
  return result;
}

}  // namespace regstep
