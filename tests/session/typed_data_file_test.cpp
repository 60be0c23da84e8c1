// A regression job's own data file: the typed name is used as typed, and a
// name that cannot be opened ends the job with a run-time error naming it.
#include <gtest/gtest.h>

#include "support/session.hpp"

namespace regstep::test {
namespace {

TEST(TypedDataFile, NamesThatCannotBeOpenedAreNamedInTheErrorLine) {
  const struct {
    std::string typed;
    int status;
    std::string line;
  } cases[] = {
      {"", 2, "Runtime error 2 at open (no file name)."},
      {"nosuch.dat", 2, "Runtime error 2 at open nosuch.dat."},
      {"nofolder\\x.dat", 3, "Runtime error 3 at open nofolder\\x.dat."},
  };
  for (const auto& c : cases) {
    TempDir dir;
    PrepareFolder(dir);
    // Regression, data file, not the preset file, then the typed name.
    const SessionResult result = RunSession(dir, "12n" + c.typed + "\r");
    EXPECT_EQ(result.status, c.status) << c.typed;
    EXPECT_NE(result.transcript().find(c.line), std::string::npos) << c.typed << "\n"
                                                                   << result.transcript();
  }
}

}  // namespace
}  // namespace regstep::test
