// The standard handles on Windows: a console program always has them (a
// missing one reads as end of input or takes writes quietly), and no file
// the program opens can take a handle's place, so there is nothing to do.
#include "platform/terminal/standard_descriptors.hpp"

namespace regstep {

int SecureStandardDescriptors() {
  return 0;
}

}  // namespace regstep
