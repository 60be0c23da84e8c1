// Pieces the fuzz targets add to the test kit (tests/support): a scratch
// folder per process, and the checks that end a run with abort(), which
// libFuzzer reports with the input that did it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/session.hpp"
#include "support/text_checks.hpp"

namespace regstep::fuzz {

[[noreturn]] inline void Fail(const std::string& what, std::string_view context) {
  std::fprintf(stderr, "fuzz check failed: %s\n--- context ---\n%.*s\n--- end ---\n", what.c_str(),
               static_cast<int>(std::min<std::size_t>(context.size(), 4000)), context.data());
  std::abort();
}

inline void CheckNoNanOrInf(std::string_view text, const std::string& where) {
  if (test::HasNanOrInf(text)) Fail("\"nan\" or \"inf\" in " + where, text);
}

// A folder of this process under the temporary folder ($TMPDIR, which
// .ci/fuzz puts in memory: the targets write and replace small files for
// every input), made at the first use and removed when the process ends
// normally.
inline const test::TempDir& Scratch() {
  static const test::TempDir folder;
  return folder;
}

}  // namespace regstep::fuzz
