// run-NNN-subsets.csv of whole sessions on the reference data sets: the best
// subset of every size against a plain enumeration of every subset, its
// criteria against the formulas on independent figures, the stepwise columns
// against the steps file, and the session page's table against the file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/independent_fit.hpp"
#include "engine/subset_enumeration.hpp"
#include "results/results_recorder.hpp"
#include "results/results_session.hpp"
#include "support/csv_reader.hpp"

namespace regstep::test {
namespace {

using Rows = std::vector<std::vector<double>>;

uint64_t SetOf(const std::string& text) {
  uint64_t set = 0;
  std::stringstream in(text);
  int v;
  while (in >> v) set |= uint64_t{1} << (v - 1);
  return set;
}

std::vector<int> ListOf(uint64_t set) {
  std::vector<int> list;
  for (int v = 0; v < 64; ++v) {
    if ((set >> v) & 1U) list.push_back(v + 1);
  }
  return list;
}

std::string TextOf(uint64_t set) {
  std::string text;
  for (int v : ListOf(set)) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

// The independent variables whose tolerance given those taken before them
// (in ascending order) exceeds 0.001, from independent fits.
std::vector<int> FullModel(const Rows& rows) {
  const int m = static_cast<int>(rows[0].size()) - 1;
  std::vector<int> taken;
  for (int v = 1; v <= m; ++v) {
    Rows asDependent = rows;
    for (auto& row : asDependent) row.back() = row[static_cast<size_t>(v - 1)];
    const double tolerance = taken.empty() ? 1.0 : 1 - FitSubset(asDependent, taken).rSquared;
    if (tolerance > 0.001) taken.push_back(v);
  }
  return taken;
}

int FullCount(const Rows& rows) {
  return static_cast<int>(FullModel(rows).size());
}

// The residual mean square of the regression on that full model; NaN when
// no degree of freedom is left.
long double FullVariance(const Rows& rows, long double syy) {
  const std::vector<int> taken = FullModel(rows);
  const long double df = static_cast<long double>(rows.size()) - taken.size() - 1;
  const long double rss = (1 - static_cast<long double>(FitSubset(rows, taken).rSquared)) * syy;
  return df > 0 ? rss / df : NAN;
}

class SubsetsFile : public ::testing::TestWithParam<DataSet> {};

TEST_P(SubsetsFile, EverySizeIsTheEnumerationsBestBesideTheSteppingsModel) {
  const DataSet& set = GetParam();
  ResultsSession s;
  RunOn(set, s);
  const Rows rows = ModelRows(set);
  const Enumeration want = Enumerator(rows).run();
  const int n = static_cast<int>(rows.size());
  long double mean = 0, syy = 0;
  for (const auto& row : rows) mean += row.back();
  mean /= n;
  for (const auto& row : rows) syy += (row.back() - mean) * (row.back() - mean);
  const long double variance = FullVariance(rows, syy);
  const int fullCount = FullCount(rows);

  for (int run = 1; run <= 2; ++run) {
    const std::string stem = "run-00" + std::to_string(run);
    SCOPED_TRACE(stem);
    const std::string text = s.file(stem + "-subsets.csv");
    const auto raw = CsvRows(text);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw[0],
              (std::vector<std::string>{"run", "title", "size", "variables", "r_squared",
                                        "adjusted_r_squared", "mallows_cp", "aic", "bic", "proven",
                                        "stepwise_variables", "stepwise_r_squared"}));
    const auto subsets = ParseCsv(text);
    const auto steps = ParseCsv(s.file(stem + "-steps.csv"));
    int size = 0;
    for (const CsvRecord& row : subsets) {
      ++size;
      SCOPED_TRACE("size " + row.at("size"));
      EXPECT_EQ(row.at("run"), std::to_string(run));
      EXPECT_EQ(std::stoi(row.at("size")), size);
      EXPECT_EQ(row.at("proven"), "true");

      // The stepwise columns: the last step of the path with this many
      // variables in the regression.
      const CsvRecord* last = nullptr;
      for (const CsvRecord& step : steps) {
        if (step.at("action") != "end" && std::stoi(step.at("p")) == size) last = &step;
      }
      if (last) {
        EXPECT_EQ(row.at("stepwise_variables"), last->at("in_regression"));
        EXPECT_EQ(row.at("stepwise_r_squared"), last->at("r_squared"));
      } else {
        EXPECT_EQ(row.at("stepwise_variables"), "");
        EXPECT_EQ(row.at("stepwise_r_squared"), "");
      }

      const double top = want.best(size);
      if (row.at("variables").empty()) {
        // A size the stepping reached where no subset passes the rule.
        EXPECT_LT(top, 0);
        EXPECT_NE(last, nullptr);
        continue;
      }
      ASSERT_GE(top, 0);
      const uint64_t chosen = SetOf(row.at("variables"));
      ASSERT_GE(want.of(chosen), 0) << row.at("variables") << " does not qualify";
      const double r2 = Number(row, "r_squared");
      EXPECT_NEAR(r2, top, 1e-12);
      const uint64_t expected = want.expected(size, 1e-13, 1e-10);
      if (expected != 0) {
        EXPECT_EQ(row.at("variables"), TextOf(expected));
      }

      // The criteria from the enumeration's R^2 of the subset and S_yy.
      const long double share = 1 - static_cast<long double>(want.of(chosen));
      const long double rss = share * syy;
      const long double k = size;
      EXPECT_NEAR(Number(row, "adjusted_r_squared"), 1 - share * (n - 1) / (n - k - 1), 1e-12);
      if (share < 1e-12L) {  // a perfect fit: ln(RSS) cannot be formed
        EXPECT_EQ(row.at("aic"), "");
        EXPECT_EQ(row.at("bic"), "");
        continue;
      }
      // ln(RSS) carries the rounding of the share, about 1e-15 / share.
      const double slack = n * (1e-15 / static_cast<double>(share) + 1e-12);
      const long double fit = n * std::log(rss / n);
      EXPECT_NEAR(Number(row, "aic"), static_cast<double>(fit + 2 * (k + 1)), slack);
      EXPECT_NEAR(Number(row, "bic"), static_cast<double>(fit + std::log(n * 1.0L) * (k + 1)),
                  slack);
      if (std::isnan(static_cast<double>(variance)) || variance <= 0) {
        EXPECT_EQ(row.at("mallows_cp"), "");
      } else {
        // RSS / s^2 carries the rounding of both shares.
        const long double fullShare = variance * (n - fullCount - 1) / syy;
        const double cp = static_cast<double>(rss / variance - n + 2 * (k + 1));
        const double relative = 10e-15 * static_cast<double>(1 / share + 1 / fullShare);
        EXPECT_NEAR(Number(row, "mallows_cp"), cp,
                    (relative + 1e-12) * std::max(1.0, std::fabs(cp)));
      }
    }
    // Every size the path passed through has its row.
    for (const CsvRecord& step : steps) {
      if (step.at("action") != "end") {
        EXPECT_LE(std::stoi(step.at("p")), size);
      }
    }

    // The page marks exactly the sizes where the stepping's model falls
    // short of the best.
    int missed = 0;
    for (const CsvRecord& row : subsets) {
      if (row.at("variables").empty() || row.at("stepwise_variables").empty()) continue;
      if (row.at("variables") == row.at("stepwise_variables")) continue;
      if (Number(row, "r_squared") - Number(row, "stepwise_r_squared") > 1e-10) ++missed;
    }
    const std::string page = s.file(stem + ".html");
    const size_t section = page.find("<section id=\"" + stem + "\">");
    const size_t table = page.find("<table class=\"subsets\">", section);
    ASSERT_LT(table, page.find("</section>", section));
    const std::string body = page.substr(table, page.find("</table>", table) - table);
    size_t marks = 0;
    for (size_t at = body.find("<tr class=\"missed\">"); at != std::string::npos;
         at = body.find("<tr class=\"missed\">", at + 1)) {
      ++marks;
    }
    EXPECT_EQ(marks, static_cast<size_t>(missed));
    size_t tableRows = 0;
    for (size_t at = body.find("<tr"); at != std::string::npos; at = body.find("<tr", at + 1)) {
      ++tableRows;
    }
    EXPECT_EQ(tableRows, subsets.size() + 1);  // and the heading
    if (std::string(set.name) == "longley" && run == 1) {
      EXPECT_GT(missed, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceData, SubsetsFile, ::testing::ValuesIn(kDataSets),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo's three stored models on its data (Longley's: employment, the
// deflator, GNP, unemployed, armed forces, population, year), each model's
// variables formed here from the raw values as its transformations say.
TEST(SubsetsFile, TheDemosModelsGiveTheEnumerationsBest) {
  const std::string demo = std::string(REGSTEP_SOURCE_DIR) + "/examples/demo/";
  std::vector<std::vector<double>> raw;
  {
    std::istringstream in(ReadWhole(demo + "spare.dat"));
    std::vector<double> record;
    double v;
    while (in >> v) {
      record.push_back(v);
      if (record.size() == 2 && record[0] == -2 && record[1] == 0) break;
      if (record.size() == 7) {
        raw.push_back(record);
        record.clear();
      }
    }
  }
  ASSERT_EQ(raw.size(), 16u);
  using Form = std::vector<double> (*)(const std::vector<double>&);
  const Form forms[] = {
      // Employment on the six indicators.
      [](const std::vector<double>& r) {
        return std::vector<double>{r[1], r[2], r[3], r[4], r[5], r[6], r[0]};
      },
      // X = GNP / 1000, Z = year - 1954: X, Z, XX, ZZ, XZ.
      [](const std::vector<double>& r) {
        const double x = r[2] / 1000, z = r[6] - 1954;
        return std::vector<double>{x, z, x * x, z * z, x * z, r[0]};
      },
      // ln employment on ln GNP and ln population.
      [](const std::vector<double>& r) {
        return std::vector<double>{std::log(r[2]), std::log(r[5]), std::log(r[0])};
      },
  };
  // One session runs the three in turn (1 - more calc. after each run):
  // each run's search is its own, never the one before.
  ResultsSession s;
  PrepareFolder(s.dir, ReadWhole(demo + "spare.dat"));
  s.dir.write("model.dat", ReadWhole(demo + "model.dat"));
  s.results = s.dir.file("results");
  ResultsRecorder recorder(s.results.string());
  ASSERT_FALSE(PrepareResultsFolder(s.results.string()).has_value());
  s.outcome = RunSession(s.dir, "12yyny431\r1\r432\r1\r433\r3\r", KeysFrom::kPipe, &recorder);
  ASSERT_EQ(s.outcome.status, 0);
  ASSERT_EQ(recorder.runs(), 3);
  for (int model = 1; model <= 3; ++model) {
    SCOPED_TRACE("model " + std::to_string(model));
    Rows rows;
    for (const auto& r : raw) rows.push_back(forms[model - 1](r));
    const Enumeration want = Enumerator(rows).run();
    const auto subsets = ParseCsv(s.file("run-00" + std::to_string(model) + "-subsets.csv"));
    ASSERT_FALSE(subsets.empty());
    for (const CsvRecord& row : subsets) {
      const int size = std::stoi(row.at("size"));
      SCOPED_TRACE("size " + row.at("size"));
      if (row.at("variables").empty()) {
        EXPECT_LT(want.best(size), 0);
        continue;
      }
      EXPECT_NEAR(Number(row, "r_squared"), want.best(size), 1e-12);
      EXPECT_GE(want.of(SetOf(row.at("variables"))), 0);
      EXPECT_EQ(row.at("proven"), "true");
    }
    // Every size that has a qualifying subset (up to n - 2) has its row.
    for (int k = 1; k < static_cast<int>(rows[0].size()); ++k) {
      if (want.best(k) >= 0 && k <= 14) {
        EXPECT_GE(subsets.size(), static_cast<size_t>(k));
      }
    }
  }
}

}  // namespace
}  // namespace regstep::test
