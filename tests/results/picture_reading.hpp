// Reading a run picture back as a person sees it: its elements and their
// attributes, the box each text takes in DejaVu Sans (advance widths read
// here from the font file itself, not from the program's table), and the
// map of each axis from its ticks' values to positions.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace regstep::test {

// The text of an SVG or HTML attribute or element with its character
// references resolved.
std::string Resolved(std::string text);

struct SvgElement {
  std::string tag;
  std::map<std::string, std::string> attributes;
  std::string text;  // of a <text>, its references resolved
  std::string get(const std::string& name) const;
  double number(const std::string& name) const;
  bool hasClass(const std::string& name) const;
};

std::vector<SvgElement> SvgElements(const std::string& svg);

// The advance widths of a TrueType font's glyphs for characters 32..126
// and its units per em, from its cmap, hmtx and head tables.
class FontMetrics {
 public:
  explicit FontMetrics(const std::string& path);
  bool usable() const { return unitsPerEm_ > 0; }
  double width(const std::string& text, double size) const;
  double ascent(double size) const { return ascent_ * size / unitsPerEm_; }
  double descent(double size) const { return descent_ * size / unitsPerEm_; }

 private:
  double unitsPerEm_ = 0, ascent_ = 0, descent_ = 0;
  std::vector<double> advances_;  // characters 32..126
};

// The Book and Bold faces of DejaVu Sans (Debian's fonts-dejavu-core).
const FontMetrics& BookFace();
const FontMetrics& BoldFace();

struct TextBox {
  double x0, y0, x1, y1;
  std::string text;
};

// The box of a <text>: its anchor, font size and weight, and a rotation
// of +-90 degrees about its own point; the picture's font size is 11.
TextBox BoxOfText(const SvgElement& text);

// An axis as the picture draws it: the ticks (lines of class "tick" with
// its data-axis) at their positions, their values from data-value.
class PictureAxis {
 public:
  PictureAxis(const std::vector<SvgElement>& svg, const std::string& axis, bool vertical);
  bool usable() const;
  double position(double value) const;  // only on a usable axis
  double value(double position) const;
  double lowest() const;
  double highest() const;
  size_t count() const { return ticks_.size(); }

 private:
  struct Tick {
    double position, value;
  };
  std::vector<Tick> ticks_;
};

}  // namespace regstep::test
