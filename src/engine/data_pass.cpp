// Placeholder until this part is built.
#include "engine/data_pass.hpp"
#include <stdexcept>

namespace regstep {
bool RunDataPass(DataPassContext) { throw std::logic_error("RunDataPass"); }
}  // namespace regstep
