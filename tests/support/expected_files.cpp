/*
 * Compares whole outputs with stored files and describes a mismatch by its first differing line.
 * SameAsExpectedFile reads the stored bytes through ReadWhole and calls FirstDifference only once
 * the two texts have proved unequal. WritingExpectedFiles just reports the environment switch; the
 * comparison itself never consults it.
 */
#include "support/expected_files.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace regstep::test {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string FirstDifference(const std::string& got, const std::string& want) {
  std::size_t line = 1, start = 0, i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) {
    if (got[i] == '\n') ++line, start = i + 1;
    ++i;
  }
  auto lineAt = [&](const std::string& text) {
    const std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  return "line " + std::to_string(line) + " column " + std::to_string(i - start + 1) +
         "\n   got: \"" + lineAt(got) + "\"\n  want: \"" + lineAt(want) + "\"\n(sizes " +
         std::to_string(got.size()) + " and " + std::to_string(want.size()) + ")";
}

bool WritingExpectedFiles() {
  return std::getenv("REGSTEP_WRITE_EXPECTED") != nullptr;
}

::testing::AssertionResult SameAsExpectedFile(const fs::path& expected, const std::string& got) {
  // Checked first because ReadWhole returns "" for a file it cannot open, which would pass as
  // equal to an empty output.
  if (!fs::exists(expected)) return ::testing::AssertionFailure() << "missing " << expected;
  const std::string want = ReadWhole(expected);
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << expected << " differs at " << FirstDifference(got, want);
}

}  // namespace regstep::test
