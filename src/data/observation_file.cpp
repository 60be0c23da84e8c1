// Placeholder until this part is built.
#include "data/observation_file.hpp"
#include <stdexcept>

namespace regstep {
void ReadObservationRecord(TextFile&, int, RecordValues&) { throw std::logic_error("ReadObservationRecord"); }
bool IsEndRecord(double v1, double v2) { return (v1 + 2 <= 0.001 && v1 + 2 >= -0.001) && (v2 < 0.001 && v2 > -0.001); }
void WriteObservationRecord(TextFile&, const double*, int) { throw std::logic_error("WriteObservationRecord"); }
void WriteEndRecord(TextFile&, int) { throw std::logic_error("WriteEndRecord"); }
}  // namespace regstep
