// regstep --import and --export: a table moved between a delimited text file
// (CSV from a spreadsheet, R or Python) and an observation file with its
// names file, each value with its own digits. Nothing is written unless the
// whole move can be made.
#pragma once

#include <ostream>
#include <string>

#include "files/program_folder.hpp"

namespace regstep {

// Exit status of an import or export that is refused (one line on err).
constexpr int kTransferRefusedStatus = 1;

struct ImportRequest {
  std::string source;                  // the delimited file
  std::string dataFile = "spare.dat";  // --to
  bool dropIncomplete = false;         // rows with a missing value left out
  bool force = false;                  // a data file that holds records replaced
};

// Writes the table of the source as the data file (one record a line, the
// end record after the last) and its header's names as the names file beside
// it (an old names file is removed when the table has no header). Returns
// the exit status: 0, 1 for a refusal, or the run-time error number of a
// file that could not be read or written.
int ImportDelimitedFile(const ProgramFolder& folder, const ImportRequest& request,
                        std::ostream& out, std::ostream& err);

struct ExportRequest {
  std::string dataFile;
  std::string csvFile;
  int values = 0;      // values per record; 0: found from the data file
  bool force = false;  // an existing CSV file replaced
};

// Writes the data file's records as a CSV file: a header of the names (or
// X1..Xn), then one record a row, each value as the data file writes it.
int ExportDelimitedFile(const ProgramFolder& folder, const ExportRequest& request,
                        std::ostream& out, std::ostream& err);

}  // namespace regstep
