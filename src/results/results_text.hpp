// The text forms of the results files: fields of comma-separated values,
// and text made safe for CSV, XML and HTML (their numbers are
// numbers/decimal_text.hpp's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace regstep {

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

// How the pictures and the page name model variable j: "X3".
std::string VariableLabel(int variable);
// Its name from the names beside the data (names[j - 1]), "X3" without one.
std::string VariableLabel(const std::vector<std::string>& names, int variable);

}  // namespace regstep
