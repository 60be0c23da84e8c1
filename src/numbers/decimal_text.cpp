// The results' number texts.
#include "numbers/decimal_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace regstep {
namespace {

// to_chars's text with its exponent shortened: "1e+08" as "1e8",
// "1.2e-07" as "1.2e-7".
std::string ShortExponent(const char* begin, const char* end) {
  std::string text(begin, end);
  const size_t e = text.find('e');
  // Plain decimals have no exponent to shorten, and neither do "inf" and "nan".
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  const bool negative = exponent[0] == '-';
  // Strips the sign and the leading zeros together, "-07" to "7". Something is left each time,
  // since the callers' forms use no exponent of 0.
  exponent.erase(0, exponent.find_first_not_of("+-0"));
  return text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}

}  // namespace

std::string NumberText(double value) {
  if (!std::isfinite(value)) return {};
  // Also true for a negative zero, which to_chars would write as "-0".
  if (value == 0) return "0";
  // Shortest round trip: 17 significant digits and an exponent fit in 32.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ShortNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ShortExponent(buffer, result.ptr);
}

std::string TableNumber(double value) {
  if (!std::isfinite(value)) return {};
  if (value == 0) return "0";
  char buffer[32];
  // The form is chosen after rounding to six digits: 999999.7 becomes "1e+06" and then "1e6".
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return ShortExponent(buffer, result.ptr);
}

std::string FixedText(double value, int decimals) {
  // The largest double has 309 digits before the point, which leaves room for a sign, the point
  // and 89 decimals.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                    std::max(0, decimals));
  std::string text(buffer, result.ptr);
  // Only a text made up of zeros loses its sign: -0.04 with one decimal gives "0.0", while "-0.1"
  // stays.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

int DecimalExponent(double x) {
  // log10(0.99999999999) is about -4.3e-12; the margin lifts it above 0, so floor gives 0 and not
  // -1.
  return static_cast<int>(std::floor(std::log10(std::fabs(x)) + 1e-9));
}

double PowerOfTen(int exponent) {
  const std::string text = "1e" + std::to_string(exponent);
  // Stays 1 if from_chars finds the power outside the range of a double, as it then stores
  // nothing.
  double value = 1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace regstep
