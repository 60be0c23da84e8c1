// Placeholder until this part is built.
#include "model/stored_models.hpp"
#include <stdexcept>

namespace regstep {
bool ReadStoredModel(TextFile&, ControlCards&, std::string*) { throw std::logic_error("ReadStoredModel"); }
void WriteStoredModel(TextFile&, const ControlCards&) { throw std::logic_error("WriteStoredModel"); }
void StoreModel(const ControlCards&, const std::string&, TextFile&) { throw std::logic_error("StoreModel"); }
bool SelectStoredModel(ModelContext) { throw std::logic_error("SelectStoredModel"); }
}  // namespace regstep
