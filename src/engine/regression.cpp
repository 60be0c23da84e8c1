// Placeholder until this part is built.
#include "engine/regression.hpp"
#include <stdexcept>

namespace regstep {
int RunRegression(RegressionContext) { throw std::logic_error("RunRegression"); }
}  // namespace regstep
