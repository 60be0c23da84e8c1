// Plain keys and plain text: the byte rules of a session without a console.
#include "platform/terminal/plain_stream.hpp"

#include <algorithm>
#include <string_view>

#include "console/terminal.hpp"

namespace regstep {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void PlainKeys::feed(unsigned char byte) {
  if (!started_) {
    if (static_cast<char>(byte) == kByteOrderMark[markMatched_]) {
      if (++markMatched_ == kByteOrderMark.size()) started_ = true;
      return;
    }
    // Not a mark after all: its bytes are keys, then this one.
    started_ = true;
    for (std::size_t i = 0; i < markMatched_; ++i)
      give(static_cast<unsigned char>(kByteOrderMark[i]));
  }
  give(byte);
}

void PlainKeys::end() {
  if (started_) return;
  started_ = true;
  for (std::size_t i = 0; i < markMatched_; ++i)
    give(static_cast<unsigned char>(kByteOrderMark[i]));
}

int PlainKeys::takeKey() {
  const int key = static_cast<unsigned char>(keys_[next_++]);
  if (next_ == keys_.size()) {
    keys_.clear();
    next_ = 0;
  }
  return key;
}

void PlainKeys::give(unsigned char byte) {
  if (byte == '\n') {
    const bool ofCrLf = pendingCr_;
    pendingCr_ = false;
    if (!ofCrLf) keys_.push_back(static_cast<char>(kKeyEnter));
    return;
  }
  pendingCr_ = byte == '\r';
  keys_.push_back(static_cast<char>(byte));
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
