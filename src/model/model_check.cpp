// Placeholder until this part is built.
#include "model/model_check.hpp"
#include <stdexcept>

namespace regstep {
std::optional<std::string> CheckControlCards(const ControlCards&) { return std::nullopt; }
}  // namespace regstep
