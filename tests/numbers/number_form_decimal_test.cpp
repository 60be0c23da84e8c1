// The written number forms on many generated values, each held against the
// rounding rule worked out independently: the value's shortest digits found
// with printf and strtod (the fewest significant digits whose correctly
// rounded text reads back as the same double), rounded once half away from
// zero by decimal string arithmetic. The families aim at the places where a
// fast formatter goes wrong: exact decimal ties (2.675 is stored below
// 2.675 and must still round up), values a few ulps either side of a tie,
// the 11-digit limit, carries through nines, tiny and huge magnitudes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// value = 0.digits x 10^exponent, no trailing zeros; digits empty for zero.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits ShortestByPrintf(double magnitude) {
  Digits d;
  if (magnitude == 0) return d;
  for (int precision = 1; precision <= 17; ++precision) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
    if (std::strtod(text, nullptr) != magnitude) continue;
    const std::string t = text;
    const std::size_t e = t.find('e');
    for (std::size_t i = 0; i < e; ++i) {
      if (t[i] != '.') d.digits += t[i];
    }
    d.exponent = std::atoi(t.c_str() + e + 1) + 1;
    break;
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void RoundHalfAway(Digits& d, int keep) {
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Add one unit at the last kept place, as on paper.
    std::string sum = d.digits;
    int carry = 1;
    for (std::size_t i = sum.size(); i-- > 0 && carry;) {
      const int digit = sum[i] - '0' + carry;
      sum[i] = static_cast<char>('0' + digit % 10);
      carry = digit / 10;
    }
    if (carry) {
      sum.insert(sum.begin(), '1');
      ++d.exponent;
    }
    d.digits = sum;
  }
}

char Place(const Digits& d, int place) {  // the digit at 10^place
  const int index = d.exponent - 1 - place;
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

std::string Padded(const std::string& text, int width) {
  return static_cast<int>(text.size()) < width ? std::string(width - text.size(), ' ') + text
                                               : text;
}

std::string ExpectedFixed(double value, int width, int decimals) {
  Digits d = ShortestByPrintf(std::fabs(value));
  RoundHalfAway(d, std::min(d.exponent + decimals, 11));
  std::string text = value < 0 ? "-" : "";
  if (d.digits.empty() || d.exponent <= 0) text += '0';
  for (int place = d.exponent - 1; !d.digits.empty() && place >= 0; --place)
    text += Place(d, place);
  if (decimals > 0) text += '.';
  for (int place = -1; place >= -decimals; --place) text += Place(d, place);
  return Padded(text, width);
}

std::string ExpectedScientific(double value, int width) {
  const int significant = std::min(std::max(width - 6, 2), 11);
  Digits d = ShortestByPrintf(std::fabs(value));
  RoundHalfAway(d, significant);
  std::string text = value < 0 ? "-" : " ";
  const int exponent = d.digits.empty() ? 0 : d.exponent - 1;
  text += d.digits.empty() ? '0' : d.digits[0];
  text += '.';
  for (int i = 1; i < significant; ++i)
    text += i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return Padded(text + tail, width);
}

struct Sample {
  double value;
  int width;
  int decimals;
};

struct Family {
  const char* name;
  std::function<Sample(std::mt19937_64&)> draw;
};

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

int Uniform(std::mt19937_64& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

double Signed(std::mt19937_64& random, double value) {
  return Uniform(random, 0, 1) ? -value : value;
}

// A decimal tie m.5 at the place after d decimals, as the double nearest to it.
double Tie(std::mt19937_64& random, int decimals) {
  const long long limit = 1LL << Uniform(random, 1, 36);
  const long long m = std::uniform_int_distribution<long long>(0, limit)(random);
  const std::string text = std::to_string(m) + "5e-" + std::to_string(decimals + 1);
  return std::strtod(text.c_str(), nullptr);
}

const Family kFamilies[] = {
    {"Ties",
     [](std::mt19937_64& r) {
       const int d = Uniform(r, 0, 8);
       return Sample{Signed(r, Tie(r, d)), Uniform(r, 0, 22), d};
     }},
    {"NearTies",
     [](std::mt19937_64& r) {
       const int d = Uniform(r, 0, 8);
       double v = Tie(r, d);
       for (int k = Uniform(r, -4, 4); k != 0; k += k > 0 ? -1 : 1)
         v = std::nextafter(v, k > 0 ? INFINITY : 0.0);
       return Sample{Signed(r, v), Uniform(r, 0, 22), d};
     }},
    {"Magnitudes",
     [](std::mt19937_64& r) {
       const double mantissa = std::uniform_real_distribution<double>(1, 10)(r);
       return Sample{Signed(r, mantissa * std::pow(10.0, Uniform(r, -14, 17))), Uniform(r, 0, 22),
                     Uniform(r, 0, 11)};
     }},
    {"ElevenDigits",
     [](std::mt19937_64& r) {
       // Around the 11th significant digit and the largest scaled values.
       const int d = Uniform(r, 0, 6);
       const double v = (1e11 - std::uniform_real_distribution<double>(-3, 3)(r)) /
                        std::pow(10.0, d + Uniform(r, -2, 2));
       return Sample{Signed(r, v), Uniform(r, 0, 22), d};
     }},
    {"Nines",
     [](std::mt19937_64& r) {
       // 9.99..95 and its neighbours carry through every digit.
       const int nines = Uniform(r, 1, 12);
       const std::string text = std::string(static_cast<std::size_t>(nines), '9') + "5e-" +
                                std::to_string(Uniform(r, 0, 14));
       const double v =
           std::nextafter(std::strtod(text.c_str(), nullptr), Uniform(r, 0, 1) ? INFINITY : 0.0);
       return Sample{Signed(r, v), Uniform(r, 0, 22), Uniform(r, 0, 11)};
     }},
    {"ObservationRange",
     [](std::mt19937_64& r) {
       // The values the observation files and loads.dat hold: width 20, 4 decimals.
       const double v = std::uniform_real_distribution<double>(-1e6, 1e6)(r);
       return Sample{std::round(v * 1e5) / 1e5, 20, 4};
     }},
};

class NumberFormsAgainstDecimalRounding : public ::testing::TestWithParam<Family> {};

TEST_P(NumberFormsAgainstDecimalRounding, FixedAndScientificFollowTheRule) {
  std::mt19937_64 random(20261222);
  int wrong = 0;
  for (int i = 0; i < 4000 && wrong < 10; ++i) {
    const Sample s = GetParam().draw(random);
    const std::string fixed = FormatFixed(s.value, s.width, s.decimals);
    const std::string want = ExpectedFixed(s.value, s.width, s.decimals);
    if (fixed != want) {
      ++wrong;
      ADD_FAILURE() << "fixed " << s.width << "," << s.decimals << " of "
                    << ShortestByPrintf(std::fabs(s.value)).digits << "e"
                    << ShortestByPrintf(std::fabs(s.value)).exponent << ": \"" << fixed
                    << "\", want \"" << want << "\"";
    }
    const std::string scientific = FormatScientific(s.value, s.width);
    const std::string wantScientific = ExpectedScientific(s.value, s.width);
    if (scientific != wantScientific) {
      ++wrong;
      ADD_FAILURE() << "scientific " << s.width << " of " << s.value << ": \"" << scientific
                    << "\", want \"" << wantScientific << "\"";
    }
    // Appended to a line, the form is the same text after what was there;
    // after a figure, one that fills its field is kept apart by a blank.
    std::string line = "x";
    AppendFixed(line, s.value, s.width, s.decimals);
    EXPECT_EQ(line, "x" + want);
    std::string figures = "7";
    AppendFixedFigure(figures, s.value, s.width, s.decimals);
    EXPECT_EQ(figures, (want.front() == ' ' ? "7" : "7 ") + want);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, NumberFormsAgainstDecimalRounding,
                         ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep
