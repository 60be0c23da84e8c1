// Finding, reading and writing the names file beside an observation file.
#include "data/names_file.hpp"

#include "base/runtime_error.hpp"
#include "files/file_identity.hpp"
#include "model/control_cards.hpp"

namespace regstep {

std::string NamesFileName(const std::string& dataFileName) {
  const std::size_t base = dataFileName.find_last_of("\\/:");
  const std::size_t start = base == std::string::npos ? 0 : base + 1;
  const std::size_t dot = dataFileName.rfind('.');
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot <= start) return dataFileName + ".names";
  return dataFileName.substr(0, dot) + ".names";
}

namespace {

// A name as a line of its own: blanks around it dropped, control characters
// and DEL as "?" (a name may come from a header cell that held a line end).
std::string CleanName(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t");
  std::string name = line.substr(first, last - first + 1);
  for (char& ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127) ch = '?';
  }
  return name;
}

}  // namespace

ValueNames ReadValueNames(const ProgramFolder& folder, const std::string& dataFileName) {
  const std::string namesName = NamesFileName(dataFileName);
  if (NothingNamed(folder, namesName)) return {};
  ValueNames names;
  try {
    TextFile file(folder, namesName);
    file.openRead();
    while (names.size() < static_cast<std::size_t>(kMaxValues) && file.peek() != kEndOfInput)
      names.push_back(CleanName(file.readLine()));
    file.close();
  } catch (const RuntimeError&) {
    return {};
  }
  // Empty lines after the last name name nothing.
  while (!names.empty() && names.back().empty()) names.pop_back();
  return names;
}

void WriteValueNames(TextFile& file, const ValueNames& names) {
  for (const std::string& name : names) file.writeLine(CleanName(name));
}

std::string NameOfPosition(const ValueNames& names, int p) {
  if (p < 1 || static_cast<std::size_t>(p) > names.size()) return {};
  return names[static_cast<std::size_t>(p - 1)];
}

}  // namespace regstep
