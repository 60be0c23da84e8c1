// The accumulators: count, sums, the full square of cross products and the
// corrected sums of squares and products, checked against hand-worked figures
// and against exact integer arithmetic on the reference data sets.
#include "engine/accumulators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/records.hpp"

namespace regstep {
namespace {

ModelRecord Record(const std::vector<double>& x) {
  ModelRecord model;
  for (size_t i = 0; i < x.size(); ++i) model.values[i] = x[i];
  return model;
}

// Three observations of (X1, X2) with hand-worked sums:
//   X1 = 2.385, 1.25, -0.5;   X2 = 10, 12.5, 7
//   S1 = 3.135                S2 = 29.5
//   C11 = 5.688225 + 1.5625 + 0.25 = 7.500725
//   C12 = 23.85 + 15.625 - 3.5     = 35.975
//   C22 = 100 + 156.25 + 49        = 305.25
//   corrected: C11 - S1^2/3 = 4.224650,  C12 - S1 S2/3 = 5.147500,
//              C22 - S2^2/3 = 15.166666...
TEST(Accumulators, HandWorkedSumsAndProducts) {
  Accumulators acc;
  acc.clear(2);
  acc.add(Record({2.385, 10}));
  acc.add(Record({1.25, 12.5}));
  acc.add(Record({-0.5, 7}));
  EXPECT_EQ(acc.n(), 3);
  EXPECT_EQ(acc.nv(), 2);
  EXPECT_EQ(acc.independentCount(), 1);
  EXPECT_NEAR(acc.S(1), 3.135, 1e-13);
  EXPECT_NEAR(acc.S(2), 29.5, 1e-13);
  EXPECT_NEAR(acc.C(1, 1), 7.500725, 1e-13);
  EXPECT_NEAR(acc.C(1, 2), 35.975, 1e-13);
  EXPECT_NEAR(acc.C(2, 1), 35.975, 1e-13);
  EXPECT_NEAR(acc.C(2, 2), 305.25, 1e-13);
  EXPECT_NEAR(acc.mean(1), 1.045, 1e-14);
  EXPECT_NEAR(acc.mean(2), 29.5 / 3, 1e-14);
  EXPECT_NEAR(acc.correctedProduct(1, 1), 4.22465, 1e-13);
  EXPECT_NEAR(acc.correctedProduct(1, 2), 5.1475, 1e-13);
  EXPECT_NEAR(acc.correctedProduct(2, 1), 5.1475, 1e-13);
  EXPECT_NEAR(acc.correctedProduct(2, 2), 45.5 / 3, 1e-13);
}

TEST(Accumulators, ClearStartsAgainWithNoTraceOfTheLastPass) {
  Accumulators acc;
  acc.clear(2);
  acc.add(Record({1000, -5}));
  acc.add(Record({3, 4}));
  acc.clear(2);
  EXPECT_EQ(acc.n(), 0);
  EXPECT_EQ(acc.S(1), 0);
  EXPECT_EQ(acc.C(1, 2), 0);
  // No observation: no mean and no spread, and nothing that is not a number.
  EXPECT_EQ(acc.mean(1), 0);
  EXPECT_EQ(acc.correctedProduct(2, 2), 0);
  acc.add(Record({2, 3}));
  acc.add(Record({4, 7}));
  EXPECT_EQ(acc.S(1), 6);
  EXPECT_EQ(acc.C(1, 2), 34);
  EXPECT_EQ(acc.correctedProduct(1, 2), 4);
}

TEST(Accumulators, OnlyTheFirstNVVariablesCount) {
  Accumulators acc;
  acc.clear(1);
  acc.add(Record({2, 1e300}));
  acc.add(Record({4, -1e300}));
  EXPECT_EQ(acc.S(1), 6);
  EXPECT_EQ(acc.C(1, 1), 20);
  EXPECT_EQ(acc.correctedProduct(1, 1), 2);
}

// However many observations there are (some still waiting to be gathered
// with the next ones, or none), every figure is the same number to the last
// bit as extended-precision sums built one observation at a time.
TEST(Accumulators, EveryCountGivesTheSumsOfOneObservationAtATime) {
  for (int n = 1; n <= 19; ++n) {  // at least two whole blocks of any size up to 9
    // The third variable cancels: 1 + 2^64 rounds back to 2^64 in extended
    // precision, so its sums change when the terms are added in another order.
    const double cancelling[] = {0, 1, 0x1p64, -0x1p64};
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < n; ++r)
      rows.push_back({1e5 + 0.1 * r * r, -3.7 * r + 0.013 * r * r * r, cancelling[r % 4]});
    Accumulators acc;
    acc.clear(3);
    for (const auto& row : rows) acc.add(Record(row));
    long double t[3] = {}, d[3][3] = {};
    for (const auto& row : rows) {
      long double dev[3];
      for (int i = 0; i < 3; ++i) dev[i] = static_cast<long double>(row[i]) - rows[0][i];
      for (int i = 0; i < 3; ++i) {
        t[i] += dev[i];
        for (int j = 0; j < 3; ++j) d[i][j] += dev[i] * dev[j];
      }
    }
    EXPECT_EQ(acc.n(), n);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(acc.mean(i + 1), static_cast<double>(rows[0][i] + t[i] / n)) << n;
      for (int j = 0; j < 3; ++j)
        EXPECT_EQ(acc.correctedProduct(i + 1, j + 1),
                  static_cast<double>(d[i][j] - t[i] * t[j] / n))
            << "n " << n << ", (" << i + 1 << ", " << j + 1 << ")";
    }
  }
}

TEST(Accumulators, LargeMeanSmallSpreadKeepsItsDigits) {
  // 1e9 + 0.125, + 0.25, + 0.375 (exact in binary): corrected square sum
  // 2 x 0.125^2 = 0.03125; the plain formula C - S^2/n in doubles, with
  // C near 3e18, loses every digit of it.
  Accumulators acc;
  acc.clear(1);
  for (double d : {0.125, 0.25, 0.375}) acc.add(Record({1e9 + d}));
  EXPECT_NEAR(acc.correctedProduct(1, 1), 0.03125, 1e-14);
  EXPECT_EQ(acc.mean(1), 1e9 + 0.25);
}

// --- Reference data sets against exact arithmetic ------------------------------
//
// Every value in the reference observation files has a few decimals, so with
// column j scaled by 10^d_j each value is an integer a. Then, exactly,
//   C_ij - S_i S_j / n = (n sum(a_i a_j) - sum(a_i) sum(a_j)) / (n 10^(d_i + d_j)),
// with the numerator an exact 128-bit integer; only the final division
// rounds (long double, 19 digits), far beyond the 12 digits asked of the
// accumulators.

// Exact integer sums of products; __extension__ keeps -Wpedantic quiet.
__extension__ typedef __int128 Int128;

struct Column {
  std::vector<long long> scaled;  // the values times 10^decimals
  int decimals = 0;
};

// Decimal digits after the point of a plain token ("83.0" -> 1, "760." -> 0).
int DecimalsOf(const std::string& token) {
  const auto point = token.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(token.size() - point - 1);
}

long long Scaled(const std::string& token, int decimals) {
  std::string digits;
  int after = -1;
  for (char ch : token) {
    if (ch == '.') {
      after = 0;
      continue;
    }
    digits += ch;
    if (after >= 0) ++after;
  }
  long long value = std::stoll(digits);
  for (int k = after < 0 ? 0 : after; k < decimals; ++k) value *= 10;
  return value;
}

struct DataSet {
  std::vector<std::vector<std::string>> rows;  // tokens of the data records
};

DataSet ReadReference(const std::string& name) {
  std::ifstream in(std::string(REGSTEP_REFERENCE_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  DataSet set;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream tokens(line);
    std::vector<std::string> row;
    for (std::string t; tokens >> t;) row.push_back(t);
    if (row.empty()) continue;
    if (std::atof(row[0].c_str()) == -2 && std::atof(row[1].c_str()) == 0) break;
    set.rows.push_back(row);
  }
  return set;
}

// Column j of the set, or x^power of column `base` when power > 1 (the
// polynomial models' variables; the Wampler x values are integers).
Column MakeColumn(const DataSet& set, size_t j, int power = 1) {
  Column column;
  for (const auto& row : set.rows) column.decimals = std::max(column.decimals, DecimalsOf(row[j]));
  for (const auto& row : set.rows) {
    long long a = Scaled(row[j], column.decimals);
    long long p = 1;
    for (int k = 0; k < power; ++k) p *= a;
    column.scaled.push_back(p);
  }
  column.decimals *= power;
  return column;
}

long double ExactCorrected(const Column& a, const Column& b) {
  const Int128 n = static_cast<Int128>(a.scaled.size());
  Int128 sa = 0, sb = 0, sab = 0;
  for (size_t k = 0; k < a.scaled.size(); ++k) {
    sa += a.scaled[k];
    sb += b.scaled[k];
    sab += static_cast<Int128>(a.scaled[k]) * b.scaled[k];
  }
  const Int128 numerator = n * sab - sa * sb;
  long double denominator = static_cast<long double>(n);
  for (int k = 0; k < a.decimals + b.decimals; ++k) denominator *= 10;
  return static_cast<long double>(numerator) / denominator;
}

long double ExactSum(const Column& a) {
  Int128 s = 0;
  for (long long v : a.scaled) s += v;
  long double value = static_cast<long double>(s);
  for (int k = 0; k < a.decimals; ++k) value /= 10;
  return value;
}

double ValueOf(const Column& c, size_t k) {
  return static_cast<double>(static_cast<long double>(c.scaled[k]) /
                             std::pow(10.0L, static_cast<long double>(c.decimals)));
}

// Feeds the columns as X1..XNV and compares every sum and corrected product
// with the exact figure to 12 significant digits.
void ExpectExactTo12Digits(const std::string& name, const std::vector<Column>& columns) {
  const int nv = static_cast<int>(columns.size());
  Accumulators acc;
  acc.clear(nv);
  for (size_t k = 0; k < columns[0].scaled.size(); ++k) {
    ModelRecord model;
    for (int i = 0; i < nv; ++i) model.values[size_t(i)] = ValueOf(columns[size_t(i)], k);
    acc.add(model);
  }
  ASSERT_EQ(acc.n(), static_cast<int>(columns[0].scaled.size())) << name;
  for (int i = 1; i <= nv; ++i) {
    const long double s = ExactSum(columns[size_t(i - 1)]);
    EXPECT_LE(std::fabs(acc.S(i) - s), 1e-12L * std::fabs(s) + 1e-300) << name << " S" << i;
    for (int j = 1; j <= nv; ++j) {
      const long double exact = ExactCorrected(columns[size_t(i - 1)], columns[size_t(j - 1)]);
      ASSERT_NE(exact, 0.0L) << name << " " << i << "," << j;
      EXPECT_LE(std::fabs(acc.correctedProduct(i, j) - exact), 1e-12L * std::fabs(exact))
          << name << " (" << i << "," << j << ") got " << acc.correctedProduct(i, j) << " exact "
          << static_cast<double>(exact);
    }
  }
}

TEST(AccumulatorsOnReferenceData, LongleyAllSevenColumns) {
  const DataSet set = ReadReference("longley.dat");
  ASSERT_EQ(set.rows.size(), 16u);
  std::vector<Column> columns;
  for (size_t j = 0; j < 7; ++j) columns.push_back(MakeColumn(set, j));
  ExpectExactTo12Digits("Longley", columns);
}

TEST(AccumulatorsOnReferenceData, NorrisAndPontius) {
  for (const char* name : {"norris.dat", "pontius.dat"}) {
    const DataSet set = ReadReference(name);
    ASSERT_GT(set.rows.size(), 10u) << name;
    ExpectExactTo12Digits(name, {MakeColumn(set, 1), MakeColumn(set, 0)});
  }
}

TEST(AccumulatorsOnReferenceData, WamplerPolynomialsOfDegreeFive) {
  // x, x^2, ..., x^5 and y: the powers are exact integers.
  for (const char* name : {"wampler1.dat", "wampler3.dat", "wampler4.dat", "wampler5.dat"}) {
    const DataSet set = ReadReference(name);
    ASSERT_EQ(set.rows.size(), 21u) << name;
    std::vector<Column> columns;
    for (int p = 1; p <= 5; ++p) columns.push_back(MakeColumn(set, 1, p));
    columns.push_back(MakeColumn(set, 0));
    ExpectExactTo12Digits(name, columns);
  }
}

}  // namespace
}  // namespace regstep
