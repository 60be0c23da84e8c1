// The width of a text as the pictures set it in DejaVu Sans (the first
// font they name, which librsvg and the browsers find on Debian through
// fontconfig): the sum of the glyphs' advance widths, from the font's
// horizontal metrics, scaled to the font size. Labels are placed with it
// so that no two of them overlap.
#pragma once

#include <string_view>

namespace regstep {

enum class FontWeight { kBook, kBold };

// In picture units, for a font of `size` units. A byte outside printable
// ASCII counts as the widest glyph.
double TextWidth(std::string_view text, double size, FontWeight weight = FontWeight::kBook);

// The font's ascent and descent (hhea 1901 and 483 of 2048 units per em),
// as fractions of the font size: the box of a line of text reaches from
// ascent * size above its baseline to descent * size below it.
inline constexpr double kFontAscent = 1901.0 / 2048;
inline constexpr double kFontDescent = 483.0 / 2048;

}  // namespace regstep
