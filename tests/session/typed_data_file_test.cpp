// A regression job's own data file: the typed name is used as typed, and a
// name that cannot be opened ends the job with a run-time error naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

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

// loads.dat is emptied at the start of every run, before the observation
// file is read: named as the data file, by any path or link, it is refused
// in one line and the name asked for again, and loads.dat keeps its bytes.
struct LoadsCase {
  const char* name;
  std::function<bool(const TempDir&)> lay;  // after the folder is laid; false:
                                            // the host cannot make the link
  std::string keys;                         // from the main menu on
  int status;                               // keys run out (161), or End of Job
  const char* line;                         // the one line of the refusal
  int prompts;                              // data-file prompts shown
};

const std::string kLoadsBytes = Crlf({"              1.0000              2.0000"});
const char* const kTypedIsLoads =
    " That file is loads.dat, which every run empties first: name another.";

bool SymbolicLink(const TempDir& dir, const char* from, const char* to) {
  std::filesystem::remove(dir.file(from));
  std::error_code error;
  std::filesystem::create_symlink(to, dir.file(from), error);
  return !error;
}

std::vector<LoadsCase> LoadsCases() {
  auto none = [](const TempDir&) { return true; };
  return {
      {"TypedAsItIs", none, "12nloads.dat\r", 161, kTypedIsLoads, 2},
      {"ThroughAnotherPath", none, "12n./loads.dat\r", 161, kTypedIsLoads, 2},
      {"WithABackslash", none, "12n.\\loads.dat\r", 161, kTypedIsLoads, 2},
      {"ThroughALink",
       [](const TempDir& dir) { return SymbolicLink(dir, "link.dat", "loads.dat"); },
       "12nlink.dat\r", 161, kTypedIsLoads, 2},
      {"ThroughAHardLink",
       [](const TempDir& dir) {
         std::error_code error;
         std::filesystem::create_hard_link(dir.file("loads.dat"), dir.file("hard.dat"), error);
         return !error;
       },
       "12nhard.dat\r", 161, kTypedIsLoads, 2},
      {"TwiceThenAnotherFile", none, "12nloads.dat\rloads.dat\rspare.dat\rnnn5", 0, kTypedIsLoads,
       3},
      {"PresetIsALinkToLoads",
       [](const TempDir& dir) { return SymbolicLink(dir, "spare.dat", "loads.dat"); }, "12y", 161,
       kTypedIsLoads, 1},
      {"KeyboardEntryIntoALinkToLoads",
       [](const TempDir& dir) { return SymbolicLink(dir, "spare.dat", "loads.dat"); }, "11nnnx4", 0,
       " spare.dat is the same file as loads.dat, which every run empties first.", 0},
  };
}

class DataFileIsLoads : public ::testing::TestWithParam<LoadsCase> {};

TEST_P(DataFileIsLoads, IsRefusedInOneLineAndLoadsKeepsItsBytes) {
  const LoadsCase& c = GetParam();
  TempDir dir;
  PrepareFolder(dir);
  dir.write("loads.dat", kLoadsBytes);
  if (!c.lay(dir)) GTEST_SKIP() << "no links on this host";
  const SessionResult result = RunSession(dir, c.keys);
  EXPECT_EQ(result.status, c.status) << result.transcript();
  const std::string transcript = result.transcript();
  EXPECT_NE(transcript.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos)
      << transcript;
  size_t prompts = 0;
  for (size_t at = transcript.find("Enter path + name of the data file :  ");
       at != std::string::npos; at = transcript.find("Enter path + name", at + 1)) {
    ++prompts;
  }
  EXPECT_EQ(prompts, static_cast<size_t>(c.prompts)) << transcript;
  EXPECT_EQ(dir.read("loads.dat"), kLoadsBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileIsLoads, ::testing::ValuesIn(LoadsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace regstep::test
