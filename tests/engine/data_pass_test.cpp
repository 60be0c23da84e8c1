// The data pass: records to model variables, zero sets, the record limit,
// loads.dat, the control-card printout, repeats, and the one-line stop at a
// value outside an operator's domain.
#include "engine/data_pass.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/console_rig.hpp"

namespace regstep {
namespace {

using test::Crlf;

struct PassRig : test::ConsoleRig {
  explicit PassRig(const std::string& spare) : ConsoleRig(kFailureKey) {
    dir.write("spare.dat", spare);
    dir.write("loads.dat", "left from before\r\n");
    files.observationFileName = dir.file("spare.dat");
    files.transformedFileName = dir.file("loads.dat");
    files.observationFile.setName(files.observationFileName);
    files.transformedFile.setName(files.transformedFileName);
    options.deleteZeroSets = 2;
    options.printerCopy = 0;
    cards.title = "Test model";
  }

  // Moves R1..Rnval into X1..Xnval; NV = nv.
  void moves(int nval, int nv) {
    cards.NVAL = static_cast<int16_t>(nval);
    cards.NV = static_cast<int16_t>(nv);
    cards.NTRAN = 0;
    for (int k = 1; k <= nval; ++k) add({kOpMoveInput, int16_t(k), int16_t(k), 0});
  }
  void add(Transformation entry) { cards.entry(++cards.NTRAN) = entry; }

  bool run() {
    return RunDataPass(DataPassContext{cards, options, files, console, input, model, acc});
  }

  std::vector<std::string> rows() const { return test::ScreenRows(screen); }
  // The rows of the screen on show at the last key wait, joined, so a line
  // longer than 80 columns reads whole.
  // The rows on show, each trimmed, joined by one blank: a message split
  // over two rows reads as one line.
  std::string shownText() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += terminal.lastScreen().rowTextTrimmed(row) + " ";
    return text;
  }
  // A pass stopped by a value it cannot use waits for this key.
  static constexpr const char* kFailureKey = "x";
  std::string loads() const { return dir.read("loads.dat"); }

  ControlCards cards;
  JobOptions options;
  JobFiles files;
  InputRecord input;
  ModelRecord model;
  Accumulators acc;
};

// --- Records into the accumulators -------------------------------------------

TEST(DataPass, SumsTheRetainedRecordsUpToTheEndRecord) {
  PassRig rig(Crlf({"2.5 -1", "4 3", "-2 0", "100 100"}));
  rig.moves(2, 2);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.n(), 2);
  EXPECT_EQ(rig.acc.independentCount(), 1);
  EXPECT_DOUBLE_EQ(rig.acc.S(1), 6.5);
  EXPECT_DOUBLE_EQ(rig.acc.S(2), 2);
  EXPECT_DOUBLE_EQ(rig.acc.C(1, 1), 22.25);
  EXPECT_DOUBLE_EQ(rig.acc.C(1, 2), 9.5);
  EXPECT_DOUBLE_EQ(rig.acc.C(2, 1), 9.5);
  EXPECT_DOUBLE_EQ(rig.acc.C(2, 2), 10);
}

TEST(DataPass, LongleyThroughTheFileGivesTheExactSums) {
  // Exact figures from the decimal data (rational arithmetic):
  //   S1 = 1045072, S2 = 1626.9, S3 = 6203175, S7 = 31272,
  //   C11 - S1^2/n = 185008826, C13 - S1 S3/n = 5149953095,
  //   C27 - S2 S7/n = 763.85.
  PassRig rig("");
  rig.files.observationFileName = std::string(REGSTEP_REFERENCE_DIR) + "/longley.dat";
  rig.files.observationFile.setName(rig.files.observationFileName);
  rig.moves(7, 7);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.n(), 16);
  EXPECT_EQ(rig.acc.S(1), 1045072.0);
  EXPECT_NEAR(rig.acc.S(2), 1626.9, 1626.9 * 1e-14);
  EXPECT_EQ(rig.acc.S(3), 6203175.0);
  EXPECT_EQ(rig.acc.S(7), 31272.0);
  EXPECT_NEAR(rig.acc.correctedProduct(1, 1), 185008826.0, 185008826.0 * 1e-12);
  EXPECT_NEAR(rig.acc.correctedProduct(1, 3), 5149953095.0, 5149953095.0 * 1e-12);
  EXPECT_NEAR(rig.acc.correctedProduct(2, 7), 763.85, 763.85 * 1e-12);
}

TEST(DataPass, ModelVariablesKeepTheirValuesBetweenRecordsAndPasses) {
  // X2 is assigned by no entry: it keeps what it held before the pass.
  PassRig rig(Crlf({"1", "3", "-2 0"}));
  rig.cards.NVAL = 1;
  rig.cards.NV = 2;
  rig.add({kOpMoveInput, 1, 1, 0});
  rig.cards.residualFlag = 1;
  rig.model.X(2) = 7.25;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.S(2), 14.5);
  EXPECT_EQ(rig.loads(), Crlf({"              1.0000              7.2500",
                               "              3.0000              7.2500"}));
  EXPECT_EQ(rig.model.X(1), 3);  // the last record's value stays
}

TEST(DataPass, OneValueRecordsEndAtTheEndRecord) {
  // The second value of a one-value record is taken as 0 by the end test,
  // whatever the raw record held before.
  PassRig rig(Crlf({"5", "6", "-2.0E+00 0.0E+00 0.0E+00", "9"}));
  rig.moves(1, 1);
  rig.input.R(2) = 3;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.n(), 2);
  EXPECT_EQ(rig.acc.S(1), 11);
}

// A file that lacks its end record: the records it holds are the
// observations, and no records of zeros are read past its end.
TEST(DataPass, AFileWithoutItsEndRecordEndsAtTheEndOfItsText) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"LastLineEnded", "1.5 2\r\n3 5.25\r\n"},
      {"LastLineNotEnded", "1.5 2\r\n3 5.25"},
      {"BlankLinesAfter", "1.5 2\r\n3 5.25\r\n\r\n \t \r\n"},
      {"CodeTwentySixAfter",
       "1.5 2\r\n3 5.25\r\n\x1a"
       "7 7\r\n-2 0\r\n"},
  };
  for (const Case& c : cases) {
    PassRig rig(c.bytes);
    rig.moves(2, 2);
    rig.cards.residualFlag = 1;
    ASSERT_TRUE(rig.run()) << c.name;
    EXPECT_EQ(rig.acc.n(), 2) << c.name;
    EXPECT_EQ(rig.acc.S(1), 4.5) << c.name;
    EXPECT_EQ(rig.acc.S(2), 7.25) << c.name;
    EXPECT_EQ(rig.acc.C(1, 2), 18.75) << c.name;  // 1.5 * 2 + 3 * 5.25
    EXPECT_EQ(rig.loads(), Crlf({"              1.5000              2.0000",
                                 "              3.0000              5.2500"}))
        << c.name;
  }
}

// --- Zero sets -----------------------------------------------------------------

struct ZeroCase {
  const char* name;
  std::string middle;  // the second of three records: R1 R2 R3
  int deleteZeroSets;
  int n;
};

class ZeroSets : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroSets, OnlyAMovedRawValueBelowTheLimitDropsTheRecord) {
  const ZeroCase& c = GetParam();
  PassRig rig(Crlf({"1 2 7", c.middle, "3 4 7", "-2 0 0"}));
  // R1 -> X1, R2 -> X2; R3 is read but moved by no entry.
  rig.cards.NVAL = 3;
  rig.cards.NV = 2;
  rig.add({kOpMoveInput, 1, 1, 0});
  rig.add({kOpMoveInput, 2, 2, 0});
  rig.options.deleteZeroSets = static_cast<int16_t>(c.deleteZeroSets);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.n(), c.n);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroSets,
                         ::testing::Values(ZeroCase{"AtTheLimitKept", "0.0001 5 7", 1, 3},
                                           ZeroCase{"NegativeAtTheLimitKept", "-0.0001 5 7", 1, 3},
                                           ZeroCase{"BelowTheLimitDropped", "0.00009 5 7", 1, 2},
                                           ZeroCase{"NegativeBelowTheLimitDropped", "-0.00009 5 7",
                                                    1, 2},
                                           ZeroCase{"ZeroInTheSecondMoveDropped", "8 0 7", 1, 2},
                                           ZeroCase{"ZeroNoMoveCopiesKept", "8 5 0", 1, 3},
                                           ZeroCase{"ZeroKeptWhenNotAsked", "0 0 7", 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZeroSetsMade, AZeroATransformationMakesDropsNothing) {
  PassRig rig(Crlf({"2 5", "3 6", "-2 0"}));
  rig.moves(2, 2);
  rig.cards.NCONS = 1;
  rig.cards.K(1) = 2;
  rig.add({kOpSubConst, 1, 1, 1});  // X1 - 2 is 0 for the first record
  rig.options.deleteZeroSets = 1;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.n(), 2);
  EXPECT_EQ(rig.acc.S(1), 1);
}

TEST(ZeroSetsMade, DroppedRecordsUseUpRecordNumbersWithinTheLimit) {
  // 1002 records (i, 1) but (i, 0) for i = 10 and 20, no end record: the
  // pass reads records 1..1000 and keeps 998 of them.
  std::string bytes;
  for (int i = 1; i <= 1002; ++i)
    bytes += std::to_string(i) + (i == 10 || i == 20 ? " 0" : " 1") + "\r\n";
  PassRig rig(bytes);
  rig.moves(2, 2);
  rig.options.deleteZeroSets = 1;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.acc.n(), 998);
  EXPECT_EQ(rig.acc.S(1), 500500.0 - 10 - 20);  // 1 + ... + 1000 less the two dropped
}

// --- loads.dat -----------------------------------------------------------------

TEST(LoadsFile, EmptiedAndLeftEmptyWithoutTheResidualFlag) {
  PassRig rig(Crlf({"1 2", "-2 0"}));
  rig.moves(2, 2);
  rig.cards.residualFlag = 0;
  ASSERT_TRUE(rig.run());
  EXPECT_TRUE(rig.dir.exists("loads.dat"));
  EXPECT_EQ(rig.loads(), "");
}

TEST(LoadsFile, OneLineOfNVFieldsPerRetainedRecord) {
  // X3 is a work variable above NV: built, used, never written.
  PassRig rig(Crlf({"1.5 2", "0 9", "-3.25 100000", "-2 0"}));
  rig.cards.NVAL = 2;
  rig.cards.NV = 2;
  rig.add({kOpMoveInput, 3, 1, 0});
  rig.add({kOpMoveInput, 2, 2, 0});
  rig.add({kOpMoveVar, 1, 3, 0});
  rig.cards.residualFlag = 1;
  rig.options.deleteZeroSets = 1;
  ASSERT_TRUE(rig.run());
  const std::string loads = rig.loads();
  EXPECT_EQ(loads, Crlf({"              1.5000              2.0000",
                         "             -3.2500         100000.0000"}));
  ASSERT_TRUE(rig.run());  // a second pass rewrites it, never appends
  EXPECT_EQ(rig.loads(), loads);
}

TEST(LoadsFile, AWideValueIsKeptApartSoTheFileReadsBack) {
  PassRig rig(Crlf({"1 1E14", "-2 0"}));
  rig.moves(2, 2);
  rig.cards.residualFlag = 1;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.loads(), Crlf({"              1.0000 100000000000000.0000"}));
}

// --- Control-card printout -------------------------------------------------------

TEST(Printout, ControlCardsTransformationsAndConstants) {
  struct Case {
    const char* name;
    int ncons;
    bool sixteen;  // add (16, 10, 9, 0)
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"MovesOnly", 0, false, {"Test model", " 0  2  2  2  0  4.200  4.000", " 1 1 1 0 1 2 2 0"}},
      {"TwoDigitNumbersTouch",
       2,
       true,
       {"Test model", " 0  2  2  3  2  4.200  4.000", " 1 1 1 0 1 2 2 01610 9 0",
        "   1.500  -2.250"}},
  };
  for (const Case& c : cases) {
    PassRig rig(Crlf({"1 2", "-2 0"}));
    rig.moves(2, 2);
    if (c.sixteen) rig.add({kOpMoveVar, 10, 9, 0});
    rig.cards.NCONS = static_cast<int16_t>(c.ncons);
    rig.cards.K(1) = 1.5;
    rig.cards.K(2) = -2.25;
    rig.cards.FIN = 4.2;
    rig.cards.FOUT = 4;
    ASSERT_TRUE(rig.run()) << c.name;
    std::vector<std::string> rows = rig.rows();
    rows.resize(c.rows.size() + 1);
    std::vector<std::string> expected = c.rows;
    expected.push_back("");  // nothing more: no empty lines for missing parts
    EXPECT_EQ(rows, expected) << c.name;
  }
}

TEST(Printout, NoTransformationLineWithoutTransformations) {
  PassRig rig(Crlf({"1 2", "-2 0"}));
  rig.cards.NVAL = 2;
  rig.cards.NV = 1;
  rig.cards.NTRAN = 0;
  rig.cards.residualFlag = 1;
  ASSERT_TRUE(rig.run());
  const std::vector<std::string> rows = rig.rows();
  EXPECT_EQ(rows[0], "Test model");
  EXPECT_EQ(rows[1], " 1  2  1  0  0  0.000  0.000");
  EXPECT_EQ(rows[2], "");
}

TEST(Printout, TheExampleControlLine) {
  // Residual flag 1, NVAL 3, NV 6, six transformations, no constants.
  PassRig rig(Crlf({"1 2 3", "-2 0 0"}));
  rig.moves(3, 6);
  rig.add({kOpMulVar, 4, 1, 2});
  rig.add({kOpMulVar, 5, 1, 1});
  rig.add({kOpMoveVar, 6, 3, 0});
  rig.cards.residualFlag = 1;
  rig.cards.FIN = 4.2;
  rig.cards.FOUT = 4;
  ASSERT_TRUE(rig.run());
  const std::vector<std::string> rows = rig.rows();
  EXPECT_EQ(rows[1], " 1  3  6  6  0  4.200  4.000");
  EXPECT_EQ(rows[2], " 1 1 1 0 1 2 2 0 1 3 3 0 6 4 1 2 6 5 1 116 6 3 0");
  EXPECT_EQ(rig.loads(), Crlf({"              1.0000              2.0000              3.0000"
                               "              2.0000              1.0000              3.0000"}));
}

TEST(Printout, PrinterCopyStartsWithCondensedPrint) {
  PassRig rig(Crlf({"1 2", "-2 0"}));
  rig.moves(2, 2);
  rig.cards.NCONS = 1;
  rig.cards.K(1) = 10;
  rig.options.printerCopy = 1;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.printer.bytes(),
            "\x0f\r\nTest model\r\n 0  2  2  2  1  0.000  0.000\r\n"
            " 1 1 1 0 1 2 2 0\r\n  10.000\r\n");
}

TEST(Printout, NoPrinterCopyWhenNotAsked) {
  PassRig rig(Crlf({"1 2", "-2 0"}));
  rig.moves(2, 2);
  rig.options.printerCopy = 0;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.printer.bytes(), "");
}

// --- Repeat -----------------------------------------------------------------------

TEST(Repeat, ASecondPassReadsTheSameRecordsAndGivesTheSameSums) {
  PassRig rig(Crlf({"2.385 1", "-4.5 2", "7 3", "-2 0"}));
  rig.moves(2, 2);
  rig.cards.FIN = 2.5;
  rig.cards.FOUT = 2;
  ASSERT_TRUE(rig.run());
  const int n = rig.acc.n();
  const double s1 = rig.acc.S(1), c12 = rig.acc.C(1, 2), v11 = rig.acc.correctedProduct(1, 1);
  rig.cards.FIN = 0;
  rig.cards.FOUT = 0;
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(n, 3);
  EXPECT_EQ(rig.acc.n(), n);
  EXPECT_EQ(rig.acc.S(1), s1);
  EXPECT_EQ(rig.acc.C(1, 2), c12);
  EXPECT_EQ(rig.acc.correctedProduct(1, 1), v11);
  EXPECT_DOUBLE_EQ(s1, 4.885);
  const std::vector<std::string> rows = rig.rows();
  EXPECT_EQ(rows[1], " 0  2  2  2  0  2.500  2.000");
  EXPECT_EQ(rows[4], " 0  2  2  2  0  0.000  0.000");
}

// --- Values outside an operator's domain --------------------------------------------

struct DomainCase {
  const char* name;
  Transformation entry;  // applied third, after the moves of R1 and R2
  double k1;
  std::string second;  // the second record
  int failing;         // the record number that fails
  std::string problem;
};

class DomainErrors : public ::testing::TestWithParam<DomainCase> {};

TEST_P(DomainErrors, StopThePassWithOneLineAfterTheControlCards) {
  const DomainCase& c = GetParam();
  PassRig rig(Crlf({"4 2", c.second, "9 9", "-2 0"}));
  rig.moves(2, 2);
  rig.add(c.entry);
  rig.cards.NCONS = 1;
  rig.cards.K(1) = c.k1;
  rig.cards.residualFlag = 1;
  rig.options.printerCopy = 1;
  EXPECT_FALSE(rig.run());
  const std::string line = "Observation " + std::to_string(c.failing) + ", transformation 3 " +
                           c.problem + ": no regression is possible.";
  // The control cards come first, so the user sees which model failed.
  const std::string& printed = rig.printer.bytes();
  // The line is split at a word where it would pass column 79.
  std::string unbroken = printed;
  for (size_t at = 0; (at = unbroken.find("\r\n", at)) != std::string::npos;)
    unbroken.replace(at, 2, " ");
  ASSERT_GE(unbroken.size(), line.size() + 1);
  EXPECT_EQ(unbroken.substr(unbroken.size() - line.size() - 1), line + " ");
  for (size_t start = printed.rfind("\r\nObservation ") + 2, end;
       (end = printed.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 79u) << printed.substr(start, end - start);
  EXPECT_EQ(printed.find("Test model\r\n"), 3u);
  EXPECT_NE(rig.shownText().find(line), std::string::npos) << rig.shownText();
  // The line stays until a key is pressed; the model menu then follows on a
  // clear screen, so nothing is written over the line while it is read.
  EXPECT_NE(rig.shownText().find("Press any key to return to the model menu."), std::string::npos);
  EXPECT_EQ(rig.terminal.keysLeft(), 0u);
  EXPECT_EQ(rig.rows(), std::vector<std::string>(25));
  EXPECT_EQ(printed.find("Press any key"), std::string::npos);
  // loads.dat is closed, complete up to the failing record.
  const std::string loads = rig.loads();
  EXPECT_EQ(loads.size(), size_t(c.failing - 1) * 42) << loads;
  // Nothing that is not a finite real stays in the model variables.
  for (double x : rig.model.values) EXPECT_TRUE(std::isfinite(x));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, DomainErrors,
    ::testing::Values(
        DomainCase{"Inverse", {kOpInverse, 3, 1, 0}, 1, "0 5", 2, "(@) takes the inverse of 0"},
        DomainCase{"DivideByVariable", {kOpDivVar, 1, 1, 2}, 1, "3 0", 2, "(/V) divides by X2 = 0"},
        DomainCase{"DivideByConstant", {kOpDivConst, 1, 1, 1}, 0, "3 1", 1, "(/K) divides by K1 = 0"},
        DomainCase{"LogOfNegative", {kOpLog, 1, 1, 0}, 1, "-1.5 1", 2,
                   "(LOG) takes the logarithm of -1.5"},
        DomainCase{"LogOfZero", {kOpLog, 2, 2, 0}, 1, "1 0", 2, "(LOG) takes the logarithm of 0"},
        DomainCase{"SquareRootOfNegative", {kOpSqrt, 1, 1, 0}, 1, "-4 1", 2,
                   "(SQRT) takes the square root of -4"},
        DomainCase{"PowerOfNegative", {kOpPower, 1, 1, 1}, 0.5, "-2 1", 2,
                   "(^K) raises -2 to the power 0.5"},
        DomainCase{"ExponentialBeyondRange", {kOpExp, 1, 1, 0}, 1, "800 1", 2,
                   "(EXP) gives a result beyond the range of real numbers"},
        // Into the work variable X3, so the first record's 4e300 is never summed.
        DomainCase{"ProductBeyondRange", {kOpMulConst, 3, 1, 1}, 1e300, "1E63 1", 2,
                   "(*K) gives a result beyond the range of real numbers"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DomainErrorsNumbering, TheRecordNumberCountsDroppedRecords) {
  PassRig rig(Crlf({"0 1", "2 1", "-1 1", "-2 0"}));
  rig.moves(2, 2);
  rig.add({kOpLog, 1, 1, 0});
  rig.options.deleteZeroSets = 1;
  EXPECT_FALSE(rig.run());
  EXPECT_NE(rig.shownText().find("Observation 3, transformation 3 (LOG) takes the logarithm of "
                                 "-1: no regression is possible."),
            std::string::npos)
      << rig.shownText();
}

TEST(DomainErrorsNumbering, AValueTooLargeToSumStopsThePass) {
  PassRig rig(Crlf({"1E60 1", "-2 0"}));
  rig.moves(2, 2);
  rig.cards.NCONS = 1;
  rig.cards.K(1) = 1e100;
  rig.add({kOpMulConst, 2, 1, 1});
  EXPECT_FALSE(rig.run());
  EXPECT_NE(rig.shownText().find("Observation 1: X2 is 1e+160, too large to sum and square: no "
                                 "regression is possible."),
            std::string::npos)
      << rig.shownText();
}

TEST(DomainErrorsNumbering, AResultTooSmallToRepresentBecomesZero) {
  PassRig rig(Crlf({"-720 1", "-2 0"}));
  rig.moves(2, 2);
  rig.add({kOpExp, 1, 1, 0});
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.model.X(1), 0.0);
  EXPECT_EQ(rig.acc.S(1), 0.0);
}

}  // namespace
}  // namespace regstep
