// Reading a stored-models file whole and cutting it into its models.
#include "model/model_file_contents.hpp"

#include <cstddef>
#include <utility>

#include "files/held_text.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// Passes the blanks and line ends before the next number (the token reader
// would pass them too) and tells whether the text ends there.
bool TextEndsBeforeNumber(CharSource& source) {
  while (source.peek() != kEndOfInput && source.peek() <= ' ') source.get();
  return source.peek() == kEndOfInput;
}

// The numbers of a model, read by the token rules. Strict (no `malformed`
// flag): a token that is no number ends the program with code 106, as for
// every reader of the file. Tolerant: such a token sets the flag and the
// model ends there, for text that may be a note rather than a model.
class ModelNumbers {
 public:
  ModelNumbers(CharSource& source, bool* malformed) : source_(source), malformed_(malformed) {}
  bool read(int16_t& value) {
    if (malformed_ == nullptr) {
      value = ReadIntegerToken(source_);
      return true;
    }
    return Parsed(ParseIntegerToken(Token(), value));
  }
  bool read(double& value) {
    if (malformed_ == nullptr) {
      value = ReadRealToken(source_);
      return true;
    }
    return Parsed(ParseRealToken(Token(), value));
  }

 private:
  // The token runs to the next character of code 32 or below; the blanks
  // before it have been passed.
  std::string Token() {
    std::string token;
    while (source_.peek() != kEndOfInput && source_.peek() > ' ') {
      token += static_cast<char>(source_.get());
    }
    return token;
  }
  bool Parsed(bool valid) {
    if (!valid) *malformed_ = true;
    return valid;
  }
  CharSource& source_;
  bool* malformed_;
};

// ReadModel, strict or tolerant (see ModelNumbers). A tolerant read that
// meets a malformed number returns what it had read, flagged.
StoredModel ReadModelNumbers(CharSource& source, bool* malformed) {
  ModelNumbers numbers(source, malformed);
  StoredModel model;
  model.title = ReadTextLine(source);
  // False when the text ends before the next number (the model is then
  // incomplete) or the number is malformed.
  const auto next = [&source, &model, &numbers](auto& value) {
    if (TextEndsBeforeNumber(source)) model.complete = false;
    return model.complete && numbers.read(value);
  };
  int16_t* const counts[] = {&model.residualFlag, &model.NVAL, &model.NV, &model.NTRAN,
                             &model.NCONS};
  for (int16_t* count : counts) {
    if (!next(*count)) return model;
  }
  for (double* threshold : {&model.FIN, &model.FOUT}) {
    if (!next(*threshold)) return model;
  }
  SkipRestOfLine(source);
  for (int i = 1; i <= model.NTRAN; ++i) {
    Transformation entry;
    for (int16_t* field : {&entry.code, &entry.newVariable, &entry.oldVariable, &entry.second}) {
      if (!next(*field)) return model;
    }
    SkipRestOfLine(source);
    model.entries.push_back(entry);
  }
  if (model.NCONS > 0) {
    for (int k = 1; k <= model.NCONS; ++k) {
      double constant = 0.0;
      if (!next(constant)) return model;
      model.constants.push_back(constant);
    }
    SkipRestOfLine(source);
  }
  return model;
}

}  // namespace

StoredModel ReadModel(CharSource& source) {
  return ReadModelNumbers(source, nullptr);
}

ModelFileContents ReadModelFile(TextFile& file) {
  std::string whole = file.readRest();
  ModelFileContents contents;
  const std::size_t end = whole.find(static_cast<char>(kCtrlZ));
  if (end != std::string::npos) {
    contents.afterText = whole.substr(end);
    whole.resize(end);
  }
  HeldText text(std::move(whole), file.sourceName());
  contents.count = ReadIntegerToken(text);
  SkipRestOfLine(text);
  // A model is there while anything but blanks and line ends is left; an
  // empty title line is a title, so the test looks past it. The models the
  // count line names are read strictly: a malformed number in one is 106.
  for (int m = 1; m <= contents.count && !text.restIsBlank(); ++m) {
    const std::size_t start = text.position();
    StoredModel model = ReadModel(text);
    contents.models.push_back({std::move(model), text.since(start)});
  }
  // Past them, a model the count line does not name (a count that is too
  // small, or below 0) is taken only when it reads whole; whatever does not
  // (a note added by hand, say) is the rest of the text, kept as it stands.
  while (!text.restIsBlank()) {
    const std::size_t start = text.position();
    bool malformed = false;
    StoredModel model = ReadModelNumbers(text, &malformed);
    if (malformed || !model.complete) {
      text.rewind(start);
      contents.rest = text.rest();
      break;
    }
    contents.models.push_back({std::move(model), text.since(start)});
  }
  return contents;
}

}  // namespace regstep
