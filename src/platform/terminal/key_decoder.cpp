// Key decoding for a terminal in raw mode.
//
// Sequences understood (Esc = 27, CSI = "Esc [", SS3 = "Esc O"; a parameter
// after ";" is a modifier and is passed over, so Ctrl-Up is Up):
//   CSI A / B / C / D, SS3 A..D         Up, Down, Right, Left
//   CSI H, CSI F, SS3 H, SS3 F          Home, End
//   CSI n ~  n = 1 or 7 Home, 2 Ins, 3 Del, 4 or 8 End, 5 PgUp, 6 PgDn,
//            11..15 F1..F5, 17..21 F6..F10, 23 F11, 24 F12
//   SS3 P..S, CSI P..S                  F1..F4
//   CSI [ A..E                          F1..F5 (the Linux console)
//   CSI Z                               Shift-Tab
//   SS3 M, SS3 j..y, SS3 X              the keypad in application mode: Enter,
//                                       * + , - . / and 0..9, = (as typed)
// Any other complete sequence is passed over whole: it gives no key. A CSI
// sequence longer than kMaxParameters is dropped up to its final byte.
#include "platform/terminal/key_decoder.hpp"

#include "console/terminal.hpp"

namespace regstep {
namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kBs = 8;
constexpr unsigned char kDel = 127;
constexpr size_t kMaxParameters = 16;

constexpr int kNone = -1;

// The second code of "final" when it ends a CSI or SS3 sequence without "~".
int LetterKey(char final) {
  switch (final) {
    case 'A':
      return ExtendedKey::kUp;
    case 'B':
      return ExtendedKey::kDown;
    case 'C':
      return ExtendedKey::kRight;
    case 'D':
      return ExtendedKey::kLeft;
    case 'H':
      return ExtendedKey::kHome;
    case 'F':
      return ExtendedKey::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return ExtendedKey::kF1 + (final - 'P');
    default:
      return kNone;
  }
}

// The character of a keypad key in application mode ("SS3 final"): a
// person typing numbers there means the digits, the point and Enter.
int KeypadCharacter(char final) {
  if (final == 'M') return kCr;
  if (final == 'X') return '=';
  if (final >= 'j' && final <= 'y') return "*+,-./0123456789"[final - 'j'];
  return kNone;
}

// The second code of "CSI n ~".
int TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return ExtendedKey::kHome;
    case 2:
      return ExtendedKey::kInsert;
    case 3:
      return ExtendedKey::kDelete;
    case 4:
    case 8:
      return ExtendedKey::kEnd;
    case 5:
      return ExtendedKey::kPageUp;
    case 6:
      return ExtendedKey::kPageDown;
    case 23:
      return ExtendedKey::kF11;
    case 24:
      return ExtendedKey::kF12;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return ExtendedKey::kF1 + (n - 11);
  if (n >= 17 && n <= 21) return ExtendedKey::kF6 + (n - 17);
  return kNone;
}

bool IsCsiParameter(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
bool IsCsiFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

int KeyDecoder::takeKey() {
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::extended(int second) {
  keys_.push_back(kKeyExtended);
  keys_.push_back(second);
}

void KeyDecoder::feed(unsigned char byte) {
  if (state_ != State::kGround) afterCr_ = false;
  switch (state_) {
    case State::kGround:
      ground(byte);
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
        parameters_.clear();
      } else if (byte == 'O') {
        state_ = State::kSs3;
        parameters_.clear();
      } else if (byte == kEsc) {
        keys_.push_back(kEsc);  // Esc pressed twice: the first is a key
      } else {
        // Alt with a key, or Esc typed before it: both keys, in order.
        keys_.push_back(kEsc);
        state_ = State::kGround;
        ground(byte);
      }
      return;
    case State::kCsi:
    case State::kCsiIgnore:
      csi(byte);
      return;
    case State::kSs3:
      ss3(byte);
      return;
    case State::kLinuxFunction:
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') extended(ExtendedKey::kF1 + (byte - 'A'));
      return;
  }
}

void KeyDecoder::ground(unsigned char byte) {
  const bool lfOfCrLf = byte == kLf && afterCr_;
  afterCr_ = byte == kCr;
  if (lfOfCrLf) return;
  switch (byte) {
    case kCr:
    case kLf:
      keys_.push_back(kCr);
      return;
    case kDel:
    case kBs:
      keys_.push_back(kBs);
      return;
    case kEsc:
      state_ = State::kEscape;
      return;
    case 0:
      // A lone 0 would make the next key read as a second code.
      extended(ExtendedKey::kCtrlAt);
      return;
    default:
      keys_.push_back(byte);
  }
}

void KeyDecoder::csi(unsigned char byte) {
  if (state_ == State::kCsi && parameters_.empty() && byte == '[') {
    state_ = State::kLinuxFunction;
    return;
  }
  if (IsCsiParameter(byte)) {
    if (parameters_.size() < kMaxParameters)
      parameters_.push_back(static_cast<char>(byte));
    else
      state_ = State::kCsiIgnore;
    return;
  }
  const bool ignore = state_ == State::kCsiIgnore;
  state_ = State::kGround;
  if (IsCsiFinal(byte)) {
    if (!ignore) finishCsi(static_cast<char>(byte));
    return;
  }
  // A control byte inside a sequence: the sequence was cut short; the byte
  // is a key of its own.
  ground(byte);
}

void KeyDecoder::finishCsi(char final) {
  // A private parameter form ("<", "=", ">", "?") is no key report.
  if (!parameters_.empty() && parameters_[0] >= '<' && parameters_[0] <= '?') return;
  if (final == 'Z') {
    extended(ExtendedKey::kShiftTab);
    return;
  }
  int key = kNone;
  if (final == '~') {
    int n = 0;
    for (char ch : parameters_) {
      if (ch < '0' || ch > '9') break;
      // No key number has more than two digits; stopping at 1000 keeps a long
      // run of digits (up to 16) from overflowing into a key's number.
      n = n < 1000 ? n * 10 + (ch - '0') : 1000;
    }
    key = TildeKey(n);
  } else {
    key = LetterKey(final);
  }
  if (key != kNone) extended(key);
}

void KeyDecoder::ss3(unsigned char byte) {
  // A modifier digit may stand before the final letter ("Esc O 5 A").
  if (byte >= '0' && byte <= '9' && parameters_.size() < kMaxParameters) {
    parameters_.push_back(static_cast<char>(byte));
    return;
  }
  state_ = State::kGround;
  if (!IsCsiFinal(byte)) {
    ground(byte);
    return;
  }
  const int typed = KeypadCharacter(static_cast<char>(byte));
  if (typed != kNone) {
    keys_.push_back(typed);
    return;
  }
  const int key = LetterKey(static_cast<char>(byte));
  if (key != kNone) extended(key);
}

void KeyDecoder::timeout() {
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      keys_.push_back(kEsc);
      break;
    case State::kCsi:
    case State::kSs3:
      if (parameters_.empty()) {
        keys_.push_back(kEsc);
        keys_.push_back(state_ == State::kCsi ? '[' : 'O');
      }
      break;
    case State::kCsiIgnore:
    case State::kLinuxFunction:
      break;
  }
  state_ = State::kGround;
  parameters_.clear();
}

}  // namespace regstep
