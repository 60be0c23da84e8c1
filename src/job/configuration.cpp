// Placeholder until this part is built.
#include "job/configuration.hpp"
#include <stdexcept>

namespace regstep {
Configuration LoadConfiguration(const std::string&) { throw std::logic_error("LoadConfiguration"); }
void SaveConfiguration(const Configuration&, const std::string&) { throw std::logic_error("SaveConfiguration"); }
}  // namespace regstep
