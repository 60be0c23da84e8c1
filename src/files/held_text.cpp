// Reading a file's text whole, as held text is made from.
#include "files/held_text.hpp"

namespace regstep {

std::string ReadWholeText(TextFile& file) {
  std::string text = file.readRest();
  // Nothing after a code 26 is read: it is the end of the text.
  const std::size_t end = text.find(static_cast<char>(kCtrlZ));
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace regstep
