// Reading a run picture back.
#include "picture_reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace regstep::test {

// Turns SVG text into a flat list of elements by pattern matching, then measures what they show.
// SvgElements supplies the list; BoxOfText places one text from its attributes and the glyph
// widths of a font file, and PictureAxis keeps the ticks of one axis and maps linearly between
// value and position. Both faces are read once, on first use, and kept. A caller checks usable()
// on a face or axis first, because the later calls index the stored widths and ticks without
// looking.
std::string SvgElement::get(const std::string& name) const {
  const auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

// A missing and an empty attribute both give NaN, which fails every tolerance check instead of
// passing for 0. Text that does not begin with a number makes std::stod throw.
double SvgElement::number(const std::string& name) const {
  const std::string v = get(name);
  return v.empty() ? NAN : std::stod(v);
}

// Compares whole words of the class list, so "mark" is found in "mark fitted" but not in
// "markers".
bool SvgElement::hasClass(const std::string& name) const {
  std::istringstream classes(get("class"));
  for (std::string c; classes >> c;) {
    if (c == name) return true;
  }
  return false;
}

std::string Resolved(std::string text) {
  // The ampersand has to come last: "&amp;lt;" then ends as "&lt;", where resolving it first would
  // turn it into "<".
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : references) {
    // The search resumes after the character just put in, so "&amp;amp;" becomes "&amp;" and is
    // not resolved twice.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::string(from).size(), to);
    }
  }
  return text;
}

std::vector<SvgElement> SvgElements(const std::string& svg) {
  // Matches start tags only, with names of letters and values in double quotes; closing tags,
  // comments and declarations are passed over.
  static const std::regex element("<([a-zA-Z]+)((?:\\s+[-a-zA-Z0-9:]+=\"[^\"]*\")*)\\s*(/?)>");
  static const std::regex attribute("([-a-zA-Z0-9:]+)=\"([^\"]*)\"");
  std::vector<SvgElement> elements;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it) {
    SvgElement e;
    e.tag = (*it)[1];
    const std::string attributes = (*it)[2];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      e.attributes[(*a)[1]] = Resolved((*a)[2]);
    }
    if (e.tag == "text") {
      // The content runs from the end of the start tag to the next closing tag; markup nested in
      // it would stay in the string.
      const size_t from = static_cast<size_t>(it->position() + it->length());
      e.text = Resolved(svg.substr(from, svg.find("</text>", from) - from));
    }
    elements.push_back(std::move(e));
  }
  return elements;
}

namespace {

// Reads a big-endian number: bytes 01 02 give 258. Reading past the end of the data throws,
// through at().
unsigned Be(const std::string& d, size_t at, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(d.at(at + i));
  return v;
}

}  // namespace

// A file that cannot be read, or has no format 4 subtable, returns early with unitsPerEm_ still 0,
// which is what usable() tests. A missing table throws instead.
FontMetrics::FontMetrics(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string d = all.str();
  if (d.size() < 12) return;
  std::map<std::string, size_t> tables;
  // Directory entries of 16 bytes follow a 12-byte header, each with its tag first and its offset
  // at byte 8.
  for (unsigned i = 0; i < Be(d, 4, 2); ++i) {
    tables[d.substr(12 + 16 * i, 4)] = Be(d, 12 + 16 * i + 8, 4);
  }
  const size_t head = tables.at("head"), hhea = tables.at("hhea"), hmtx = tables.at("hmtx");
  const size_t cmap = tables.at("cmap");
  const unsigned metrics = Be(d, hhea + 34, 2);
  // The Windows Unicode subtable, format 4: segments of character codes.
  size_t sub = 0;
  for (unsigned i = 0; i < Be(d, cmap + 2, 2); ++i) {
    if (Be(d, cmap + 4 + 8 * i, 2) == 3 && Be(d, cmap + 6 + 8 * i, 2) == 1) {
      sub = cmap + Be(d, cmap + 8 + 8 * i, 4);
    }
  }
  if (sub == 0 || Be(d, sub, 2) != 4) return;
  const unsigned segments = Be(d, sub + 6, 2) / 2;
  // Two padding bytes follow the end codes. With 3 segments the arrays start at sub + 14, 22, 28
  // and 34.
  const size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
               offsets = deltas + 2 * segments;
  auto glyph = [&](unsigned c) -> unsigned {
    for (unsigned s = 0; s < segments; ++s) {
      if (c > Be(d, ends + 2 * s, 2) || c < Be(d, starts + 2 * s, 2)) continue;
      const unsigned delta = Be(d, deltas + 2 * s, 2), offset = Be(d, offsets + 2 * s, 2);
      // The delta is added modulo 65536: code 65 with delta 65508 gives glyph 37.
      if (offset == 0) return (c + delta) & 0xffff;
      // A nonzero offset counts bytes from its own place in the offsets array, hence the address
      // of that entry in the sum.
      const unsigned g = Be(d, offsets + 2 * s + offset + 2 * (c - Be(d, starts + 2 * s, 2)), 2);
      return g == 0 ? 0 : (g + delta) & 0xffff;
    }
    return 0;
  };
  for (unsigned c = 32; c <= 126; ++c) {
    // Glyphs past the last full hmtx record share its advance.
    const unsigned g = std::min(glyph(c), metrics - 1);
    advances_.push_back(Be(d, hmtx + 4 * g, 2));
  }
  unitsPerEm_ = Be(d, head + 18, 2);
  // Both are signed 16-bit values; the font's descent is negative below the baseline and is kept
  // as a positive length.
  ascent_ = static_cast<short>(Be(d, hhea + 4, 2));
  descent_ = -static_cast<short>(Be(d, hhea + 6, 2));
}

// Sums advances without kerning: 4096 units at 2048 per em and size 11 give 22. Other characters
// fail the test and add no width.
double FontMetrics::width(const std::string& text, double size) const {
  double units = 0;
  for (char c : text) {
    const int code = static_cast<unsigned char>(c);
    EXPECT_TRUE(code >= 32 && code <= 126) << "not printable ASCII in \"" << text << "\"";
    if (code >= 32 && code <= 126) units += advances_[static_cast<size_t>(code - 32)];
  }
  return units * size / unitsPerEm_;
}

const FontMetrics& BookFace() {
  static const FontMetrics face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return face;
}

const FontMetrics& BoldFace() {
  static const FontMetrics face("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  return face;
}

TextBox BoxOfText(const SvgElement& text) {
  const double size = text.get("font-size").empty() ? 11 : text.number("font-size");
  const FontMetrics& face = text.get("font-weight") == "bold" ? BoldFace() : BookFace();
  const double w = face.width(text.text, size);
  const std::string anchor = text.get("text-anchor");
  // The distance from the start of the text to its anchor point.
  const double along = anchor == "middle" ? w / 2 : anchor == "end" ? w : 0;
  const double x = text.number("x"), y = text.number("y");
  const double up = face.ascent(size), down = face.descent(size);
  const std::string transform = text.get("transform");
  // Reading upwards, the ascent points left and the text runs towards smaller y. A centred text 40
  // long at y = 100 spans 80 to 120.
  if (transform.rfind("rotate(-90", 0) == 0)
    return {x - up, y - w + along, x + down, y + along, text.text};
  if (transform.rfind("rotate(90", 0) == 0)
    return {x - down, y - along, x + up, y + w - along, text.text};
  EXPECT_TRUE(transform.empty()) << transform;
  return {x - along, y - up, x - along + w, y + down, text.text};
}

PictureAxis::PictureAxis(const std::vector<SvgElement>& svg, const std::string& axis,
                         bool vertical) {
  for (const SvgElement& e : svg) {
    if (e.tag != "line" || !e.hasClass("tick") || e.get("data-axis") != axis) continue;
    ticks_.push_back({e.number(vertical ? "y1" : "x1"), e.number("data-value")});
  }
}

// Two different values are needed because position() divides by their difference.
bool PictureAxis::usable() const {
  return ticks_.size() >= 2 && ticks_.front().value != ticks_.back().value;
}

// Interpolates between the first and last tick, and extrapolates beyond them: with 0 at 100 and 10
// at 300, 2.5 lies at 150. Positions that fall as values rise need no special case.
double PictureAxis::position(double value) const {
  const Tick &a = ticks_.front(), &b = ticks_.back();
  return a.position + (value - a.value) * (b.position - a.position) / (b.value - a.value);
}

double PictureAxis::value(double position) const {
  const Tick &a = ticks_.front(), &b = ticks_.back();
  return a.value + (position - a.position) * (b.value - a.value) / (b.position - a.position);
}

// Ticks stay in document order, which may descend, so the smaller end is chosen here.
double PictureAxis::lowest() const {
  return std::min(ticks_.front().value, ticks_.back().value);
}

double PictureAxis::highest() const {
  return std::max(ticks_.front().value, ticks_.back().value);
}

}  // namespace regstep::test
