// The stored-models file model.dat: reading and writing one model, storing the
// current model, and selecting a stored one.
#pragma once

#include <string>

#include "job/text_file.hpp"
#include "model/model_menu.hpp"

namespace regstep {

// Reads one model (title, control line, transformation lines, constants
// line) into cards; false (cards untouched beyond what was read) when the
// model cannot be held: more than 40 entries or 12 constants.
bool ReadStoredModel(TextFile& file, ControlCards& cards, std::string* refusal = nullptr);
void WriteStoredModel(TextFile& file, const ControlCards& cards);

// Appends the current model to modelFileName through the work file.
void StoreModel(const ControlCards& cards, const std::string& modelFileName, TextFile& workFile);

// Lists the stored models, reads the choice, leaves the model in the cards.
// False when nothing can be selected (the caller goes back to the model menu).
bool SelectStoredModel(ModelContext context);

}  // namespace regstep
