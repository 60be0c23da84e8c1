// Placeholder until this part is built.
#include "data/data_jobs.hpp"
#include <stdexcept>

namespace regstep {
void ListObservationFile(Console&, JobFiles&) { throw std::logic_error("ListObservationFile"); }
void CorrectOneRecord(Console&, JobFiles&) { throw std::logic_error("CorrectOneRecord"); }
}  // namespace regstep
