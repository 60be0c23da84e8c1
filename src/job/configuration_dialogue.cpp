// Placeholder until this part is built.
#include "job/configuration_dialogue.hpp"
#include <stdexcept>

namespace regstep {
void ConfigurationDialogue(Configuration&, Console&) { throw std::logic_error("ConfigurationDialogue"); }
}  // namespace regstep
