// The written number forms and the number-token reader. Everything here works
// on decimal digit strings (std::to_chars / std::from_chars), so no locale can
// change the decimal point and rounding happens on the decimal digits a user
// sees, not on the binary value.
#include "job/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "job/runtime_error.hpp"

namespace regstep {
namespace {

constexpr int kMaxSignificant = 11;  // digits taken from a value when written
constexpr int kMaxExponent = 63;     // |exponent| accepted in a real token
constexpr int kCtrlZ = 26;           // end of input inside a text stream
constexpr std::size_t kMaxTextLine = 255;
constexpr std::size_t kTokenShown = 20;  // token characters quoted in an error

// A non-negative finite value as decimal digits: value = 0.digits * 10^exponent,
// digits without leading zeros (empty for zero).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The shortest digit string that reads back as the same double, so 2.675 is
// taken as 2.675 and 0.1 as 0.1, not as their binary neighbours.
Decimal ToDecimal(double magnitude) {
  Decimal result;
  if (magnitude == 0.0) return result;
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
  const std::string text(buffer, end);  // d[.ddd]e[+-]xx
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') result.digits += text[i];
  }
  result.exponent = std::stoi(text.substr(e + 1)) + 1;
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
  number.digits.resize(kept);
  if (roundUp) {
    std::size_t i = kept;
    while (i > 0 && number.digits[i - 1] == '9') {
      number.digits[i - 1] = '0';
      --i;
    }
    if (i == 0) {
      number.digits.insert(number.digits.begin(), '1');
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

}  // namespace

void AppendFigure(std::string& line, const std::string& figure) {
  // A figure ends in a digit, or in "*" when it could not be formed.
  const auto endsFigure = [](char ch) { return (ch >= '0' && ch <= '9') || ch == '*'; };
  const bool fills = !figure.empty() && figure.front() != ' ';
  if (fills && !line.empty() && endsFigure(line.back())) line += ' ';
  line += figure;
}

std::string RightAlign(const std::string& text, int width) {
  if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string FormatInteger(long value, int width) {
  return RightAlign(std::to_string(value), width);
}

// Rounded once, half away from zero, at whichever place comes first: the last
// decimal shown or the 11th significant digit. Places past the 11th
// significant digit print as 0.
std::string FormatFixed(double value, int width, int decimals) {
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

bool ParseRealToken(const std::string& token, double& value) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < n && IsDigit(token[i])) ++i, ++digits;
  if (i < n && token[i] == '.') {
    ++i;
    while (i < n && IsDigit(token[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  const std::size_t mantissaEnd = i;
  long exponent = 0;
  if (i < n && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) negativeExponent = token[i++] == '-';
    const std::size_t exponentStart = i;
    while (i < n && IsDigit(token[i])) {
      exponent = std::min(exponent * 10 + (token[i] - '0'), 1000L);
      ++i;
    }
    if (i == exponentStart) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n || exponent < -kMaxExponent || exponent > kMaxExponent) return false;

  // from_chars takes neither a "+" nor a bare trailing point; hand it the
  // mantissa digits and the exponent in its own form.
  std::string plain = token.substr(mantissaStart, mantissaEnd - mantissaStart);
  if (plain.back() == '.') plain.pop_back();
  plain += 'e' + std::to_string(exponent);
  double magnitude = 0.0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large is an error; too small to be stored is zero.
    const std::size_t firstNonZero = plain.find_first_not_of("0.");
    const std::size_t point = std::min(plain.find('.'), plain.find('e'));
    const long order = static_cast<long>(point) - static_cast<long>(firstNonZero) + exponent;
    if (order > 0) return false;
    magnitude = 0.0;
  } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() ||
             !std::isfinite(magnitude)) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ParseIntegerToken(const std::string& token, int16_t& value) {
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

}  // namespace regstep
