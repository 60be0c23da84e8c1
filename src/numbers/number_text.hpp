// Number text: the three written forms and the number-token reader, shared by
// the screen, the printer and every file. Locale-free.
//
// Written forms (a text longer than its field is written whole, never cut):
//   FormatInteger(v, w)     decimal digits, "-" for negatives, right-aligned in w.
//   FormatFixed(v, w, d)    "-"? integer-part ["." d decimals], right-aligned in w;
//                           rounded half away from zero at the last decimal;
//                           at most 11 significant digits, further positions 0;
//                           a negative value that rounds to zero keeps its "-".
//   FormatScientific(v, w)  sign place (" " or "-"), d.ddd, "E", sign, 2 digits;
//                           w - 6 significant digits clamped to 2..11, so the
//                           text is w long for w = 8..17 and 8 long below 8;
//                           exponents from 100 on take three digits.
//   FormatPlain(v)          a message's figure: "%.11g", zero as "0".
//
// Rounding: the digits taken from a double are those of its shortest decimal
// form that reads back as the same double (at most 17 digits), so 2.675 is
// rounded as 2.675 (to "2.68"), not as its binary value 2.67499999...; that
// digit string is rounded once, half away from zero, at the last decimal shown
// or at the 11th significant digit, whichever comes first. The floating-point
// negative zero is a zero and has no sign. NaN and infinities, which the
// program never writes, fill the field with "*" (at least one).
//
// Token grammar (ReadRealToken / ReadIntegerToken):
//   characters 0..32 are skipped, across line ends; end of input or code 26
//   before a token gives 0; the token runs to the next character <= 32 and
//   must be a whole number:
//     real    ::= [+-] ( digits [ "." [digits] ] | "." digits ) [ (E|e) [+-] digits ]
//                 exponent -63..63; a value beyond the range of reals is invalid
//     integer ::= [+-] digits, -32768..32767
//   a real too small to be stored reads as 0; an invalid token is
//   RuntimeError 106 at "read number "TOKEN" from SOURCE" (the first 20
//   characters of the token, bytes above 126 shown as "?").
// A code 26 met by a read is left unread, so every later read meets it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/char_source.hpp"

namespace regstep {

// The largest |exponent| a real token may carry.
constexpr int kMaxTokenExponent = 63;

std::string FormatInteger(long value, int width);
std::string FormatFixed(double value, int width, int decimals);
std::string FormatScientific(double value, int width);
// The same forms appended to a line being built, so a record or a report
// row is written in one buffer without a string per field.
void AppendInteger(std::string& line, long value, int width);
void AppendFixed(std::string& line, double value, int width, int decimals);
// A finite value in the shortest plain form for a message line, as C's
// "%.11g" writes it: up to 11 significant digits, no padding, an exponent only
// when the value needs one ("2.385", "-1.5", "1e+200"); zero is "0".
std::string FormatPlain(double value);
// Right-aligns text in width columns (a longer text is returned whole).
std::string RightAlign(const std::string& text, int width);
// Appends a number's text to a line of figures. A text that fills or
// overflows its field has no leading blank; standing right after another
// figure it would read as one number with it, so it gets one blank first.
void AppendFigure(std::string& line, const std::string& figure);
// AppendFigure(line, FormatFixed(value, width, decimals)), built in place.
void AppendFixedFigure(std::string& line, double value, int width, int decimals);
// AppendFixedFigure of values[0..count-1] in turn. While it works the line
// may take FixedFiguresRoom(count) characters more than it ends with, so a
// line reserved that far is never moved.
void AppendFixedFigures(std::string& line, const double* values, int count, int width,
                        int decimals);
std::size_t FixedFiguresRoom(int count);

double ReadRealToken(CharSource& source);
int16_t ReadIntegerToken(CharSource& source);
// Passes every character up to and including the next CR and an LF directly
// after it (a lone LF also ends a line); stops at the end of the input.
void SkipRestOfLine(CharSource& source);
// Every character up to, not including, the next CR (or lone LF) or the end of
// the input, at most 255; then the rest of the line is skipped.
std::string ReadTextLine(CharSource& source);

// Parses one whole token; false when it is not a valid number of the grammar.
bool ParseRealToken(std::string_view token, double& value);
bool ParseIntegerToken(std::string_view token, int16_t& value);
// The real token at the start of [first, last), read where it lies: when it
// is valid and ends before last, stores its value and returns its end;
// otherwise (invalid, running to last, or out of the range of reals) returns
// nullptr and the token is to be read the usual way.
const char* ScanRealToken(const char* first, const char* last, double& value);

// The integer of a line typed as a colour answer: the whole line must be
// blanks, an optional sign, then decimal digits or "$" and hexadecimal
// digits, within a 16-bit integer (-32768..32767, $0..$FFFF); any other line
// (an empty one too) is no integer. Piped keys take such a line as 0; an
// empty line keeps the current colour.
std::optional<long> ParseTypedInteger(const std::string& answer);

}  // namespace regstep
