// The written number forms and the number-token reader. Everything here works
// on decimal digit strings (std::to_chars / std::from_chars), so no locale can
// change the decimal point and rounding happens on the decimal digits a user
// sees, not on the binary value.
#include "numbers/number_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "base/runtime_error.hpp"

namespace regstep {
namespace {

constexpr int kMaxSignificant = 11;  // digits taken from a value when written
constexpr std::size_t kMaxTextLine = 255;
constexpr std::size_t kTokenShown = 20;  // token characters quoted in an error

// The digits of a shortest form (at most 17) and a carry, held in place: a
// figure is written without taking memory for its digits.
class DigitString {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char back() const { return text_[size_ - 1]; }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  void push_back(char digit) {
    if (size_ < text_.size()) text_[size_++] = digit;
  }
  void shortenTo(std::size_t size) { size_ = std::min(size, size_); }
  // A carry out of the first digit: "1" in front.
  void prependOne() {
    if (size_ == text_.size()) --size_;
    std::memmove(text_.data() + 1, text_.data(), size_);
    text_[0] = '1';
    ++size_;
  }
  char& operator[](std::size_t i) { return text_[i]; }
  char operator[](std::size_t i) const { return text_[i]; }

 private:
  std::array<char, 24> text_{};
  std::size_t size_ = 0;
};

// A non-negative finite value as decimal digits: value = 0.digits * 10^exponent,
// digits without leading zeros (empty for zero).
struct Decimal {
  DigitString digits;
  int exponent = 0;
};

// The shortest digit string that reads back as the same double, so 2.675 is
// taken as 2.675 and 0.1 as 0.1, not as their binary neighbours.
Decimal ToDecimal(double magnitude) {
  Decimal result;
  if (magnitude == 0.0) return result;
  char buffer[64];
  const char* const end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
  // d[.ddd]e[+-]xx, read where it lies.
  const char* const e = std::find(static_cast<const char*>(buffer), end, 'e');
  for (const char* ch = buffer; ch < e; ++ch) {
    if (*ch != '.') result.digits.push_back(*ch);
  }
  const char* exponent = e + 1;
  if (exponent < end && *exponent == '+') ++exponent;  // from_chars takes no plus sign
  std::from_chars(exponent, end, result.exponent);
  ++result.exponent;
  while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// Keeps the first `keep` digits (keep may be 0 or negative) and rounds half
// away from zero on the first dropped digit; a carry out of the first digit
// adds a digit in front and raises the exponent.
void RoundDigits(Decimal& number, int keep) {
  if (keep < 0 || number.digits.empty()) {
    if (keep < 0) number.digits.clear();
    return;
  }
  const auto kept = static_cast<std::size_t>(keep);
  if (kept >= number.digits.size()) return;
  const bool roundUp = number.digits[kept] >= '5';
  number.digits.shortenTo(kept);
  if (roundUp) {
    std::size_t i = kept;
    while (i > 0 && number.digits[i - 1] == '9') {
      number.digits[i - 1] = '0';
      --i;
    }
    if (i == 0) {
      number.digits.prependOne();
      ++number.exponent;
    } else {
      ++number.digits[i - 1];
    }
  }
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
}

// The digit of 0.digits * 10^exponent at the place 10^place, '0' outside.
char DigitAt(const Decimal& number, int place) {
  const long index = static_cast<long>(number.exponent) - place - 1;
  if (index < 0 || index >= static_cast<long>(number.digits.size())) return '0';
  return number.digits[static_cast<std::size_t>(index)];
}

std::string Stars(int width) {
  return std::string(static_cast<std::size_t>(std::max(width, 1)), '*');
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

[[noreturn]] void ThrowInvalidNumber(const std::string& token, const CharSource& source) {
  std::string shown;
  for (std::size_t i = 0; i < token.size() && i < kTokenShown; ++i) {
    const auto ch = static_cast<unsigned char>(token[i]);
    shown += ch < 127 ? static_cast<char>(ch) : '?';
  }
  if (token.size() > kTokenShown) shown += "...";
  throw RuntimeError(kInvalidNumber, "read number \"" + shown + "\" from " + source.sourceName());
}

// Skips characters 0..32 and takes the token that follows; empty at the end
// of the input (or a code 26), which is left unread.
std::string NextToken(CharSource& source) {
  int ch = source.peek();
  while (ch != kEndOfInput && ch != kCtrlZ && ch <= ' ') {
    source.get();
    ch = source.peek();
  }
  std::string token;
  while (ch != kEndOfInput && ch > ' ') {
    token += static_cast<char>(source.get());
    ch = source.peek();
  }
  return token;
}

// Rounded once, half away from zero, at whichever place comes first: the last
// decimal shown or the 11th significant digit. Places past the 11th
// significant digit print as 0. This is the rule on the shortest digit
// string; AppendFixed takes a faster way to the same text where it can.
std::string ExactFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return Stars(width);
  decimals = std::max(decimals, 0);
  Decimal number = ToDecimal(std::fabs(value));
  RoundDigits(number, std::min(number.exponent + decimals, kMaxSignificant));

  std::string text = value < 0 ? "-" : "";
  if (number.digits.empty() || number.exponent <= 0) {
    text += '0';
  } else {
    for (int place = number.exponent - 1; place >= 0; --place) text += DigitAt(number, place);
  }
  if (decimals > 0) {
    text += '.';
    for (int place = -1; place >= -decimals; --place) text += DigitAt(number, place);
  }
  return RightAlign(text, width);
}

// The fixed form by integer scaling, where it is sure to give the text of
// ExactFixed: u = |v| 10^d is rounded to the whole number of units of the
// last decimal and its digits are written with the point put in.
//
// Why that is the same text: the shortest digit string D of v lies within
// half a unit in the last place of v, and the product u carries one rounding,
// so D 10^d and u differ by at most 2 ulp(u), under 4e-5 while u is below
// 1e11.
// Unless the fraction of u lies within kTieMargin of one half, D 10^d and u
// are on the same side of every rounding boundary (D is no tie either), and
// both round to the same whole number. Below 1e11 the whole number has at
// most 11 digits, so the 11-digit limit cuts nothing. Ties, near-ties,
// larger values, more than 11 decimals, NaN and infinities take the exact
// path. Returns false without writing anything where it cannot decide.
constexpr double kTieMargin = 1e-3;
constexpr double kLargestScaled = 99999999999.0;  // 1e11 - 1
constexpr double kPowerOfTen[kMaxSignificant + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,
                                                     1e6, 1e7, 1e8, 1e9, 1e10, 1e11};

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The widest field the scaled path writes; a wider one takes the exact path.
constexpr int kScaledField = 64;
constexpr int kBlankedAtOnce = 32;  // within kScaledField
// 10^k: the units have more than k digits from this on.
constexpr uint64_t kUnitsOfDigits[kMaxSignificant + 2] = {
    1,        10,        100,        1000,        10000,        100000,       1000000,
    10000000, 100000000, 1000000000, 10000000000, 100000000000, 1000000000000};
constexpr std::size_t kSlot = kScaledField + 1;  // a field and a blank before it

// Writes the field at out (room for kScaledField characters) and returns its
// end, or nullptr without writing anything where it cannot decide.
char* PutScaledFixed(char* out, double value, int width, int decimals) {
  if (decimals > kMaxSignificant || width > kScaledField) return nullptr;
  const double scaled = std::fabs(value) * kPowerOfTen[decimals];
  if (!(scaled < kLargestScaled)) return nullptr;  // also NaN and infinities
  const auto truncated = static_cast<uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(truncated);  // exact
  if (std::fabs(fraction - 0.5) <= kTieMargin) return nullptr;
  uint64_t units = truncated + (fraction > 0.5 ? 1 : 0);

  // The field's length first: the digits of the units, at least one before
  // the point, the point and the sign; then its text is written backwards
  // from its end over blanks: d decimals, the point, the integer part, the
  // sign. A field of up to 32 characters is blanked by one store of fixed
  // size.
  int digits = 1;
  while (digits <= kMaxSignificant && units >= kUnitsOfDigits[digits]) ++digits;
  const int integerDigits = std::max(digits - decimals, 1);
  const bool negative = value < 0;
  const int length = integerDigits + (decimals > 0 ? decimals + 1 : 0) + (negative ? 1 : 0);
  const int total = std::max(width, length);
  if (total <= kBlankedAtOnce)
    std::memset(out, ' ', kBlankedAtOnce);
  else
    std::memset(out, ' ', static_cast<std::size_t>(total - length));
  char* first = out + total;
  // Two digits at a time while two or more are left, the decimals first.
  int left = decimals;
  for (; left >= 2; left -= 2) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (units % 100), 2);
    units /= 100;
  }
  if (left == 1) {
    *--first = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--first = '.';
  while (units >= 100) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (units % 100), 2);
    units /= 100;
  }
  if (units >= 10) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * units, 2);
  } else {
    *--first = static_cast<char>('0' + units);
  }
  if (negative) *--first = '-';
  return out + total;
}

// A figure ends in a digit, or in "*" when it could not be formed.
bool IsFigureEnd(char last) {
  return (last >= '0' && last <= '9') || last == '*';
}
bool EndsInFigure(const std::string& line) {
  return !line.empty() && IsFigureEnd(line.back());
}

}  // namespace

void AppendFigure(std::string& line, const std::string& figure) {
  const bool fills = !figure.empty() && figure.front() != ' ';
  if (fills && EndsInFigure(line)) line += ' ';
  line += figure;
}

std::size_t FixedFiguresRoom(int count) {
  return kSlot * static_cast<std::size_t>(std::max(count, 0));
}

void AppendFixedFigure(std::string& line, double value, int width, int decimals) {
  AppendFixedFigures(line, &value, 1, width, decimals);
}

// The line is grown once for every field the scaled path can write, each
// field written in place, and the line cut to what was written at the end.
void AppendFixedFigures(std::string& line, const double* values, int count, int width,
                        int decimals) {
  decimals = std::max(decimals, 0);
  std::size_t used = line.size();
  for (int i = 0; i < count; ++i) {
    const bool afterFigure = used > 0 && IsFigureEnd(line[used - 1]);
    if (line.size() < used + kSlot) line.resize(used + kSlot * static_cast<std::size_t>(count - i));
    char* const out = &line[used];
    char* end = PutScaledFixed(out, values[i], width, decimals);
    if (end == nullptr) {
      line.resize(used);
      const std::string field = ExactFixed(values[i], width, decimals);
      if (afterFigure && !field.empty() && field.front() != ' ') line += ' ';
      line += field;
      used = line.size();
      continue;
    }
    if (afterFigure && *out != ' ') {
      std::memmove(out + 1, out, static_cast<std::size_t>(end - out));
      *out = ' ';
      ++end;
    }
    used = static_cast<std::size_t>(end - line.data());
  }
  line.resize(used);
}

std::string RightAlign(const std::string& text, int width) {
  if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string FormatPlain(double value) {
  if (value == 0.0) return "0";  // the negative zero too
  char text[32];
  const auto written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, kMaxSignificant);
  return std::string(text, written.ptr);
}

std::string FormatInteger(long value, int width) {
  return RightAlign(std::to_string(value), width);
}

void AppendInteger(std::string& line, long value, int width) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  if (length < width) line.append(static_cast<std::size_t>(width - length), ' ');
  line.append(digits, end);
}

void AppendFixed(std::string& line, double value, int width, int decimals) {
  decimals = std::max(decimals, 0);
  char field[kScaledField];
  if (char* end = PutScaledFixed(field, value, width, decimals))
    line.append(field, static_cast<std::size_t>(end - field));
  else
    line += ExactFixed(value, width, decimals);
}

std::string FormatFixed(double value, int width, int decimals) {
  std::string text;
  AppendFixed(text, value, width, decimals);
  return text;
}

// w - 6 significant digits (2..11): sign place, d.ddd, E, exponent sign and at
// least two exponent digits (three for magnitudes from 1E100 on).
std::string FormatScientific(double value, int width) {
  if (!std::isfinite(value)) return Stars(width);
  const int significant = std::clamp(width - 6, 2, kMaxSignificant);
  Decimal number = ToDecimal(std::fabs(value));
  RoundDigits(number, significant);
  const int exponent = number.digits.empty() ? 0 : number.exponent - 1;

  std::string text = value < 0 ? "-" : " ";
  text += number.digits.empty() ? '0' : number.digits[0];
  text += '.';
  for (int i = 1; i < significant; ++i) {
    text += static_cast<std::size_t>(i) < number.digits.size()
                ? number.digits[static_cast<std::size_t>(i)]
                : '0';
  }
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const std::string digits = std::to_string(std::abs(exponent));
  text += digits.size() < 2 ? "0" + digits : digits;
  return RightAlign(text, width);
}

bool ParseRealToken(std::string_view token, double& value) {
  const std::size_t n = token.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  // The mantissa starts with a digit or a point: no second sign, and none of
  // the words (inf, nan) that from_chars would also take.
  if (i == n || !(IsDigit(token[i]) || token[i] == '.')) return false;
  const std::size_t mantissaStart = i;
  std::size_t mantissaEnd = n;
  for (std::size_t k = i; k < n; ++k) {
    if (token[k] == 'E' || token[k] == 'e') {
      mantissaEnd = k;
      break;
    }
  }
  long exponent = 0;
  if (mantissaEnd < n) {
    std::size_t k = mantissaEnd + 1;
    bool negativeExponent = false;
    if (k < n && (token[k] == '+' || token[k] == '-')) negativeExponent = token[k++] == '-';
    if (k == n) return false;
    for (; k < n; ++k) {
      if (!IsDigit(token[k])) return false;
      exponent = std::min(exponent * 10 + (token[k] - '0'), 1000L);
    }
    if (negativeExponent) exponent = -exponent;
    if (exponent < -kMaxTokenExponent || exponent > kMaxTokenExponent) return false;
  }

  // The mantissa and the exponent are in from_chars' own grammar (digits
  // with an optional point, which may close them, or a point and digits), so
  // it reads the token's characters in place, and anything else it meets in
  // the mantissa (a second point, a stray sign, a letter) stops it short of
  // the token's end.
  const char* const first = token.data() + mantissaStart;
  const char* const last = token.data() + n;
  double magnitude = 0.0;
  const auto result = std::from_chars(first, last, magnitude);
  if (result.ptr != last) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // Too large is an error; too small to be stored is zero. The order of
    // magnitude: digits before the point, less the leading zeros, plus the
    // exponent.
    const std::string_view mantissa = token.substr(mantissaStart, mantissaEnd - mantissaStart);
    const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const long order = static_cast<long>(point) - static_cast<long>(firstNonZero) + exponent;
    if (order > 0) return false;
    magnitude = 0.0;
  } else if (result.ec != std::errc() || !std::isfinite(magnitude)) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

namespace {

// 10^0 .. 10^22, each exactly a double.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Digits of a plain decimal that always make an integer below 2^53.
constexpr int kExactDigits = 15;

// Most tokens are plain decimals of a few digits ("1234.5678"), read here
// without from_chars: with the digits as an integer m below 2^53 and k
// decimals (k at most 22), m / 10^k is one division of two exact doubles,
// rounded once to nearest, so it is the double from_chars gives for the
// same text (the fast path of Clinger's method). Returns the token's end
// for digits with at most one point and at least one digit, ended by a
// character of 32 or less inside the range; nullptr for anything else (an
// exponent, more digits), which from_chars then reads.
const char* ScanPlainDecimal(const char* first, const char* last, double& value) {
  const char* p = first;
  std::uint64_t digits = 0;
  int count = 0;
  while (p < last && IsDigit(*p)) {
    digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
    ++count;
  }
  int decimals = 0;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && IsDigit(*p)) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p++ - '0');
      ++decimals;
    }
  }
  count += decimals;
  if (count == 0 || count > kExactDigits || p == last || static_cast<unsigned char>(*p) > ' ')
    return nullptr;
  value = static_cast<double>(digits) / kExactPowersOfTen[static_cast<std::size_t>(decimals)];
  return p;
}

}  // namespace

// One pass over the characters: from_chars reads the mantissa and the
// exponent and so finds the token's end; afterwards only what it takes and
// the grammar does not is checked: the character after the token (32 or
// less, inside the range), the first character (a digit or a point: no
// second sign and no inf or nan), and the exponent range, read back from the
// end. Every token it takes, ParseRealToken takes with the same value; a
// value out of range and any token it does not take is left to the caller.
const char* ScanRealToken(const char* first, const char* last, double& value) {
  const char* mantissa = first;
  bool negative = false;
  if (mantissa < last && (*mantissa == '+' || *mantissa == '-')) negative = *mantissa++ == '-';
  if (mantissa == last || !(IsDigit(*mantissa) || *mantissa == '.')) return nullptr;
  if (const char* end = ScanPlainDecimal(mantissa, last, value)) {
    if (negative) value = -value;
    return end;
  }
  double magnitude = 0.0;
  const auto result = std::from_chars(mantissa, last, magnitude);
  const char* const end = result.ptr;
  if (result.ec != std::errc() || end == last || static_cast<unsigned char>(*end) > ' ')
    return nullptr;
  // The digits before the end belong to the exponent when an E (with or
  // without a sign) stands before them; a sign within what from_chars took
  // can only be the exponent's.
  const char* digits = end;
  while (digits > mantissa && IsDigit(digits[-1])) --digits;
  const char* mark = digits;
  const bool signedExponent = mark > mantissa && (mark[-1] == '+' || mark[-1] == '-');
  if (signedExponent) --mark;
  if (mark > mantissa && (mark[-1] == 'E' || mark[-1] == 'e')) {
    long exponent = 0;
    for (const char* d = digits; d < end; ++d)
      exponent = std::min(exponent * 10 + (*d - '0'), 1000L);
    if (exponent > kMaxTokenExponent) return nullptr;
  }
  value = negative ? -magnitude : magnitude;
  return end;
}

bool ParseIntegerToken(std::string_view token, int16_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return false;
  long magnitude = 0;
  for (; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return false;
    magnitude = std::min(magnitude * 10 + (token[i] - '0'), 100000L);
  }
  const long signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT16_MIN || signedValue > INT16_MAX) return false;
  value = static_cast<int16_t>(signedValue);
  return true;
}

double ReadRealToken(CharSource& source) {
  const std::string token = NextToken(source);
  if (token.empty()) return 0.0;
  double value = 0.0;
  if (!ParseRealToken(token, value)) ThrowInvalidNumber(token, source);
  return value;
}

int16_t ReadIntegerToken(CharSource& source) {
  const std::string token = NextToken(source);
  if (token.empty()) return 0;
  int16_t value = 0;
  if (!ParseIntegerToken(token, value)) ThrowInvalidNumber(token, source);
  return value;
}

void SkipRestOfLine(CharSource& source) {
  for (;;) {
    const int ch = source.peek();
    if (ch == kEndOfInput || ch == kCtrlZ) return;
    source.get();
    if (ch == '\n') return;  // a lone LF, as editors on Unix-like systems write
    if (ch == '\r') {
      if (source.peek() == '\n') source.get();
      return;
    }
  }
}

std::string ReadTextLine(CharSource& source) {
  std::string text;
  for (;;) {
    const int ch = source.peek();
    if (ch == kEndOfInput || ch == kCtrlZ || ch == '\r' || ch == '\n') break;
    if (text.size() == kMaxTextLine) break;
    text += static_cast<char>(source.get());
  }
  SkipRestOfLine(source);
  return text;
}

std::optional<long> ParseTypedInteger(const std::string& answer) {
  size_t pos = answer.find_first_not_of(' ');
  if (pos == std::string::npos) return std::nullopt;
  bool negative = false;
  if (answer[pos] == '+' || answer[pos] == '-') negative = answer[pos++] == '-';
  const bool hex = pos < answer.size() && answer[pos] == '$';
  if (hex) ++pos;
  // A 16-bit integer: -32768..32767 in decimal, $0..$FFFF in hexadecimal.
  const long limit = hex ? 0xFFFF : (negative ? 32768 : 32767);
  const int base = hex ? 16 : 10;
  if (pos >= answer.size()) return std::nullopt;
  long value = 0;
  for (; pos < answer.size(); ++pos) {
    const int digit = HexDigit(answer[pos]);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace regstep
