// Whole outputs compared byte for byte with files committed under tests/,
// and written again on request after a deliberate, reviewed change of what
// the program prints.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace regstep::test {

std::string ReadWhole(const std::filesystem::path& path);
void WriteWhole(const std::filesystem::path& path, const std::string& bytes);

// The first line where the two differ, both shown, instead of two walls of text.
std::string FirstDifference(const std::string& got, const std::string& want);

// True when REGSTEP_WRITE_EXPECTED is set: the tests then write their
// expected files from this run (and skip) instead of comparing.
bool WritingExpectedFiles();

// Success when `got` is byte for byte the expected file, otherwise a failure
// naming the first difference (or the missing file).
::testing::AssertionResult SameAsExpectedFile(const std::filesystem::path& expected,
                                              const std::string& got);

}  // namespace regstep::test
