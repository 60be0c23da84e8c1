// Fuzz target: observation records read from a file of arbitrary bytes, as
// the data pass and the listing read them: up to 1000 records of n values,
// stopping at the end record. Values are finite, errors are only the
// invalid number (106), and the written form of every record reads back.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.hpp"
#include "data/observation_file.hpp"
#include "files/text_file.hpp"
#include "fuzz_support.hpp"

using regstep::fuzz::CheckNoNanOrInf;
using regstep::fuzz::Fail;

namespace {
constexpr int kCopiedRecords = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte is the record length n (1..50); the rest is the file.
  const int n = data[0] % regstep::kMaxValues + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const regstep::test::TempDir& folder = regstep::fuzz::Scratch();
  const std::string path = folder.file("records.dat");
  const std::string copyPath = folder.file("copy.dat");
  folder.write("records.dat", std::string(bytes));

  regstep::TextFile file(path);
  regstep::TextFile copy(copyPath);
  regstep::RecordValues values{};
  std::string written;
  int records = 0;
  try {
    file.openRead();
    copy.openWrite();
    for (int i = 1; i <= regstep::kMaxRecords; ++i) {
      regstep::ReadObservationRecord(file, n, values);
      for (int j = 0; j < n; ++j) {
        if (!std::isfinite(values[static_cast<size_t>(j)])) Fail("a value not finite", bytes);
      }
      if (n >= 2 && regstep::IsEndRecord(values[0], values[1])) break;
      // The reading goes on to the limit; the written copy, which only has
      // to show that what is written reads back, keeps the first records.
      if (records == kCopiedRecords) continue;
      const std::string line = regstep::FormatObservationLine(values.data(), n);
      written += line;
      regstep::WriteObservationRecord(copy, values.data(), n);
      ++records;
    }
    regstep::WriteEndRecord(copy, n);
    copy.close();
  } catch (const regstep::RuntimeError& error) {
    if (error.code() != regstep::kInvalidNumber) {
      Fail("record read error " + std::to_string(error.code()), bytes);
    }
    return 0;
  }
  CheckNoNanOrInf(written, "written records");

  // What the program writes it reads back: the same count of records, each
  // value within half a unit of the fourth decimal or of the 11th digit.
  regstep::TextFile again(copyPath);
  again.openRead();
  regstep::TextFile original(path);
  original.openRead();
  regstep::RecordValues first{};
  for (int i = 1; i <= records; ++i) {
    regstep::ReadObservationRecord(original, n, first);
    try {
      regstep::ReadObservationRecord(again, n, values);
    } catch (const regstep::RuntimeError&) {
      Fail("a written record does not read back", folder.read("copy.dat"));
    }
    for (int j = 0; j < n; ++j) {
      const double a = first[static_cast<size_t>(j)];
      const double b = values[static_cast<size_t>(j)];
      const double allowed = 0.00005 + std::fabs(a) * 1e-10;
      if (!(std::fabs(a - b) <= allowed * (1 + 1e-9))) {
        Fail("record " + std::to_string(i) + " value " + std::to_string(j + 1) + " came back as " +
                 std::to_string(b),
             bytes);
      }
    }
  }
  return 0;
}
