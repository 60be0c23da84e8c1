// The text forms of the results files.
#include "results/results_text.hpp"

#include <charconv>
#include <cmath>

#include "files/file_host.hpp"

namespace regstep {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when none is there
// (an overlong form, a surrogate, beyond U+10FFFF or cut short).
size_t Utf8Length(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  size_t length = 0;
  // The second byte alone rules out what the lead byte cannot: after 0xe0 it starts at 0xa0, so no
  // overlong form passes, and after 0xed it ends at 0x9f, so ED A0 80, which would be the
  // surrogate U+D800, gives 0.
  unsigned low = 0x80, high = 0xbf;  // the second byte's range
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  // Must come before the reads below, which would run past the end of a sequence cut short.
  if (i + length > text.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
  }
  return length;
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Utf8Length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // Two bytes hold the eight bits: 0xe9 becomes 0xc3 0xa9.
      out += static_cast<char>(0xc0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3f));
    }
  }
  return out;
}

}  // namespace

// Control bytes, tabs and line ends among them, become '?' one for one. Plain ASCII returns at
// once; otherwise the host's conversion is tried first, then the bytes as they stand if they are
// valid UTF-8, and last Latin-1, which has a character for any byte and so cannot fail.
std::string UnicodeText(std::string_view text) {
  std::string out(text);
  bool high = false;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
    if (byte > 0x7f) high = true;
  }
  if (!high) return out;
  std::string converted;
  if (file_host::ConsoleTextToUtf8(out, converted)) return converted;
  return ValidUtf8(out) ? out : Latin1ToUtf8(out);
}

// A spreadsheet may take a cell that starts with one of these characters as a formula, so an
// apostrophe goes in front: =A1 becomes '=A1. A negative number would get one too.
std::string CsvText(std::string_view text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    return CsvField("'" + std::string(text));
  return CsvField(text);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled: a"b is written "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// The fields are joined as given, so each must already be quoted where it needs it.
std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += fields[i];
  }
  row += "\r\n";
  return row;
}

// One pass over the input, so the & of an entity just written is not escaped again.
std::string MarkupText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string VariableLabel(int variable) {
  return "X" + std::to_string(variable);
}

// Variables count from 1; one outside the names falls back to its number, as X4 with three names.
std::string VariableLabel(const std::vector<std::string>& names, int variable) {
  if (variable >= 1 && static_cast<std::size_t>(variable) <= names.size())
    return names[static_cast<std::size_t>(variable - 1)];
  return VariableLabel(variable);
}

}  // namespace regstep
