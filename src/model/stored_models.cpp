// The stored-models file model.dat: one model read and written in its layout,
// the store that appends the current model through the work file, and the
// listing from which the user selects a stored model.
#include "model/stored_models.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "job/number_text.hpp"

namespace regstep {
namespace {

constexpr const char* kHeadingStart = "The following ";
constexpr const char* kHeadingEnd = " sets are stored - select which no.  ";
constexpr const char* kColumnHeading = "No.      TITLE";

// One model as the file holds it. The entries and constants are kept in
// vectors, so a model larger than the control cards can still be read past
// (and copied whole by the store) without touching the fixed arrays.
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
};

StoredModel ReadModel(TextFile& file) {
  StoredModel model;
  model.title = file.readLine();
  model.residualFlag = file.readInteger();
  model.NVAL = file.readInteger();
  model.NV = file.readInteger();
  model.NTRAN = file.readInteger();
  model.NCONS = file.readInteger();
  model.FIN = file.readReal();
  model.FOUT = file.readReal();
  file.skipLine();
  for (int i = 1; i <= model.NTRAN; ++i) {
    Transformation entry;
    entry.code = file.readInteger();
    entry.newVariable = file.readInteger();
    entry.oldVariable = file.readInteger();
    entry.second = file.readInteger();
    file.skipLine();
    model.entries.push_back(entry);
  }
  if (model.NCONS > 0) {
    for (int k = 1; k <= model.NCONS; ++k) model.constants.push_back(file.readReal());
    file.skipLine();
  }
  return model;
}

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
std::string Refusal(const StoredModel& model) {
  if (model.NTRAN > kMaxTransformations)
    return "The model holds " + std::to_string(model.NTRAN) + " transformations; at most " +
           std::to_string(kMaxTransformations) + " can be used.";
  if (model.NCONS > kMaxConstants)
    return "The model holds " + std::to_string(model.NCONS) + " constants; at most " +
           std::to_string(kMaxConstants) + " can be used.";
  return {};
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

// Reads the count line of an open model file.
int ReadCount(TextFile& file) {
  const int count = file.readInteger();
  file.skipLine();
  return count;
}

// A message line, then a key wait; the caller goes back to the model menu.
bool Refuse(Console& console, const std::string& message) {
  console.writeLine(message);
  console.write("Press any key to return to the model menu.  ");
  console.waitForKey();
  return false;
}

}  // namespace

bool ReadStoredModel(TextFile& file, ControlCards& cards, std::string* refusal) {
  const StoredModel model = ReadModel(file);
  const std::string why = Refusal(model);
  if (!why.empty()) {
    if (refusal) *refusal = why;
    return false;
  }
  LoadInto(model, cards);
  return true;
}

void WriteStoredModel(TextFile& file, const ControlCards& cards) {
  WriteModel(file, FromCards(cards));
}

bool StoreModel(const ControlCards& cards, const std::string& modelFileName, TextFile& workFile,
                std::string* refusal) {
  TextFile modelFile(modelFileName);
  modelFile.openRead();
  workFile.openWrite();
  // A count below 0 means an empty store: counting up from it would hide the
  // new model behind a count of 0 or less.
  int count = std::max(ReadCount(modelFile), 0);
  if (count >= std::numeric_limits<int16_t>::max()) {
    if (refusal)
      *refusal =
          "The model file holds " + std::to_string(count) + " models; no more can be stored.";
    return false;
  }
  // Every earlier model is copied whole, even one too large to select, so
  // nothing the file held is lost. A malformed number stops the store here,
  // before the model file is touched.
  for (int m = 1; m <= count; ++m) WriteModel(workFile, ReadModel(modelFile));
  modelFile.close();
  WriteStoredModel(workFile, cards);
  ++count;

  workFile.openRead();
  TextFile replacement(modelFileName);
  replacement.openReplace();
  replacement.writeLine(FormatInteger(count, 4));
  for (int m = 1; m <= count; ++m) WriteModel(replacement, ReadModel(workFile));
  replacement.commit();
  return true;
}

bool SelectStoredModel(ModelContext context) {
  Console& console = context.console;
  TextFile modelFile(context.files.modelFileName);
  modelFile.openRead();
  const int count = ReadCount(modelFile);
  if (count <= 0) {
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
  std::string lastRefusal;
  for (int m = 1; m <= count; ++m) {
    const StoredModel model = ReadModel(modelFile);
    lastRefusal = Refusal(model);
    if (lastRefusal.empty()) LoadInto(model, context.cards);
    console.writeAt(8, m + 4, FormatInteger(m, 3) + "      " + model.title);
    console.writeLine();
  }

  const int choice = console.answerInteger();
  if (choice > count)
    return Refuse(console, "There is no model no. " + std::to_string(choice) + "; " +
                               std::to_string(count) + (count == 1 ? " is" : " are") + " stored.");

  // The chosen models are read again from the start and listed below the
  // typed number; the last one read is the one left in the cards. A choice of
  // 0 or less reads none and keeps the last model of the listing.
  modelFile.openRead();
  ReadCount(modelFile);
  for (int m = 1; m <= choice; ++m) {
    const StoredModel model = ReadModel(modelFile);
    lastRefusal = Refusal(model);
    if (lastRefusal.empty()) LoadInto(model, context.cards);
    console.writeLine(FormatInteger(m, 3) + "   " + model.title);
  }
  modelFile.close();
  if (!lastRefusal.empty()) return Refuse(console, lastRefusal);
  return true;
}

}  // namespace regstep
