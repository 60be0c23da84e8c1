// The real pause of the title screen.
#include "platform/terminal/system_clock.hpp"

#include <chrono>
#include <thread>

namespace regstep {

void SystemClock::pauseMilliseconds(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace regstep
