// Fuzz target: the terminal's key decoder on arbitrary bytes and escape
// sequences. Every code is 0..255, an extended key's 0 always comes with its
// second code, a timeout always ends a begun sequence, and input without Esc
// decodes exactly as a plain model of the keyboard says.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "platform/terminal/key_decoder.hpp"

using regstep::fuzz::Fail;

namespace {

constexpr unsigned char kTimeoutMark = 0xFF;  // 0xFF: a pause; 0xFF 0xFF: the byte 255

// The keys that bytes without Esc give: CR, LF and CR LF are one Enter (13);
// Backspace and Del are 8; the byte 0 is the extended key 0, 3; any other
// byte is itself.
std::vector<int> PlainKeys(const std::vector<unsigned char>& bytes) {
  std::vector<int> keys;
  bool afterCr = false;
  for (unsigned char byte : bytes) {
    const bool lfOfCrLf = byte == 10 && afterCr;
    afterCr = byte == 13;
    if (lfOfCrLf) continue;
    if (byte == 13 || byte == 10) {
      keys.push_back(13);
    } else if (byte == 8 || byte == 127) {
      keys.push_back(8);
    } else if (byte == 0) {
      keys.push_back(0);
      keys.push_back(3);
    } else {
      keys.push_back(byte);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string context(reinterpret_cast<const char*>(data), size);
  regstep::KeyDecoder decoder;
  std::vector<int> keys;
  std::vector<unsigned char> fed;
  bool pauses = false;
  auto drain = [&] {
    while (decoder.hasKey()) {
      const int key = decoder.takeKey();
      if (key < 0 || key > 255) Fail("key code " + std::to_string(key), context);
      keys.push_back(key);
      if (key == 0) {
        if (!decoder.hasKey()) Fail("an extended key without its second code", context);
        const int second = decoder.takeKey();
        if (second <= 0 || second > 255) Fail("second code " + std::to_string(second), context);
        keys.push_back(second);
      }
    }
  };
  for (size_t i = 0; i < size; ++i) {
    unsigned char byte = data[i];
    if (byte == kTimeoutMark) {
      if (i + 1 < size && data[i + 1] == kTimeoutMark) {
        ++i;
      } else {
        decoder.timeout();
        pauses = true;
        if (decoder.waiting()) Fail("a sequence still waits after a timeout", context);
        drain();
        continue;
      }
    }
    decoder.feed(byte);
    fed.push_back(byte);
    drain();
  }
  decoder.timeout();
  drain();
  if (decoder.waiting()) Fail("a sequence still waits at the end", context);

  bool hasEscape = false;
  for (unsigned char byte : fed) hasEscape = hasEscape || byte == 27;
  // A pause between CR and LF may or may not split an Enter; compare only
  // inputs without Esc and without pauses.
  if (!hasEscape && !pauses && keys != PlainKeys(fed))
    Fail("plain bytes decoded otherwise", context);
  return 0;
}
