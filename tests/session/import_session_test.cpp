// A table from a spreadsheet in whole sessions: --import of a CSV file and a
// run on it report what the same values typed at the keyboard report, the
// run leaves the imported file as it was, and --export gives the values back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/data_transfer.hpp"
#include "support/session.hpp"

namespace regstep {
namespace {

using test::PrepareFolder;
using test::RunSession;
using test::SessionResult;
using test::TempDir;

// Yield, heat and time of eight batches: values of up to four decimals,
// which keyboard entry stores as typed.
const std::vector<std::vector<std::string>> kBatches = {
    {"12.5", "1.2", "7.5"},   {"14.25", "2.3", "6.25"}, {"13", "2.1", "8"},
    {"17.125", "3.4", "5.5"}, {"18.5", "3.9", "6.75"},  {"21.0625", "4.8", "4"},
    {"19.75", "4.4", "5.25"}, {"23.5", "5.6", "3.5"},
};

// As LibreOffice saves it in a comma-decimal locale.
std::string LibreOfficeCsv() {
  std::string text = "\xEF\xBB\xBFYield;Heat;Time\r\n";
  for (const auto& row : kBatches) {
    std::string line;
    for (std::string value : row) {
      for (char& ch : value)
        if (ch == '.') ch = ',';
      line += (line.empty() ? "" : ";") + value;
    }
    text += line + "\r\n";
  }
  return text;
}

// Multiple regression of Yield (position 1) on Heat and Time (2 and 3),
// the residual table, then End of Job.
const std::string kModelKeys =
    "2"
    "3\r"
    "1 2\r"
    "2\r"
    "3\r";
const std::string kEnd = "3\r";

// The session from the model menu on: the text up to it differs (the one
// asks for the values, the other for the file).
std::string FromModelMenu(const SessionResult& result) {
  const std::string text = result.transcript();
  const std::size_t menu = text.find("Select the model:");
  return menu == std::string::npos ? text : text.substr(menu);
}

TEST(ImportSession, ReportsWhatTheSameValuesTypedInReport) {
  TempDir typed;
  PrepareFolder(typed);
  // Regression job, keyboard input, printing, zero sets kept, residuals.
  std::string entry = "3 " + std::to_string(kBatches.size()) + "\r";
  for (const auto& row : kBatches) entry += row[0] + " " + row[1] + " " + row[2] + "\r";
  const SessionResult byKeyboard = RunSession(typed, "11yny" + entry + kModelKeys + kEnd);
  ASSERT_EQ(byKeyboard.status, 0) << byKeyboard.transcript();

  TempDir imported;
  PrepareFolder(imported);
  imported.write("batches.csv", LibreOfficeCsv());
  std::ostringstream out, err;
  ASSERT_EQ(ImportDelimitedFile(ProgramFolder(imported.path()), {"batches.csv"}, out, err), 0)
      << err.str();
  const std::string importedData = imported.read("spare.dat");
  // Data file job on the preset file, printing, zero sets kept, residuals.
  const SessionResult fromCsv = RunSession(imported, "12yyny" + kModelKeys + kEnd);
  ASSERT_EQ(fromCsv.status, 0) << fromCsv.transcript();

  EXPECT_NE(byKeyboard.printer.find("RESIDUAL"), std::string::npos) << byKeyboard.transcript();
  EXPECT_EQ(fromCsv.printer, byKeyboard.printer);
  EXPECT_EQ(FromModelMenu(fromCsv), FromModelMenu(byKeyboard));
  EXPECT_EQ(imported.read("loads.dat"), typed.read("loads.dat"));

  // The run read the file and left it; out again, the values are the cells'.
  EXPECT_EQ(imported.read("spare.dat"), importedData);
  ASSERT_EQ(
      ExportDelimitedFile(ProgramFolder(imported.path()), {"spare.dat", "back.csv"}, out, err), 0)
      << err.str();
  std::string expected = "Yield,Heat,Time\r\n";
  for (const auto& row : kBatches) expected += row[0] + "," + row[1] + "," + row[2] + "\r\n";
  EXPECT_EQ(imported.read("back.csv"), expected);
}

}  // namespace
}  // namespace regstep
