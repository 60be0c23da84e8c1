// regstep --results DIR as a user runs it: the results files of every run,
// a session that is byte for byte the same with and without the option, the
// refusal of a folder that cannot be used, and a results file that cannot
// be written named in one line while the session goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/process_rig.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource(REGSTEP_SOURCE_DIR);

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Every file under a folder, by its path below it, with its bytes; the
// folder `skip` (a results folder inside it) left out.
std::map<std::string, std::string> FolderContents(const fs::path& folder,
                                                  const std::string& skip = "") {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
    const std::string name = fs::relative(it->path(), folder).generic_string();
    if (!skip.empty() && name == skip) {
      it.disable_recursion_pending();
      continue;
    }
    files[name] = it->is_regular_file() ? ReadWhole(it->path()) : "(folder)";
  }
  return files;
}

// The demo folder, copied into dir/name.
fs::path DemoCopy(const test::TempDir& dir, const std::string& name) {
  const fs::path folder = fs::path(dir.path()) / name;
  fs::copy(kSource / "examples" / "demo", folder, fs::copy_options::recursive);
  return folder;
}

struct Script {
  const char* name;
  std::string keys;
  int runs;  // runs of the regression in the session
};

std::vector<Script> Scripts() {
  return {
      // The README's example: the first stored model, stepwise, End of Job.
      {"Example", ReadWhole(kSource / "examples" / "longley-stepwise.keys"), 1},
      // With the printer copy, then the repeat with FIN = FOUT = 0.
      {"PrintedAndRepeated", "12yyny431\r\n2\r\n3\r\n", 2},
  };
}

class ResultsOption : public ::testing::TestWithParam<Script> {};

TEST_P(ResultsOption, SessionIsTheSameWithAndWithoutItAndEveryRunHasItsFiles) {
  const Script& script = GetParam();
  test::TempDir dir;
  const fs::path plain = DemoCopy(dir, "plain");
  const fs::path inside = DemoCopy(dir, "inside");
  const fs::path outside = DemoCopy(dir, "outside");
  const PipedRun without = RunPiped(plain.string(), script.keys, {});
  const PipedRun withInside = RunPiped(inside.string(), script.keys, {"--results", "out"});
  const fs::path elsewhere = fs::path(dir.path()) / "elsewhere" / "results";
  const PipedRun withOutside =
      RunPiped(outside.string(), script.keys, {"--results=" + elsewhere.string()});
  ASSERT_EQ(without.status, 0) << without.out << without.err;
  for (const PipedRun* with : {&withInside, &withOutside}) {
    EXPECT_EQ(with->status, 0) << with->err;
    EXPECT_TRUE(with->out == without.out) << "the transcript differs";
    EXPECT_EQ(with->err, without.err);
  }
  // Every file of the working folder, LPT1 and loads.dat included.
  const auto want = FolderContents(plain);
  EXPECT_TRUE(FolderContents(inside, "out") == want);
  EXPECT_TRUE(FolderContents(outside) == want);
  ASSERT_TRUE(want.count("loads.dat"));

  for (const fs::path& results : {inside / "out", elsewhere}) {
    std::vector<std::string> expected = {"index.html"};
    for (int run = 1; run <= script.runs; ++run) {
      const std::string stem = "run-00" + std::to_string(run);
      for (const char* end : {"-candidates.csv", "-coefficients.csv", "-residuals.csv",
                              "-steps.csv", "-subsets.csv", ".html", ".svg"}) {
        expected.push_back(stem + end);
      }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> got;
    for (const auto& [name, bytes] : FolderContents(results)) {
      got.push_back(name);
      EXPECT_FALSE(bytes.empty()) << name;
    }
    EXPECT_EQ(got, expected) << results;
  }
  // Both folders hold the same results.
  EXPECT_TRUE(FolderContents(inside / "out") == FolderContents(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ResultsOption, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<Script>& info) {
                           return std::string(info.param.name);
                         });

// A folder that cannot be made: one line on the standard error, status 2,
// and the working folder as it was (not even LPT1 opened).
TEST(ResultsOption, AFolderThatCannotBeMadeIsRefusedAtStart) {
  test::TempDir dir;
  const fs::path folder = DemoCopy(dir, "demo");
  const auto before = FolderContents(folder);
  const std::string longName = "long/" + std::string(120, 'x');
  struct Case {
    std::string results;
    std::string says;
  };
  const Case cases[] = {
      {"spare.dat", "not a folder"},
      {"spare.dat/out", "cannot make it"},
      {"model.dat/" + longName, "cannot make it"},
  };
  for (const Case& c : cases) {
    const PipedRun run = RunPiped(folder.string(), "4", {"--results", c.results});
    EXPECT_EQ(run.status, 2) << c.results;
    EXPECT_EQ(run.out, "") << c.results;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_LE(run.err.size() - 1, 79u) << run.err;
    EXPECT_EQ(run.err.rfind("regstep: --results ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(FolderContents(folder) == before) << c.results;
  }
}

// A results file that cannot be written (a folder stands in its place):
// one line names it, the other files are written, the session goes on.
TEST(ResultsOption, AFileThatCannotBeWrittenIsNamedAndTheSessionGoesOn) {
  test::TempDir dir;
  const fs::path plain = DemoCopy(dir, "plain");
  const fs::path folder = DemoCopy(dir, "demo");
  fs::create_directories(folder / "out" / "run-001.svg");
  const std::string keys = "12ynny431\r\n2\r\n3\r\n";
  const PipedRun without = RunPiped(plain.string(), keys, {});
  const PipedRun run = RunPiped(folder.string(), keys, {"--results", "out"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string line = "Results: run-001.svg not written (Is a directory).\n";
  const size_t at = run.out.find(line);
  ASSERT_NE(at, std::string::npos) << run.out;
  // Apart from that line the transcript is the one without the option.
  std::string rest = run.out;
  rest.erase(at, line.size());
  EXPECT_TRUE(rest == without.out);
  // The second run, and the page, are written in full.
  for (const char* name : {"run-001-steps.csv", "run-001-coefficients.csv", "run-001-residuals.csv",
                           "run-002.svg", "run-002.html", "index.html"}) {
    EXPECT_TRUE(fs::is_regular_file(folder / "out" / name)) << name;
  }
  EXPECT_EQ(run.out.find("run-002"), std::string::npos);
}

}  // namespace
}  // namespace regstep::e2e
