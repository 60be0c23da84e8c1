// A reader of the results' CSV files for the tests, written from RFC 4180
// (quoted fields, doubled quotes, CR LF): rows of named fields.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace regstep::test {

using CsvRecord = std::map<std::string, std::string>;  // column name -> field

// All rows of a text; the first row names the columns. Fields of a row
// without a column name are dropped; missing ones read as "".
std::vector<CsvRecord> ParseCsv(const std::string& text);

// The raw rows of fields, header included.
std::vector<std::vector<std::string>> CsvRows(const std::string& text);

}  // namespace regstep::test
