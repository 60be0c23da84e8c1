// --import and --export: the checks that can refuse come first, every file
// is written beside its target and renamed over it, so a refusal or a
// failure leaves the folder as it was.
#include "app/data_transfer.hpp"

#include <vector>

#include "base/message_width.hpp"
#include "base/refusal.hpp"
#include "base/runtime_error.hpp"
#include "data/delimited_import.hpp"
#include "data/names_file.hpp"
#include "data/observation_file.hpp"
#include "data/record_count.hpp"
#include "files/file_host.hpp"
#include "files/file_identity.hpp"
#include "files/text_file.hpp"
#include "model/control_cards.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// A delimited file of 1000 rows of 50 values is a few megabytes; a larger
// file is not read into memory to be refused there.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

// The whole text of a file; false when it is larger than kMaxSourceBytes.
bool ReadWholeFile(const ProgramFolder& folder, const std::string& name, std::string& text) {
  TextFile file(folder, name);
  file.openRead();
  constexpr std::size_t kBlock = 65536;
  std::vector<char> block(kBlock);
  for (;;) {
    const std::size_t got = file.readBytes(block.data(), kBlock);
    text.append(block.data(), got);
    if (text.size() > kMaxSourceBytes) return false;
    if (got < kBlock) break;
  }
  file.close();
  return true;
}

// True unless the file is missing, empty, or holds the end record alone (a
// file --init made). A file the reader cannot take holds something else the
// user may want: it is not replaced either.
bool HoldsRecords(const ProgramFolder& folder, const std::string& name) {
  if (NothingNamed(folder, name)) return false;
  try {
    TextFile file(folder, name);
    file.openRead();
    if (AtEndOfText(file)) return false;
    RecordValues values{};
    ReadObservationRecord(file, 2, values);
    return !IsEndRecord(values[0], values[1]);
  } catch (const RuntimeError&) {
    return true;
  }
}

// "rows 4, 7, 9" after a lead, as many as fit the line, then ", ...".
std::string RowList(const std::string& lead, const std::vector<long>& rows) {
  std::string line = lead;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string next = (i == 0 ? " " : ", ") + std::to_string(rows[i]);
    if (line.size() + next.size() + 5 > kMessageWidth && i + 1 < rows.size()) return line + ", ...";
    line += next;
  }
  return line;
}

void WriteImport(const ProgramFolder& folder, const ImportRequest& request,
                 const DelimitedTable& table) {
  TextFile data(folder, request.dataFile);
  data.openReplace();
  std::string line;
  for (const std::vector<std::string>& record : table.records) {
    line.clear();
    for (const std::string& value : record) {
      if (!line.empty()) line += ' ';
      line += value;
    }
    data.writeLine(line);
  }
  WriteEndRecord(data, static_cast<int>(table.records.front().size()));
  const std::string namesName = NamesFileName(request.dataFile);
  TextFile names(folder, namesName);
  if (!table.names.empty()) {
    names.openReplace();
    WriteValueNames(names, table.names);
  }
  data.commit();
  // From here on the old names would label the new values: when the new
  // names cannot take their place, the old ones go.
  if (table.names.empty()) {
    if (!NothingNamed(folder, namesName)) file_host::Remove(folder.hostPathOf(namesName));
    return;
  }
  try {
    names.commit();
  } catch (const RuntimeError&) {
    file_host::Remove(folder.hostPathOf(namesName));
    throw;
  }
}

void ReportImport(const ImportRequest& request, const DelimitedTable& table, std::ostream& out) {
  if (table.rowLabelsLeftOut)
    out << "regstep: the first column has no name in the header: row labels, left out\n";
  if (!table.droppedRows.empty())
    out << RowList("regstep: left out for a missing value: " +
                       std::to_string(table.droppedRows.size()) +
                       (table.droppedRows.size() == 1 ? " row," : " rows,"),
                   table.droppedRows)
        << "\n";
  const std::size_t n = table.records.front().size();
  out << "regstep: wrote " << table.records.size()
      << (table.records.size() == 1 ? " record of " : " records of ") << n
      << (n == 1 ? " value to " : " values to ") << request.dataFile << "\n";
  if (!table.names.empty())
    out << "regstep: wrote their names to " << NamesFileName(request.dataFile) << "\n";
}

int Refuse(std::ostream& err, const std::string& why) {
  err << "regstep: " << why << "\n";
  return kTransferRefusedStatus;
}

}  // namespace

int ImportDelimitedFile(const ProgramFolder& folder, const ImportRequest& request,
                        std::ostream& out, std::ostream& err) {
  if (NothingNamed(folder, request.source)) return Refuse(err, request.source + ": no such file");
  if (SameFile(folder, request.source, request.dataFile))
    return Refuse(err, "--to names the file being imported");
  if (NamesFileName(request.dataFile) == request.dataFile)
    return Refuse(err, "a data file named .names would be its own names file");
  try {
    std::string text;
    if (!ReadWholeFile(folder, request.source, text))
      return Refuse(err, request.source + " is larger than a data file can hold");
    const DelimitedImport read = ReadDelimitedTable(text, request.dropIncomplete);
    if (read.refusal) return Refuse(err, *read.refusal);
    if (!request.force && HoldsRecords(folder, request.dataFile))
      return Refuse(err, request.dataFile + " holds records; --force replaces it");
    WriteImport(folder, request, read.table);
    ReportImport(request, read.table, out);
  } catch (const RuntimeError& error) {
    err << RuntimeErrorLine(error) << "\n";
    return error.code();
  }
  return 0;
}

namespace {

// The next number token's text, read by the token rules across lines; empty
// at the end of the text.
std::string NextToken(TextFile& file) {
  while (file.peek() != kEndOfInput && file.peek() <= ' ') file.get();
  std::string token;
  while (file.peek() != kEndOfInput && file.peek() > ' ') token += static_cast<char>(file.get());
  return token;
}

// The records of the data file as their value texts, n values a record, as
// the data pass reads them: at most kMaxRecords, up to the end record.
Refusal ReadRecordTexts(TextFile& file, int n, std::vector<std::vector<std::string>>& records) {
  file.openRead();
  for (int record = 1; record <= kMaxRecords; ++record) {
    if (AtEndOfText(file)) break;
    std::vector<std::string> texts;
    std::array<double, 2> firstTwo{};
    for (int i = 0; i < n; ++i) {
      std::string token = NextToken(file);
      const std::string where =
          "record " + std::to_string(record) + ", value " + std::to_string(i + 1);
      if (token.empty()) return where + ": the file ends inside the record";
      double value = 0.0;
      if (!ParseRealToken(token, value))
        return where + ": " + QuotedCell(token) + " is not a number";
      if (i < 2) firstTwo[static_cast<std::size_t>(i)] = value;
      texts.push_back(std::move(token));
    }
    file.skipLine();
    if (IsEndRecord(firstTwo[0], firstTwo[1])) break;
    records.push_back(std::move(texts));
  }
  file.close();
  return std::nullopt;
}

// A header cell quoted when it holds the delimiter, a quote or a line end.
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

// The values a record holds, from the file: every data line holds the same
// count (the program's own layout); 0 when it cannot be told.
int ValuesOfLines(TextFile& file) {
  const long lineLimit = static_cast<long>(kMaxRecords + 1) * kMaxValues;
  // The count a correction is typed with does not matter here (only a file
  // of one record a line is taken), but it must be one a record can hold.
  constexpr int kAnyCount = 2;
  const FileRecordCount count = CountFileRecords(file, kAnyCount, lineLimit);
  file.close();
  if (count.kind != FileRecordCount::Kind::kCounted || !count.oneRecordALine) return 0;
  return count.values;
}

void WriteCsv(const ProgramFolder& folder, const ExportRequest& request, const ValueNames& names,
              int n, const std::vector<std::vector<std::string>>& records) {
  TextFile csv(folder, request.csvFile);
  csv.openReplace();
  std::string line;
  for (int p = 1; p <= n; ++p) {
    const std::string name = NameOfPosition(names, p);
    if (p > 1) line += ',';
    line += CsvCell(name.empty() ? "X" + std::to_string(p) : name);
  }
  csv.writeLine(line);
  for (const std::vector<std::string>& record : records) {
    line.clear();
    for (const std::string& value : record) {
      if (!line.empty()) line += ',';
      line += value;
    }
    csv.writeLine(line);
  }
  csv.commit();
}

}  // namespace

int ExportDelimitedFile(const ProgramFolder& folder, const ExportRequest& request,
                        std::ostream& out, std::ostream& err) {
  if (NothingNamed(folder, request.dataFile))
    return Refuse(err, request.dataFile + ": no such file");
  if (SameFile(folder, request.dataFile, request.csvFile))
    return Refuse(err, "the CSV file named is the data file");
  if (!request.force && !NothingNamed(folder, request.csvFile))
    return Refuse(err, request.csvFile + " exists; --force replaces it");
  try {
    TextFile data(folder, request.dataFile);
    int n = request.values;
    if (n == 0 && (n = ValuesOfLines(data)) == 0)
      return Refuse(err, "the values a record holds are not plain from the file; give --values N");
    std::vector<std::vector<std::string>> records;
    if (const Refusal refusal = ReadRecordTexts(data, n, records))
      return Refuse(err, request.dataFile + " " + *refusal);
    const ValueNames names = ReadValueNames(folder, request.dataFile);
    if (!names.empty() && names.size() != static_cast<std::size_t>(n))
      out << "regstep: " << NamesFileName(request.dataFile) << " names " << names.size()
          << " values; the records hold " << n << "\n";
    WriteCsv(folder, request, names, n, records);
    out << "regstep: wrote " << records.size()
        << (records.size() == 1 ? " record of " : " records of ") << n
        << (n == 1 ? " value to " : " values to ") << request.csvFile << "\n";
  } catch (const RuntimeError& error) {
    err << RuntimeErrorLine(error) << "\n";
    return error.code();
  }
  return 0;
}

}  // namespace regstep
