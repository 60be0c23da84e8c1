// Number text: the integer, fixed and scientific forms on their rounding edges,
// the number-token grammar and its errors, line skipping and text lines, and
// the round trip of the observation-file form.
#include "numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "base/runtime_error.hpp"
#include "support/param_names.hpp"

namespace regstep {
namespace {

// A character source over a fixed text; code 26 is handed out like any other
// character, as the keyboard's typed line does.
class StringSource : public CharSource {
 public:
  // The default name feeds the "from file spare.dat" part of the expected error texts, so changing
  // it breaks the error-message tests that pass no name of their own.
  explicit StringSource(std::string text, std::string name = "file spare.dat")
      : text_(std::move(text)), name_(std::move(name)) {}
  // The cast through unsigned char keeps a byte such as 0xE9 at 233. Where plain char is signed it
  // would otherwise come out negative and could be taken for an end marker.
  int peek() override {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEndOfInput;
  }
  // At the end the position stays put, so further calls keep returning kEndOfInput. The tests that
  // read past the end several times depend on this, and it also keeps pos_ within the text for
  // rest().
  int get() override {
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : kEndOfInput;
  }
  std::string sourceName() const override { return name_; }
  // Shows what a reader has left unconsumed, which is how the tests tell a character that was only
  // peeked at from one that was taken. It does not move the position.
  std::string rest() const { return text_.substr(pos_); }

 private:
  std::string text_;
  std::string name_;
  // Index of the next character to hand out, from 0 up to and including the text's length. At the
  // length, the input has ended.
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------- written forms

struct FixedCase {
  double value;
  // A minimum, not a limit: a shorter text is padded on the left, a longer one is written whole.
  int width;
  int decimals;
  const char* expected;
};

// Empty on purpose: it lets the single TEST_P body below run over several separately named groups
// of cases.
class FixedForm : public ::testing::TestWithParam<FixedCase> {};

// "4p200_W7D3": the expected text, the width and the decimals.
std::string FixedName(const ::testing::TestParamInfo<FixedCase>& info) {
  // Test names must be unique within a group, and the text alone is not enough. In the Rounding
  // group "0.000" is expected both for 0.00049 at width 5 and for 1e-320 at width 0; the suffixes
  // W5D3 and W0D3 keep the two apart.
  const FixedCase& c = info.param;
  return test::ReadableName(test::Unpadded(c.expected)) + "_W" + std::to_string(c.width) + "D" +
         std::to_string(c.decimals);
}

TEST_P(FixedForm, IsWrittenAsShown) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected)
      << c.value << " at (" << c.width << "," << c.decimals << ")";
}

// Padding worked out: 4.2 with 3 decimals is "4.200", 5 characters, so width 7 adds 2 blanks; -2
// with 4 decimals is "-2.0000", 7 characters, so width 20 adds 13. At width 0 nothing is padded,
// and -0.75 to one decimal is a tie that moves away from zero to -0.8.
INSTANTIATE_TEST_SUITE_P(
    Examples, FixedForm,
    ::testing::Values(FixedCase{4.2, 7, 3, "  4.200"}, FixedCase{-2, 20, 4, "             -2.0000"},
                      FixedCase{0, 20, 4, "              0.0000"}, FixedCase{7, 5, 0, "    7"},
                      FixedCase{0.25, 6, 2, "  0.25"}, FixedCase{-0.75, 0, 1, "-0.8"},
                      FixedCase{123.456, 10, 4, "  123.4560"}),
    FixedName);

// Half away from zero at the last decimal shown, on the decimal value as
// written (2.675 and 1.005 are stored just below, and still round up).
INSTANTIATE_TEST_SUITE_P(
    Rounding, FixedForm,
    ::testing::Values(FixedCase{0.0005, 5, 3, "0.001"}, FixedCase{0.00049, 5, 3, "0.000"},
                      FixedCase{-0.0005, 6, 3, "-0.001"}, FixedCase{0.5, 1, 0, "1"},
                      FixedCase{-0.5, 0, 0, "-1"}, FixedCase{2.5, 0, 0, "3"},
                      FixedCase{-2.5, 0, 0, "-3"}, FixedCase{2.675, 0, 2, "2.68"},
                      FixedCase{1.005, 0, 2, "1.01"}, FixedCase{0.04999, 0, 1, "0.0"},
                      FixedCase{9.9996, 8, 3, "  10.000"}, FixedCase{999.99995, 0, 4, "1000.0000"},
                      FixedCase{0.00001, 0, 4, "0.0000"}, FixedCase{1e-320, 0, 3, "0.000"}),
    FixedName);

// A negative value that rounds to zero keeps its sign; a zero (also the
// floating-point negative zero) has none.
INSTANTIATE_TEST_SUITE_P(NegativeZero, FixedForm,
                         ::testing::Values(FixedCase{-0.00001, 7, 3, " -0.000"},
                                           FixedCase{-0.00049, 0, 3, "-0.000"},
                                           FixedCase{-0.4, 0, 0, "-0"},
                                           FixedCase{-1e-300, 0, 2, "-0.00"},
                                           FixedCase{-0.0, 6, 3, " 0.000"}),
                         FixedName);

// At most 11 significant digits come from the value; further places are 0.
INSTANTIATE_TEST_SUITE_P(
    ElevenDigits, FixedForm,
    ::testing::Values(FixedCase{123456789012345.0, 20, 4, "123456789010000.0000"},
                      FixedCase{1.23456789012345, 0, 11, "1.23456789010"},
                      FixedCase{0.123456789012345, 0, 11, "0.12345678901"},
                      FixedCase{99999999999.5, 0, 0, "100000000000"},
                      FixedCase{12345678901.5, 0, 1, "12345678902.0"},
                      FixedCase{9.99999999996, 0, 11, "10.00000000000"},
                      FixedCase{-98765432109876.0, 0, 2, "-98765432110000.00"},
                      FixedCase{1e100, 0, 0,
                                "1000000000000000000000000000000000000000000000000000"
                                "0000000000000000000000000000000000000000000000000"}),
    FixedName);

// A text longer than its field is written whole, with no leading blank.
INSTANTIATE_TEST_SUITE_P(
    Overflow, FixedForm,
    ::testing::Values(FixedCase{1e15, 20, 4, "1000000000000000.0000"},
                      FixedCase{-1e14, 20, 4, "-100000000000000.0000"},
                      FixedCase{100000000000000.0, 20, 4, "100000000000000.0000"},
                      FixedCase{12345.678, 3, 1, "12345.7"}, FixedCase{-5, 1, 2, "-5.00"}),
    FixedName);

// Fields wider than any number's text are filled with blanks on the left,
// whatever their width, also when appended to a line.
TEST(FixedFormWideField, IsBlanksThenTheFigure) {
  const struct {
    double value;
    int width, decimals;
    // The number's text without padding. It must not be longer than the width, because the blank
    // count below is an unsigned subtraction that would wrap to a huge value.
    std::string figure;
  } cases[] = {{2.5, 23, 1, "2.5"},           {-1.25, 63, 2, "-1.25"}, {3, 64, 0, "3"},
               {123.4567, 65, 4, "123.4567"}, {0.5, 100, 0, "1"},      {-2.675, 200, 2, "-2.68"}};
  for (const auto& c : cases) {
    // For 2.5 at width 23 this is 20 blanks and "2.5". The figures still follow the rounding rule:
    // 0.5 with no decimals becomes "1", and -2.675 with two becomes "-2.68".
    const std::string field = std::string(c.width - c.figure.size(), ' ') + c.figure;
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), field) << c.width;
    // The starting "x" shows that the append keeps what the line held and measures the width from
    // the end of it, not from the start of the line.
    std::string line = "x";
    AppendFixed(line, c.value, c.width, c.decimals);
    EXPECT_EQ(line, "x" + field) << c.width;
  }
}

// There is no count of decimals here, since the number of significant digits follows from the
// width.
struct ScientificCase {
  double value;
  int width;
  const char* expected;
};

class ScientificForm : public ::testing::TestWithParam<ScientificCase> {};

// "Minus2p0EPlus00_W6": the expected text and the width.
std::string ScientificName(const ::testing::TestParamInfo<ScientificCase>& info) {
  // The width has to be in the name: in the Widths group 1234.5678901234 gives the same text "
  // 1.2E+03" at widths 1, 4, 7 and 8, and equal names within a group are refused by GoogleTest.
  const ScientificCase& c = info.param;
  return test::ReadableName(test::Unpadded(c.expected)) + "_W" + std::to_string(c.width);
}

TEST_P(ScientificForm, IsWrittenAsShown) {
  const ScientificCase& c = GetParam();
  EXPECT_EQ(FormatScientific(c.value, c.width), c.expected) << c.value << " at width " << c.width;
}

// A value that is not negative carries a blank in the place of the sign, as part of the text and
// not as padding. Thus 0.000123 at width 10 gets 10 - 6 = 4 significant digits, "1.230E-04", and
// the sign blank fills the tenth place. Zero at width 4 still needs 8 characters, so it exceeds
// its field. Negative zero gets the blank, not a minus.
INSTANTIATE_TEST_SUITE_P(
    Examples, ScientificForm,
    ::testing::Values(ScientificCase{-2, 6, "-2.0E+00"}, ScientificCase{0, 4, " 0.0E+00"},
                      ScientificCase{1, 12, " 1.00000E+00"}, ScientificCase{0, 12, " 0.00000E+00"},
                      ScientificCase{0.000123, 10, " 1.230E-04"},
                      ScientificCase{-0.05, 8, "-5.0E-02"}, ScientificCase{-0.0, 8, " 0.0E+00"}),
    ScientificName);

// w - 6 significant digits, 2 at most widths below 8, 11 from width 17 on;
// 1234.5678901234 hand-rounded at each count.
INSTANTIATE_TEST_SUITE_P(Widths, ScientificForm,
                         ::testing::Values(ScientificCase{1234.5678901234, 1, " 1.2E+03"},
                                           ScientificCase{1234.5678901234, 4, " 1.2E+03"},
                                           ScientificCase{1234.5678901234, 7, " 1.2E+03"},
                                           ScientificCase{1234.5678901234, 8, " 1.2E+03"},
                                           ScientificCase{1234.5678901234, 9, " 1.23E+03"},
                                           ScientificCase{1234.5678901234, 10, " 1.235E+03"},
                                           ScientificCase{1234.5678901234, 11, " 1.2346E+03"},
                                           ScientificCase{1234.5678901234, 12, " 1.23457E+03"},
                                           ScientificCase{1234.5678901234, 13, " 1.234568E+03"},
                                           ScientificCase{1234.5678901234, 14, " 1.2345679E+03"},
                                           ScientificCase{1234.5678901234, 15, " 1.23456789E+03"},
                                           ScientificCase{1234.5678901234, 16, " 1.234567890E+03"},
                                           ScientificCase{1234.5678901234, 17, " 1.2345678901E+03"},
                                           ScientificCase{1234.5678901234, 19,
                                                          "   1.2345678901E+03"},
                                           ScientificCase{-1234.5678901234, 12, "-1.23457E+03"}),
                         ScientificName);

// Rounding may carry into the exponent; huge and tiny exponents keep a
// well-formed field with three digits.
INSTANTIATE_TEST_SUITE_P(
    Edges, ScientificForm,
    ::testing::Values(ScientificCase{9.96, 8, " 1.0E+01"}, ScientificCase{2.25, 8, " 2.3E+00"},
                      ScientificCase{-2.25, 8, "-2.3E+00"}, ScientificCase{0.0995, 8, " 1.0E-01"},
                      ScientificCase{1e100, 12, " 1.00000E+100"},
                      ScientificCase{-1.5e-100, 9, "-1.50E-100"},
                      ScientificCase{1.7e38, 10, " 1.700E+38"},
                      ScientificCase{2.9e-39, 8, " 2.9E-39"},
                      ScientificCase{1.7976931348623157e308, 12, " 1.79769E+308"},
                      ScientificCase{-5e-324, 10, "-5.000E-324"}),
    ScientificName);

// The sign counts towards the width: -5 at width 4 takes 2 characters and gets 2 blanks. 12345 at
// width 3 keeps its five digits, since dropping any would show a different number.
TEST(IntegerForm, RightAlignsDigitsAndSign) {
  const struct {
    long value;
    int width;
    const char* expected;
  } cases[] = {{0, 1, "0"}, {-5, 4, "  -5"},       {12345, 3, "12345"},
               {7, 0, "7"}, {-32768, 6, "-32768"}, {32767, 8, "   32767"}};
  for (const auto& c : cases) EXPECT_EQ(FormatInteger(c.value, c.width), c.expected);
}

TEST(RightAlign, PadsOnTheLeftAndNeverCuts) {
  EXPECT_EQ(RightAlign("abc", 5), "  abc");
  EXPECT_EQ(RightAlign("abc", 3), "abc");
  EXPECT_EQ(RightAlign("abc", 2), "abc");
  EXPECT_EQ(RightAlign("", 3), "   ");
  // A negative width must mean no padding. Converted to an unsigned count of blanks, -4 would
  // become an enormous number.
  EXPECT_EQ(RightAlign("x", -4), "x");
}

// The figures of message lines: C's "%.11g" form, worked out by its rules
// (11 significant digits, the exponent form below 1e-4 or from 1e11 on,
// trailing zeros dropped).
TEST(PlainForm, ElevenSignificantDigitsAsPrintfGWritesThem) {
  struct Case {
    double value;
    const char* want;
  };
  // 0.1 + 0.2 is stored as 0.30000000000000004, which at 11 digits ends in zeros that are dropped,
  // leaving "0.3". 123456789012 has 12 digits, so it passes the 1e11 limit and loses its last
  // digit: "1.2345678901e+11". Negative zero is the exception to the printf form: "%.11g" would
  // write "-0", but "0" is expected here.
  const Case cases[] = {
      {2.385, "2.385"},
      {-1.5, "-1.5"},
      {1e200, "1e+200"},
      {0.1 + 0.2, "0.3"},
      {2.0 / 3.0, "0.66666666667"},
      {12345678901.0, "12345678901"},
      {123456789012.0, "1.2345678901e+11"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {-0.0, "0"},
      {0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPlain(c.value), c.want) << c.value;
}

TEST(AppendFigure, ABlankOnlyWhereAFullFieldMeetsAFigure) {
  struct Case {
    const char* line;
    const char* figure;
    const char* joined;
  };
  // The blank depends on both sides: the line must end in a digit or a star, and the new figure
  // must not begin with a blank of its own. After "(" or "=" the figure follows directly, and an
  // empty figure adds nothing, not even the blank.
  const Case cases[] = {
      {"", "60323.000", "60323.000"},         // nothing before
      {"  1", "60323.000", "  1 60323.000"},  // fills, after a digit
      {"  1", "  4.200", "  1  4.200"},       // its own blanks
      {"12", "-3.5", "12 -3.5"},              // the sign would read as a minus
      {"****", "12", "**** 12"},              // stars are a figure too
      {"VAR(", "10", "VAR(10"},               // no figure before
      {"Constant term=", "-98765.25", "Constant term=-98765.25"},
      {"1 ", "23", "1 23"},
      {"7", "", "7"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    AppendFigure(line, c.figure);
    EXPECT_EQ(line, c.joined) << c.line << " + " << c.figure;
  }
}

// A row of figures appended at once reads as the figures appended one by
// one: a field that fills its width gets one blank after a figure, whichever
// way its text is formed (by scaling, or exactly for ties, values of 1e11 and
// more, NaN).
TEST(AppendFixedFigures, ARowIsTheFiguresAppendedOneByOne) {
  // The values mix the ways a field can come out at width 12 with 4 decimals. 1.5 leaves blanks;
  // 1234567.5 takes exactly 12 characters; 123456789012 is cut to 11 significant digits and, at 17
  // characters, overruns; 0.00005 is a tie that rounds up to 0.0001; NaN becomes 12 stars.
  const double row[] = {1.5, 123456789012.0, 2.5, 0.00005, -7.25, 1e11, std::nan(""), 1234567.5};
  // The single blank that starts some of these pieces is the separator, not padding:
  // "123456789010.0000" fills its field after a digit, and "1234567.5000" follows the stars. "
  // 2.5000" brings its own blanks and gets no further one.
  const std::string joined = std::string("      1.5000") + " 123456789010.0000" + "      2.5000" +
                             "      0.0001" + "     -7.2500" + " 100000000000.0000" +
                             " ************" + " 1234567.5000";
  std::string line = "x";
  AppendFixedFigures(line, row, 8, 12, 4);
  EXPECT_EQ(line, "x" + joined);
  // The same row built figure by figure must give the same text, so the two functions have to be
  // changed together.
  std::string single = "x";
  for (double v : row) AppendFixedFigure(single, v, 12, 4);
  EXPECT_EQ(single, "x" + joined);
  // After a digit, a first field that fills gets its blank too.
  std::string afterDigit = "7";
  // Starts at the eighth and last value, 1234567.5, with a count of 1. The separator must
  // therefore look at what the line held before the call, not just at earlier figures of the same
  // row.
  AppendFixedFigures(afterDigit, row + 7, 1, 12, 4);
  EXPECT_EQ(afterDigit, "7 1234567.5000");
  std::string none = "7";
  // With a count of 0 the line stays as it was: no separator is added in expectation of a figure.
  AppendFixedFigures(none, row, 0, 12, 4);
  EXPECT_EQ(none, "7");
}

TEST(NotANumber, FillsTheFieldWithAsterisks) {
  // NaN and both infinities share one form without a sign, so -infinity does not show a minus.
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    EXPECT_EQ(FormatFixed(v, 7, 3), "*******");
    // At width 0 or below one star remains, so that a value that cannot be shown does not vanish
    // from the line.
    EXPECT_EQ(FormatFixed(v, 0, 3), "*");
    EXPECT_EQ(FormatScientific(v, 12), "************");
    EXPECT_EQ(FormatScientific(v, -1), "*");
  }
}

TEST(Locale, DecimalPointIsAlwaysAPoint) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the pointer returned by setlocale may be overwritten by the next
  // call, and it is needed again at the end.
  const std::string saved = previous ? previous : "C";
  // The French locale is tried only when the German one is not installed. If both calls fail the
  // locale has not changed, so the skip needs no restoring.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  }
  // The checks from here on are EXPECT and not ASSERT: an ASSERT that failed would leave the test
  // before the locale is put back.
  EXPECT_EQ(FormatFixed(4.2, 7, 3), "  4.200");
  EXPECT_EQ(FormatScientific(1, 12), " 1.00000E+00");
  double value = 0;
  EXPECT_TRUE(ParseRealToken("1.5", value));
  EXPECT_EQ(value, 1.5);
  // The locale belongs to the whole process, and strtod in the round-trip test below reads its
  // decimal sign from it. Left at a comma, it would stop at the point in "4.2000".
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// ---------------------------------------------------------------- token grammar

struct RealToken {
  const char* token;
  double value;
};

TEST(RealTokenGrammar, AcceptsEveryFormOfTheGrammar) {
  // The exponents reach the accepted limits, 63 and -63. "1E063" shows that the limit is on the
  // exponent's value and not on how many digits it has, and "1." and ".5" that digits may be
  // missing on one side of the point.
  const RealToken cases[] = {{"12", 12},
                             {"-3.5", -3.5},
                             {"+.5", 0.5},
                             {"1.5E-3", 0.0015},
                             {"1.", 1},
                             {".5", 0.5},
                             {"-.25", -0.25},
                             {"+7", 7},
                             {"1.5e+2", 150},
                             {"2E0", 2},
                             {"007", 7},
                             {"0.0000", 0},
                             {"1e63", 1e63},
                             {"-1E-63", -1e-63},
                             {"1.E2", 100},
                             {"1E063", 1e63},
                             {"-2.0E+00", -2},
                             {"0.0E+00", 0},
                             {"3.14159265358979", 3.14159265358979},
                             {"123456789012345.0000", 123456789012345.0}};
  for (const auto& c : cases) {
    // No token in the table has this value, so a parser that reports success without storing
    // anything fails the next check.
    double value = -999;
    EXPECT_TRUE(ParseRealToken(c.token, value)) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
}

TEST(RealTokenGrammar, ValuesTooSmallToStoreReadAsZero) {
  double value = -1;
  // The exponent alone is within its limit, but with 300 zeros after the point the value is 1e-301
  // x 1e-63 = 1e-364. The smallest double is about 4.9e-324, so the token is accepted and stored
  // as 0. The start value of -1 proves that the zero was written.
  const std::string tiny = "0." + std::string(300, '0') + "1E-63";
  EXPECT_TRUE(ParseRealToken(tiny, value));
  EXPECT_EQ(value, 0.0);
}

TEST(RealTokenGrammar, RejectsMalformedAndOutOfRangeTokens) {
  // Two kinds of refusal are mixed here: tokens that break the grammar, and well-formed ones out
  // of range. 300 nines with "E63" has an acceptable exponent, yet its value near 1e363 is beyond
  // the largest double, about 1.8e308. Too large is thus an error, whereas too small reads as
  // zero. "inf", "nan" and "0x10", which strtod would take, are refused too.
  const std::string invalid[] = {"1,5",
                                 "1.2.3",
                                 "1E",
                                 "E5",
                                 ".",
                                 "-",
                                 "+",
                                 "1E+",
                                 "1e-",
                                 "1e64",
                                 "1e-64",
                                 "1E100",
                                 "abc",
                                 "1.5x",
                                 "--1",
                                 "+-1",
                                 "1e5.0",
                                 "0x10",
                                 "inf",
                                 "nan",
                                 "1e1000000000000",
                                 std::string(400, '9'),
                                 std::string(300, '9') + "E63",
                                 "5.E"};
  for (const auto& token : invalid) {
    double value = -999;
    EXPECT_FALSE(ParseRealToken(token, value)) << token;
    // A refused token leaves the caller's variable untouched, so an earlier value or default
    // survives the failure.
    EXPECT_EQ(value, -999) << token;
  }
}

TEST(IntegerTokenGrammar, SixteenBitLimits) {
  // The range applies to the value, not to the length: 28 characters with leading zeros still read
  // as 32767. The two limits differ by one in size, since -32768 fits in 16 bits and 32768 does
  // not.
  const struct {
    const char* token;
    int value;
  } valid[] = {{"32767", 32767},
               {"-32768", -32768},
               {"+5", 5},
               {"0", 0},
               {"-0", 0},
               {"00012", 12},
               {"000000000000000000000000032767", 32767}};
  for (const auto& c : valid) {
    int16_t value = -1;
    EXPECT_TRUE(ParseIntegerToken(c.token, value)) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
  // "1.0" and "1e2" stand for whole numbers and are valid real tokens, but the integer grammar
  // takes a sign and digits and nothing else.
  const char* invalid[] = {"32768", "-32769", "1.0", "1e2", "", "+", "-", "99999999999999999999",
                           "12a",   "1,000"};
  for (const char* token : invalid) {
    int16_t value = -1;
    EXPECT_FALSE(ParseIntegerToken(token, value)) << token;
  }
}

TEST(ReadNumberToken, InvalidTokenIsError106NamingTokenAndSource) {
  // A comma does not end a token, so "1,5" is reported whole instead of being read as 1 followed
  // by a stray 5.
  StringSource file("  1,5 2\r\n");
  try {
    ReadRealToken(file);
    // FAIL records the failure and returns from the test; it is reached only when the read did not
    // throw.
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kInvalidNumber);
    EXPECT_EQ(RuntimeErrorLine(error),
              "Runtime error 106 at read number \"1,5\" from file spare.dat.");
  }
  // The carriage return that ends a typed line ends the token and must not appear in the message.
  StringSource keyboard("forty\r", "keyboard");
  try {
    ReadIntegerToken(keyboard);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), kInvalidNumber);
    EXPECT_EQ(error.where(), "read number \"forty\" from keyboard");
  }
}

TEST(ReadNumberToken, LongOrBinaryTokensAreShownShortAndPrintable) {
  // The token has 52 characters, of which the message keeps the first 20. The blank after the
  // escape also matters to the compiler: a hex escape takes in each hex digit that follows, so
  // "\xe91" would not be the byte 0xE9 and a "1".
  StringSource source(std::string(50, '7') + "x\xe9 1");
  try {
    ReadIntegerToken(source);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.where(), "read number \"" + std::string(20, '7') + "...\" from file spare.dat");
  }
  // A byte that is not printable ASCII is shown as a question mark, so the message stays readable
  // whatever the input holds.
  StringSource accented("1\xe9");
  try {
    ReadRealToken(accented);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.where(), "read number \"1?\" from file spare.dat");
  }
}

TEST(ReadNumberToken, ATokenOfTwentyCharactersIsShownWholeOneMoreIsCut) {
  struct Case {
    std::string token;
    std::string shown;
  };
  // Twenty characters, with a final letter that makes the token invalid. The cases have 19, 20 and
  // 21 characters; the longest loses its "x" and shows "01234567890123456789...".
  const std::string twenty = "1234567890123456789x";
  const Case cases[] = {
      {twenty.substr(1), twenty.substr(1)},
      {twenty, twenty},
      {"0" + twenty, ("0" + twenty).substr(0, 20) + "..."},
  };
  for (const Case& c : cases) {
    StringSource source(c.token + " 1");
    try {
      ReadIntegerToken(source);
      // ADD_FAILURE does not return, so the remaining lengths are still tried after one has
      // failed.
      ADD_FAILURE() << "no error for " << c.token;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.where(), "read number \"" + c.shown + "\" from file spare.dat");
    }
  }
}

TEST(ReadNumberToken, IntegerOutOfRangeIs106) {
  for (const char* text : {"32768", "-32769", "2.5"}) {
    StringSource source(text);
    try {
      ReadIntegerToken(source);
      ADD_FAILURE() << text << " accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), kInvalidNumber) << text;
    }
  }
}

TEST(ReadNumberToken, SkipsControlCharactersAcrossLines) {
  // Characters of code 32 and below separate tokens here: codes 1 and 31 alone part the 12 from
  // the -3.5. Blank lines are passed over like blanks, so a record may run over several lines.
  StringSource source(" \t\r\n\r\n 12\x01\x1f-3.5\n\n\t7\r\n\x7f");
  EXPECT_EQ(ReadRealToken(source), 12);
  EXPECT_EQ(ReadRealToken(source), -3.5);
  EXPECT_EQ(ReadIntegerToken(source), 7);
  // Code 127 is above 32: it is a token, and not a number.
  EXPECT_THROW(ReadRealToken(source), RuntimeError);
}

TEST(ReadNumberToken, EndOfInputReadsAsZeroAgainAndAgain) {
  // The zero at the end of the input looks just like a written 0. A caller that has to tell them
  // apart cannot do so from the returned value.
  StringSource source("5 \r\n  ");
  EXPECT_EQ(ReadRealToken(source), 5);
  EXPECT_EQ(ReadRealToken(source), 0);
  EXPECT_EQ(ReadIntegerToken(source), 0);
  StringSource empty("");
  EXPECT_EQ(ReadRealToken(empty), 0);
}

TEST(ReadNumberToken, Code26EndsTheInputAndIsLeftInPlace) {
  StringSource source("5\x1a 7 8");
  EXPECT_EQ(ReadRealToken(source), 5);  // 26 ends the token like a blank
  EXPECT_EQ(ReadRealToken(source), 0);
  EXPECT_EQ(ReadIntegerToken(source), 0);
  // The code 26 has not been consumed by any of the three reads, which is why each later read
  // stops at it again and the 7 and 8 are not reached.
  EXPECT_EQ(source.rest(), "\x1a 7 8");
  // The literal is split because 1 and 2 are hex digits and would otherwise be drawn into the
  // escape. Here code 26 comes before any token, so the 12 after it is not read.
  StringSource typed(
      "  \x1a"
      "12\r");
  EXPECT_EQ(ReadIntegerToken(typed), 0);
}

// ---------------------------------------------------------------- lines

TEST(SkipRestOfLine, PassesTheLineEndInEveryForm) {
  const struct {
    const char* text;
    const char* rest;
  } cases[] = {
      {"1 2 3\r\n4", "4"},      // CR LF
      {"1 2\n3", "3"},          // a lone LF
      {"1 2\r3", "3"},          // a lone CR
      {"1\r\r\n2", "\r\n2"},    // only an LF directly after the CR belongs to it
      {"1\r\n\r\n2", "\r\n2"},  // one line end only
      {"tail", ""},             // stops at the end of the input
      {"ab\x1a"
       "cd\r\n",
       "\x1a"
       "cd\r\n"},  // and at code 26
  };
  for (const auto& c : cases) {
    // A new source for each case, so that rest() shows what exactly one call has passed over.
    StringSource source(c.text);
    SkipRestOfLine(source);
    EXPECT_EQ(source.rest(), c.rest) << c.text;
  }
}

TEST(SkipRestOfLine, AfterTheLastValueOfARecordIgnoresTheRestOfItsLine) {
  StringSource source("1 2 3\r\n4 5 6\r\n");
  EXPECT_EQ(ReadRealToken(source), 1);
  EXPECT_EQ(ReadRealToken(source), 2);
  // The 3 has not been read at this point. It is dropped together with the line end, and the next
  // read starts at the 4.
  SkipRestOfLine(source);
  EXPECT_EQ(ReadRealToken(source), 4);
}

TEST(ReadTextLine, TakesTheLineWithoutItsEnd) {
  // The line ends are CR LF, CR LF, LF, CR and then none at all. An empty line comes back as an
  // empty string, as does a read at the end of the input, so an empty result does not prove that
  // the input has ended.
  StringSource source("Title one\r\n\r\nsecond\nthird\rfourth");
  EXPECT_EQ(ReadTextLine(source), "Title one");
  EXPECT_EQ(ReadTextLine(source), "");
  EXPECT_EQ(ReadTextLine(source), "second");
  EXPECT_EQ(ReadTextLine(source), "third");
  EXPECT_EQ(ReadTextLine(source), "fourth");
  EXPECT_EQ(ReadTextLine(source), "");  // at the end of the input
}

TEST(ReadTextLine, KeepsBlanksAndCutsAt255) {
  std::string longLine;
  // A repeating alphabet and not one repeated letter, so that a text taken from the wrong place
  // would show.
  for (int i = 0; i < 300; ++i) longLine += static_cast<char>('a' + i % 26);
  StringSource source("  padded  \r\n" + longLine + "\r\nnext\r\n");
  EXPECT_EQ(ReadTextLine(source), "  padded  ");
  EXPECT_EQ(ReadTextLine(source), longLine.substr(0, 255));
  // The 45 characters beyond the 255 kept are discarded with their line. If they stayed in the
  // source, they would come back here as a line of their own.
  EXPECT_EQ(ReadTextLine(source), "next");
}

TEST(ReadTextLine, StopsAtCode26) {
  StringSource source(
      "ab\x1a"
      "cd\r\n");
  EXPECT_EQ(ReadTextLine(source), "ab");
  // The reader does not step over code 26, so "cd" is not returned as a further line.
  EXPECT_EQ(ReadTextLine(source), "");
}

// ---------------------------------------------------------------- round trip

// Every value written in the observation-file form reads back as the value
// the text shows, and the text is the value rounded to 4 decimals (within
// the 11 significant digits).
TEST(ObservationForm, WrittenValuesReadBackAsShown) {
  // The fixed seed makes a failure repeatable with the same standard library. The distributions
  // below are not specified exactly by the standard, so another library may draw other values.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  // Below 1e13 in size a value has at most 13 digits before the point. With sign, point and 4
  // decimals that makes 19 characters, so barring a carry to 14 digits the 20-wide field keeps a
  // blank, and that blank is what separates the values joined into one text below. A larger
  // exponent here would let neighbours run together.
  std::uniform_int_distribution<int> magnitude(-6, 13);
  std::string line;
  std::vector<double> shown;
  for (int i = 0; i < 5000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, magnitude(random));
    const std::string text = FormatFixed(v, 20, 4);
    ASSERT_EQ(text.size(), 20u) << v;
    // Nothing but blanks may precede the number. A field of stars would fail here as well.
    ASSERT_EQ(text.find_first_not_of(' '), text.find_first_of("-0123456789")) << text;
    const double independent = std::strtod(text.c_str(), nullptr);
    // The tolerance adds the two roundings: half a unit of the fourth decimal, 0.5e-4, and half a
    // unit of the eleventh significant digit, at most 5e-11 of the value. For 1e12 the second part
    // is 50, as the last two of its 13 digits are rounded away. The 1e-12 leaves room for error in
    // the arithmetic itself.
    const double tolerance = 0.5e-4 + std::fabs(v) * 5e-11 + 1e-12;
    ASSERT_LE(std::fabs(independent - v), tolerance) << v << " written as " << text;
    // What is kept is the number the text shows, as read by strtod, and not the value drawn. The
    // reader is later held to exact equality with it, which the rounded text could not give for
    // the original value.
    shown.push_back(independent);
    line += text;
    // Five values to a line, so the reading loop also has to cross line ends.
    if (i % 5 == 4) line += "\r\n";
  }
  StringSource source(line);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_EQ(ReadRealToken(source), shown[i]) << "value " << i;
  }
  EXPECT_EQ(ReadRealToken(source), 0);
}

// A token of digits with at most one point, read where it lies, is the
// double the standard library's from_chars reads from the same text, with
// the same end, or is left to the caller exactly when from_chars does not
// take it whole: tables of edges (15 and 16 digits, leading zeros, a lone
// point, a point at either end, signs) and random tokens of up to 20
// characters drawn from digits and points.
TEST(ScanRealToken, PlainDecimalsAreWhatFromCharsReads) {
  const auto check = [](const std::string& token) {
    // The blank gives the scan a character to stop at inside the buffer. The token's end is
    // therefore last - 1 and not last.
    const std::string text = token + " ";
    const char* first = text.data();
    const char* last = first + text.size();
    double expected = 0;
    // from_chars accepts no plus sign, so a sign of either kind is passed over here and a minus is
    // applied to the result afterwards. This looks at the first character, so the token must not
    // be empty.
    const char* mantissa = first + (token[0] == '+' || token[0] == '-' ? 1 : 0);
    const auto read = std::from_chars(mantissa, last, expected);
    // An early stop counts as not whole: in "1..2" from_chars takes "1." and halts at the second
    // point, and the scan must then return null.
    const bool whole = read.ec == std::errc() && read.ptr == last - 1;
    if (token[0] == '-') expected = -expected;
    double value = 12345;
    const char* end = ScanRealToken(first, last, value);
    if (!whole) {
      EXPECT_EQ(end, nullptr) << token;
      return;
    }
    ASSERT_EQ(end, last - 1) << token;
    // Compares the bytes, because 0.0 == -0.0 is true and would hide a sign lost from "-0".
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
        << token << ": " << value << " against " << expected;
  };
  // 9007199254740993 is 2^53 + 1, which no double can hold, so it tests rounding and not merely
  // the gathering of digits. The long runs of zeros have many characters but one significant
  // digit, which tells a limit on length from a limit on digits.
  for (const std::string token : {"0",
                                  "-0",
                                  "+0",
                                  ".5",
                                  "5.",
                                  ".",
                                  "-.",
                                  "0.1",
                                  "2.675",
                                  "123456789012345",
                                  "1234567890123456",
                                  "12345678901234.5",
                                  "9007199254740993",
                                  "0.000000000000001",
                                  "000000000000000000001",
                                  ".000000000000000000000001",
                                  "99999999999999.9",
                                  "1.7976931348623157",
                                  "4.9406564584124654",
                                  "3.14159265358979",
                                  "1..2",
                                  "1.2.3",
                                  "-1234.5678",
                                  "+42.0000"}) {
    check(token);
  }
  std::mt19937 random(20261222);
  // Forty digits to one point, so a random token usually holds no point or one, while some hold
  // several and take the refusal branch.
  const char alphabet[] = "0123456789012345678901234567890123456789.";
  for (int i = 0; i < 200000; ++i) {
    std::string token;
    const int length = 1 + static_cast<int>(random() % 20);
    // The size is reduced by one to keep the literal's closing null character out of the draw.
    // Taking remainders of the raw generator output, with no distribution, gives the same tokens
    // with any standard library.
    for (int k = 0; k < length; ++k) token += alphabet[random() % (sizeof alphabet - 1)];
    // About a quarter of the tokens get a sign in front, which can bring the length to 21.
    if (random() % 4 == 0) token.insert(token.begin(), random() % 2 ? '-' : '+');
    check(token);
    // Ends the loop at the first bad token to avoid a flood of messages. HasFailure covers the
    // whole test, so a failure in the table above also ends the loop after one random token.
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace regstep
