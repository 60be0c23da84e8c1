// What the results tests share.
#include "results/results_session.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

#include "results/results_recorder.hpp"
#include "support/reference_models.hpp"

namespace regstep::test {

namespace fs = std::filesystem;

namespace {
// Runs a whole session on a reference data set and, apart from it, forms the model variables from
// the same data file, so that a test can hold the written results against its own computation.
// RunOn fills a ResultsSession, whose files are then read back whole and their CSV fields turned
// into numbers by Number.
const fs::path kReferenceDir = fs::path(REGSTEP_REFERENCE_DIR);
}  // namespace

const std::vector<DataSet> kDataSets = {
    {"longley", "longley.dat", 7, 0},   {"norris", "norris.dat", 2, 1},
    {"pontius", "pontius.dat", 2, 2},   {"wampler1", "wampler1.dat", 2, 5},
    {"wampler2", "wampler2.dat", 2, 5}, {"wampler3", "wampler3.dat", 2, 5},
    {"wampler4", "wampler4.dat", 2, 5}, {"wampler5", "wampler5.dat", 2, 5},
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A missing column fails the test and gives NaN; an empty field gives NaN without a failure.
double Number(const CsvRecord& record, const std::string& column) {
  const auto it = record.find(column);
  if (it == record.end()) ADD_FAILURE() << "no column " << column;
  if (it == record.end() || it->second.empty()) return NAN;
  std::istringstream in(it->second);
  in.imbue(std::locale::classic());
  double value = NAN;
  in >> value;
  // The whole field must be used up: "1.5x" stops before the end and fails.
  EXPECT_TRUE(in.eof() && !in.fail()) << column << " = \"" << it->second << "\"";
  return value;
}

std::vector<std::vector<double>> ModelRows(const DataSet& set) {
  std::ifstream in(kReferenceDir / set.file);
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> v;
    double x;
    while (fields >> x) v.push_back(x);
    // The data end at a line with fewer than two numbers, or at one whose first two are about -2
    // and 0.
    if (v.size() < 2 || (std::fabs(v[0] + 2) <= 0.001 && std::fabs(v[1]) < 0.001)) break;
    std::vector<double> row;
    if (set.powers > 0) {
      double power = 1;
      // The running product gives the powers in turn: x = 3 with powers = 3 yields 3, 9, 27.
      for (int j = 1; j <= set.powers; ++j) row.push_back(power *= v[1]);
    } else {
      row.assign(v.begin() + 1, v.end());
    }
    // The dependent value comes first in the file but last in the row.
    row.push_back(v[0]);
    rows.push_back(row);
  }
  return rows;
}

void RunOn(const DataSet& set, ResultsSession& s) {
  PrepareFolder(s.dir, ReadWhole(kReferenceDir / set.file));
  s.dir.write("model.dat", ReferenceModelFile(set.name, set.values, set.powers, 2.0, 1.5));
  s.results = s.dir.file("results");
  // A failed ASSERT leaves only this function; the calling test goes on with s partly filled.
  ASSERT_FALSE(PrepareResultsFolder(s.results.string()).has_value());
  ResultsRecorder recorder(s.results.string());
  s.outcome = RunSession(s.dir, "12yyny431\r2\r3\r", KeysFrom::kPipe, &recorder);
  ASSERT_EQ(s.outcome.status, 0);
  EXPECT_EQ(recorder.runs(), 2);
  EXPECT_TRUE(recorder.failures().empty());
}

}  // namespace regstep::test
