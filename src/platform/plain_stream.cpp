// Plain keys and plain text: the byte rules of a session without a console.
#include "platform/plain_stream.hpp"

#include "job/terminal.hpp"

namespace regstep {

int PlainKeys::keyOf(unsigned char byte) {
  if (byte == '\n') {
    const bool ofCrLf = pendingCr_;
    pendingCr_ = false;
    return ofCrLf ? kNoKey : kKeyEnter;
  }
  pendingCr_ = byte == '\r';
  return byte;
}

std::string PlainText::textOf(const std::string& transcript) {
  std::string text;
  text.reserve(transcript.size());
  for (char ch : transcript)
    if (ch != '\r') text += ch;
  if (!text.empty()) lastByte_ = text.back();
  return text;
}

}  // namespace regstep
