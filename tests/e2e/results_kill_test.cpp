// The results files of a session killed at any moment: each file is the old
// one or the new one, never a part (a kill while index.html or a run's page
// is written leaves the page as it was before), every file the contents
// link to is there, and the next session clears what the killed one left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "support/expected_files.hpp"
#include "support/session.hpp"

namespace regstep::e2e {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fields of a CSV line, quotes respected.
size_t FieldCount(const std::string& line) {
  size_t fields = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++fields;
  }
  return fields;
}

// A temporary of the text files' replacement: "<target>.regstep-<pid>.tmp".
bool IsTemporary(const std::string& name) {
  return name.find(".regstep-") != std::string::npos;
}

// Every results file is whole: a CSV file has its header and rows of as
// many fields, each ended by CR LF; the picture and the pages their last
// line. A run is in the contents only once its files are all written.
void ExpectWholeFiles(const fs::path& folder, const std::string& when) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (IsTemporary(name)) continue;
    SCOPED_TRACE(when + ": " + name);
    const std::string text = ReadWhole(entry.path());
    if (EndsWith(name, ".csv")) {
      ASSERT_TRUE(EndsWith(text, "\r\n"));
      std::istringstream lines(text);
      std::string header, line;
      ASSERT_TRUE(std::getline(lines, header));
      while (std::getline(lines, line)) EXPECT_EQ(FieldCount(line), FieldCount(header)) << line;
    } else if (EndsWith(name, ".svg")) {
      EXPECT_TRUE(EndsWith(text, "</svg>\n"));
    } else if (EndsWith(name, ".html")) {
      EXPECT_TRUE(EndsWith(text, "</html>\n"));
    }
  }
  if (!fs::exists(folder / "index.html")) return;
  const std::string index = ReadWhole(folder / "index.html");
  const std::string open = "href=\"";
  for (size_t at = index.find(open); at != std::string::npos; at = index.find(open, at)) {
    at += open.size();
    const std::string link = index.substr(at, index.find('"', at) - at);
    EXPECT_TRUE(fs::is_regular_file(folder / link)) << when << ": index.html links " << link;
  }
}

// regstep --results out in folder with the keys on a pipe, killed after
// `after` (never, when zero).
void RunAndKill(const fs::path& folder, const std::string& keys, std::chrono::microseconds after) {
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    std::freopen("/dev/null", "w", stdout);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execl(REGSTEP_BINARY, REGSTEP_BINARY, "--results", "out", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::signal(SIGPIPE, SIG_IGN);
  const ssize_t written = ::write(in[1], keys.data(), keys.size());
  (void)written;
  ::close(in[1]);
  if (after.count() > 0) {
    std::this_thread::sleep_for(after);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

TEST(ResultsKilled, EveryFileIsTheOldOrTheNewNeverAPart) {
  test::TempDir dir;
  const fs::path folder = fs::path(dir.path()) / "demo";
  fs::copy(fs::path(REGSTEP_SOURCE_DIR) / "examples" / "demo", folder, fs::copy_options::recursive);
  // Stored model 1, then the repeat with FIN = FOUT = 0 again and again.
  std::string keys = "12ynny431\r";
  for (int run = 1; run < 40; ++run) keys += "2\r";
  keys += "3\r";
  const fs::path out = folder / "out";
  for (const int micros : {3000, 6000, 12000, 25000, 50000, 100000, 200000}) {
    RunAndKill(folder, keys, std::chrono::microseconds(micros));
    if (fs::exists(out)) ExpectWholeFiles(out, "killed after " + std::to_string(micros) + " us");
  }
  // A whole session after the kills: every file whole, and no temporary
  // of a killed writer left beside a file it wrote again.
  RunAndKill(folder, keys, std::chrono::microseconds(0));
  ExpectWholeFiles(out, "after a whole session");
  EXPECT_TRUE(EndsWith(ReadWhole(out / "index.html"), "</html>\n"));
  EXPECT_NE(ReadWhole(out / "index.html").find("<a href=\"run-040.html\">40</a>"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(out / "run-040-steps.csv"));
  EXPECT_TRUE(EndsWith(ReadWhole(out / "run-040.html"), "</html>\n"));
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_FALSE(IsTemporary(entry.path().filename().string())) << entry.path();
  }
}

// A kill leaves temporaries beside the results files (and the trial's); the
// next session sweeps them all once, at its start, before it writes any
// (they are the user's, unlocked), and keeps every name that is no results
// file's: a user's own file of the form, another file's temporary.
TEST(ResultsKilled, TheLeftoversOfAKilledSessionAreSweptByTheNext) {
  test::TempDir dir;
  const fs::path folder = fs::path(dir.path()) / "demo";
  fs::copy(fs::path(REGSTEP_SOURCE_DIR) / "examples" / "demo", folder, fs::copy_options::recursive);
  const fs::path out = folder / "out";
  fs::create_directories(out);
  const std::string tail = ".regstep-99999-0123456789abcdef.tmp";
  const std::vector<std::string> swept = {
      ".regstep-trial", "index.html",    "run-001-steps.csv",  "run-002-residuals.csv",
      "run-003.svg",    "run-1000.html", "run-040-subsets.csv"};
  const std::vector<std::string> kept = {"notes.csv",      "run-01.svg", "run-001-notes.csv",
                                         "run-abc.html",   "index.htm",  "spare.dat",
                                         "run-001.svg.bak"};
  for (const std::string& target : swept) test::WriteWhole(out / (target + tail), "left");
  for (const std::string& target : kept) test::WriteWhole(out / (target + tail), "mine");
  test::WriteWhole(out / "notes.regstep-12.tmp", "mine");
  // End of Job at once: no results file is written.
  RunAndKill(folder, "4", std::chrono::microseconds(0));
  for (const std::string& target : swept) EXPECT_FALSE(fs::exists(out / (target + tail))) << target;
  for (const std::string& target : kept)
    EXPECT_EQ(ReadWhole(out / (target + tail)), "mine") << target;
  EXPECT_EQ(ReadWhole(out / "notes.regstep-12.tmp"), "mine");
}

}  // namespace
}  // namespace regstep::e2e
