// Placeholder until this part is built.
#include "engine/accumulators.hpp"
#include <stdexcept>

namespace regstep {
void Accumulators::clear(int nv) { nv_ = nv; n_ = 0; }
void Accumulators::add(const ModelRecord&) { ++n_; }
double Accumulators::S(int) const { return 0; }
double Accumulators::C(int, int) const { return 0; }
double Accumulators::mean(int) const { return 0; }
double Accumulators::correctedProduct(int, int) const { return 0; }
}  // namespace regstep
