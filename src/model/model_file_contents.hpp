// What a stored-models file holds: every model found after its count line,
// each with its own text, whatever the count line says. The store copies the
// models from here and the listing shows them, so a count line that is wrong
// neither hides a model nor invents one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/char_source.hpp"
#include "files/held_text.hpp"
#include "files/text_file.hpp"
#include "model/control_cards.hpp"

namespace regstep {

// One model as the file holds it. The entries and constants are kept in
// vectors, so a model larger than the control cards can still be read past
// without touching the fixed arrays.
struct StoredModel {
  std::string title;
  int16_t residualFlag = 0;
  int16_t NVAL = 0;
  int16_t NV = 0;
  int16_t NTRAN = 0;
  int16_t NCONS = 0;
  double FIN = 0.0;
  double FOUT = 0.0;
  std::vector<Transformation> entries;  // NTRAN of them (none when NTRAN <= 0)
  std::vector<double> constants;        // NCONS of them (none when NCONS <= 0)
  // False when the text ends before the last number the counts ask for: the
  // model then holds only what the file holds.
  bool complete = true;
};

// Reads one model by the token rules: title line, control line, NTRAN entry
// lines, the constants line when NCONS > 0. Stops at the end of the text
// rather than reading numbers the file does not hold.
StoredModel ReadModel(CharSource& source);

struct StoredModelText {
  StoredModel model;
  std::string text;  // the model's lines, byte for byte as the file holds them
};

struct ModelFileContents {
  int count = 0;                        // what the count line says
  std::vector<StoredModelText> models;  // every model the file holds
  // The text after the models that reads as no further model (a note added
  // by hand), byte for byte; it is neither listed nor counted, and a store
  // keeps it at the end of the file.
  std::string rest;
  // From a code 26 on (the end of the text, which no reader reads past),
  // the bytes as they stand: a store keeps them after everything else.
  std::string afterText;
};

// Reads the whole of an open-for-reading model file (its models up to a
// code 26, the end of its text; the bytes from there on kept as they stand). A malformed number in
// one of the models the count line names ends the program with code 106, as for every reader of the
// file; past them, a further model is taken only when it reads whole.
ModelFileContents ReadModelFile(TextFile& file);

}  // namespace regstep
