// Placeholder until this part is built.
#include "model/model_menu.hpp"
#include <stdexcept>

namespace regstep {
bool ModelMenu(ModelContext) { throw std::logic_error("ModelMenu"); }
void PredefinedModel(int, ModelContext) { throw std::logic_error("PredefinedModel"); }
}  // namespace regstep
