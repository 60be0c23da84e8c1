// Reading a stored-models file whole and cutting it into its models.
#include "model/model_file_contents.hpp"

#include <cstddef>
#include <utility>

#include "job/number_text.hpp"

namespace regstep {
namespace {

// The text of a file held in memory, read by the same token rules as the file
// itself, so that each model's bytes can be cut out as they stand.
class HeldText : public CharSource {
 public:
  HeldText(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}
  int peek() override {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEndOfInput;
  }
  int get() override {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : kEndOfInput;
  }
  std::string sourceName() const override { return name_; }
  std::size_t position() const { return pos_; }
  std::string since(std::size_t start) const { return text_.substr(start, pos_ - start); }
  // Only blanks, control characters and line ends are left.
  bool restIsBlank() const {
    for (std::size_t i = pos_; i < text_.size(); ++i) {
      if (static_cast<unsigned char>(text_[i]) > ' ') return false;
    }
    return true;
  }

 private:
  std::string text_;
  std::string name_;
  std::size_t pos_ = 0;
};

// Passes the blanks and line ends before the next number (the token reader
// would pass them too) and tells whether the text ends there.
bool TextEndsBeforeNumber(CharSource& source) {
  while (source.peek() != kEndOfInput && source.peek() <= ' ') source.get();
  return source.peek() == kEndOfInput;
}

}  // namespace

StoredModel ReadModel(CharSource& source) {
  StoredModel model;
  model.title = ReadTextLine(source);
  const auto ended = [&source, &model] {
    if (TextEndsBeforeNumber(source)) model.complete = false;
    return !model.complete;
  };
  int16_t* const counts[] = {&model.residualFlag, &model.NVAL, &model.NV, &model.NTRAN,
                             &model.NCONS};
  for (int16_t* count : counts) {
    if (ended()) return model;
    *count = ReadIntegerToken(source);
  }
  for (double* threshold : {&model.FIN, &model.FOUT}) {
    if (ended()) return model;
    *threshold = ReadRealToken(source);
  }
  SkipRestOfLine(source);
  for (int i = 1; i <= model.NTRAN; ++i) {
    Transformation entry;
    for (int16_t* field : {&entry.code, &entry.newVariable, &entry.oldVariable, &entry.second}) {
      if (ended()) return model;
      *field = ReadIntegerToken(source);
    }
    SkipRestOfLine(source);
    model.entries.push_back(entry);
  }
  if (model.NCONS > 0) {
    for (int k = 1; k <= model.NCONS; ++k) {
      if (ended()) return model;
      model.constants.push_back(ReadRealToken(source));
    }
    SkipRestOfLine(source);
  }
  return model;
}

std::string ReadWholeText(TextFile& file) {
  std::string text;
  char block[4096];
  for (;;) {
    const std::size_t got = file.readBytes(block, sizeof block);
    text.append(block, got);
    if (got < sizeof block) break;
  }
  // Nothing after a code 26 is read: it is the end of the text.
  const std::size_t end = text.find(static_cast<char>(kCtrlZ));
  if (end != std::string::npos) text.resize(end);
  return text;
}

ModelFileContents ReadModelFile(TextFile& file) {
  HeldText text(ReadWholeText(file), file.sourceName());
  ModelFileContents contents;
  contents.count = ReadIntegerToken(text);
  SkipRestOfLine(text);
  // A model is there while anything but blanks and line ends is left; an
  // empty title line is a title, so the test looks past it.
  while (!text.restIsBlank()) {
    const std::size_t start = text.position();
    StoredModel model = ReadModel(text);
    contents.models.push_back({std::move(model), text.since(start)});
  }
  return contents;
}

}  // namespace regstep
