// Plain keys and plain text: the byte rules of a session without a console.
#include "platform/terminal/plain_stream.hpp"

#include <algorithm>

#include "console/terminal.hpp"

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
  // The text between two CRs is taken a span at a time.
  for (std::size_t from = 0; from < transcript.size();) {
    const std::size_t cr = std::min(transcript.find('\r', from), transcript.size());
    text.append(transcript, from, cr - from);
    from = cr + 1;
  }
  if (!text.empty()) lastByte_ = text.back();
  return text;
}

}  // namespace regstep
