// Reading a stored-models file whole and cutting it into its models.
#include "model/model_file_contents.hpp"

#include <cstddef>
#include <utility>

#include "job/held_text.hpp"
#include "job/number_text.hpp"

namespace regstep {
namespace {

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
