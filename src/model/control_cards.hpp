// The definition of one regression run: the control cards, the transformation
// entries that build the model variables, and the program's fixed limits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace regstep {

constexpr int kMaxValues = 50;           // values per observation record
constexpr int kMaxModelVariables = 50;   // X1..X50
constexpr int kMaxRegressionVars = 40;   // NV
constexpr int kMaxTransformations = 40;  // NTRAN
constexpr int kMaxConstants = 12;        // NCONS
constexpr int kMaxRecords = 1000;        // records per pass

// F-to-enter and F-to-remove of the stepwise designs and of the own design.
constexpr double kDesignFIN = 4.2;
constexpr double kDesignFOUT = 4.0;

// Operator codes 1..16.
enum OperatorCode : int16_t {
  kOpMoveInput = 1,  // ">>"   X[new] = R[old]
  kOpNegative = 2,   // "-"
  kOpInverse = 3,    // "@"
  kOpAddVar = 4,     // "+V"
  kOpSubVar = 5,     // "-V"
  kOpMulVar = 6,     // "*V"
  kOpDivVar = 7,     // "/V"
  kOpAddConst = 8,   // "+K"
  kOpSubConst = 9,   // "-K"
  kOpMulConst = 10,  // "*K"
  kOpDivConst = 11,  // "/K"
  kOpLog = 12,       // "LOG"
  kOpExp = 13,       // "EXP"
  kOpSqrt = 14,      // "SQRT"
  kOpPower = 15,     // "^K"
  kOpMoveVar = 16,   // ">"    X[new] = X[old]
};

struct Transformation {
  int16_t code = kOpMoveInput;  // OperatorCode
  int16_t newVariable = 0;      // model variable written, 1..50
  int16_t oldVariable = 0;      // input position (code 1) or model variable
  int16_t second = 0;           // model variable (4..7) or constant number (8..11, 15)
  bool operator==(const Transformation& o) const {
    return code == o.code && newVariable == o.newVariable && oldVariable == o.oldVariable &&
           second == o.second;
  }
};

struct ControlCards {
  std::string title;         // up to 255 characters
  int16_t residualFlag = 0;  // non-zero: the data pass writes loads.dat
  int16_t NVAL = 0;          // values per observation record, 1..50
  int16_t NV = 0;            // regression variables, dependent last, 1..40
  int16_t NTRAN = 0;         // transformation entries in use, 0..40
  int16_t NCONS = 0;         // constants in use, 0..12
  double FIN = 0.0;          // F-to-enter threshold
  double FOUT = 0.0;         // F-to-remove threshold
  std::array<Transformation, kMaxTransformations> entries{};
  std::array<double, kMaxConstants> constants{};

  // Entries and constants numbered from 1, as the formulas write them.
  Transformation& entry(int i) { return entries.at(i - 1); }
  const Transformation& entry(int i) const { return entries.at(i - 1); }
  double& K(int i) { return constants.at(i - 1); }
  double K(int i) const { return constants.at(i - 1); }
};

}  // namespace regstep
