// The real pause of the title screen.
#pragma once

#include "console/terminal.hpp"

namespace regstep {

class SystemClock : public Clock {
 public:
  void pauseMilliseconds(int milliseconds) override;
};

}  // namespace regstep
