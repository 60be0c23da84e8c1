// A names file beside the data file names the variables in the results:
// a name column in the coefficients and candidates, the residuals' columns,
// the page's terms and steps and the picture's step labels, by the names of
// the input positions and the expressions of the transformations; the
// screens, the printer copy and every figure stay as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "results/results_session.hpp"

namespace regstep {
namespace {

using test::kDataSets;
using test::ResultsSession;
using test::RunOn;

// longley.dat: Employed first, then the six candidates.
const std::string kLongleyNames = test::Crlf(
    {"Employed", "GNP deflator", "GNP", "Unemployed", "Armed Forces", "Population", "Year"});

// The same session on Longley's data, with its names file and without.
class LongleyNamed : public ::testing::Test {
 protected:
  void SetUp() override {
    named.dir.write("spare.names", kLongleyNames);
    RunOn(kDataSets[0], named);
    RunOn(kDataSets[0], plain);
  }
  ResultsSession named, plain;
};

TEST_F(LongleyNamed, NameTheVariablesOfThePageAndThePicture) {
  // The screens and the printer copy know nothing of the names.
  EXPECT_EQ(named.outcome.transcript(), plain.outcome.transcript());
  EXPECT_EQ(named.outcome.printer, plain.outcome.printer);

  const std::string page = named.file("run-001.html");
  const std::string picture = named.file("run-001.svg");
  EXPECT_NE(plain.file("run-001.html").find(">X3<"), std::string::npos);
  EXPECT_EQ(page.find(">X3<"), std::string::npos);
  EXPECT_NE(page.find(">GNP<"), std::string::npos) << page;
  EXPECT_NE(page.find("+GNP"), std::string::npos) << page;
  EXPECT_NE(picture.find(">+GNP<"), std::string::npos);
  EXPECT_NE(plain.file("run-001.svg").find(">+X3<"), std::string::npos);
}

// The rows without their last field, and that field apart.
std::vector<std::vector<std::string>> WithoutLast(std::vector<std::vector<std::string>> rows,
                                                  std::vector<std::string>& last) {
  for (auto& row : rows) {
    last.push_back(row.back());
    row.pop_back();
  }
  return rows;
}

TEST_F(LongleyNamed, NameTheCsvColumnsAndLeaveEveryFigure) {
  for (const char* file : {"run-001-coefficients.csv", "run-001-candidates.csv"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> names;
    const auto rows = test::CsvRows(named.file(file));
    EXPECT_EQ(WithoutLast(rows, names), test::CsvRows(plain.file(file)));
    ASSERT_GT(names.size(), 1u);
    EXPECT_EQ(names[0], "name");
    // Each variable's row names it: X1..X6 are the six candidates.
    const std::vector<std::string> candidates = {"GNP deflator", "GNP",        "Unemployed",
                                                 "Armed Forces", "Population", "Year"};
    const auto header = rows[0];
    const std::size_t variable = static_cast<std::size_t>(
        std::find(header.begin(), header.end(), "variable") - header.begin());
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const std::string& k = rows[r][variable];
      EXPECT_EQ(names[r], k.empty() ? "" : candidates[std::stoul(k) - 1]) << "row " << r;
    }
  }
  const auto residuals = test::CsvRows(named.file("run-001-residuals.csv"));
  auto plainResiduals = test::CsvRows(plain.file("run-001-residuals.csv"));
  const std::vector<std::string> head(residuals[0].begin() + 6, residuals[0].begin() + 12);
  EXPECT_EQ(head, (std::vector<std::string>{"GNP deflator", "GNP", "Unemployed", "Armed Forces",
                                            "Population", "Year"}));
  plainResiduals[0] = residuals[0];
  EXPECT_EQ(residuals, plainResiduals);
  EXPECT_EQ(named.file("run-001-steps.csv"), plain.file("run-001-steps.csv"));
}

TEST_F(LongleyNamed, NameBothSetsOfTheSubsets) {
  const auto rows = test::CsvRows(named.file("run-001-subsets.csv"));
  auto plainRows = test::CsvRows(plain.file("run-001-subsets.csv"));
  ASSERT_GT(rows.size(), 1u);
  std::vector<std::vector<std::string>> figures;
  for (auto row : rows) figures.emplace_back(row.begin(), row.end() - 2);
  EXPECT_EQ(figures, plainRows);
  EXPECT_EQ(std::vector<std::string>(rows[0].end() - 2, rows[0].end()),
            (std::vector<std::string>{"name", "stepwise_name"}));
  // Size 1: the best single candidate; every size names as many as it has.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::string& size = rows[r][2];
    const std::string& name = rows[r][rows[r].size() - 2];
    std::size_t parts = 1;
    for (std::size_t at = name.find(" + "); at != std::string::npos; at = name.find(" + ", at + 1))
      ++parts;
    EXPECT_EQ(parts, std::stoul(size)) << name;
  }
  const std::vector<std::string> candidates = {"GNP deflator", "GNP",        "Unemployed",
                                               "Armed Forces", "Population", "Year"};
  EXPECT_EQ(rows[1][rows[1].size() - 2], candidates[std::stoul(rows[1][3]) - 1]);
}

TEST(ValueNames, APolynomialReadsAsItsPowers) {
  ResultsSession s;
  // pontius.dat: y, then x; the model X1 = x, X2 = X1 * X1, X3 = y.
  s.dir.write("spare.names", test::Crlf({"deflection", "load"}));
  RunOn(kDataSets[2], s);
  const std::string page = s.file("run-001.html");
  EXPECT_NE(page.find(">load<"), std::string::npos) << page;
  EXPECT_NE(page.find(">load^2<"), std::string::npos) << page;
  const auto residuals = test::CsvRows(s.file("run-001-residuals.csv"));
  EXPECT_EQ(residuals[0][6], "load");
  EXPECT_EQ(residuals[0][7], "load^2");
}

}  // namespace
}  // namespace regstep
