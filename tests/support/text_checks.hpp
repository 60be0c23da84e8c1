// Checks of the text the program wrote (screens, printer copies, files),
// shared by the tests and the fuzz targets.
#pragma once

#include <string_view>

namespace regstep::test {

// True when text holds "nan" or "inf" (any case) as a word of its own: not
// joined to a letter on either side. The C library writes a value that is
// not finite as "nan", "-nan", "inf" or "-inf", so such a word is a number
// the program failed to keep finite; "Infant" or "financial" are words.
bool HasNanOrInf(std::string_view text);

}  // namespace regstep::test
