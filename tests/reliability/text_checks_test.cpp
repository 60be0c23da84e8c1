// The check the property test and the fuzz targets rest on: a value that
// is not finite, in every form the C library writes it, is found in written
// text, and the words that merely hold the letters are not.
#include "support/text_checks.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace regstep::test {
namespace {

TEST(TextChecks, NanOrInfFoundAsAWordOfItsOwn) {
  struct Case {
    const char* text;
    bool found;
  };
  const Case cases[] = {
      {"nan", true},       {"  -nan  ", true}, {"1.5 inf", true},    {"-inf\r\n", true},
      {"NaN", true},       {"INF", true},      {"(nan)", true},      {"x=-nan,", true},
      {"1.2e+308", false}, {"Infant", false},  {"financial", false}, {"banana", false},
      {"nans", false},     {"in", false},      {"na", false},        {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasNanOrInf(c.text), c.found) << '"' << c.text << '"';
}

// The forms this host's C library gives, whatever they are.
TEST(TextChecks, NanOrInfFoundInThePrintedForms) {
  const double values[] = {
      std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    for (const char* format : {"%g", "%12.4f", "%E", "%.11g"}) {
      char text[64];
      std::snprintf(text, sizeof text, format, value);
      EXPECT_TRUE(HasNanOrInf(std::string("x ") + text + " y")) << text;
    }
  }
}

}  // namespace
}  // namespace regstep::test
