// The stored-models file model.dat: reading and writing one model, storing the
// current model, and selecting a stored one.
//
// Layout, lines ending CR LF:
//   count                                  integer, width 4
//   per model: title                       the whole line
//              flag NVAL NV NTRAN NCONS FIN FOUT
//                                          widths 4 5 5 5 5, then 8.3 and 8.3
//              NTRAN lines: code new old second, each width 4
//              when NCONS > 0: K1..KNCONS, scientific width 12, two blanks apart
// Numbers are read as tokens, so a hand-prepared file may use any spacing.
#pragma once

#include <string>

#include "base/refusal.hpp"
#include "files/text_file.hpp"
#include "model/model_context.hpp"

namespace regstep {

// Reads one model (title, control line, transformation lines, constants
// line). When the model fits the control cards (at most 40 entries and 12
// constants) it replaces the model's fields in cards and nothing is refused;
// otherwise cards are left untouched and the refusal says why. Either way the
// whole model is consumed from the file, so the next model can be read after
// it.
Refusal ReadStoredModel(TextFile& file, ControlCards& cards);
// Writes the model in the standard layout. A number that fills or overflows
// its columns gets one blank in front of it, so that it never runs into the
// field before it.
void WriteStoredModel(TextFile& file, const ControlCards& cards);
// The count line, integer of width 4; a file holding count 0 alone is an
// empty store.
void WriteStoredModelCount(TextFile& file, int count);

// Appends the current model to modelFileName (in folder when it is
// relative) through the work file; the
// earlier models keep their order and numbers, rewritten in the standard
// layout. The model file is replaced as a whole, so any failure leaves it as
// it was. Refused when the file cannot take one more model. A model file
// that is not there is created holding this one model (*createdStore, when
// given, is then true).
Refusal StoreModel(const ControlCards& cards, const ProgramFolder& folder,
                   const std::string& modelFileName, TextFile& workFile,
                   bool* createdStore = nullptr);

// Lists the stored models, reads the choice, leaves the model in the cards.
// False when nothing can be selected (the caller goes back to the model menu):
// an empty store, a choice above the count, or a model too large to hold.
bool SelectStoredModel(ModelContext context);

}  // namespace regstep
