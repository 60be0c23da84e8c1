// The program's own message lines fit the 80-column screen: every case that
// makes the program say something of its own (a refusal, a value outside an
// operator's domain, the end of the stepping, too few observations, a
// constant variable, a typing slip, unreadable colours) is run as a whole
// session with its longest figures, and no line of the session is longer
// than 79 characters. The models are small, so the report lines are short
// too; the message itself is checked to be there, split at a word.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/session.hpp"

namespace regstep::test {
namespace {

// model.dat holding one model: its header "flag NVAL NV NTRAN NCONS FIN
// FOUT", its entries "code new old second" and its constants.
std::string OneModel(const std::vector<std::string>& lines) {
  std::vector<std::string> all = {"   1", "Width"};
  all.insert(all.end(), lines.begin(), lines.end());
  return Crlf(all);
}

struct WidthCase {
  const char* name;
  std::string spare;   // spare.dat
  std::string models;  // model.dat, empty for none
  std::string keys;
  std::vector<std::string> message;  // the lines it must show, in order
  KeysFrom from = KeysFrom::kPipe;
  std::string config = ConfigBytes();
  std::string typed = "";  // a long answer: the line that echoes it is the user's
};

const std::string kRun = "12yynn431\r";  // the stored model 1 on spare.dat
const std::string kXY = Crlf({"1 2", "2 3.5", "3 4.5", "4 7", "5 8", "-2 0"});

const WidthCase kCases[] = {
    {"LogOfZero",
     Crlf({"1 2 1", "2 3 1", "3 5 1", "4 6 0", "5 8 1", "-2 0 0"}),
     OneModel({"0 3 2 4 0 0 0", "1 1 1 0", "1 2 2 0", "1 3 3 0", "12 3 3 0"}),
     kRun + "x5",
     {"Observation 4, transformation 4 (LOG) takes the logarithm of 0:",
      "no regression is possible."}},
    {"RootOfALongValue",
     Crlf({"1 2", "-123456.789012 3", "-2 0"}),
     OneModel({"0 2 2 3 0 0 0", "1 1 1 0", "1 2 2 0", "14 1 1 0"}),
     kRun + "x5",
     {"Observation 2, transformation 3 (SQRT) takes the square root of -123456.78901:",
      "no regression is possible."}},
    {"BeyondTheRangeOfReals",
     Crlf({"800 2", "-2 0"}),
     OneModel({"0 2 2 3 0 0 0", "1 1 1 0", "1 2 2 0", "13 1 1 0"}),
     kRun + "x5",
     {"Observation 1, transformation 3 (EXP) gives a result beyond the range of real",
      "numbers: no regression is possible."}},
    {"TooLargeToSum",
     Crlf({"1E60 2", "-2 0"}),
     OneModel({"0 2 2 4 1 0 0", "1 1 1 0", "1 2 2 0", "10 1 1 1", "10 1 1 1", "1E60"}),
     kRun + "x5",
     {"Observation 1: X1 is 1e+180, too large to sum and square:", "no regression is possible."}},
    {"ConstantDependentVariable",
     Crlf({"1 5", "2 5", "3 5", "4 5", "-2 0"}),
     OneModel({"0 2 2 2 0 0 0", "1 1 1 0", "1 2 2 0"}),
     kRun + "3\r",
     {"The dependent variable 2 is constant: no variable can enter the regression."}},
    {"TooFewObservations",
     Crlf({"1 5", "-2 0"}),
     OneModel({"0 2 2 2 0 0 0", "1 1 1 0", "1 2 2 0"}),
     kRun + "5",
     {"Too few observations: 1."}},
    {"SteppingEndsAtADeletion",
     Crlf({"1 2.385", "2 1.9", "3 4.2", "4 3.1", "5 5.2", "-2 0"}),
     OneModel({"0 2 2 2 0 4.2 4.0", "1 1 1 0", "1 2 2 0"}),
     kRun + "3\r",
     {"Stepping ends: deleting variable 1 would bring back an earlier set."}},
    {"ModelRefused",
     kXY,
     OneModel({"0 2 2 1 0 0 0", "1 1 1 0"}),
     kRun + "x5",
     {"Model refused: X2 (the dependent variable) is not computed by any", "transformation."}},
    {"NoSuchStoredModel",
     kXY,
     OneModel({"0 2 2 2 0 0 0", "1 1 1 0", "1 2 2 0"}),
     "12yynn4332767\rx5",
     {"There is no model no. 32767; 1 is stored."}},
    {"PredefinedModelRefused",
     kXY,
     "",
     "12yynn22\r2 1\r32767\rx5",
     {"Model refused: 32767 independent variables, outside 1 to 39."}},
    {"CorrectionPastTheEnd",
     kXY,
     "",
     "22nn32767 2\rx4",
     {" Record 32767 is past the last data record (5): nothing changed."}},
    {"CorrectionCount",
     kXY,
     "",
     "22nn2 50\rx4",
     {" Each line of the file holds 2 values, not 50: nothing changed."}},
    {"EntryCounts",
     kXY,
     "",
     "11nnn1 1\r2 1\r1 2\r5",
     {" The no. of data per line must lie between 2 and 50."}},
    {"EntryEndRecord",
     kXY,
     "",
     "11nnn2 1\r-2.0004 0\r1 2\r5",
     {" A record that reads as the end record (-2 0) cannot be stored: type another."}},
    {"DataFileIsLoads",
     kXY,
     "",
     "12nloads.dat\rspare.dat\rnnn5",
     {" That file is loads.dat, which every run empties first: name another."}},
    {"DesignOperator",
     kXY,
     "",
     "12yynn41Width\rn2\r1\r0\r0\r2\r1\r5\r" + std::string(60, 'x') + "\r0\r0\r1\r0\rn3\r",
     {"Entry 2 not taken: xxxxxxxxxxxxxxxxx... is not an operator; see the legend."},
     KeysFrom::kPipe,
     ConfigBytes(),
     std::string(60, 'x')},
    {"DesignPositions",
     kXY,
     "",
     "12yynn41Width\rn2\r0\r1\r1\r2\r1\r0\r0\r2\r0\r1\r0\rn3\r",
     {"The positions must be given without a gap: X, then Z, then W."}},
    {"DesignTotal",
     kXY,
     "",
     "12yynn41Width\rn2\r1\r0\r0\r2\r0\r39\r1\r0\rn3\r",
     {"No entry computes X2, so the total must lie between 1 and 1."}},
    {"TypedNumberOutOfRange",
     kXY,
     OneModel({"0 2 2 2 0 0 0", "1 1 1 0", "1 2 2 0"}),
     kRun + "-99999999999999999999999\r3\r",
     {" Out of range (-32768 to 32767): -9999999999999999.... Type the answer again."},
     KeysFrom::kPerson,
     ConfigBytes(),
     "-99999999999999999999999"},
    {"TypedLineOfARecord",
     kXY,
     "",
     "11nnn3 1\r1 2\r" + std::string(40, 'q') + "\r3\r5",
     {" Not a number: qqqqqqqqqqqqqqqqq.... Type the line again."},
     KeysFrom::kPerson},
    {"ColourOnItsBackground",
     kXY,
     "",
     "3c\r1\r1\r12\r\r\r4",
     {" Highlights in colour 1 on background 1 cannot be read. Type the answer again."},
     KeysFrom::kPerson},
    {"ColoursOfTheFileUnreadable",
     kXY,
     "",
     "4",
     {" The colours in korval.cfg cannot be read: the default colours are used.",
      " Choose others with 3 - Configuration."},
     KeysFrom::kPipe,
     ConfigBytes("", "", 99, 99, 99, 1)},
};

void PrintTo(const WidthCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(MessageWidth, EveryLineFitsTheScreen) {
  const WidthCase& c = GetParam();
  TempDir dir;
  PrepareFolder(dir, c.spare);
  dir.write("korval.cfg", c.config);
  if (!c.models.empty()) dir.write("model.dat", c.models);
  const SessionResult result = RunSession(dir, c.keys, c.from);
  const std::string transcript = result.transcript();
  EXPECT_EQ(result.status, 0) << transcript;
  std::string lines = "\r\n";
  for (const std::string& line : c.message) lines += line + "\r\n";
  EXPECT_NE(("\r\n" + transcript).find(lines), std::string::npos) << transcript;
  size_t start = 0;
  for (size_t end; (end = transcript.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = transcript.substr(start, end - start);
    const bool echo = !c.typed.empty() && line.size() >= c.typed.size() &&
                      line.compare(line.size() - c.typed.size(), c.typed.size(), c.typed) == 0;
    if (echo) continue;
    EXPECT_LE(line.size(), 79u) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageWidth, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace regstep::test
