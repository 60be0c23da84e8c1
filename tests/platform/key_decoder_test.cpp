// Key decoding: the bytes of keys and escape sequences, whole or split, to key codes.
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regstep {
namespace {

// The names appear in failure messages and not as test names, so they may hold spaces and
// punctuation.
struct KeyCase {
  const char* name;
  std::string bytes;
  bool thenTimeout;  // no further byte comes after them
  std::vector<int> codes;
};

// Empties the decoder's queue. An extended key comes out as two entries, 0 and its number.
std::vector<int> DecodeAll(KeyDecoder& decoder) {
  std::vector<int> codes;
  while (decoder.hasKey()) codes.push_back(decoder.takeKey());
  return codes;
}

// Both decoding tests run this one table, so a case added here is tried whole and byte by byte. A
// case whose bytes end inside a sequence needs thenTimeout set, because the tests expect nothing
// to be left waiting.
const std::vector<KeyCase>& Cases() {
  // A hex escape in a literal takes every hex digit after it, so a byte followed by a digit or a
  // letter from A to F needs a split literal. NUL is built with a length, as a plain literal would
  // end there. An LF is swallowed only directly after a CR: CR LF gives one 13, but CR, Up, LF
  // gives 13, 0, 72, 13. In the length cases, 15 zeros and a 3 make sixteen parameter bytes and
  // still read as 3, Delete; one more zero drops the sequence.
  static const std::vector<KeyCase> cases = {
      {"printable", "aZ5 ~", false, {'a', 'Z', '5', ' ', '~'}},
      {"enter as CR", "\r", false, {13}},
      {"enter as LF", "\n", false, {13}},
      {"CR LF is one enter", "\r\n", false, {13}},
      {"two enters", "\r\r", false, {13, 13}},
      {"LF LF is two enters", "\n\n", false, {13, 13}},
      {"backspace as DEL", "\x7f", false, {8}},
      {"backspace as BS", "\b", false, {8}},
      {"ctrl-z", "\x1a", false, {26}},
      {"ctrl-c byte", "\x03", false, {3}},
      {"NUL is ctrl-@", std::string(1, '\0'), false, {0, 3}},
      {"high byte", "\xe9", false, {0xe9}},
      {"up", "\x1b[A", false, {0, 72}},
      {"down", "\x1b[B", false, {0, 80}},
      {"right", "\x1b[C", false, {0, 77}},
      {"left", "\x1b[D", false, {0, 75}},
      {"up application mode", "\x1bOA", false, {0, 72}},
      {"left application mode", "\x1bOD", false, {0, 75}},
      {"home CSI H", "\x1b[H", false, {0, 71}},
      {"end CSI F", "\x1b[F", false, {0, 79}},
      {"home SS3 H", "\x1bOH", false, {0, 71}},
      {"end SS3 F", "\x1bOF", false, {0, 79}},
      {"home 1~", "\x1b[1~", false, {0, 71}},
      {"insert", "\x1b[2~", false, {0, 82}},
      {"delete", "\x1b[3~", false, {0, 83}},
      {"end 4~", "\x1b[4~", false, {0, 79}},
      {"page up", "\x1b[5~", false, {0, 73}},
      {"page down", "\x1b[6~", false, {0, 81}},
      {"home rxvt", "\x1b[7~", false, {0, 71}},
      {"end rxvt", "\x1b[8~", false, {0, 79}},
      {"F1", "\x1bOP", false, {0, 59}},
      {"F2", "\x1bOQ", false, {0, 60}},
      {"F3", "\x1bOR", false, {0, 61}},
      {"F4", "\x1bOS", false, {0, 62}},
      {"F1 vt220", "\x1b[11~", false, {0, 59}},
      {"F4 vt220", "\x1b[14~", false, {0, 62}},
      {"F5", "\x1b[15~", false, {0, 63}},
      {"F6", "\x1b[17~", false, {0, 64}},
      {"F7", "\x1b[18~", false, {0, 65}},
      {"F8", "\x1b[19~", false, {0, 66}},
      {"F9", "\x1b[20~", false, {0, 67}},
      {"F10", "\x1b[21~", false, {0, 68}},
      {"F11", "\x1b[23~", false, {0, 133}},
      {"F12", "\x1b[24~", false, {0, 134}},
      {"F1 linux console", "\x1b[[A", false, {0, 59}},
      {"F5 linux console", "\x1b[[E", false, {0, 63}},
      {"ctrl-up has its modifier passed over", "\x1b[1;5A", false, {0, 72}},
      {"shift-F1", "\x1b[1;2P", false, {0, 59}},
      {"ctrl-delete", "\x1b[3;5~", false, {0, 83}},
      {"shift-tab", "\x1b[Z", false, {0, 15}},
      {"modified SS3", "\x1bO5C", false, {0, 77}},
      {"unknown tilde key passed over", "\x1b[99~x", false, {'x'}},
      {"sixteen-digit key number passed over", "\x1b[9999999999999999~x", false, {'x'}},
      {"unknown final passed over", "\x1b[5nq", false, {'q'}},
      {"private report passed over", "\x1b[?1;2cq", false, {'q'}},
      {"mouse-like report passed over", "\x1b[<0;10;5Mq", false, {'q'}},
      // The private forms begin with one of "<=>?"; a final that would be a
      // key does not make them one. ';' just below '<' is a plain modifier.
      {"private '<' form ending in A passed over", "\x1b[<1Aq", false, {'q'}},
      {"private '?' form ending in A passed over", "\x1b[?1Aq", false, {'q'}},
      {"an empty first parameter is no private form", "\x1b[;5A", false, {0, 72}},
      // Sixteen parameter bytes are read; the seventeenth drops the sequence.
      {"sixteen parameter bytes: delete", "\x1b[" + std::string(15, '0') + "3~", false, {0, 83}},
      {"seventeen parameter bytes passed over",
       "\x1b[" + std::string(16, '0') + "3~x",
       false,
       {'x'}},
      {"overlong sequence passed over to its end",
       "\x1b[" + std::string(40, '1') + "~k",
       false,
       {'k'}},
      {"sequence cut by a control byte", "\x1b[1\r", false, {13}},
      {"keys around a sequence", "a\x1b[Ab", false, {'a', 0, 72, 'b'}},
      {"two sequences", "\x1b[B\x1b[5~", false, {0, 80, 0, 73}},
      {"lone esc after the wait", "\x1b", true, {27}},
      {"esc esc", "\x1b\x1b", true, {27, 27}},
      {"alt-x is esc then x", "\x1bx", false, {27, 'x'}},
      {"esc then enter", "\x1b\r", false, {27, 13}},
      {"esc [ alone after the wait", "\x1b[", true, {27, '['}},
      {"esc O alone after the wait", "\x1bO", true, {27, 'O'}},
      {"unfinished sequence dropped after the wait", "\x1b[12", true, {}},
      {"CR, a sequence, then LF: two enters", "\r\x1b[A\n", false, {13, 0, 72, 13}},
      // A keypad left in application mode sends its keys as SS3 sequences;
      // they are the same characters as on the main keyboard.
      {"keypad enter, application mode", "\x1bOM", false, {13}},
      {"keypad digits, application mode", "\x1bOp\x1bOq\x1bOu\x1bOy", false, {'0', '1', '5', '9'}},
      {"keypad signs, application mode",
       "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX",
       false,
       {'*', '+', ',', '-', '.', '/', '='}},
      {"keypad number typed in application mode",
       "\x1bOq\x1bOn\x1bOu\x1bOM",
       false,
       {'1', '.', '5', 13}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesWholeInput) {
  for (const KeyCase& c : Cases()) {
    KeyDecoder decoder;
    // The cast matters where char is signed: byte 0xe9 would otherwise arrive as -23 and not as
    // 233.
    for (char ch : c.bytes) decoder.feed(static_cast<unsigned char>(ch));
    if (c.thenTimeout) {
      // Checked before the timeout, since a decoder that had already given up on the sequence
      // could produce the same codes.
      EXPECT_TRUE(decoder.waiting()) << c.name;
      decoder.timeout();
    }
    EXPECT_EQ(DecodeAll(decoder), c.codes) << c.name;
    // Nothing may stay pending after a complete key, or a key loop would go on waiting for bytes
    // that do not come.
    EXPECT_FALSE(decoder.waiting()) << c.name;
  }
}

TEST(KeyDecoder, DecodesInputArrivingByteByByte) {
  // Each byte is taken out before the next arrives, as a key loop does.
  for (const KeyCase& c : Cases()) {
    // The queue is emptied between bytes, so the decoder cannot look back into it for what came
    // before. With CR LF the 13 is already taken when the LF arrives, and the LF must still give
    // nothing.
    KeyDecoder decoder;
    std::vector<int> codes;
    for (char ch : c.bytes) {
      decoder.feed(static_cast<unsigned char>(ch));
      for (int code : DecodeAll(decoder)) codes.push_back(code);
    }
    // The timeout can release keys held back until then, such as a lone Esc, so the queue is read
    // once more after it.
    if (c.thenTimeout) decoder.timeout();
    for (int code : DecodeAll(decoder)) codes.push_back(code);
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

TEST(KeyDecoder, SequenceStartWaitsForMoreBytes) {
  // The last prefix is the start of a Linux console function key: a second bracket is no final
  // byte there, and one more letter has to come.
  for (const std::string prefix : {"\x1b", "\x1b[", "\x1bO", "\x1b[1;", "\x1b[["}) {
    KeyDecoder decoder;
    for (char ch : prefix) decoder.feed(static_cast<unsigned char>(ch));
    // The message leaves out the first byte, the Esc, so that a failure does not send a raw escape
    // sequence to the terminal showing it.
    EXPECT_TRUE(decoder.waiting()) << prefix.substr(1);
    // An Esc given out early could not be taken back when the rest of an arrow key arrives.
    EXPECT_FALSE(decoder.hasKey()) << prefix.substr(1);
  }
}

TEST(KeyDecoder, TimeoutWithNothingPendingGivesNoKey) {
  KeyDecoder decoder;
  // A plain byte is a finished key at once. The timeout must neither drop it from the queue nor
  // add an Esc behind it.
  decoder.feed('a');
  decoder.timeout();
  EXPECT_EQ(DecodeAll(decoder), std::vector<int>{'a'});
}

}  // namespace
}  // namespace regstep
