// The switches of the current job, set by job start and the dialogues.
#pragma once

#include <cstdint>

namespace regstep {

struct JobOptions {
  int16_t jobKind = 0;         // 1 regression analysis, 2 data correction
  int16_t inputSource = 0;     // 1 keyboard, 2 data file, 3 list, 4 correct one record
  int16_t printerCopy = 0;     // 1 copy the report to the printer
  int16_t deleteZeroSets = 0;  // 1 yes, 2 no, 0 until first asked
  int16_t residualTable = -1;  // -1 not asked, 0 no, 1 yes
};

}  // namespace regstep
