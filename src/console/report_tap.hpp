// A listener to the report lines: every line that printLine writes, with
// the text that the printer copy gets (without its line end), whether the
// copy is on or not. It only listens; the screen and printer are unchanged.
#pragma once

#include <string_view>

namespace regstep {

class ReportTap {
 public:
  virtual ~ReportTap() = default;
  virtual void reportLine(std::string_view text) = 0;
};

}  // namespace regstep
