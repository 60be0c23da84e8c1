// The stored-models file model.dat: one model read and written in its layout,
// the store that appends the current model through the work file, and the
// listing from which the user selects a stored model.
#include "model/stored_models.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "files/file_identity.hpp"
#include "model/model_file_contents.hpp"
#include "model/model_menu.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

constexpr const char* kHeadingStart = "The following ";
constexpr const char* kHeadingEnd = " sets are stored - select which no.  ";
constexpr const char* kColumnHeading = "No.      TITLE";

StoredModel FromCards(const ControlCards& cards) {
  StoredModel model;
  model.title = cards.title;
  model.residualFlag = cards.residualFlag;
  model.NVAL = cards.NVAL;
  model.NV = cards.NV;
  model.NTRAN = cards.NTRAN;
  model.NCONS = cards.NCONS;
  model.FIN = cards.FIN;
  model.FOUT = cards.FOUT;
  const int entries = std::clamp<int>(cards.NTRAN, 0, kMaxTransformations);
  model.entries.assign(cards.entries.begin(), cards.entries.begin() + entries);
  const int constants = std::clamp<int>(cards.NCONS, 0, kMaxConstants);
  model.constants.assign(cards.constants.begin(), cards.constants.begin() + constants);
  return model;
}

// Empty when the control cards can hold the model.
Refusal WhyNotHeld(const StoredModel& model) {
  if (!model.complete) return "The file ends before the last number of this model.";
  if (model.NTRAN > kMaxTransformations)
    return "The model holds " + std::to_string(model.NTRAN) + " transformations; at most " +
           std::to_string(kMaxTransformations) + " can be used.";
  if (model.NCONS > kMaxConstants)
    return "The model holds " + std::to_string(model.NCONS) + " constants; at most " +
           std::to_string(kMaxConstants) + " can be used.";
  return std::nullopt;
}

// Replaces every field that the layout names; entries above NTRAN and
// constants above NCONS keep what they held.
void LoadInto(const StoredModel& model, ControlCards& cards) {
  cards.title = model.title;
  cards.residualFlag = model.residualFlag;
  cards.NVAL = model.NVAL;
  cards.NV = model.NV;
  cards.NTRAN = model.NTRAN;
  cards.NCONS = model.NCONS;
  cards.FIN = model.FIN;
  cards.FOUT = model.FOUT;
  std::copy(model.entries.begin(), model.entries.end(), cards.entries.begin());
  std::copy(model.constants.begin(), model.constants.end(), cards.constants.begin());
}

// Appends one field to a line: the number's text right-aligned in its
// columns, with one blank in front when it fills or overflows them (the line's
// first field excepted), so that the token reader never joins it to the field
// before it.
void AppendField(std::string& line, const std::string& text, int width) {
  if (!line.empty() && static_cast<int>(text.size()) >= width) line += ' ';
  line += RightAlign(text, width);
}

void AppendInteger(std::string& line, int16_t value, int width) {
  AppendField(line, FormatInteger(value, 0), width);
}

void AppendFixed(std::string& line, double value) {
  AppendField(line, FormatFixed(value, 0, 3), 8);
}

void WriteModel(TextFile& file, const StoredModel& model) {
  file.writeLine(model.title);
  std::string control;
  AppendInteger(control, model.residualFlag, 4);
  AppendInteger(control, model.NVAL, 5);
  AppendInteger(control, model.NV, 5);
  AppendInteger(control, model.NTRAN, 5);
  AppendInteger(control, model.NCONS, 5);
  AppendFixed(control, model.FIN);
  AppendFixed(control, model.FOUT);
  file.writeLine(control);
  for (const Transformation& entry : model.entries) {
    std::string line;
    AppendInteger(line, entry.code, 4);
    AppendInteger(line, entry.newVariable, 4);
    AppendInteger(line, entry.oldVariable, 4);
    AppendInteger(line, entry.second, 4);
    file.writeLine(line);
  }
  if (!model.constants.empty()) {
    // The scientific form always starts with its sign place, so two blanks
    // between constants keep them apart.
    std::string line;
    for (size_t k = 0; k < model.constants.size(); ++k) {
      if (k > 0) line += "  ";
      line += FormatScientific(model.constants[k], 12);
    }
    file.writeLine(line);
  }
}

// The scientific form of a constant reads back only while its exponent lies
// within what a real token may carry: a constant read from a long string of
// digits (4.4E+79) or of leading zeros would be written in a form that no
// listing could read again.
bool ConstantsReadBack(const StoredModel& model) {
  for (const double k : model.constants) {
    const std::string text = FormatScientific(k, 12);
    const int exponent = std::atoi(text.c_str() + text.find('E') + 1);
    if (exponent < -kMaxTokenExponent || exponent > kMaxTokenExponent) return false;
  }
  return true;
}

// A model the control cards can hold is written in the standard layout;
// any other, and one whose standard layout would not read back, is copied as
// the text it is (a line end added when its last line has none), never
// re-created from counts it does not fill.
void WriteStoredText(TextFile& file, const StoredModelText& stored) {
  if (!WhyNotHeld(stored.model) && ConstantsReadBack(stored.model)) {
    WriteModel(file, stored.model);
    return;
  }
  file.write(stored.text);
  const char last = stored.text.empty() ? '\n' : stored.text.back();
  if (last != '\n' && last != '\r') file.writeLine();
}

// A message line, then a key wait; the caller goes back to the model menu.
bool Refuse(Console& console, const std::string& message) {
  console.writeMessage(message);
  AwaitKeyForModelMenu(console);
  return false;
}

}  // namespace

Refusal ReadStoredModel(TextFile& file, ControlCards& cards) {
  const StoredModel model = ReadModel(file);
  Refusal why = WhyNotHeld(model);
  if (!why) LoadInto(model, cards);
  return why;
}

void WriteStoredModel(TextFile& file, const ControlCards& cards) {
  WriteModel(file, FromCards(cards));
}

void WriteStoredModelCount(TextFile& file, int count) {
  file.writeLine(FormatInteger(count, 4));
}

Refusal StoreModel(const ControlCards& cards, const ProgramFolder& folder,
                   const std::string& modelFileName, TextFile& workFile, bool* createdStore) {
  // A model file that is not there is an empty store: the model just
  // designed would otherwise be lost with a run-time error. A file that is
  // there but cannot be read still ends the program, untouched.
  const bool newStore = NothingNamed(folder, modelFileName);
  if (createdStore) *createdStore = newStore;
  workFile.openWrite();
  ModelFileContents contents;
  if (!newStore) {
    TextFile modelFile(folder, modelFileName);
    modelFile.openRead();
    // Every model the file holds is copied, whatever its count line says: a
    // count below 0 or above the models there would drop them or add empty
    // ones. A malformed number stops the store here, before the model file
    // is touched.
    contents = ReadModelFile(modelFile);
    modelFile.close();
  }
  const int count = static_cast<int>(contents.models.size()) + 1;
  if (count > std::numeric_limits<int16_t>::max()) {
    return "The model file holds " + std::to_string(count - 1) + " models; no more can be stored.";
  }
  // A model whose text ends before its last number can only stand last:
  // whatever followed it would be read as its missing numbers. The new model
  // goes in just before it. Only the last model of a file can be such a one.
  const StoredModelText* unfinished = nullptr;
  for (const StoredModelText& stored : contents.models) {
    if (!stored.model.complete) {
      unfinished = &stored;
    } else {
      WriteStoredText(workFile, stored);
    }
  }
  WriteStoredModel(workFile, cards);
  if (unfinished != nullptr) WriteStoredText(workFile, *unfinished);
  // Text after the models that reads as no model stays at the end, as it
  // stood (a file cut short in a model has no such rest).
  workFile.write(contents.rest);
  // What followed a code 26 stays after it, as it stood.
  workFile.write(contents.afterText);
  workFile.close();  // everything written reaches the disk (checked)

  // The work file is the program's own text, read back byte for byte: its
  // first bytes are the first model's title as the model file held it,
  // which may begin with the bytes of a byte-order mark (after a count line
  // that ends in a CR alone, say); passed over, they would be lost.
  workFile.openReadRecords();
  const std::string models = workFile.readRest();
  TextFile replacement(folder, modelFileName);
  replacement.openReplace();
  WriteStoredModelCount(replacement, count);
  replacement.write(models);
  replacement.commit();
  return std::nullopt;
}

bool SelectStoredModel(ModelContext context) {
  Console& console = context.console;
  TextFile modelFile(context.files.folder, context.files.modelFileName);
  modelFile.openRead();
  // The listing shows the models the file holds, whatever its count line says.
  const ModelFileContents contents = ReadModelFile(modelFile);
  modelFile.close();
  const std::vector<StoredModelText>& models = contents.models;
  const int count = static_cast<int>(models.size());
  if (count == 0) {
    console.clearWindow();
    return Refuse(console, "No model is stored in " + context.files.modelFileName + ".");
  }

  console.clearWindow();
  console.writeLine(kHeadingStart + FormatInteger(count, 3) + kHeadingEnd);
  console.writeAt(8, 3, kColumnHeading);
  console.writeLine();
  // Each model read replaces the one before in the cards, so after the
  // listing the last model is loaded. Past the window's last row the go-to is
  // ignored and the entry follows the previous one, scrolling the screen.
  Refusal lastRefusal;
  for (int m = 1; m <= count; ++m) {
    const StoredModel& model = models[static_cast<size_t>(m - 1)].model;
    lastRefusal = WhyNotHeld(model);
    if (!lastRefusal) LoadInto(model, context.cards);
    console.writeAt(8, m + 4, FormatInteger(m, 3) + "      " + model.title);
    console.writeLine();
  }

  const int choice = console.answerInteger();
  if (choice > count)
    return Refuse(console, "There is no model no. " + std::to_string(choice) + "; " +
                               std::to_string(count) + (count == 1 ? " is" : " are") + " stored.");

  // The chosen models are taken again from the first and listed below the
  // typed number; the last one taken is the one left in the cards. A choice
  // of 0 or less takes none and keeps the last model of the listing.
  for (int m = 1; m <= choice; ++m) {
    const StoredModel& model = models[static_cast<size_t>(m - 1)].model;
    lastRefusal = WhyNotHeld(model);
    if (!lastRefusal) LoadInto(model, context.cards);
    console.writeLine(FormatInteger(m, 3) + "   " + model.title);
  }
  if (lastRefusal) return Refuse(console, *lastRefusal);
  return true;
}

}  // namespace regstep
