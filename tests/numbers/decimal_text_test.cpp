// The results' number texts: numbers that read back to the same double in
// the fewest digits, the page's six digits, short exponents.
#include "numbers/decimal_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>

namespace regstep {
namespace {

double ReadBack(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = NAN;
  in >> value;
  EXPECT_TRUE(in.eof() && !in.fail()) << text;
  return value;
}

TEST(NumberText, ShortestTextThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {1e-7, "1e-07"},
      {1e21, "1e+21"},
      {123456789012345678.0, "123456789012345680"},
      {60323, "60323"},
      {0.1 + 0.2, "0.30000000000000004"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-0.0, "0"},  // a zero has no sign in a file: never "-0"
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

TEST(NumberText, EveryDoubleReadsBackToItself) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    const std::string text = NumberText(value);
    EXPECT_EQ(ReadBack(text), value) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;
  }
}

TEST(NumberText, WhatIsNotANumberIsAnEmptyField) {
  EXPECT_EQ(NumberText(std::nan("")), "");
  EXPECT_EQ(NumberText(INFINITY), "");
  EXPECT_EQ(NumberText(-INFINITY), "");
}

// The page's tables: 6 significant digits, a short exponent, nothing
// for what is not a number.
TEST(TableNumber, SixDigitsAndAShortExponent) {
  EXPECT_EQ(TableNumber(0.9835516111796693), "0.983552");
  EXPECT_EQ(TableNumber(-3482258.634596), "-3.48226e6");
  EXPECT_EQ(TableNumber(1.2e-7), "1.2e-7");
  EXPECT_EQ(TableNumber(123456), "123456");
  EXPECT_EQ(TableNumber(-0.0), "0");
  EXPECT_EQ(TableNumber(NAN), "");
  EXPECT_EQ(TableNumber(INFINITY), "");
}

TEST(ShortNumber, ShortestExponentForm) {
  EXPECT_EQ(ShortNumber(1e8), "1e8");
  EXPECT_EQ(ShortNumber(2.5e-7), "2.5e-7");
  EXPECT_EQ(ShortNumber(1234500), "1234500");
}

}  // namespace
}  // namespace regstep
