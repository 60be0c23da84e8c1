// What the results tests share: the reference data sets, their model
// variables computed here from the observations, and a whole session on one
// of them with its results written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/csv_reader.hpp"
#include "support/session.hpp"

namespace regstep::test {

struct DataSet {
  const char* name;
  const char* file;
  int values;  // NVAL
  int powers;  // polynomial X_j = x^j; 0: the columns as they are
};

extern const std::vector<DataSet> kDataSets;

std::string ReadWhole(const std::filesystem::path& path);

// A field of a CSV row as a number, read in the C locale; an empty field
// (a figure that is not a number) reads as NaN.
double Number(const CsvRecord& record, const std::string& column);

// The model variables of every observation, X_1..X_NV with the dependent
// value last, in full precision as the data pass forms them.
std::vector<std::vector<double>> ModelRows(const DataSet& set);

struct ResultsSession {
  TempDir dir;
  std::filesystem::path results;  // the results folder
  SessionResult outcome;
  std::string file(const std::string& name) const { return ReadWhole(results / name); }
};

// A regression job on the data set's stored model (FIN 2, FOUT 1.5) with
// the printer copy and the table of residuals, the repeat with
// FIN = FOUT = 0, End of Job; the results written to dir/results.
void RunOn(const DataSet& set, ResultsSession& s);

}  // namespace regstep::test
