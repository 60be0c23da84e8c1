// The text forms of the results files: numbers in full precision, fields of
// comma-separated values, and text made safe for CSV, XML and HTML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace regstep {

// The shortest text that reads back to the same double, '.' as the decimal
// point whatever the locale ("0.1", "1e-07", "-2.5"). A value that is not a
// finite number gives the empty text: a spreadsheet, R and pandas read an
// empty field as missing. A zero is "0", never "-0".
std::string NumberText(double value);

// Text of the program (a title, a report line) for the results files, which
// are UTF-8: a control character or DEL as "?", as the screen shows it;
// bytes above 127 converted from the console's code page (Windows), or
// taken as UTF-8 when they are valid UTF-8 and else as Latin-1 (POSIX).
std::string UnicodeText(std::string_view text);

// A text field of a CSV file: CsvField of the text, with a "'" before it
// when it begins with "=", "+", "-", "@", a tab or CR, which a spreadsheet
// would otherwise take as the start of a formula.
std::string CsvText(std::string_view text);

// One CSV field as RFC 4180 writes it: quoted, with inner quotes doubled,
// when it holds a comma, a quote, CR or LF; else as it stands.
std::string CsvField(std::string_view text);

// The fields joined by commas, ended by CR LF (the RFC's line end).
std::string CsvRow(const std::vector<std::string>& fields);

// &, <, >, " and ' written as character references, for XML and HTML.
std::string MarkupText(std::string_view text);

// The shortest text that reads back to the same double, with a short
// exponent: "1e8", "-2.5e-7", "1234500" (an axis's offset).
std::string ShortNumber(double value);

// A figure as the page's tables show it: 6 significant digits, an
// exponent when it is below 1e-4 or from 1e6 in size ("0.983552",
// "-3.48226e6", "1.2e-7"); the empty text when it is not finite.
std::string TableNumber(double value);

// How the pictures and the page name model variable j: "X3".
std::string VariableLabel(int variable);
// Its name from the names beside the data (names[j - 1]), "X3" without one.
std::string VariableLabel(const std::vector<std::string>& names, int variable);

}  // namespace regstep
