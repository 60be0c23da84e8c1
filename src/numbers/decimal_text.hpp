// Numbers as the results files, the page and the pictures write them: in
// full precision (the shortest text that reads back to the same double), in
// the page's six digits, in fixed decimals, with '.' as the decimal point
// whatever the locale. The program's own forms of the screen and the text
// files are number_text.hpp's.
#pragma once

#include <string>

namespace regstep {

// The shortest text that reads back to the same double ("0.1", "1e-07",
// "-2.5"). A value that is not a finite number gives the empty text: a
// spreadsheet, R and pandas read an empty field as missing. A zero is
// "0", never "-0".
std::string NumberText(double value);

// The shortest text that reads back to the same double, with a short
// exponent: "1e8", "-2.5e-7", "1234500" (an axis's offset).
std::string ShortNumber(double value);

// A figure as the page's tables show it: 6 significant digits, an
// exponent when it is below 1e-4 or from 1e6 in size ("0.983552",
// "-3.48226e6", "1.2e-7"); the empty text when it is not finite.
std::string TableNumber(double value);

// value with the given decimals (none below 0); "-0.0" becomes "0.0".
std::string FixedText(double value, int decimals);

// floor(log10(|x|)) for x != 0, with a margin for values a rounding step
// below a power of ten (0.99999999999 is taken as 1).
int DecimalExponent(double x);

// 10^exponent correctly rounded (from_chars reads "1e-6" exactly as the
// literal; pow need not, and on some hosts does not).
double PowerOfTen(int exponent);

}  // namespace regstep
