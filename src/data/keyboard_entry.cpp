// Placeholder until this part is built.
#include "data/data_jobs.hpp"
#include <stdexcept>

namespace regstep {
void KeyboardEntry(Console&, JobFiles&) { throw std::logic_error("KeyboardEntry"); }
}  // namespace regstep
