// Placeholder until this part is built.
#include "model/design_dialogue.hpp"
#include <stdexcept>

namespace regstep {
void DesignDialogue(ModelContext) { throw std::logic_error("DesignDialogue"); }
}  // namespace regstep
