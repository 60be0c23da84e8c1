// The names of an observation file's values, kept beside it: the data file's
// name with its extension replaced by ".names", one name a line in position
// order. --import writes it from a header; a user may write one by hand. The
// screens never show the names; the results files and pictures do.
#pragma once

#include <string>
#include <vector>

#include "files/program_folder.hpp"
#include "files/text_file.hpp"

namespace regstep {

// Values per record, and names, at most: one for each value a record holds.
using ValueNames = std::vector<std::string>;

// "spare.dat" -> "spare.names"; "data" -> "data.names"; the extension is
// that of the last part of the name ("\" and "/" both part a path).
std::string NamesFileName(const std::string& dataFileName);

// The names kept beside the data file: nothing when no names file is there
// or it cannot be read (the names only label the results, so a run goes on
// without them). A line's blanks around the name are dropped, a character
// outside printable text becomes "?", and an empty line names no value.
ValueNames ReadValueNames(const ProgramFolder& folder, const std::string& dataFileName);

// Writes the names one a line to a file opened for writing.
void WriteValueNames(TextFile& file, const ValueNames& names);

// The name of input position p (1-based), "" when it has none.
std::string NameOfPosition(const ValueNames& names, int p);

}  // namespace regstep
