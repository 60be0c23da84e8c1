// Fuzz target: the delimited-table reader of --import on arbitrary bytes,
// with and without --drop-incomplete. A table is either refused in one line
// of printable text that fits beside "regstep: ", or every record it gives
// has the header's width (1 to 50 values), there are 1 to 1000 of them, no
// record reads as the end record, and every value is a token the program's
// number reader takes.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/delimited_import.hpp"
#include "data/observation_file.hpp"
#include "fuzz_support.hpp"
#include "model/control_cards.hpp"
#include "numbers/number_text.hpp"

using regstep::fuzz::Fail;

namespace {

void CheckRefusal(const std::string& line, std::string_view text) {
  if (line.empty() || line.size() > 70) Fail("refusal of " + std::to_string(line.size()), text);
  for (const char ch : line) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte > 126) Fail("refusal with byte " + std::to_string(byte), text);
  }
}

void CheckTable(const regstep::DelimitedTable& table, std::string_view text) {
  const std::size_t width = table.records.empty() ? 0 : table.records.front().size();
  if (table.records.empty() || table.records.size() > regstep::kMaxRecords)
    Fail(std::to_string(table.records.size()) + " records", text);
  if (width == 0 || width > regstep::kMaxValues) Fail(std::to_string(width) + " values", text);
  if (!table.names.empty() && table.names.size() != width) Fail("names of another width", text);
  for (const auto& record : table.records) {
    if (record.size() != width) Fail("a record of another width", text);
    double v[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < record.size(); ++i) {
      double value = 0.0;
      if (!regstep::ParseRealToken(record[i], value)) Fail("value " + record[i], text);
      if (i < 2) v[i] = value;
    }
    if (regstep::IsEndRecord(v[0], v[1])) Fail("a record reads as the end record", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool drop : {false, true}) {
    const regstep::DelimitedImport read = regstep::ReadDelimitedTable(text, drop);
    if (read.refusal)
      CheckRefusal(*read.refusal, text);
    else
      CheckTable(read.table, text);
  }
  return 0;
}
